/*
 * Edits the front-panel flags as six table rows, plus eight programmable key bytes and three
 * toggle-switch nibbles that sit outside the table. Key bytes hold key codes, read and written
 * through the key-code codec. Toggles hold list items 0-12, and ToggleFunction maps each item to
 * an internal function. The assigned array marks which internal functions some key or toggle uses,
 * and RecountAssigned rebuilds it after every load, reset and clean-up. Storing first removes ACC
 * functions that a TR-Trunk unit cannot take, then writes rows, keys and toggles.
 */
#include "core/settings/panel_key_block.h"

#include "core/image/identification.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

using PanelKeyRow = FieldRow<PanelKeyBlock>;

constexpr const char* kRotaryModes[] = {"Channel", "Group  "};
constexpr const char* kKeyHoldShort[] = {"50 ms ", "150 ms", "300 ms", "650 ms"};
// The key-holding row shows these texts; KeyHoldingTimeList picks the short or long set by
// firmware while the stored 2-bit value stays the same.
constexpr const char* kKeyHoldLong[] = {"50 ms ", "500 ms", "1.0 s", "2.0 s"};

// Front-panel flags: 0x5E bit 7, 0x6D bits 3-2, 0x70 bits 2-0, 0x72 bit 5.
// clang-format off
constexpr PanelKeyRow kPanelKeyRows[] = {
    PanelKeyRow{&PanelKeyBlock::rotarySwitchMode, "panel: rotary switch mode", {0x5E, 7, 1}, {kRotaryModes}, 0,
      {2201, "&Rotary Switch Mode", "Select Rotary Switch mode (Channel/Group)", kSelectHint}},
    PanelKeyRow{&PanelKeyBlock::keyHoldingTime, "panel: key holding time", {0x6D, 2, 2}, {kKeyHoldLong}, 0,
      {2205, "Key &Holding Time", "Amount of time required to press the key to have action taken", kSelectHint}},
    PanelKeyRow{&PanelKeyBlock::dialLock, "panel: dial lock", {0x70, 2, 1}, {kOffOn}, 0,
      {2203, "&Dial Lock", "Disable / Enable Dial function", kSelectHint}},
    PanelKeyRow{&PanelKeyBlock::pttLock, "panel: PTT lock", {0x70, 1, 1}, {kOffOn}, 0,
      {2202, "&PTT Lock", "Disable / Enable PTT Button", kSelectHint}},
    PanelKeyRow{&PanelKeyBlock::keyLock, "panel: key lock", {0x70, 0, 1}, {kOffOn}, 0,
      {2204, "&Key Lock", "Disable / Enable Key Buttons", kSelectHint}},
    PanelKeyRow{&PanelKeyBlock::setModeInhibit, "panel: set mode inhibit", {0x72, 5, 1}, {kDisabledEnabled}, 0,
      {2200, "Set &Mode", "Disable / Enable Set mode", kSelectHint}}.Inverted(),
};
// clang-format on

// Key bytes 0x62-0x69 hold key codes; toggles are nibbles of 0x6A and 0x6B.
// clang-format off
constexpr KeyPlace kKeyPlaces[kKeyCount] = {
    {"panel: [Monitor] key", 0x65, {2250, "[&Monitor] Key", "Specify [Monitor] Key function", kSelectHint}},
    {"panel: [Lamp] key", 0x64, {2251, "[&Lamp] Key", "Specify [Lamp] Key function", kSelectHint}},
    {"panel: [SEL1] key", 0x63, {2252, "[SEL&1] Key", "Specify [SEL1] Key function (Top Panel Key)", kSelectHint}},
    {"panel: [SEL2] key", 0x62, {2253, "[SEL&2] Key", "Specify [SEL2] Key function (Side Key)", kSelectHint}},
    {"panel: [A] key", 0x67, {2254, "[&A] Key", "Specify [A] Key function", kSelectHint}},
    {"panel: [B] key", 0x66, {2255, "[&B] Key", "Specify [B] Key function", kSelectHint}},
    {"panel: [C] key", 0x69, {2256, "[&C] Key", "Specify [C] Key function", kSelectHint}},
    {"panel: [D] key", 0x68, {2257, "[&D] Key", "Specify [D] Key function", kSelectHint}},
};
// clang-format on
constexpr TogglePlace kTogglePlaces[kToggleCount] = {
    {"panel: toggle [A]", {0x6B, 4, 4}, {2258, "&Toggle SW [A]", "Specify toggle SW [A] Key function", kSelectHint}},
    {"panel: toggle [|]", {0x6B, 0, 4}, {2259, "T&oggle SW [|]", "Specify toggle SW [|] Key function", kSelectHint}},
    {"panel: toggle [B]", {0x6A, 4, 4}, {2260, "Toggle &SW [B]", "Specify toggle SW [B] Key function", kSelectHint}},
};

// clang-format off
constexpr const char* kKeyFunctions[] = {
    "None            ", "Monitor         ", "Lamp            ", "Scan            ",
    "Dual Watch      ", "Lo Power        ", "Talkaround      ", "TX SAVE Off     ",
    "Encryption Off  ", "Follow-Me DW    ", "Group UP        ", "Group Down      ",
    "Channel UP      ", "Channel Down    ", "Set             ", "Call/Reset      ",
    "Speed Dial      ", "Emergency       ", "LCD Invert      ", "ACC 1           ",
    "ACC 2           ",
};
// clang-format on
constexpr const char* kToggleFunctions[] = {
    "None            ", "Scan            ", "Dual Watch      ", "Lo Power        ", "Talkaround      ",
    "TX Save Off     ", "Encryption Off  ", "Follow-Me Scan  ", "Lock            ", "LCD Invert      ",
    "Group 1         ", "Group 2         ", "Group 3         ",
};
// Internal function of toggle items 1-12.
constexpr std::uint8_t kToggleFunctionIndex[] = {3, 4, 5, 6, 7, 8, 20, 19, 18, 21, 22, 23};

// A key code fills its whole byte.
constexpr BitField KeyField(std::uint16_t offset) { return {offset, 0, 8}; }
// Keys have no high bits elsewhere.
constexpr BitField kNoBits{0, 0, 0};

// Toggle items Group 1-3 refer to group table entries 0-2. The check is true only for those items
// when their group holds no channels.
bool GroupEmpty(int item, const GroupTable& groups) {
    return item >= kToggleGroup1 && item <= kToggleGroup3 &&
           groups[static_cast<std::size_t>(item - kToggleGroup1)].count == 0;
}

}  // namespace

std::span<const FieldRow<PanelKeyBlock>> PanelKeyBlock::Fields() { return kPanelKeyRows; }
std::span<const KeyPlace> KeyPlaces() { return kKeyPlaces; }
std::span<const TogglePlace> TogglePlaces() { return kTogglePlaces; }

ValueList KeyFunctionList() { return {kKeyFunctions}; }
ValueList ToggleFunctionList() { return {kToggleFunctions}; }

int KeyListIndex(int function) {
    if (function >= 0 && function <= 18) return function;
    if (function == kFnAcc1 || function == kFnAcc2) return function - 6;
    return -1;
}

// Items 19 and 20 become functions 25 and 26. Every other index passes unchanged, including ones
// out of range.
int KeyFunctionOfListIndex(int index) { return index == 19 || index == 20 ? index + 6 : index; }

std::string KeyFunctionText(int function) { return ValueText(KeyFunctionList(), KeyListIndex(function)); }

// Example: item 1 ("Scan") gives function 3, and item 10 ("Group 1") gives 21. Item 0 and
// out-of-range items give 0.
int ToggleFunction(int item) { return item >= 1 && item <= 12 ? kToggleFunctionIndex[item - 1] : 0; }

ValueList KeyHoldingTimeList(std::uint32_t firmware) {
    return firmware >= kFirmwareLongKeyHold ? ValueList{kKeyHoldLong} : ValueList{kKeyHoldShort};
}

void PanelKeyBlock::AppendDecls(std::vector<FieldDecl>& out) {
    tq47::AppendDecls(out, Fields());
    // Key bytes are declared without a value count; toggle nibbles are declared with the 13 toggle
    // items.
    for (const auto& k : kKeyPlaces) out.push_back(Decl(k.name, KeyField(k.offset)));
    for (const auto& t : kTogglePlaces) out.push_back(Decl(t.name, t.place, ToggleFunctionList().Count()));
}

void PanelKeyBlock::SetDefaults() {
    SetDefaultFields(*this, Fields());
    keys.fill(kFnNone);
    toggles.fill(kToggleNone);
    RecountAssigned();
}

void PanelKeyBlock::RecountAssigned() {
    // Only functions 1 to kFnCount-1 are marked, so none (0) and out-of-range values never count
    // as assigned. Toggles mark their internal function, not their list item.
    assigned.fill(0);
    const auto mark = [&](int f) {
        if (f >= 1 && f < kFnCount) assigned[static_cast<std::size_t>(f)] = 1;
    };
    for (const auto key : keys) mark(key);
    for (const auto item : toggles) mark(ToggleFunction(item));
}

void PanelKeyBlock::LoadFromImage(const RadioImage& image, const GroupTable& groups) {
    LoadFields(*this, Fields(), image);
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        // Stored codes 19 and 20 come back as internal functions 25 and 26.
        keys[k] = ReadFieldValue(image, KeyField(kKeyPlaces[k].offset), kNoBits, Codec::kKeyCode, {}, kFnNone);
    }
    for (std::size_t t = 0; t < kToggleCount; ++t) {
        toggles[t] = Read(image, kTogglePlaces[t].place);
        // A toggle naming a channel-less group is treated as none, so the next store writes none
        // to its nibble.
        if (GroupEmpty(toggles[t], groups)) toggles[t] = kToggleNone;
    }
    RecountAssigned();
}

void PanelKeyBlock::ApplyTrunkCleanUp(int optionType) {
    // Only a TR-Trunk unit triggers this. ACC2 is cleared from every key, and ACC1 survives only
    // on the SEL1 and SEL2 keys.
    if (optionType != kOptionTrTrunk) return;
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const bool selKey = k == kKeySel1 || k == kKeySel2;
        if (keys[k] == kFnAcc2 || (keys[k] == kFnAcc1 && !selKey)) keys[k] = kFnNone;
    }
    RecountAssigned();
}

void PanelKeyBlock::StoreToImage(RadioImage& image, int optionType) {
    // The clean-up runs first so the image receives the cleaned keys. It changes the block itself,
    // which is why this store is not const.
    ApplyTrunkCleanUp(optionType);
    StoreFields(*this, Fields(), image);
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        // The codec writes functions 25 and 26 as codes 19 and 20.
        WriteFieldValue(image, KeyField(kKeyPlaces[k].offset), kNoBits, Codec::kKeyCode, {}, keys[k]);
    }
    // Toggle items go into their nibbles as plain numbers.
    for (std::size_t t = 0; t < kToggleCount; ++t) Write(image, kTogglePlaces[t].place, toggles[t]);
}

bool DualWatchWarningDue(const PanelKeyBlock& block, const GroupTable& groups) {
    // The result is true only when some key or toggle carries dual watch and no group has a
    // non-zero priority.
    bool dualWatch = false;
    for (const auto key : block.keys) dualWatch = dualWatch || key == kFnDualWatch;
    for (const auto item : block.toggles) dualWatch = dualWatch || ToggleFunction(item) == kFnDualWatch;
    if (!dualWatch) return false;
    for (const auto& g : groups) {
        if (g.priority != 0) return false;
    }
    return true;
}

}  // namespace tq47
