/*
 * Maps the emergency settings to their bits through one FieldRow table, which the block's methods
 * hand to the shared field helpers. The channel alone depends on firmware: LoadFromImage and
 * EmergencyChannelList both compare with kFirmwareEmergencyCurrent to decide whether "CURRENT"
 * exists.
 */
#include "core/settings/emergency_block.h"

namespace tq47 {
namespace {

using EmergencyRow = FieldRow<EmergencyBlock>;

constexpr const char* kChannels[] = {"PRI ", "HOME", "CURRENT"};
constexpr const char* kDisabledEnabledShort[] = {"Disabled", "Enabled"};
// Key hold time is two bits (0x71 bits 7-6), so these four entries cover every stored value. The
// three time rows use arithmetic lists instead: a 4-bit index n shows first + n × step, giving
// 10-160 minutes, 10-160 seconds and 5-80 seconds.
constexpr const char* kKeyHold[] = {"0.5 Sec", "1 Sec  ", "2 Secs ", "3 Secs "};

// Bytes 0x6E and 0x6F, with single bits of 0x6C, 0x6D and 0x71.
// clang-format off
constexpr EmergencyRow kEmergencyRows[] = {
    EmergencyRow{&EmergencyBlock::channel, "emergency: channel", {0x6F, 7, 1}, {kChannels}, 0,
      {2300, "Emergency &Channel", "Select PRI or HOME for Emergency Channel", kSelectHint}}.HighBits({0x6C, 4, 1})
        .PartialList("3 is no channel; firmware before 1.54 lists two"),
    EmergencyRow{&EmergencyBlock::afMute, "emergency: AF mute", {0x6F, 6, 1}, {kDisabledEnabledShort}, 0,
      {2301, "Emergency &AF Mute", "Disable / Enable Emergency Audio Mute", kSelectHint}},
    EmergencyRow{&EmergencyBlock::lcd, "emergency: LCD", {0x6F, 5, 1}, {kDisabledEnabledShort}, 0,
      {2302, "Emergency &LCD", "Disable / Enable Emergency LCD", kSelectHint}},
    EmergencyRow{&EmergencyBlock::led, "emergency: LED", {0x6F, 4, 1}, {kDisabledEnabledShort}, 0,
      {2303, "Emergency L&ED", "Disable / Enable Emergency LED", kSelectHint}},
    EmergencyRow{&EmergencyBlock::time, "emergency: time", {0x6F, 0, 4}, {.format = "%-3d Mins", .first = 10, .step = 10, .count = 16}, 0,
      {2304, "Emergency &Time", "Specify Emergency time(10 minutes - 160 minutes", kSelectHint}},
    EmergencyRow{&EmergencyBlock::rxTime, "emergency: RX time", {0x6E, 4, 4}, {.format = "%-3d Secs", .first = 10, .step = 10, .count = 16}, 0,
      {2305, "Emergency &RX Time", "Specify Emergency receive time(10 seconds - 160 seconds", kSelectHint}},
    EmergencyRow{&EmergencyBlock::txTime, "emergency: TX time", {0x6E, 0, 4}, {.format = "%-2d Secs", .first = 5, .step = 5, .count = 16}, 0,
      {2306, "Emergency T&X Time", "Specify Emergency tranmits time(5 seconds - 80 seconds", kSelectHint}},
    EmergencyRow{&EmergencyBlock::keyHoldTime, "emergency: key hold time", {0x71, 6, 2}, {kKeyHold}, 0,
      {2307, "Emrg Key &Hold Time", "Amount of time required to press the key to have action taken", kSelectHint}},
    EmergencyRow{&EmergencyBlock::mic, "emergency: mic", {0x6D, 5, 1}, {kDisabledEnabledShort}, 0,
      {2308, "Emergency &Mic", "Disable / Enable Emergency MIC", kSelectHint}},
};
// clang-format on

}  // namespace

std::span<const FieldRow<EmergencyBlock>> EmergencyBlock::Fields() { return kEmergencyRows; }

void EmergencyBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void EmergencyBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

void EmergencyBlock::LoadFromImage(const RadioImage& image, std::uint32_t firmware) {
    LoadFields(*this, Fields(), image);
    // The channel is 0x6F bit 7 as its low bit joined with 0x6C bit 4 as its high bit. Masking
    // with 1 keeps the low bit only: a stored 2 (CURRENT) loads as 0 (PRI) and 3 as 1 (HOME), and
    // a later store writes the high bit as 0.
    if (firmware < kFirmwareEmergencyCurrent) channel &= 1;
}

void EmergencyBlock::StoreToImage(RadioImage& image) const { StoreFields(*this, Fields(), image); }

ValueList EmergencyChannelList(std::uint32_t firmware) {
    const std::span<const char* const> all = kChannels;
    // Firmware is a whole number, 154 for 1.54. Below it, the list is cut to "PRI " and "HOME",
    // matching the channel LoadFromImage masks.
    return {firmware >= kFirmwareEmergencyCurrent ? all : all.first(2)};
}

}  // namespace tq47
