/*
 * Carries out the editor's menu commands by handing them to the document and the form view. Undo
 * and redo close any open cell edit first and keep a copy of the data, so the view can redraw only
 * the rows the step changed.
 */
#include "ui/editor/editor_commands.h"

#include "core/document/document.h"
#include "ui/editor/allocation_dialog.h"
#include "ui/editor/form_view.h"
#include "ui/editor/visible_dialog.h"

void EditorCommands::Undo() {
    view_.FinishEdit();
    // The copy is taken before the step, so ShowRestored can compare the old data with the
    // restored data.
    const tq47::RadioData before = doc_.Data();
    if (doc_.Undo()) view_.ShowRestored(&before);
}

void EditorCommands::Redo() {
    view_.FinishEdit();
    const tq47::RadioData before = doc_.Data();
    if (doc_.Redo()) view_.ShowRestored(&before);
}

void EditorCommands::Copy() { view_.CopyCells(); }

void EditorCommands::Paste() { view_.PasteCells(); }

void EditorCommands::Visible() {
    CVisibleDlg dialog(flags_, parent_);
    if (dialog.exec() == QDialog::Accepted) {
        flags_ = dialog.Flags();
        view_.Rebuild();
    }
    // Each flag is written under its own item key, even when the dialog was cancelled, and then
    // flushed.
    for (int k = 0; k < tq47::kVisibilityFlagCount; ++k) {
        tq47::WriteInt(store_, tq47::settings_key::Item(k), flags_[static_cast<std::size_t>(k)]);
    }
    store_.Flush();
}

tq47::DialogOutcome EditorCommands::ChannelAllocation() {
    CChannelAllocDlg dialog(doc_.Data(), prompter_, parent_);
    if (dialog.exec() != QDialog::Accepted) return {};
    dialog.Model().Apply(doc_.Data(), prompter_);
    return {true};
}
