// The channel table: 200 decoded channels, the ten groups they are allotted
// to, and the frequency segment table of the identification block.
// Pictures: doc/layout/channel_record.txt (a record bit by bit) and
// doc/layout/common_area.txt (group table, scan planes, blank bitmap).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/image/fields.h"
#include "core/image/hardware.h"

namespace tq47 {

// Channel record fields (offsets within the 32-byte record).
namespace rec {
constexpr BitField kReserved0{0, 7, 1};
constexpr BitField kDuty{0, 6, 1};
constexpr BitField kTxOff{0, 5, 1};
constexpr BitField kEncryption{0, 4, 1};
constexpr BitField kNarrow{0, 3, 1};
constexpr BitField kPowerH{0, 2, 1};
constexpr BitField kPowerL{0, 0, 2};
constexpr BitField kOptionBit{1, 7, 1};
constexpr BitField kTxClockShift{1, 6, 1};
constexpr BitField kRxClockShift{1, 5, 1};
constexpr BitField kToneIsDcs{1, 4, 1};
constexpr BitField kLchk{1, 3, 1};
constexpr BitField kTot{1, 2, 1};
constexpr BitField kLockOut{1, 0, 2};
constexpr BitField kRxStepCode{2, 6, 2};
constexpr BitField kTxStepCode{2, 4, 2};
constexpr BitField kReserved2{2, 0, 4};
constexpr BitField kAni{3, 7, 1};
constexpr BitField kEncodeActive{3, 6, 1};
constexpr BitField kDecodeActive{3, 5, 1};
constexpr BitField kSignalling{3, 0, 5};
constexpr BitField kSignallingCode{3, 0, 4};
constexpr BitField kSignallingSet{3, 4, 1};  // a code is set; the record holds it 0-based
constexpr BitField kToneActive{3, 5, 2};     // kDecodeActive and kEncodeActive together
constexpr BitField kTxPowerSave{4, 7, 1};
constexpr BitField kEncodeTone{4, 0, 7};
constexpr BitField kRxPowerSave{5, 7, 1};
constexpr BitField kDecodeTone{5, 0, 7};
// A frequency is stored in three counter bytes and a two-byte divide ratio,
// with the tuning byte between them.
constexpr std::uint16_t kRxCounters = 6;
constexpr std::size_t kRxTuning = 9;
constexpr std::uint16_t kRxRatio = 10;
constexpr std::uint16_t kTxCounters = 12;
constexpr std::size_t kTxTuning = 15;
constexpr std::uint16_t kTxRatio = 16;
constexpr std::size_t kExtraFirst = 18;  // bytes 18-23: RX tune, squelch, the alignment offsets
constexpr BitField kSquelchLevel{19, 0, 3};
constexpr BitField kSquelchMinus{19, 3, 1};
constexpr BitField kSquelch{19, 0, 4};      // level and minus bit together
constexpr BitField kSquelchBit4{19, 4, 1};  // cleared when a tag is typed
constexpr CharRunField kTag{24, 8, true};
// The channel's alignment values, as Radio > Alignment stores them: byte 18
// the RX tune byte, bytes 20-23 the high power, low power, maximum deviation
// and tone deviation offsets (sign-magnitude).
constexpr std::size_t kAlignmentBytes[] = {18, 20, 21, 22, 23};
// Radio > Alignment's items by number: the five whose values kAlignmentBytes
// holds, in that order, then the D/A value of the adjustment words.
constexpr const char* kAlignmentItemNames[] = {"RX Tune",       "High Power",      "Low Power",
                                               "MAX Deviation", "CTCSS Deviation", "D/A"};
constexpr std::uint8_t kNoTone = 0x7F;
}  // namespace rec

// Common-area places of the group table and the channel bitmaps.
namespace grp {
constexpr BitField kFirstGroup{0x1A, 0, 4};
constexpr std::uint16_t kCounts = 0x1E;
constexpr std::uint16_t kPriorities = 0x28;
constexpr std::uint16_t kAttributes = 0x32;
constexpr BitmapField kScanPlaneA{0x44};
constexpr BitmapField kScanPlaneB{0x1DE};
constexpr BitmapField kBlank{0x180};
constexpr std::size_t kBitmapBytes = kChannelCount / 8;  // each channel bitmap
constexpr std::uint16_t kTags = 0x208;
constexpr std::size_t kTagBytes = 8;
constexpr std::uint8_t kNoPriority = 0xFF;
// Group flag bitmaps: groups 0-7 in the odd byte (group 0 = bit 7), groups 8
// and 9 in bits 7 and 6 of the even byte before it.
constexpr std::uint16_t kFlag1Bytes = 0x3E;  // clear bit: flag 1 ("QNS")
constexpr std::uint16_t kEmptyBytes = 0x40;  // set bit: group has no channels
constexpr std::uint16_t kFlag2Bytes = 0x42;  // clear bit: flag 2 ("SCAN")
// The even byte's bits for groups 8-9, and the rest of flag 2's even byte,
// which storing sets.
constexpr BitField FlagsOfGroups8To9(std::uint16_t pair) { return {pair, 6, 2}; }
constexpr BitField kFlag2Filler{kFlag2Bytes, 0, 6};
inline CharRunField Tag(std::size_t g) { return {static_cast<std::uint16_t>(kTags + kTagBytes * g), kTagBytes, false}; }
}  // namespace grp

// What loading and storing a channel needs to know besides the record.
struct ChannelContext {
    const HardwareParams& hw;
    int optionType;     // option unit type (0-15 as read)
    bool noEncryption;  // image 0x1B bit 0
};

struct ChannelEntry {
    std::int32_t rxFrequency = 15000000;
    std::int32_t txFrequency = 15000000;
    std::array<std::uint8_t, 6> attr{0x20, 0, 0, 0, 0, 0};  // record bytes 0-5, tone codes 1-based
    std::uint8_t rxTuning = 0;
    std::uint8_t txTuning = 0;
    std::array<std::uint8_t, 6> extra{};  // record bytes 18-23 (19 = squelch)
    std::uint8_t spare = 0;
    std::string tag = "        ";
    std::uint8_t toneKind = 0;
    std::uint8_t flags = 0;  // bit 0 programmed, bits 7-4 scan attribute
    std::uint8_t duty = 0;

    // A record field (rec::) of bytes 0-5 or 18-23, in the entry's copy of
    // them; tone codes read 1-based, as the entry holds them. Fields of other
    // record bytes read 0 and are not written.
    std::uint8_t Field(BitField f) const;
    void SetField(BitField f, unsigned value);
    // The bytes that go with the frequencies: the tuning bytes and the
    // alignment bytes (rec::kAlignmentBytes), not the squelch byte.
    void CopyTuningFrom(const ChannelEntry& other);
    std::uint8_t& Extra(std::size_t recordByte) { return extra[recordByte - rec::kExtraFirst]; }

    bool Programmed() const { return flags & 1; }
    int ScanAttribute() const { return flags >> 4; }
    void SetProgrammed(bool on) { flags = static_cast<std::uint8_t>(on ? (flags | 1) : (flags & ~1)); }
    void SetScanAttribute(int a) { flags = static_cast<std::uint8_t>((flags & 0x0F) | ((a & 0x0F) << 4)); }
    std::uint8_t Squelch() const { return extra[rec::kSquelchLevel.offset - rec::kExtraFirst]; }
    int DecodeCode() const { return Field(rec::kDecodeTone); }
    int EncodeCode() const { return Field(rec::kEncodeTone); }
    int SignallingCode() const { return Field(rec::kSignallingCode); }
    bool operator==(const ChannelEntry&) const = default;
};

struct GroupEntry {
    std::uint8_t count = 0;
    std::uint8_t priority = 0;  // 1-based position in the group, 0 = none
    std::uint8_t flag1 = 0;     // "QNS" (TR-Trunk only)
    std::uint8_t flag2 = 0;     // "SCAN"
    std::uint8_t attribute = 0;
    std::string tag = "        ";
    bool operator==(const GroupEntry&) const = default;
};

struct SegmentTable {
    std::array<std::uint32_t, 11> bounds{};
    std::array<std::array<std::uint8_t, 9>, 10> rows{};
    // Index of the segment whose bounds enclose `mhz` (whole MHz), or -1.
    // A value on the bound between two segments belongs to the later one.
    int Find(std::int64_t mhz) const;
};

// A tag as channels and groups hold it: eight characters, padded or cut.
std::string PaddedTag(const std::string& tag);

// The ten groups. Groups are consecutive runs of channels: group g holds the
// channels that follow those of groups 0 to g - 1. Settings blocks that count
// channels over the groups (home channel, toggle groups, PRI check) read them.
using GroupTable = std::array<GroupEntry, kGroupCount>;

class ChannelTable {
public:
    std::array<ChannelEntry, kChannelCount> channels{};
    GroupTable groups{};
    SegmentTable segments{};

    void Reset();
    // Channel 1 programmed with scan attribute 0, the rest not programmed.
    void ClearChannels();
    void SetAllFrequencies(int band);

    void LoadGroups(const RadioImage& image, const ChannelContext& ctx);
    void StoreGroups(RadioImage& image) const;
    void LoadChannel(std::size_t n, const RadioImage& image, const ChannelContext& ctx);
    void StoreChannel(std::size_t n, RadioImage& image, const ChannelContext& ctx) const;

    int GroupChannelCount(int g) const;
    int GroupStart(int g) const;  // 0-based absolute number of the group's first channel
    int AbsoluteChannel(int g, int position) const { return GroupStart(g) + position; }
    int GroupOf(int channel) const;  // 0-based channel; -1 when in no group
    int AllocatedChannels() const;
    // The channels no group holds.
    int ChannelsLeft() const { return static_cast<int>(kChannelCount) - AllocatedChannels(); }
    // The group that selecting group g makes current: g, or group 1 for a g
    // out of range, then forward over groups without channels (wrapping);
    // that same group when no group has channels.
    int SelectableGroup(int g) const;
    // Clears signalling code `code` from every channel holding it and writes
    // those channels back into the image at once.
    void ClearSignallingCode(int code, RadioImage& image, const ChannelContext& ctx);

    // Tuning bytes from the segment table when a frequency is entered; left
    // as they are when no segment encloses it.
    void ApplyRxTuning(ChannelEntry& entry) const;
    void ApplyTxTuning(ChannelEntry& entry) const;
};

}  // namespace tq47
