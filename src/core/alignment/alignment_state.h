// The alignment state: what the radio's analogue alignment works with while
// the radio is in command mode. The bases and the D/A value come from block
// 0 of the image the radio sent; each channel's own alignment values live in
// its channel record (bytes 18 and 20-23) and its channel entry. Nothing here
// talks to the radio: the exchanges are in alignment_protocol.h.
//
// Values are "shown" values, as the user sees and sets them: the RX tune
// byte and the D/A value as they are, the other items as base + offset,
// where the record holds the offset in sign-magnitude form (bit 7 the sign,
// bits 6-0 the magnitude, so -127 to +127).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/document/radio_data.h"
#include "core/settings/power_misc_block.h"

namespace tq47 {

enum AlignItem : int {
    kItemRxTune = 0,
    kItemHighPower = 1,
    kItemLowPower = 2,
    kItemMaxDeviation = 3,
    kItemToneDeviation = 4,
    kItemDa = 5,
};
constexpr int kAlignItemCount = 6;
constexpr bool IsAlignItem(int item) { return item >= 0 && item < kAlignItemCount; }

// Where the bases lie in image block 0, by base index.
constexpr std::array<std::size_t, 10> kBaseBytes = {14, 13, 12, 15, 17, 16, 19, 18, 21, 20};
// The D/A value: the second byte of the last adjustment word.
constexpr std::size_t kDaWord = kAdjustWordCount - 1;
constexpr std::size_t kDaByte = AdjustWordLowByte(kDaWord);
// Setting A is the beep level byte (PowerMiscBlock::kBeepLevel), setting B
// a position in PowerMiscBlock::kMicGainBytes (PowerMiscBlock::kMicGain).
// Base index 3: the fixed level of the deviation and D/A items.
constexpr std::size_t kFixedLevelBase = 3;

// Channel record bytes of the per-channel values, by item (items 0-4):
// rec::kAlignmentBytes.

// Sign-magnitude offset byte <-> offset.
constexpr int OffsetOfByte(std::uint8_t b) { return b < 0x80 ? b : -(b & 0x7F); }
// Nothing for an offset beyond -127..+127.
std::optional<std::uint8_t> ByteOfOffset(int offset);

// The two characters a CTCSS deviation value travels as.
std::pair<std::uint8_t, std::uint8_t> ToneDeviationCode(int value);
// What goes where no CTCSS deviation is meant.
constexpr std::pair<std::uint8_t, std::uint8_t> kNoToneDeviationCode{0x58, 0x60};

// Why an item cannot start on the current channel.
enum class ItemBar {
    kNone,             // it can
    kNoChannel,        // the group has no programmed channel
    kHighPowerBarred,  // high power: the channel's flag byte bars it (bit 2)
    kNoTone,           // tone deviation: the channel has no sub-audio tone
    kOutOfReach,       // no value the slider can take is within +-127 of the base
};

// CheckOffset's verdicts.
enum OffsetCheck : int { kOffsetOk = 0, kOffsetAtLimit = 1, kOffsetRefused = 2 };

class CAlignment {
public:
    // Works on `data`, the radio's memory as the upload for alignment brought
    // it, loaded into working objects. `data` must outlive the state.
    explicit CAlignment(RadioData& data);

    RadioData& Data() { return data_; }
    const RadioData& Data() const { return data_; }

    // Reloads the bases and settings from the image (the D/A value too,
    // unless a confirmed one waits to be stored) and makes group g current
    // with its first programmed channel, or with none (NoChannel).
    void LoadState(int group);

    // The first programmed channel of group g (0-based absolute), or -1.
    int FirstProgrammedChannel(int group) const;
    // Channel `channel` (0-based absolute) of group g becomes current (no
    // channel at all when it is not one of the group's). The caller has made
    // sure the radio took it.
    void MoveTo(int group, int channel);

    int Group() const { return group_; }
    int Channel() const { return channel_; }  // 0-based absolute, -1 with NoChannel
    int Position() const { return channel_ - data_.channels.GroupStart(group_); }
    bool NoChannel() const { return channel_ < 0; }
    // The current channel's entry; null with NoChannel.
    const ChannelEntry* Entry() const;

    // Record byte 0 of the current channel as the entry holds it.
    int PowerLevelCode() const;    // bits 1-0
    bool Narrow() const;           // bit 3
    bool HighPowerBarred() const;  // bit 2: no high power on this channel
    int ToneKind() const;          // 0 none, 1 CTCSS, 2 DCS
    bool CtcssDeviation() const { return ToneKind() == 1; }
    // The receive tone byte's bit 7: the channel change sends the tone flag.
    bool ToneFlag() const;

    // The base of item i for the current channel; nothing for items 0 and 5.
    std::optional<int> Base(int item) const;
    // The value of item i as shown; nothing with NoChannel (shown "Error").
    std::optional<int> ShownValue(int item) const;
    // Shown values are bounded by what the slider can take (0-255, 0-51 for
    // a CTCSS deviation) and by what the offset can hold (base +-127): the
    // value an item starts at, and the values a confirmed item may store.
    int MaxValue(int item) const;
    // The lowest and highest value item i may take on the current channel;
    // nothing when none is allowed (a CTCSS deviation base above 178 leaves
    // no value of 0-51 within reach of its offset) or with NoChannel.
    std::optional<std::pair<int, int>> AllowedRange(int item) const;
    // The shown value brought into AllowedRange; nothing when it is empty.
    std::optional<int> StartValue(int item) const;
    ItemBar BarOf(int item) const;
    // 2 refused (the offset would leave -127..+127), 1 at the limit, 0 fine.
    int CheckOffset(int item, int value) const;
    // The maximum deviation the tone deviation items send beside their own
    // value: the shown maximum deviation, within 0-255.
    std::uint8_t CurrentMaxDeviation() const;

    // Stores a confirmed value: clamped to 0..MaxValue, turned into the
    // record's form and written to the channel entry and its record; for the
    // D/A item it becomes the D/A value and DaChanged is set. False, storing
    // nothing, when there is no channel or the offset would not fit.
    bool StoreValue(int item, int value);

    std::array<std::uint8_t, 10> bases{};
    std::uint8_t daValue = 0;
    std::uint8_t settingA = 0;
    std::uint8_t settingB = 0;  // position in PowerMiscBlock::kMicGainBytes
    std::uint8_t rssi = 0;      // the last status reply's third byte
    bool daChanged = false;     // a confirmed D/A value waits for SaveAdjustData
    // The item open on the radio, from its setup until its close went
    // through; -1 for none.
    int openItem = -1;

    // The base index item i uses on the current channel; -1 for 0 and 5.
    int BaseIndex(int item) const;

private:
    RadioData& data_;
    int group_ = 0;
    int channel_ = -1;
};

}  // namespace tq47
