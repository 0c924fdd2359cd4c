// CHIRP's tone columns and the radio's tones, both ways: what a channel's
// tones are in CHIRP's terms, and what a row's tone columns ask of a channel.
#pragma once

#include <optional>
#include <string>

#include "core/image/channel_table.h"
#include "core/image/tones.h"

namespace tq47 {

// The CHIRP tone columns of a channel: Tone, rToneFreq, cToneFreq, DtcsCode,
// DtcsPolarity, RxDtcsCode, CrossMode.
struct ChirpTone {
    std::string mode;  // "", "Tone", "TSQL", "DTCS", "Cross"
    std::string rTone = "88.5";
    std::string cTone = "88.5";
    std::string dtcs = "023";
    std::string polarity = "NN";
    std::string rxDtcs = "023";
    std::string crossMode = "Tone->Tone";
};
ChirpTone ChirpToneOf(const ChannelEntry& channel);

// A tone column refused: the column, its text, why.
struct ChirpToneRefusal {
    std::string field;
    std::string given;
    std::string why;
};

// What a row's tone columns ask of a channel: a tone kind with both codes.
struct ChirpToneWant {
    int kind = kToneNone;
    int dec = 0;
    int enc = 0;
    std::string given;     // the file's value the stored tones answer to
    bool nearest = false;  // a CTCSS tone taken as the nearest of the radio's table
    std::optional<ChirpToneRefusal> refusal;
};

// The tones a row's columns ask for, as read (texts trimmed; empty for a
// column the file lacks). An empty CrossMode is Tone->Tone. Refused: a mode
// the radio has not (reversed squelch, a receive-only tone, CTCSS one way and
// DCS the other, reversed DCS polarity), a tone no tone of the table is near
// (within 3 %), a code that is no DCS code of the table.
ChirpToneWant ChirpToneWanted(const ChirpTone& columns);

}  // namespace tq47
