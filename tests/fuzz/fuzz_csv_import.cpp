// Channel-list import on any text: CHIRP's CSV and tq47's own channel list,
// into a document with a few channels, by the rows' own channel numbers or
// filling a group, stopping at a refused row or skipping it.
//
// Promises: a refused file or an import refused for a refused row changes
// nothing; what an import stored opens again as stored; and a list this
// program writes, imported into the document it came from, refuses no row
// and reads as it did: CHIRP's CSV, whose rows set the frequencies again,
// gives every channel back its receive and transmit step codes (TStep).
//
// Input: one byte of options (bits 0-3 the group to fill, 10 and above by
// the rows' numbers; bit 4 skip refused rows), then the text.
#include "core/editor/channel_rows.h"
#include "core/interchange/channel_csv.h"
#include "fuzz_support.h"

namespace {

using namespace tq47;

RadioImage Stored(RadioData data) {
    StoreAllToImage(data);
    return data.image;
}

std::string Tq47List(const RadioData& data) { return RowsAsCsv(ChannelRowHeader(), ChannelRows(data)); }

// Imports the list `write` makes of `data` back into it, which must refuse
// no row and make the same list again; CHIRP's must keep every step code.
void ReadsBackWhole(const RadioData& data, std::string (*write)(const RadioData&), bool chirp,
                    fuzz::QuietPrompter& prompter) {
    RadioData again = data;
    const std::string text = write(again);
    const ImportResult r = ImportChannelCsv(again, text, {}, prompter);
    if (!r.error.empty() || r.refusedRows != 0) {
        for (const auto& line : ImportNoteLines(r)) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "%s\n%s", r.error.c_str(), text.c_str());
    }
    TQ47_FUZZ_CHECK(r.error.empty() && r.refusedRows == 0);
    TQ47_FUZZ_CHECK(write(again) == text);
    if (!chirp) return;
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        const ChannelEntry& was = data.channels.channels[n];
        const ChannelEntry& now = again.channels.channels[n];
        TQ47_FUZZ_CHECK(was.Field(rec::kRxStepCode) == now.Field(rec::kRxStepCode));
        TQ47_FUZZ_CHECK(was.Field(rec::kTxOff) || was.Field(rec::kTxStepCode) == now.Field(rec::kTxStepCode));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const RadioData base = fuzz::GroupedDocument({8, 4});
    fuzz::Input input(bytes, size);
    const std::uint8_t options = input.Byte();
    ImportOptions how;
    how.group = (options & 0x0F) < static_cast<int>(kGroupCount) ? options & 0x0F : -1;
    how.skipRefused = options & 0x10;
    const std::string text = input.Rest();

    fuzz::QuietPrompter prompter;
    prompter.answer = Answer::kYes;
    RadioData data = base;
    const ImportResult r = ImportChannelCsv(data, text, how, prompter);
    (void)ImportNoteLines(r);
    TQ47_FUZZ_CHECK(r.imported + r.refusedRows <= r.rows);
    if (!r.Applied()) {
        TQ47_FUZZ_CHECK(Stored(data) == base.image);
        return 0;
    }
    RadioData reopened = data;
    StoreAllToImage(reopened);
    const RadioImage stored = reopened.image;
    LoadAllFromImage(reopened);
    TQ47_FUZZ_CHECK(Stored(reopened) == stored);

    ReadsBackWhole(reopened, Tq47List, false, prompter);
    ReadsBackWhole(reopened, ExportChirpCsv, true, prompter);
    return 0;
}
