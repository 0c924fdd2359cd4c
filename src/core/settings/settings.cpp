#include "core/settings/settings.h"

#include "core/image/field_table.h"

namespace tq47 {

GroupTable DefaultGroupTable() {
    GroupTable groups{};
    groups[0].count = kChannelCount;
    return groups;
}

void StoreDefaultSettingsBlocks(RadioData& data) {
    auto& image = data.image;

    OptionBlock option;
    option.SetDefaults();
    option.StoreToImage(image, data.option);

    // The channel table is reset after the settings: place the home channel
    // by the new document's groups, not by the old ones.
    ScanBlock scan;
    scan.SetDefaults();
    scan.StoreToImage(image, DefaultGroupTable());

    AniBlock ani;
    ani.SetDefaults();
    ani.StoreToImage(image);
    DtmfBlock dtmf;
    dtmf.SetDefaults();
    dtmf.StoreToImage(image, data.option.type);
    DtmfCodes codes;
    codes.SetDefaults();
    codes.StoreToImage(image);
    data.toneFormat = kToneFormatStandard;
    if (data.option.type == kOption2Tone) {
        TwoToneTable table;
        table.SetDefaults();
        table.StoreToImage(image, data.toneFormat);
    } else {
        PagingCodeTable paging;
        paging.SetDefaults();
        paging.StoreToImage(image);
    }
    TwoToneParams twoTone;
    twoTone.SetDefaults();
    twoTone.StoreToImage(image, data.option.type);

    PanelKeyBlock panel;
    panel.SetDefaults();
    panel.StoreToImage(image, data.option.type);

    EmergencyBlock emergency;
    emergency.SetDefaults();
    emergency.StoreToImage(image);

    PowerMiscBlock power;
    power.SetDefaults();
    power.StoreToImage(image);
}

void LoadSignallingState(RadioData& data) {
    if (data.option.type != kOption2Tone) {
        data.toneFormat = kToneFormatStandard;
        return;
    }
    TwoToneTable table;
    table.LoadFromImage(data.image, data.toneFormat);
}

std::vector<FieldDecl> SettingsFieldTable() {
    std::vector<FieldDecl> out;
    OptionBlock::AppendDecls(out);
    ScanBlock::AppendDecls(out);
    PowerMiscBlock::AppendDecls(out);
    EmergencyBlock::AppendDecls(out);
    PanelKeyBlock::AppendDecls(out);
    AniBlock::AppendDecls(out);
    DtmfBlock::AppendDecls(out);
    DtmfCodes::AppendDecls(out);
    PagingCodeTable::AppendDecls(out);
    TwoToneTable::AppendDecls(out);
    TwoToneParams::AppendDecls(out);
    return out;
}

}  // namespace tq47
