// The data file loader on any bytes, then everything that reads the loaded
// image: every cell text and the text the in-cell editor starts with, the
// grid's headers and group lines, the clip text of the whole grid, every
// control text of every parameter dialog, the report's text, the CHIRP CSV
// and JSON exports, verify's comparison both ways, and storing it all back.
//
// The input is the file as it is; when it does not have the data file's
// size it is also opened padded or cut to that size, so most runs get past
// the size check to the readers.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_table.h"
#include "core/document/document.h"
#include "core/document/image_compare.h"
#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_grid.h"
#include "core/editor/clipboard.h"
#include "core/image/data_file.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/json_document.h"
#include "core/report/report.h"
#include "fuzz_support.h"

namespace {

using namespace tq47;

void ReadEverything(RadioData& data) {
    const CellContext ctx = MakeCellContext(data);
    for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
        for (int col = 0; col < kGridColumnCount; ++col) {
            (void)CellText(data.channels, ch, col, ctx);
            (void)EditText(data.channels, ch, col);
        }
    }
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) (void)GroupLine(data.channels, g);
    (void)LeftLine(data.channels);

    // On the heap: clang 14 crashes on a ChannelGrid defined on the stack.
    const auto gridOwner = std::make_unique<ChannelGrid>();
    ChannelGrid& grid = *gridOwner;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        grid.Rebuild(data, DefaultVisibilityFlags());
        for (int row = 0; row < kHeaderRows; ++row) {
            for (int col = 0; col < kGridColumnCount; ++col) (void)grid.Header(row, col);
        }
        if (grid.RowCount() > 0) (void)ClipText(data.channels, grid, 0, grid.RowCount() - 1, 0, kGridColumnCount - 1);
        NextGroup(data);
    }

    for (const auto* table : DialogTables()) {
        const auto model = MakeDialogModel(table->templateId);
        model->Load(data);
        for (const auto& control : table->controls) {
            (void)model->Text(control.id);
            (void)model->SelectionText(control.id);
            (void)model->OfferedItems(control.id);
            (void)model->Enabled(control.id);
            (void)model->Visible(control.id);
            (void)model->Shown(control.id);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile file(".tqd");
    static const RadioImage fresh = [] {
        RadioData d;
        ResetImage(d);
        return d.image;
    }();
    fuzz::QuietPrompter prompter;

    // The file as it is: opened, or refused with a message and the document
    // left a new one.
    {
        CTQ47Doc doc(prompter, {});
        const OpenResult opened = doc.OpenDocumentFile(file.Fill(data, size));
        TQ47_FUZZ_CHECK((opened == OpenResult::kOpened) == (size == static_cast<std::size_t>(kDataFileSize)));
        if (opened != OpenResult::kOpened) TQ47_FUZZ_CHECK(prompter.messages == 1);
    }

    std::vector<std::uint8_t> bytes(data, data + std::min<std::size_t>(size, kDataFileSize));
    bytes.resize(kDataFileSize, 0);
    CTQ47Doc doc(prompter, {});
    TQ47_FUZZ_CHECK(doc.OpenDocumentFile(file.Fill(bytes.data(), bytes.size())) == OpenResult::kOpened);
    RadioData& loaded = doc.Data();
    ReadEverything(loaded);

    (void)DescribeDifferences(loaded.image, fresh, true);
    (void)DescribeDifferences(fresh, loaded.image, false);
    (void)TxOffsetText(loaded.txOffset);
    (void)Report(TakeReportSnapshot(loaded, file.Path())).Text();
    (void)ExportChirpCsv(loaded);

    // Storing what was loaded, then loading and storing that, changes
    // nothing more: the second image is the first.
    StoreAllToImage(loaded);
    RadioData again = loaded;
    LoadAllFromImage(again);
    StoreAllToImage(again);
    TQ47_FUZZ_CHECK(again.image == loaded.image);

    // The JSON document gives the file back byte for byte. It is some
    // 150 KB to write and parse, so only for one image in four.
    if (bytes[0] % 4 != 0) return 0;
    RadioData back;
    const JsonImportResult r = ImportJsonDocument(ExportJsonDocument(loaded), back, prompter);
    TQ47_FUZZ_CHECK(r.Ok() && r.notes.empty() && back.image == loaded.image);
    return 0;
}
