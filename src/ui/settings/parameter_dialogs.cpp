/*
 * Runs one parameter dialog by template id: Run makes the template's model, sets its maintenance
 * flag, opens it on the document's data, builds the matching dialog through MakeParamDialog, runs
 * it modally and turns the model and the OK or Cancel result into an outcome.
 */
#include "ui/settings/parameter_dialogs.h"

#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_table.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/two_tone_table_dialog.h"

std::unique_ptr<CParamDialog> MakeParamDialog(tq47::DialogModel& model, tq47::RadioData& radio,
                                              tq47::Prompter& prompter, QWidget* parent) {
    std::unique_ptr<CParamDialog> dialog;
    // Only the 2 Tone Edit table gets its own class; every other template uses the generic dialog.
    if (model.Table().templateId == tq47::kDlgTwoToneTable) {
        dialog = std::make_unique<CTwoToneTableDlg>(model, radio, prompter, parent);
    } else {
        dialog = std::make_unique<CParamDialog>(model, radio, prompter, parent);
    }
    // Build is called only after the object is fully constructed, so the subclass's Place and
    // SpokenName overrides take effect.
    dialog->Build();
    return dialog;
}

ParameterDialogs::ParameterDialogs(tq47::CTQ47Doc& doc, bool maintenance, tq47::Prompter& prompter, QWidget* parent)
    : doc_(doc), maintenance_(maintenance), prompter_(prompter), parent_(parent) {}

tq47::DialogOutcome ParameterDialogs::Run(int templateId) {
    const auto model = tq47::MakeDialogModel(templateId);
    // An unknown template id has no model, so no dialog is shown and a default outcome is
    // returned.
    if (!model) return {};
    tq47::RadioData& data = doc_.Data();
    model->maintenance = maintenance_;
    model->Open(data);
    const auto dialog = MakeParamDialog(*model, data, prompter_, parent_);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    return tq47::OutcomeOf(*model, accepted);
}
