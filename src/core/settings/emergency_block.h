// The Emergency block: emergency channel, alerts and timers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

// Firmware from which the emergency channel may be "CURRENT".
constexpr std::uint32_t kFirmwareEmergencyCurrent = 154;

struct EmergencyBlock {
    std::uint8_t channel = 0;  // 0 "PRI ", 1 "HOME", 2 "CURRENT"
    std::uint8_t afMute = 0;
    std::uint8_t lcd = 0;
    std::uint8_t led = 0;
    std::uint8_t time = 0;    // (index + 1) x 10 minutes
    std::uint8_t rxTime = 0;  // (index + 1) x 10 seconds
    std::uint8_t txTime = 0;  // (index + 1) x 5 seconds
    std::uint8_t keyHoldTime = 0;
    std::uint8_t mic = 0;

    static std::span<const FieldRow<EmergencyBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    // Older firmware knows only "PRI " and "HOME": the channel's high bit
    // (0x6C bit 4) is ignored then, and stored back as 0.
    void LoadFromImage(const RadioImage& image, std::uint32_t firmware);
    void StoreToImage(RadioImage& image) const;

    bool operator==(const EmergencyBlock&) const = default;
};

// "PRI ", "HOME", and "CURRENT" from firmware 1.54 on.
ValueList EmergencyChannelList(std::uint32_t firmware);

}  // namespace tq47
