/*
 * Describes nine front-panel and device options as rows over bytes 0x1C and 0x1D and the opt::
 * places, and reads and writes them through the generic row walkers. The option unit type is not a
 * row. Loading reads the OptionUnit object after the rows and then copies its type into unitType.
 * Storing copies unitType into that object before the object writes it. The Sub CPU helpers
 * translate between unit types and list items by firmware version.
 */
#include "core/settings/option_block.h"

#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

using OptionRow = FieldRow<OptionBlock>;

constexpr const char* kNormalInverted[] = {"Normal", "Inverted"};
constexpr const char* kDealerUser[] = {"Dealer", "User  "};
// Four-item list for firmware below kFirmwareScmUnits, which has no SCM entries.
constexpr const char* kSubCpuOld[] = {"No      ", "2Tone   ", "SUBSIG  ", "TR-Trunk"};

// Bytes 0x1B (devices; the unit type in bits 6-2), 0x1C and 0x1D.
// clang-format off
constexpr OptionRow kOptionRows[] = {
    OptionRow{&OptionBlock::lcdDisplay, "option: LCD display", {0x1C, 0, 1}, {kNormalInverted}, 0,
      {2050, "LC&D Display", "Set LCD display to Normal or Invert", kSelectHint}},
    OptionRow{&OptionBlock::lightingOff, "option: lighting off", {0x1C, 2, 1}, {kDisabledEnabled}, 0,
      {2051, "&Lighting", "Disable / Enable Lighting", kSelectHint}}.Inverted(),
    OptionRow{&OptionBlock::beepOff, "option: beep off", {0x1C, 1, 1}, {kDisabledEnabled}, 0,
      {2052, "&Beep", "Disable / Enable Beep", kSelectHint}}.Inverted(),
    OptionRow{&OptionBlock::scanList, "option: scan list", {0x1C, 3, 1}, {kDealerUser}, 0,
      {2053, "Sca&n List", "User Scan list or Dealer Scan list Select", kSelectHint}},
    OptionRow{&OptionBlock::keyLock, "option: key lock", {0x1C, 5, 1}, {kDisabledEnabled}, 0,
      {2054, "&Key Lock", "Disable / Enable Key Lock", kSelectHint}},
    OptionRow{&OptionBlock::squelchThreshold, "option: squelch threshold", {0x1D, 0, 4}, {.format = "%2d", .count = 13}, 0,
      {2055, "&SQ Threshold", "Adjust Squelch threshold level", kSelectHint}}.PartialList("levels 0-12 only"),
    OptionRow{&OptionBlock::encryptionDevice, "option: encryption device", opt::kNoEncryption, {kYesNoItems}, 0,
      {2056, "&Encryption Device", "Determine Encryption device installed", kSelectHint}},
    OptionRow{&OptionBlock::dtmf16Keypad, "option: DTMF 16 keypad", opt::kDtmf16Absent, {kYesNoItems}, 0,
      {2057, "D&TMF 16 Keypad", "Determine DTMF 16 Keypad installed", kSelectHint}},
    OptionRow{&OptionBlock::dtmfReceiver, "option: DTMF receiver", opt::kDtmfReceiverAbsent, {kYesNoItems}, 0,
      {2058, "DTMF &Receiver", "Determine DTMF Decode function", kSelectHint}},
};
// clang-format on

}  // namespace

std::span<const FieldRow<OptionBlock>> OptionBlock::Fields() { return kOptionRows; }

void OptionBlock::AppendDecls(std::vector<FieldDecl>& out) {
    // The generic walk skips the unit type, so its bits are declared here under the option-unit
    // share group, each with its value count.
    tq47::AppendDecls(out, Fields());
    // The unit type is the image layer's field; the block writes it too.
    out.push_back(Decl("option: option unit type", opt::kType, 6, kShareOptionUnitType));
    out.push_back(Decl("option: no option unit", opt::kNoUnit, 2, kShareOptionUnitType));
}

void OptionBlock::SetDefaults() {
    SetDefaultFields(*this, Fields());
    // unitType has no row, so the table reset does not touch it.
    unitType = kOptionNone;
}

void OptionBlock::LoadFromImage(const RadioImage& image, OptionUnit& unit, bool& optionChanged) {
    LoadFields(*this, Fields(), image);
    // The unit object compares the type it reads with the one it held and raises optionChanged on
    // a difference.
    unit.LoadFromImage(image, optionChanged);
    // Copied only after the unit has loaded, so the block shows the type just read.
    unitType = unit.type;
}

void OptionBlock::StoreToImage(RadioImage& image, OptionUnit& unit) const {
    StoreFields(*this, Fields(), image);
    // Must come before the unit stores, otherwise the unit would write the type it held instead of
    // the block's.
    unit.type = unitType;
    unit.StoreToImage(image);
}

ValueList SubCpuList(std::uint32_t firmware) {
    return firmware >= kFirmwareScmUnits ? ValueList{kSubCpu} : ValueList{kSubCpuOld};
}

int SubCpuIndex(int type, std::uint32_t firmware) {
    // Example: with firmware 139, any type from kOptionScm150 to kOptionTrTrunk shows as item 3,
    // "TR-Trunk". From kFirmwareScmUnits on, the item index is the type itself.
    if (firmware < kFirmwareScmUnits && type >= kOptionScm150 && type <= kOptionTrTrunk) return 3;
    return type;
}

int SubCpuType(int index, std::uint32_t firmware) {
    // This is the reverse mapping, so an SCM type loaded under old firmware and chosen again comes
    // back as kOptionTrTrunk.
    return firmware < kFirmwareScmUnits && index == 3 ? kOptionTrTrunk : index;
}

}  // namespace tq47
