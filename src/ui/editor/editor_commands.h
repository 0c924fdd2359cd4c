// The channel editor's commands of the main window: Edit > Undo, Redo,
// Copy and Paste, View > Item > Visible, and Channel > Channel Allocations.
// Built by the application with what they need: the document, the view, the
// column flags and the settings file they are kept in, the Prompter, a
// parent for the dialogs.
#pragma once

#include "core/app/settings_store.h"
#include "core/dialogs/menu_dialog_flow.h"
#include "core/editor/cell_text.h"

class QWidget;
class RID47Evuv;

namespace tq47 {
class CTQ47Doc;
class Prompter;
}  // namespace tq47

class EditorCommands {
public:
    EditorCommands(tq47::CTQ47Doc& doc, RID47Evuv& view, tq47::VisibilityFlags& flags, tq47::SettingsStore& store,
                   tq47::Prompter& prompter, QWidget* parent)
        : doc_(doc), view_(view), flags_(flags), store_(store), prompter_(prompter), parent_(parent) {}

    void Undo();
    void Redo();
    void Copy();
    void Paste();
    // The Visible dialog: on OK the flags and a rebuilt grid; the flags go
    // to the settings file either way.
    void Visible();
    // The allocation dialog; on OK its counts, tags and scan flags go into
    // the document (the frame stores before and reloads after, as one step).
    tq47::DialogOutcome ChannelAllocation();

private:
    tq47::CTQ47Doc& doc_;
    RID47Evuv& view_;
    tq47::VisibilityFlags& flags_;
    tq47::SettingsStore& store_;
    tq47::Prompter& prompter_;
    QWidget* parent_;
};
