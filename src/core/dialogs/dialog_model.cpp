/*
 * Gives DialogModel its default behaviour, which the dialogs override. A combo lists its table's
 * values, while edits show empty text and refuse commits. Enabling follows the table's read-only
 * and maintenance flags. Typed text is held per control and shadows Text until EndTyping. The file
 * also has the OK helpers and the factory that maps a template id to its dialog's model.
 */
#include "core/dialogs/dialog_model.h"

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"

namespace tq47 {

// An edit control, or an id the table lacks, gets an empty list, so OfferedItems returns nothing
// for it.
ValueList DialogModel::Items(int id) const {
    const DialogControl* c = Table().Find(id);
    return c && !c->IsEdit() ? c->values : ValueList{};
}

bool DialogModel::Offers(int id, int index) const { return Items(id).Holds(index); }

// Walks the whole list and keeps what Offers allows now, so an override such as Key Function's
// narrows the result without changing the list.
std::vector<int> DialogModel::OfferedItems(int id) const {
    std::vector<int> offered;
    const int count = Items(id).Count();
    for (int i = 0; i < count; ++i) {
        if (Offers(id, i)) offered.push_back(i);
    }
    return offered;
}

int DialogModel::Selection(int) const { return -1; }
bool DialogModel::Select(int, int) { return false; }
bool DialogModel::Confirm(int, int, Prompter&) { return true; }
std::string DialogModel::Text(int) const { return {}; }
bool DialogModel::Commit(int, std::string_view) { return false; }

// Read-only wins over maintenance-only, so a control that is both reports its own read-only
// reason, or "shown only" when it has none.
const char* DialogModel::Disabled(int id) const {
    const DialogControl* c = Table().Find(id);
    if (!c) return "no such control";
    if (c->readOnly) return c->readOnlyWhy ? c->readOnlyWhy : "shown only";
    if (c->maintenanceOnly && !maintenance) return kWhyMaintenance;
    return nullptr;
}

bool DialogModel::Visible(int) const { return true; }

// The warning only prompts; Store always runs after it.
void DialogModel::Accept(RadioData& data, Prompter& prompter) {
    Warn(data, prompter);
    Store(data);
}

void DialogModel::Warn(const RadioData&, Prompter&) const {}

// An unknown id passes the text through unfiltered; any length limit is left to the commit rule.
std::string DialogModel::Filtered(int id, std::string_view typed) const {
    const DialogControl* c = Table().Find(id);
    return c ? FilterInput(c->inputClass, typed, 0) : std::string(typed);
}

void DialogModel::Typing(int id, std::string text) { typing_[id] = std::move(text); }
void DialogModel::EndTyping(int id) { typing_.erase(id); }

std::string DialogModel::Shown(int id) const {
    const auto it = typing_.find(id);
    return it != typing_.end() ? it->second : Text(id);
}

// Ending typing first makes Text compare against the held value, not the typed one. Disabled,
// hidden and unchanged edits are skipped, and only commits the rule takes are counted.
int CommitChangedEdits(DialogModel& model, const std::vector<ShownEdit>& edits) {
    int taken = 0;
    for (const auto& e : edits) {
        model.EndTyping(e.id);
        if (!model.Enabled(e.id) || !model.Visible(e.id) || e.text == model.Text(e.id)) continue;
        if (model.Commit(e.id, e.text)) ++taken;
    }
    return taken;
}

void AppendChannelTableFields(std::vector<FieldDecl>& out) {
    for (const auto& f : ImageFieldTable()) {
        const std::string_view name = f.name;
        if (name.starts_with("group table") || name.starts_with("channels:")) out.push_back(f);
    }
    // The channel records are declared as one span starting at kChannelArea, covering
    // kChannelCount records of kChannelRecordSize each.
    out.push_back(Decl("channel records", static_cast<std::uint16_t>(kChannelArea),
                       static_cast<std::uint16_t>(kChannelCount * kChannelRecordSize)));
}

std::string DialogModel::SelectionText(int id) const { return ValueText(Items(id), Selection(id)); }

std::unique_ptr<DialogModel> MakeDialogModel(int templateId) {
    switch (templateId) {
    case kDlgHardware: return std::make_unique<HardwareDialog>();
    case kDlgOption: return std::make_unique<OptionDialog>();
    case kDlgScan: return std::make_unique<ScanDialog>();
    case kDlgPowerSaving: return std::make_unique<PowerSavingDialog>();
    case kDlgFrontPanel: return std::make_unique<FrontPanelDialog>();
    case kDlgKeyFunction: return std::make_unique<KeyFunctionDialog>();
    case kDlgEmergency: return std::make_unique<EmergencyDialog>();
    case kDlgMarketing: return std::make_unique<MarketingDialog>();
    case kDlgMiscellaneous: return std::make_unique<MiscellaneousDialog>();
    case kDlgAni: return std::make_unique<AniDialog>();
    case kDlgDtmf: return std::make_unique<DtmfDialog>();
    case kDlgDtmfCode: return std::make_unique<DtmfCodeDialog>();
    case kDlgPagingCode: return std::make_unique<PagingCodeDialog>();
    case kDlgTwoTone: return std::make_unique<TwoToneDialog>();
    case kDlgTwoToneTable: return std::make_unique<TwoToneTableDialog>();
    default: return nullptr;
    }
}

}  // namespace tq47
