#include "core/dialogs/dialog_model.h"

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"

namespace tq47 {

ValueList DialogModel::Items(int id) const {
    const DialogControl* c = Table().Find(id);
    return c && !c->IsEdit() ? c->values : ValueList{};
}

int DialogModel::Selection(int) const { return -1; }
bool DialogModel::Select(int, int) { return false; }
std::string DialogModel::Text(int) const { return {}; }
bool DialogModel::Commit(int, std::string_view) { return false; }

void AppendChannelTableFields(std::vector<FieldDecl>& out) {
    for (const auto& f : ImageFieldTable()) {
        const std::string_view name = f.name;
        if (name.starts_with("group table") || name.starts_with("channels:")) out.push_back(f);
    }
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
