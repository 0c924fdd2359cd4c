// The Option block: display, lighting, beep, scan list, key lock, squelch
// threshold and the installed devices, with the option unit type beside it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/image/identification.h"
#include "core/settings/field_rows.h"

namespace tq47 {

// Firmware from which the Sub CPU list offers the SCM units.
constexpr std::uint32_t kFirmwareScmUnits = 140;

struct OptionBlock {
    std::uint8_t lcdDisplay = 0;   // 0 "Normal", 1 "Inverted"
    std::uint8_t lightingOff = 0;  // 1 = lighting disabled
    std::uint8_t beepOff = 0;      // 1 = beep disabled
    std::uint8_t scanList = 0;
    std::uint8_t keyLock = 0;
    std::uint8_t squelchThreshold = 0;    // 0-12
    std::uint8_t encryptionDevice = 0;    // 0 "Yes", 1 "No " (installed or not)
    std::uint8_t dtmf16Keypad = 0;        // 0 "Yes", 1 "No "
    std::uint8_t dtmfReceiver = 0;        // 0 "Yes", 1 "No "
    std::uint8_t unitType = kOptionNone;  // the application-wide option unit type

    static std::span<const FieldRow<OptionBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    // Also loads the option unit object, which raises `optionChanged` when
    // the type read differs from the one it held.
    void LoadFromImage(const RadioImage& image, OptionUnit& unit, bool& optionChanged);
    // Also stores the option unit type, through the option unit object.
    void StoreToImage(RadioImage& image, OptionUnit& unit) const;

    bool operator==(const OptionBlock&) const = default;
};

// The Sub CPU list a firmware version offers ("No      " ... "TR-Trunk"),
// the item a type shows in it, and the type an item chooses. Older firmware
// knows four units: the SCM types show, and are chosen, as "TR-Trunk".
ValueList SubCpuList(std::uint32_t firmware);
int SubCpuIndex(int type, std::uint32_t firmware);
int SubCpuType(int index, std::uint32_t firmware);

}  // namespace tq47
