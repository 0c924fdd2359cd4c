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
    const auto fresh = [](auto block) {
        block.SetDefaults();
        return block;
    };
    fresh(OptionBlock{}).StoreToImage(image, data.option);
    // The channel table is reset after the settings: place the home channel
    // by the new document's groups, not by the old ones.
    fresh(ScanBlock{}).StoreToImage(image, DefaultGroupTable());

    const int unit = data.option.type;
    fresh(AniBlock{}).StoreToImage(image);
    fresh(DtmfBlock{}).StoreToImage(image, unit);
    fresh(DtmfCodes{}).StoreToImage(image);
    data.toneFormat = kToneFormatStandard;
    if (unit == kOption2Tone) fresh(TwoToneTable{}).StoreToImage(image, data.toneFormat);
    else fresh(PagingCodeTable{}).StoreToImage(image);
    fresh(TwoToneParams{}).StoreToImage(image, unit);

    fresh(PanelKeyBlock{}).StoreToImage(image, unit);
    fresh(EmergencyBlock{}).StoreToImage(image);
    fresh(PowerMiscBlock{}).StoreToImage(image);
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
