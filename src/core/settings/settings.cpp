/*
 * Ties the settings blocks together for a whole document: default values into an image, the tone
 * format decided on load, the combined field table, and the group table a new document starts
 * with.
 */
#include "core/settings/settings.h"

namespace tq47 {

GroupTable DefaultGroupTable() {
    GroupTable groups{};
    // The other groups stay value-initialised with no channels.
    groups[0].count = kChannelCount;
    return groups;
}

void StoreDefaultSettingsBlocks(RadioImage& image, OptionUnit& unit, int& toneFormat) {
    // Takes the block by value, defaults the copy and returns it.
    const auto fresh = [](auto block) {
        block.SetDefaults();
        return block;
    };
    fresh(OptionBlock{}).StoreToImage(image, unit);
    // The channel table is reset after the settings: place the home channel
    // by the new document's groups, not by the old ones.
    fresh(ScanBlock{}).StoreToImage(image, DefaultGroupTable());

    // Read after the option block's store, which takes unit by reference, so the later blocks
    // follow the type that store left.
    const int type = unit.type;
    fresh(AniBlock{}).StoreToImage(image);
    fresh(DtmfBlock{}).StoreToImage(image, type);
    fresh(DtmfCodes{}).StoreToImage(image);
    toneFormat = kToneFormatStandard;
    // The 2Tone unit uses the entry bytes for the tone table; any other unit stores the paging
    // codes there.
    if (type == kOption2Tone)
        fresh(TwoToneTable{}).StoreToImage(image, toneFormat);
    else
        fresh(PagingCodeTable{}).StoreToImage(image);
    fresh(TwoToneParams{}).StoreToImage(image, type);

    fresh(PanelKeyBlock{}).StoreToImage(image, type);
    fresh(EmergencyBlock{}).StoreToImage(image);
    fresh(PowerMiscBlock{}).StoreToImage(image);
}

// Only the tone format is kept; the loaded table is discarded.
void LoadSignallingState(const RadioImage& image, int optionType, int& toneFormat) {
    if (optionType != kOption2Tone) {
        toneFormat = kToneFormatStandard;
        return;
    }
    TwoToneTable table;
    table.LoadFromImage(image, toneFormat);
}

std::vector<FieldDecl> SettingsFieldTable() {
    std::vector<FieldDecl> out;
    OptionBlock::AppendDecls(out);
    ScanBlock::AppendDecls(out);
    PowerMiscBlock::AppendDecls(out);
    EmergencyBlock::AppendDecls(out);
    MarketingBlock::AppendDecls(out);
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
