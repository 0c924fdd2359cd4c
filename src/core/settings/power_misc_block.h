// The power and misc block: the power-on tag, timers, audio levels and lamp
// settings of Power Saving, and the switches of Miscellaneous.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/memory_map.h"
#include "core/settings/field_rows.h"

namespace tq47 {

struct PowerMiscBlock {
    static constexpr CharRunField kPowerOnTag = tq47::kPowerOnTag;
    static constexpr ByteField kMicGain{0x74};
    static constexpr ByteField kBeepLevel{0x75};
    // The MIC gain bytes, "+6db" first; micGain is a position in this list.
    static constexpr std::array<std::uint8_t, 6> kMicGainBytes = {244, 172, 122, 86, 60, 43};

    // Power Saving
    std::string powerOnTag = "SELFTEST";
    std::uint8_t transmitTimer = 0;
    std::uint8_t penaltyTimer = 0;
    std::uint8_t releaseTimer = 0;
    std::uint8_t apoTime = 0;
    std::uint8_t receiveSave = 0;
    std::uint8_t beepLevel = 0;  // 0-32
    std::uint8_t micGain = 1;    // index into the MIC gain list
    std::uint8_t lampMode = 0;
    std::uint8_t rxLamp = 0;
    std::uint8_t afVolumeMin = 0;  // 0-255
    // Miscellaneous
    std::uint8_t dcsComplement = 0;
    std::uint8_t powerOnCondition = 0;
    std::uint8_t pttDelay = 0;
    std::uint8_t bell = 0;
    std::uint8_t monitorMode = 0;
    std::uint8_t noiseCancelMic = 0;
    std::uint8_t ctcssTailElim = 0;
    std::uint8_t radioClone = 0;
    std::uint8_t lchkBeep = 0;
    std::uint8_t lchkTxTime = 0;
    std::uint8_t encryptionType = 0;  // 0 "DVS-35  ", 1 "Hi Level"

    static std::span<const FieldRow<PowerMiscBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    // The encryption type is written as 0 unless the image's option byte
    // has the encryption device installed and no DTMF receiver.
    void StoreToImage(RadioImage& image) const;

    bool operator==(const PowerMiscBlock&) const = default;
};

// Whether the encryption type can be chosen: encryption device "Yes" and
// DTMF receiver "No " in the image's option byte.
bool EncryptionTypeSelectable(const RadioImage& image);

}  // namespace tq47
