#include "ui/settings/parameter_dialogs.h"

#include "core/dialogs/dialog_model.h"
#include "ui/settings/param_dialog.h"

ParameterDialogs::ParameterDialogs(tq47::CTQ47Doc& doc, bool maintenance, tq47::Prompter& prompter, QWidget* parent)
    : doc_(doc), maintenance_(maintenance), prompter_(prompter), parent_(parent) {}

tq47::DialogOutcome ParameterDialogs::Run(int templateId) {
    const auto model = tq47::MakeDialogModel(templateId);
    if (!model) return {};
    tq47::RadioData& data = doc_.Data();
    model->maintenance = maintenance_;
    model->Open(data);
    const auto dialog = MakeParamDialog(*model, data, prompter_, parent_);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    return tq47::OutcomeOf(*model, accepted);
}
