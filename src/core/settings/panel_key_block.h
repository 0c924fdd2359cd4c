// The panel and key block: front-panel locks, the functions of the eight
// programmable keys and of the three toggle switch positions, and which
// functions are taken. Front Panel, Key Function, Hardware and the channel
// allocation share it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

// Firmware from which the key holding times are the long ones.
constexpr std::uint32_t kFirmwareLongKeyHold = 200;

enum Key : std::uint8_t { kKeyMonitor, kKeyLamp, kKeySel1, kKeySel2, kKeyA, kKeyB, kKeyC, kKeyD, kKeyCount };
enum TogglePosition : std::uint8_t { kToggleA, kToggleCentre, kToggleB, kToggleCount };

// Internal function indices (the key list index for 0-18).
enum KeyFunction : std::uint8_t {
    kFnNone = 0,
    kFnDualWatch = 4,
    kFnGroupUp = 10,
    kFnGroupDown = 11,
    kFnEmergency = 17,
    kFnAcc1 = 25,
    kFnAcc2 = 26,
    kFnCount = 27,  // flags are indexed 1-26
};

// Toggle list items that select a group.
enum ToggleItem : std::uint8_t { kToggleNone = 0, kToggleGroup1 = 10, kToggleGroup2 = 11, kToggleGroup3 = 12 };

struct PanelKeyBlock {
    std::uint8_t setModeInhibit = 0;    // 1 = set mode disabled
    std::uint8_t rotarySwitchMode = 0;  // 0 "Channel", 1 "Group  "
    std::uint8_t pttLock = 0;
    std::uint8_t dialLock = 0;
    std::uint8_t keyLock = 0;
    std::uint8_t keyHoldingTime = 0;
    std::array<std::uint8_t, kKeyCount> keys{};        // internal function; kUnknownValue for an unknown code
    std::array<std::uint8_t, kToggleCount> toggles{};  // toggle list index
    std::array<std::uint8_t, kFnCount> assigned{};     // flag f set: function f is assigned

    static std::span<const FieldRow<PanelKeyBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    // A toggle on "Group n" reads as "None" when group n holds no channels.
    void LoadFromImage(const RadioImage& image, const GroupTable& groups);
    // With the TR-Trunk unit, ACC 1 is kept only on [SEL1] and [SEL2] and
    // ACC 2 nowhere; the block itself is cleaned as well.
    void StoreToImage(RadioImage& image, int optionType);

    void ApplyTrunkCleanUp(int optionType);
    // Sets the flags from the assignments.
    void RecountAssigned();

    bool operator==(const PanelKeyBlock&) const = default;
};

// Key and toggle places, in key and toggle order, with their controls.
struct KeyPlace {
    const char* name;
    std::uint16_t offset;
    Control control;
};
struct TogglePlace {
    const char* name;
    BitField place;
    Control control;
};
std::span<const KeyPlace> KeyPlaces();
std::span<const TogglePlace> TogglePlaces();

// The key function list (21 items, "ACC 1" and "ACC 2" last) and the toggle
// function list (13 items), each text filled to 16 characters.
ValueList KeyFunctionList();
ValueList ToggleFunctionList();
// List index of an internal function (-1 when it has none), and back.
int KeyListIndex(int function);
int KeyFunctionOfListIndex(int index);
// The key function text of an internal function, "???" for none.
std::string KeyFunctionText(int function);
// Internal function of toggle item j (1-12); 0 for "None" and unknown items.
int ToggleFunction(int item);

// "50 ms " ... by firmware: the long times from firmware 2.00 on.
ValueList KeyHoldingTimeList(std::uint32_t firmware);

// Whether message 52 is due: a key or toggle position holds "Dual Watch"
// and no group has a PRI channel.
bool DualWatchWarningDue(const PanelKeyBlock& block, const GroupTable& groups);

}  // namespace tq47
