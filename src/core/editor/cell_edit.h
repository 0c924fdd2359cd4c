// Editing a channel's cells: what the in-cell editor takes (tag and
// frequency characters), the text it opens with, and setting a cell from
// text: the tag, and the receive and transmit frequencies with the step
// selection, the clock-shift flags and the tuning bytes that follow them.
// The window, the clipboard and the command line all end up here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47 {

// What an edit did. A refused edit changed nothing and says why; the
// window answers it with a beep, the command line with the reason.
struct EditResult {
    bool accepted = true;
    bool changed = false;  // set by EditStep: the data file's contents changed
    std::string why;       // refused: what was wrong with it
    std::string kept;      // accepted: the cell text kept, when it is not the text given (snapped, clamped)
    int messageId = 0;     // a message the user is shown (0: none)
    // Channels (0-based) besides the edited one whose rows changed: a
    // priority that moved, the source of a channel copy.
    std::vector<int> otherChannels;

    static EditResult Refused(std::string why) {
        EditResult r;
        r.accepted = false;
        r.why = std::move(why);
        return r;
    }
};

// The in-cell editor's two modes and their text limits.
enum class EditMode { kNone, kTag, kFrequency };
EditMode CellEditMode(int column);  // TAG: tag; Receive, Transmit: frequency
int EditTextLimit(EditMode mode);   // 8, 9

// One typed or pasted character (a Unicode code point). The tag filter takes
// the radio's own characters (digits, A-Z, space and "()+-=*/[\]:_") and
// lower-case letters as their upper case; the frequency filter digits, "."
// and space. Returns the character to put in, or 0 when it is refused.
char FilterTagChar(std::uint32_t c);
char FilterFrequencyChar(std::uint32_t c);
char FilterChar(EditMode mode, std::uint32_t c);
// A whole text through the filter of `mode`, within its limit; nothing when
// a character is refused or the text is too long. (Bytes: anything outside
// ASCII is refused.)
std::optional<std::string> FilterText(EditMode mode, std::string_view text);

// A frequency text in units of 10 Hz: optional spaces around digits with at
// most one "."; at least one digit. Rounded half up on the sixth decimal;
// whole MHz beyond 10000000 stay there, so no text overflows. Nothing when
// the text is not a frequency.
std::optional<std::int64_t> ParseFrequencyUnits(std::string_view text);

// The TX offset as new transmit frequencies use it: a file's offset that is
// not usable (NaN, infinite, beyond +-99.9 MHz) counts as 0.0; the file's
// bytes keep what they hold.
double TxOffsetInUse(double mhz);

// The text the editor opens with for a cell: the tag "%-8.8s", the receive
// or the transmit frequency "%9.5f" (the kept transmit frequency also while
// TX is off). Nothing for a channel that is not programmed or a cell that
// takes no text.
std::optional<std::string> EditText(const ChannelTable& table, int channel, int column);

// Sets a cell from text, as the editor commits it:
// - TAG: the text (filtered, padded to 8) is the tag; bit 4 of the squelch
//   byte is cleared.
// - Receive: the frequency snapped and clamped by the step selection is
//   kept; the step code, the option and RX clock-shift bits and the RX
//   tuning byte follow the kept value; the transmit frequency becomes the
//   kept receive frequency plus the TX offset, and is set as below.
// - Transmit: the same for the transmit side (the TX clock-shift bit on VHF
//   only); TX off stays as it is.
// Refused for a channel that is not programmed, other columns and text the
// filter or the parse refuse.
EditResult SetFromText(RadioData& data, int channel, int column, std::string_view text);

// The editor's commit: a text equal to the cell's edit text changes nothing
// (the transmit frequency is not recomputed); any other text is set.
EditResult CommitEdit(RadioData& data, int channel, int column, std::string_view text);

// What the status bar says after an edit: the value kept when it is not
// the one given ("Kept 174.00000": clamped into the band, snapped to the
// step), or why the edit was refused; empty when the text was taken as given.
std::string EditNotice(const EditResult& result);

// The frequency parts of a channel from a frequency in units: step code,
// clock-shift bits, tuning bytes. The value kept is returned.
std::int32_t ApplyReceive(const RadioData& data, ChannelEntry& entry, std::int64_t units);
std::int32_t ApplyTransmit(const RadioData& data, ChannelEntry& entry, std::int64_t units);

// The imports' band rule: a frequency a list or a document names outside
// the radio's band is refused, not clamped into it as typing it would be.
bool FrequencyInBand(int band, std::int64_t units);
// Why: "outside the radio's band (VHF 136.00000 to 174.00000 MHz)".
std::string OutOfBandText(int band);

// "150.00500": the cell text of a frequency without its leading spaces.
std::string FrequencyValueText(std::int64_t units);

}  // namespace tq47
