// Channel lists as CSV, the form other programming tools exchange them in:
// the CHIRP column set written and read, and TQ47's own channel list
// (tq47 channels --format csv) read back. Everything read goes through the
// channel editor's rules, as typing and pasting would put it in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prompter.h"
#include "core/document/radio_data.h"
#include "core/interchange/chirp_tones.h"

namespace tq47 {

// The CHIRP header, in its order.
extern const char* const kChirpHeader;

// The watts written for the radio's two power levels (CHIRP reads power
// only as watts). On import, watts of kChirpHighFromWatts and more are the
// high level, fewer the low one; the words High and Low are taken too.
extern const char* const kChirpHighPower;  // "5.0W"
extern const char* const kChirpLowPower;   // "1.0W"
constexpr double kChirpHighWatts = 5.0;
constexpr double kChirpLowWatts = 1.0;
constexpr double kChirpHighFromWatts = 2.5;

// One row per programmed channel, in channel order, under kChirpHeader;
// lines end in CRLF. TStep is the channel's receive step (1.25 kHz, which
// CHIRP's steps lack, as 2.50).
std::string ExportChirpCsv(const RadioData& data);

// The CHIRP tone columns of a channel (ChirpToneOf) are in chirp_tones.h.

// The largest channel list read (bytes): a full radio's list is some 20 KB.
constexpr std::size_t kMaxChannelCsvBytes = 16u << 20;
// The most rows read: far more than any radio's channels, few enough that
// every row is looked at properly.
constexpr std::size_t kMaxChannelCsvRows = 10000;

enum class ChannelCsvFormat { kUnknown, kChirp, kTq47 };

struct ImportOptions {
    int group = -1;            // 0-based: rows fill this group's channels in order; -1: rows name their channels
    bool skipRefused = false;  // refused rows are left out instead of refusing the whole import
};

// A row whose stored value is not what the file says, or a row refused.
struct ImportNote {
    int line = 0;     // line of the file
    int channel = 0;  // 1-based; 0 when the row names none the radio has
    bool refused = false;
    std::string field;   // the file's column ("Frequency", "Name", ...)
    std::string given;   // what the file says
    std::string stored;  // what the channel holds now (differences only)
    std::string why;     // why refused, or what the editor did
};

struct ImportResult {
    ChannelCsvFormat format = ChannelCsvFormat::kUnknown;
    std::string error;  // the whole file refused: not a channel list, broken CSV, too large
    std::vector<ImportNote> notes;
    int rows = 0;         // data rows read
    int imported = 0;     // rows taken
    int refusedRows = 0;  // rows refused
    // What the import did besides the rows: "group 1 grows to 12 channels
    // to hold channels 2 to 12, which were in no group".
    std::vector<std::string> remarks;
    // False when nothing was changed: the file was refused, or a row was
    // refused without skipRefused. Every row is looked at either way, so
    // the notes list every refusal of the file.
    bool Applied() const { return error.empty() && (refusedRows == 0 || skipRefused); }
    bool skipRefused = false;
};

// Reads `text` into the channels of `data`. Nothing changes in `data` unless
// Applied(). The prompter answers the editor's questions (none is asked for
// the values a file gives). Without a group, two rows naming one channel
// are a refusal of the later; a header naming a column it reads twice
// refuses the file. CHIRP's TStep sets the channel's step where the radio
// has that step and it holds the frequency, else the nearest that does.
ImportResult ImportChannelCsv(RadioData& data, std::string_view text, const ImportOptions& options, Prompter& prompter);

// "line 12, channel 4: Frequency 146.520005 stored as 146.52000 (snapped to
// the channel step)" and "line 13: refused: ...", one line per note.
std::vector<std::string> ImportNoteLines(const ImportResult& result);

}  // namespace tq47
