/*
 * Holds the alignment values for one channel at a time: bases, D/A value and two settings read
 * from the image, plus the current group and channel. Shown values are converted to and from the
 * sign-magnitude offset bytes kept in channel records. LoadState fills the fields and selects the
 * group's first programmed channel, and MoveTo changes the channel. The getters read the current
 * channel's entry; BaseIndex picks a base by power level, bandwidth and tone kind. AllowedRange,
 * StartValue, BarOf and CheckOffset bound what an item may take, and StoreValue writes a confirmed
 * value to both the entry and the image record.
 */
#include "core/alignment/alignment_state.h"

#include <algorithm>

#include "core/image/channel_table.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

// The largest magnitude bits 6-0 of a sign-magnitude byte can hold.
constexpr int kMaxOffset = 127;
constexpr int kMaxCtcssDeviation = 51;

}  // namespace

std::optional<std::uint8_t> ByteOfOffset(int offset) {
    if (offset < -kMaxOffset || offset > kMaxOffset) return std::nullopt;
    // For example +5 gives 0x05, -5 gives 0x85 and 128 gives nothing; 0 is always 0x00, never a
    // negative zero.
    return static_cast<std::uint8_t>(offset >= 0 ? offset : 0x80 | -offset);
}

std::pair<std::uint8_t, std::uint8_t> ToneDeviationCode(int value) {
    int t = value;
    // Values 32-51 are moved up by 12 (32 to 44, 51 to 63), 52 and above become 63, and negatives
    // become 0, so t stays within 0-63.
    if (value >= 52) {
        t = 63;
    } else if (value >= 32) {
        t = value + 12;
    } else if (value < 0) {
        t = 0;
    }
    // t is split into two 3-bit digits: for value 40, t is 52, giving 0x58+6 = 0x5E and 0x60+4 =
    // 0x64. Value 0 gives the same pair as kNoToneDeviationCode.
    return {static_cast<std::uint8_t>(0x58 + ((t / 8) & 7)), static_cast<std::uint8_t>(0x60 + (t & 7))};
}

CAlignment::CAlignment(RadioData& data) : data_(data) {}

void CAlignment::LoadState(int group) {
    const RadioImage& image = data_.image;
    for (std::size_t i = 0; i < bases.size(); ++i) bases[i] = image[kBaseBytes[i]];
    // A confirmed D/A value is the radio's now; the image gets it only when
    // it is stored.
    if (!daChanged) daValue = image[kDaByte];
    settingA = Read(image, PowerMiscBlock::kBeepLevel);
    const auto& gains = PowerMiscBlock::kMicGainBytes;
    const auto b = std::find(gains.begin(), gains.end(), Read(image, PowerMiscBlock::kMicGain));
    // A mic gain byte not found in kMicGainBytes leaves setting B at position 0.
    settingB = b == gains.end() ? 0 : static_cast<std::uint8_t>(b - gains.begin());
    // An out-of-range group is clamped to the first or the last group; the channel may still end
    // up -1.
    group_ = std::clamp(group, 0, static_cast<int>(kGroupCount) - 1);
    channel_ = FirstProgrammedChannel(group_);
}

int CAlignment::FirstProgrammedChannel(int group) const {
    const auto& table = data_.channels;
    if (group < 0 || group >= static_cast<int>(kGroupCount)) return -1;
    const int start = table.GroupStart(group);
    // The end is capped at kChannelCount, so a group count that runs past the table is cut short.
    const int end = std::min(start + table.GroupChannelCount(group), static_cast<int>(kChannelCount));
    for (int n = start; n < end; ++n) {
        if (table.channels[static_cast<std::size_t>(n)].Programmed()) return n;
    }
    return -1;
}

void CAlignment::MoveTo(int group, int channel) {
    // Only a channel of the group; anything else leaves no channel current.
    const bool inGroup = group >= 0 && group < static_cast<int>(kGroupCount) && channel >= 0 &&
                         channel < static_cast<int>(kChannelCount) && data_.channels.GroupOf(channel) == group;
    // The group is clamped even when the channel is refused, so Group() stays valid while
    // NoChannel() is true.
    group_ = std::clamp(group, 0, static_cast<int>(kGroupCount) - 1);
    channel_ = inGroup ? channel : -1;
}

const ChannelEntry* CAlignment::Entry() const {
    if (channel_ < 0 || channel_ >= static_cast<int>(kChannelCount)) return nullptr;
    return &data_.channels.channels[static_cast<std::size_t>(channel_)];
}

int CAlignment::PowerLevelCode() const {
    const ChannelEntry* e = Entry();
    return e ? e->Field(rec::kPowerL) : 0;
}

bool CAlignment::Narrow() const {
    const ChannelEntry* e = Entry();
    return e && e->Field(rec::kNarrow);
}

bool CAlignment::HighPowerBarred() const {
    const ChannelEntry* e = Entry();
    return e && e->Field(rec::kPowerH);
}

int CAlignment::ToneKind() const {
    const ChannelEntry* e = Entry();
    return e ? e->toneKind : 0;
}

bool CAlignment::ToneFlag() const {
    const ChannelEntry* e = Entry();
    return e && e->Field(rec::kRxPowerSave);
}

int CAlignment::BaseIndex(int item) const {
    switch (item) {
    case kItemHighPower: return 0;
    case kItemLowPower:
        // Level codes 0-2 take bases 1-3; code 3 takes base 4.
        return 1 + PowerLevelCode();
    // For example a narrow channel uses base 5 for maximum deviation; its tone deviation uses base
    // 7 with CTCSS and base 9 otherwise.
    case kItemMaxDeviation: return Narrow() ? 5 : 4;
    case kItemToneDeviation:
        if (CtcssDeviation()) return Narrow() ? 7 : 6;
        return Narrow() ? 9 : 8;
    default: return -1;
    }
}

std::optional<int> CAlignment::Base(int item) const {
    const int index = BaseIndex(item);
    if (index < 0 || index >= static_cast<int>(bases.size())) return std::nullopt;
    return bases[static_cast<std::size_t>(index)];
}

std::optional<int> CAlignment::ShownValue(int item) const {
    const ChannelEntry* e = Entry();
    if (!e || !IsAlignItem(item)) return std::nullopt;
    if (item == kItemDa) return daValue;
    // The entry's extra bytes start at record byte kExtraFirst, hence the subtraction.
    const std::uint8_t stored = e->extra[rec::kAlignmentBytes[static_cast<std::size_t>(item)] - rec::kExtraFirst];
    if (item == kItemRxTune) return stored;
    // Items 1-4 always map to base index 0-9, so Base has a value here. For example base 100 with
    // stored 0x85 shows 95.
    return *Base(item) + OffsetOfByte(stored);
}

int CAlignment::MaxValue(int item) const {
    return item == kItemToneDeviation && CtcssDeviation() ? kMaxCtcssDeviation : 255;
}

std::optional<std::pair<int, int>> CAlignment::AllowedRange(int item) const {
    if (NoChannel() || !IsAlignItem(item)) return std::nullopt;
    int low = 0, high = MaxValue(item);
    if (const auto base = Base(item)) {
        low = std::max(low, *base - kMaxOffset);
        // This intersects the slider range with base ±127. A high-power base of 200 gives 73-255;
        // a CTCSS deviation base of 179 gives 52-51, which is empty.
        high = std::min(high, *base + kMaxOffset);
    }
    if (low > high) return std::nullopt;
    return std::pair{low, high};
}

std::optional<int> CAlignment::StartValue(int item) const {
    const auto range = AllowedRange(item);
    const auto shown = ShownValue(item);
    if (!range || !shown) return std::nullopt;
    // For example a shown CTCSS deviation of 60 with range 0-51 starts at 51.
    return std::clamp(*shown, range->first, range->second);
}

ItemBar CAlignment::BarOf(int item) const {
    // The checks run in this order, so the first bar that applies is the one reported.
    if (NoChannel() || !IsAlignItem(item)) return ItemBar::kNoChannel;
    if (item == kItemHighPower && HighPowerBarred()) return ItemBar::kHighPowerBarred;
    if (item == kItemToneDeviation && ToneKind() == kToneNone) return ItemBar::kNoTone;
    if (!AllowedRange(item)) return ItemBar::kOutOfReach;
    return ItemBar::kNone;
}

int CAlignment::CheckOffset(int item, int value) const {
    const auto base = Base(item);
    if (!base) return kOffsetOk;
    const int offset = value - *base;
    if (offset > kMaxOffset || offset < -kMaxOffset) return kOffsetRefused;
    // An offset of exactly ±127 still fits; it is reported separately from a refused one.
    if (offset == kMaxOffset || offset == -kMaxOffset) return kOffsetAtLimit;
    return kOffsetOk;
}

std::uint8_t CAlignment::CurrentMaxDeviation() const {
    const auto shown = ShownValue(kItemMaxDeviation);
    return static_cast<std::uint8_t>(std::clamp(shown.value_or(0), 0, 255));
}

bool CAlignment::StoreValue(int item, int value) {
    if (!Entry() || !IsAlignItem(item)) return false;
    // Clamping happens before the offset check: a high-power base of 20 with value 300 becomes
    // 255, an offset of 235, and is refused.
    const int v = std::clamp(value, 0, MaxValue(item));
    if (item == kItemDa) {
        daValue = static_cast<std::uint8_t>(v);
        // The D/A value is not written to the image here; LoadState keeps it while daChanged is
        // set.
        daChanged = true;
        return true;
    }
    std::uint8_t stored = static_cast<std::uint8_t>(v);
    if (const auto base = Base(item)) {
        // Checked again here: a value that slipped past CheckOffset must not
        // wrap into the other sign.
        const auto b = ByteOfOffset(v - *base);
        if (!b) return false;
        stored = *b;
    }
    const std::size_t recordByte = rec::kAlignmentBytes[static_cast<std::size_t>(item)];
    auto& entry = data_.channels.channels[static_cast<std::size_t>(channel_)];
    entry.extra[recordByte - rec::kExtraFirst] = stored;
    // Written to the image as well, so the image sent by the channel-block write carries the value
    // and the entry and record stay equal.
    data_.image[ChannelRecordOffset(static_cast<std::size_t>(channel_)) + recordByte] = stored;
    return true;
}

}  // namespace tq47
