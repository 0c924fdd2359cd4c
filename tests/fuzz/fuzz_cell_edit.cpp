// The channel editor's text rules on any text: the in-cell editor's filter,
// set-from-text and the commit of an edit, paste into any cell (with its
// copy question answered either way), and the number readers behind them.
// A refusal changes nothing in the document, and a filtered text is never
// longer than the editor takes.
#include "core/document/radio_data.h"
#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/editor/clipboard.h"
#include "fuzz_support.h"

namespace {

using namespace tq47;

// The data file's contents the document stands for.
RadioImage Stored(const RadioData& data) {
    RadioData copy = data;
    StoreAllToImage(copy);
    return copy.image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::Input input(bytes, size);
    static const RadioData start = [] {
        RadioData d = fuzz::GroupedDocument({24, 8});
        for (std::size_t n = 3; n < 32; n += 5) d.channels.channels[n].SetProgrammed(false);
        StoreAllToImage(d);
        return d;
    }();
    RadioData data = start;
    fuzz::QuietPrompter prompter;
    VisibilityFlags flags = DefaultVisibilityFlags();

    for (int step = 0; step < 16 && !input.Empty(); ++step) {
        const int op = input.Byte() % 6;
        const int channel = input.Range(0, 39);
        const int column = input.Range(0, kGridColumnCount - 1);
        const std::string text = input.Text(80);
        const RadioImage before = Stored(data);
        EditResult result;
        switch (op) {
        case 0: {
            const EditMode mode = CellEditMode(column);
            if (const auto filtered = FilterText(mode, text)) {
                TQ47_FUZZ_CHECK(static_cast<int>(filtered->size()) <= EditTextLimit(mode));
            }
            continue;
        }
        case 1: result = SetFromText(data, channel, column, text); break;
        case 2: result = CommitEdit(data, channel, column, text); break;
        case 3:
            prompter.answer = input.Byte() & 1 ? Answer::kYes : Answer::kNo;
            flags[static_cast<std::size_t>(input.Byte()) % flags.size()] ^= 1;
            result = PasteText(data, channel, column, text, flags, prompter);
            break;
        case 4:
            if (const auto units = ParseFrequencyUnits(text)) (void)FrequencyValueText(*units);
            (void)LeadingNumber(text);
            (void)TxOffsetInUse(static_cast<double>(input.Range(-2000, 2000)) / 10.0);
            continue;
        default:
            if (const auto shown = EditText(data.channels, channel, column)) {
                result = CommitEdit(data, channel, column, *shown);
                // The editor's own text committed unchanged is taken.
                TQ47_FUZZ_CHECK(result.accepted);
            }
            break;
        }
        if (!result.accepted) TQ47_FUZZ_CHECK(Stored(data) == before);
        (void)CellText(data, channel, column);
    }
    (void)Stored(data);
    return 0;
}
