/*
 * Translates between the raw radio image and the decoded ChannelTable, in both directions. Each
 * channel has its own record, reached through Record(). Groups, scan planes, the blank bitmap and
 * the segment table sit in fixed common-area places. Load the groups before the channels:
 * LoadGroups resets every frequency to the band default, and LoadChannel then overwrites them.
 * StoreGroups and StoreChannel keep the entry's 1-based tone, priority and signalling codes,
 * turning them back into the image's 0-based or sentinel form.
 */
#include "core/image/channel_table.h"

#include <algorithm>
#include <cstdio>

#include "core/image/frequency.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

// A writable view of channel n's record, offset by ChannelRecordOffset(n); the const overload
// below serves the load path.
Bytes Record(RadioImage& image, std::size_t n) {
    return Bytes(image).subspan(ChannelRecordOffset(n), kChannelRecordSize);
}
ConstBytes Record(const RadioImage& image, std::size_t n) {
    return ConstBytes(image).subspan(ChannelRecordOffset(n), kChannelRecordSize);
}

// Group g's bit in a pair of flag bytes (even byte: groups 8-9, odd: 0-7).
std::size_t FlagByte(std::uint16_t pair, std::size_t g) { return g < 8 ? pair + 1u : pair; }
// Groups 0-7 map to bits 7 down to 0 of the odd byte, and groups 8-9 to bits 7 and 6 of the even
// byte; for example, group 9 gives 0x40 in byte pair.
std::uint8_t FlagBit(std::size_t g) { return static_cast<std::uint8_t>(0x80 >> (g < 8 ? g : g - 8)); }

// Fields of record bytes 18-23, and their place in the entry's copy of them.
bool InExtra(BitField f) {
    // True only for offsets 18 to 23, the six bytes that extra mirrors.
    return f.offset >= rec::kExtraFirst && f.offset < rec::kExtraFirst + sizeof(ChannelEntry::extra);
}
// Rebases the offset onto extra; the squelch field at offset 19 becomes offset 1.
BitField ExtraField(BitField f) { return {static_cast<std::uint16_t>(f.offset - rec::kExtraFirst), f.shift, f.width}; }

}  // namespace

std::string PaddedTag(const std::string& tag) {
    std::string t = tag.substr(0, 8);
    t.resize(8, ' ');
    return t;
}

std::uint8_t ChannelEntry::Field(BitField f) const {
    // Bytes 0-5 come from attr and bytes 18-23 from extra; fields anywhere else read 0.
    if (f.offset < attr.size()) return Read(attr, f);
    if (InExtra(f)) return Read(extra, ExtraField(f));
    return 0;
}

void ChannelEntry::SetField(BitField f, unsigned value) {
    if (f.offset < attr.size())
        Write(attr, f, value);
    else if (InExtra(f))
        Write(extra, ExtraField(f), value);
}

void ChannelEntry::CopyTuningFrom(const ChannelEntry& other) {
    rxTuning = other.rxTuning;
    txTuning = other.txTuning;
    // Copies bytes 18 and 20-23 through Extra(); byte 19, the squelch, keeps its own value.
    for (const std::size_t b : rec::kAlignmentBytes) Extra(b) = other.extra[b - rec::kExtraFirst];
}

int SegmentTable::Find(std::int64_t mhz) const {
    // Scans from the last row down, so a value on a shared bound matches the later segment first;
    // bounds has one more entry than rows, so bounds[i + 1] always exists.
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (bounds[i] <= mhz && mhz <= bounds[i + 1]) return static_cast<int>(i);
    }
    return -1;
}

void ChannelTable::Reset() {
    char text[16];
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        channels[n] = ChannelEntry{};
        // Produces eight-character tags such as CHAN-001 and CHAN-200.
        std::snprintf(text, sizeof text, "CHAN-%3.3d", static_cast<int>(n + 1));
        channels[n].tag = text;
    }
    // After a reset only channel 1 is programmed, and group 1 below holds every channel.
    channels[0].SetProgrammed(true);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        groups[g] = GroupEntry{};
        std::snprintf(text, sizeof text, "GROUP-%2.2d", static_cast<int>(g + 1));
        groups[g].tag = text;
    }
    groups[0].count = kChannelCount;
    segments = SegmentTable{};
}

void ChannelTable::ClearChannels() {
    // Zeroing flags also zeroes the scan attribute; the value 1 on channel 1 marks it programmed
    // only.
    for (auto& c : channels) c.flags = 0;
    channels[0].flags = 1;
}

void ChannelTable::SetAllFrequencies(int band) {
    const std::int32_t f = BandDefaultFrequency(band);
    for (auto& c : channels) c.rxFrequency = c.txFrequency = f;
}

void ChannelTable::LoadGroups(const RadioImage& image, const ChannelContext& ctx) {
    // Frequencies start at the band default, which LoadChannel replaces record by record.
    SetAllFrequencies(ctx.hw.band);
    int total = 0;
    bool anyCount = false;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        auto& group = groups[g];
        group.count = image[grp::kCounts + g];
        const std::uint8_t stored = image[grp::kPriorities + g];
        // The image stores priority 0-based with kNoPriority for none, while the entry is 1-based;
        // a stored 2 becomes 3.
        group.priority = stored == grp::kNoPriority ? 0 : static_cast<std::uint8_t>(stored + 1);
        group.attribute = image[grp::kAttributes + g];
        const bool flag1Clear = !(image[FlagByte(grp::kFlag1Bytes, g)] & FlagBit(g));
        // Flag 1 survives only for option type 5; every other type loads it as 0.
        group.flag1 = ctx.optionType == 5 && flag1Clear ? 1 : 0;
        group.flag2 = (image[FlagByte(grp::kFlag2Bytes, g)] & FlagBit(g)) ? 0 : 1;
        group.tag = PaddedTag(Read(image, grp::Tag(g)));
        total += group.count;
        anyCount = anyCount || group.count != 0;
    }
    // When the counts sum to more than the channel count, or are all zero, group 1 takes every
    // channel and the others none.
    if (total > static_cast<int>(kChannelCount) || !anyCount) {
        for (auto& group : groups) group.count = 0;
        groups[0].count = kChannelCount;
    }
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        const bool blank = ReadBit(image, grp::kBlank, n);
        const bool a = ReadBit(image, grp::kScanPlaneA, n);
        const bool b = ReadBit(image, grp::kScanPlaneB, n);
        // Both planes set gives scan 0, A alone 1, B alone 2, and neither 3; the attribute goes
        // into bits 4-7 and bit 0 means not blank.
        const int scan = a && b ? 0 : a ? 1 : b ? 2 : 3;
        channels[n].flags = static_cast<std::uint8_t>(scan << 4 | (blank ? 0 : 1));
    }
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        auto& group = groups[g];
        // Runs after the counts are corrected and the flags are set; a priority beyond the group
        // or on an unprogrammed channel is dropped.
        if (group.priority > group.count ||
            (group.priority != 0 && !channels[GroupStart(static_cast<int>(g)) + group.priority - 1].Programmed())) {
            group.priority = 0;
        }
    }
    for (std::size_t i = 0; i < segments.bounds.size(); ++i) {
        // A row: its bound, a byte not read, then the row's bytes.
        const std::size_t at = kSegmentTableOffset + kSegmentRowSize * i;
        const std::uint8_t b = image[at];
        // The bound repeats one byte into both halves; a byte of 2 gives 514. Eleven rows supply
        // bounds, but only the first ten fill rows.
        segments.bounds[i] = b * 256u + b;
        if (i < segments.rows.size()) {
            for (std::size_t j = 0; j < segments.rows[i].size(); ++j) segments.rows[i][j] = image[at + 2 + j];
        }
    }
}

void ChannelTable::StoreGroups(RadioImage& image) const {
    int first = 0;
    while (first < static_cast<int>(kGroupCount) - 1 && groups[first].count == 0) ++first;
    Write(image, grp::kFirstGroup, static_cast<unsigned>(first));
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        const auto& c = channels[n];
        const int scan = c.ScanAttribute();
        if (scan == 0 || scan == 1) WriteBit(image, grp::kScanPlaneA, n, true);
        if (scan == 0 || scan == 2) WriteBit(image, grp::kScanPlaneB, n, true);
        if (!c.Programmed()) WriteBit(image, grp::kBlank, n, true);
    }
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto& group = groups[g];
        if (!group.flag1) image[FlagByte(grp::kFlag1Bytes, g)] |= FlagBit(g);
        if (group.count == 0) image[FlagByte(grp::kEmptyBytes, g)] |= FlagBit(g);
        if (!group.flag2) image[FlagByte(grp::kFlag2Bytes, g)] |= FlagBit(g);
        image[grp::kCounts + g] = group.count;
        image[grp::kPriorities + g] =
            group.priority == 0 ? grp::kNoPriority : static_cast<std::uint8_t>(group.priority - 1);
        image[grp::kAttributes + g] = group.attribute;
        Write(image, grp::Tag(g), group.tag);
    }
    // Sets bits 0-5 of flag 2's even byte to their full mask.
    Write(image, grp::kFlag2Filler, grp::kFlag2Filler.Mask());
}

void ChannelTable::LoadChannel(std::size_t n, const RadioImage& image, const ChannelContext& ctx) {
    const auto r = Record(image, n);
    auto& c = channels[n];
    const auto& hw = ctx.hw;
    // Decoding uses the record's own step codes together with the hardware's step set, band, first
    // IF and injection side.
    c.rxFrequency = DecodeRx(r, Read(r, rec::kRxStepCode), hw.channelStepSet, hw.band, hw.firstIf, hw.injectionSide);
    c.txFrequency = DecodeTx(r, Read(r, rec::kTxStepCode), hw.channelStepSet, hw.band);
    for (std::size_t i = 0; i < c.attr.size(); ++i) c.attr[i] = r[i];
    for (const BitField tone : {rec::kEncodeTone, rec::kDecodeTone}) {
        const std::uint8_t code = c.Field(tone);
        // kNoTone becomes 0 and any other code moves to 1-based, so a stored 5 reads as 6.
        c.SetField(tone, code == rec::kNoTone ? 0u : code + 1u);
    }
    c.rxTuning = r[rec::kRxTuning];
    c.txTuning = r[rec::kTxTuning];
    for (std::size_t i = 0; i < c.extra.size(); ++i) c.extra[i] = r[rec::kExtraFirst + i];
    if (ctx.noEncryption) c.SetField(rec::kEncryption, 0);
    // The decode tone is weighed first, then the encode tone; the encode
    // tone's verdict is the one that stands.
    const std::uint8_t kindBit = c.Field(rec::kToneIsDcs) ? kToneDcs : kToneCtcss;
    std::uint8_t kind = 0;
    for (auto [tone, active] :
         {std::pair{rec::kDecodeTone, rec::kDecodeActive}, std::pair{rec::kEncodeTone, rec::kEncodeActive}}) {
        kind = 0;
        if (c.Field(active) && c.Field(tone) != 0)
            kind = kindBit;
        else
            c.SetField(tone, 0);
    }
    c.toneKind = kind;
    c.tag = PaddedTag(Read(r, rec::kTag));
    // Duty is kept only for option type 1.
    c.duty = ctx.optionType == 1 ? Read(r, rec::kDuty) : 0;
    if (ctx.optionType != 3 && ctx.optionType != 4) {
        // The code is stored 0-based; only the signalling bits take part.
        if (c.Field(rec::kSignallingSet))
            c.SetField(rec::kSignalling, c.Field(rec::kSignalling) + 1u);
        else
            c.SetField(rec::kSignalling, 0);
    }
}

void ChannelTable::StoreChannel(std::size_t n, RadioImage& image, const ChannelContext& ctx) const {
    auto r = Record(image, n);
    const auto& c = channels[n];
    const auto& hw = ctx.hw;
    // The record is zeroed first, so any byte not written below ends up 0.
    std::fill(r.begin(), r.end(), std::uint8_t{0});
    std::array<std::uint8_t, 6> a = c.attr;
    // A nonzero code sets kSignallingSet; option types 3 and 4 store the code as the entry holds
    // it.
    if (const unsigned code = Read(a, rec::kSignallingCode); code != 0) {
        Write(a, rec::kSignallingSet, 1);
        if (ctx.optionType != 3 && ctx.optionType != 4) Write(a, rec::kSignallingCode, code - 1);
    }
    EncodeRx(r, c.rxFrequency, Read(a, rec::kRxStepCode), hw.channelStepSet, hw.band, hw.firstIf, hw.injectionSide);
    EncodeTx(r, c.txFrequency, Read(a, rec::kTxStepCode), hw.channelStepSet, hw.band);
    // Code 0 is stored as kNoTone with its active bit cleared; any other code goes back to
    // 0-based.
    for (auto [tone, active] :
         {std::pair{rec::kEncodeTone, rec::kEncodeActive}, std::pair{rec::kDecodeTone, rec::kDecodeActive}}) {
        const std::uint8_t code = Read(a, tone);
        if (code == 0) {
            Write(a, tone, rec::kNoTone);
            Write(a, active, 0);
        } else {
            Write(a, tone, code - 1u);
        }
    }
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i];
    r[rec::kRxTuning] = c.rxTuning;
    r[rec::kTxTuning] = c.txTuning;
    for (std::size_t i = 0; i < c.extra.size(); ++i) r[rec::kExtraFirst + i] = c.extra[i];
    // Runs after attr is copied; the active bits are set again only for a CTCSS or DCS kind with a
    // nonzero code.
    Write(r, rec::kToneIsDcs, c.toneKind == kToneDcs ? 1u : 0u);
    if (c.toneKind == kToneCtcss || c.toneKind == kToneDcs) {
        if (c.DecodeCode() != 0) Write(r, rec::kDecodeActive, 1);
        if (c.EncodeCode() != 0) Write(r, rec::kEncodeActive, 1);
    }
    Write(r, rec::kTag, c.tag);
    Write(r, rec::kDuty, c.duty ? 1u : 0u);
}

int ChannelTable::GroupChannelCount(int g) const {
    return g >= 0 && g < static_cast<int>(kGroupCount) ? groups[g].count : 0;
}

int ChannelTable::GroupStart(int g) const {
    int start = 0;
    // Sums the counts of the groups before g; a g past the last group sums every count.
    for (int i = 0; i < g && i < static_cast<int>(kGroupCount); ++i) start += groups[i].count;
    return start;
}

int ChannelTable::GroupOf(int channel) const {
    int start = 0;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        // With counts 5 and 3, channel 6 falls in group 1, which starts at 5 and ends before 8.
        if (channel >= start && channel < start + groups[g].count) return g;
        start += groups[g].count;
    }
    return -1;
}

int ChannelTable::AllocatedChannels() const {
    int total = 0;
    for (const auto& g : groups) total += g.count;
    return total;
}

int ChannelTable::SelectableGroup(int g) const {
    if (g < 0 || g >= static_cast<int>(kGroupCount)) g = 0;
    // Stops after at most kGroupCount steps, so if every group is empty it returns the group it
    // started from.
    for (std::size_t tries = 0; tries < kGroupCount && groups[g].count == 0; ++tries) {
        g = (g + 1) % static_cast<int>(kGroupCount);
    }
    return g;
}

void ChannelTable::ClearSignallingCode(int code, RadioImage& image, const ChannelContext& ctx) {
    // StoreChannel rewrites and zeroes a whole record, so it writes into scratch; only the bytes
    // the entry holds are then copied, leaving the tag and frequency bytes in image untouched.
    RadioImage scratch{};
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        auto& c = channels[n];
        if (c.SignallingCode() != code) continue;
        c.SetField(rec::kSignalling, 0);
        // Rewrite the record's bytes the entry holds as they are (0-5, the
        // tuning bytes and 18-23) from the entry.
        StoreChannel(n, scratch, ctx);
        const std::size_t at = ChannelRecordOffset(n);
        auto copy = [&](std::size_t i) { image[at + i] = scratch[at + i]; };
        for (std::size_t i = 0; i < c.attr.size(); ++i) copy(i);
        copy(rec::kRxTuning);
        copy(rec::kTxTuning);
        for (std::size_t i = 0; i < c.extra.size(); ++i) copy(rec::kExtraFirst + i);
    }
}

void ChannelTable::ApplyRxTuning(ChannelEntry& entry) const {
    // Dividing by 100000 gives whole MHz for Find, so 15000000 looks up 150.
    const int s = segments.Find(entry.rxFrequency / 100000);
    if (s >= 0) entry.rxTuning = segments.rows[s][0];
}

void ChannelTable::ApplyTxTuning(ChannelEntry& entry) const {
    const int s = segments.Find(entry.txFrequency / 100000);
    if (s < 0) return;
    const auto& row = segments.rows[s];
    // Row byte 1 is the TX tuning; bytes 5, 4, 6 and 7 go to record bytes 20-23 in that order, and
    // byte 8 goes to spare.
    entry.txTuning = row[1];
    // The power and deviation offsets start from the segment's.
    entry.Extra(rec::kAlignmentBytes[1]) = row[5];
    entry.Extra(rec::kAlignmentBytes[2]) = row[4];
    entry.Extra(rec::kAlignmentBytes[3]) = row[6];
    entry.Extra(rec::kAlignmentBytes[4]) = row[7];
    entry.spare = row[8];
}

}  // namespace tq47
