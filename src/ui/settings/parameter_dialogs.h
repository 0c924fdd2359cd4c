// The Common and Signalling menus' fifteen parameter dialogs as one
// feature: a dialog's model opened on the document's data (in maintenance
// mode when the program runs in it), its dialog run modally, and what the
// frame needs to know afterwards. The frame stores the working objects
// before and reloads and refreshes after.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/base/prompter.h"
#include "core/dialogs/menu_dialog_flow.h"
#include "core/document/document.h"

class CParamDialog;
namespace tq47 {
class DialogModel;
}

// The dialog of a model, built: the generic one, or the 2 Tone Edit table,
// which places its controls its own way.
std::unique_ptr<CParamDialog> MakeParamDialog(tq47::DialogModel& model, tq47::RadioData& radio,
                                              tq47::Prompter& prompter, QWidget* parent = nullptr);

class ParameterDialogs {
public:
    ParameterDialogs(tq47::CTQ47Doc& doc, bool maintenance, tq47::Prompter& prompter, QWidget* parent);

    // Runs the dialog of a template id.
    tq47::DialogOutcome Run(int templateId);

private:
    tq47::CTQ47Doc& doc_;
    bool maintenance_;
    tq47::Prompter& prompter_;
    QPointer<QWidget> parent_;
};
