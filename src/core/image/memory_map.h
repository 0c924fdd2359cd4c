// Layout facts of the image as a whole: where its bytes lie in the radio's
// memory, the regions of the common area, which declared field owns a byte,
// the bytes a download clears and the ranges that storing rebuilds. hexdump,
// verify and the byte viewer take them from here.
// Picture: doc/layout/common_area.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/image/channel_table.h"
#include "core/image/field_table.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"
#include "core/image/radio_image.h"

namespace tq47 {

// Radio addresses: block 0 lies at address 0, blocks 1 to 56 from 0x1DC00 on.
constexpr std::uint32_t kUpperBlocksAddress = 0x1DC00;
constexpr std::uint32_t RadioAddress(std::size_t imageOffset) {
    return static_cast<std::uint32_t>(imageOffset < kBlockSize ? imageOffset
                                                               : kUpperBlocksAddress + (imageOffset - kBlockSize));
}

// Bytes first to last of the image, inclusive.
struct ByteRange {
    std::size_t first;
    std::size_t last;
    constexpr std::size_t Size() const { return last - first + 1; }
    constexpr bool Contains(std::size_t offset) const { return offset >= first && offset <= last; }
};

void FillRange(RadioImage& image, ByteRange range, std::uint8_t value);

// Image bytes 124 and 125: a download clears them in the image it sends, so
// a radio holds them cleared after one.
constexpr ByteRange kDownloadClearedBytes{0x7C, 0x7D};
inline void ClearDownloadClearedBytes(RadioImage& image) { FillRange(image, kDownloadClearedBytes, 0); }

// The tag the radio shows at power-on (the Power Saving settings edit it).
constexpr CharRunField kPowerOnTag{0x200, 8, false};

constexpr ByteRange Span(std::size_t first, std::size_t size) { return {first, first + size - 1}; }

// The regions of the common area, from the places the field tables name.
// Those the settings blocks alone declare are given by their bounds; the
// region test holds every region to the span of the fields inside it.
constexpr ByteRange kFirmwareBytes = Span(ident::kFirmware.offset, 2);
constexpr ByteRange kAdjustWordBytes{kAdjustWordsFirstByte, kAdjustWordsEndByte - 1};
constexpr ByteRange kFirstGroupBytes = Span(grp::kFirstGroup.offset, 1);
constexpr ByteRange kOptionUnitBytes = Span(opt::kType.offset, 1);
constexpr ByteRange kOptionSettingsBytes{0x01C, 0x01D};
constexpr ByteRange kGroupTableBytes{grp::kCounts, grp::kAttributes + kGroupCount - 1};
constexpr ByteRange kScanSettingsBytes{0x03C, 0x03D};
constexpr ByteRange kGroupFlagBytes{grp::kFlag1Bytes, grp::kFlag2Bytes + 1u};
constexpr ByteRange kScanPlaneABytes = Span(grp::kScanPlaneA.offset, grp::kBitmapBytes);
constexpr ByteRange kSettingsBytes{0x05E, 0x075};
constexpr ByteRange kMarketCodeBytes = Span(ident::kMarketCode.offset, 2);
constexpr ByteRange kHardwareBytes{hw::kStepSet.offset, hw::kScanPllB.offset};
constexpr ByteRange kSignallingBytes{0x100, 0x175};
constexpr ByteRange kBlankBitmapBytes = Span(grp::kBlank.offset, grp::kBitmapBytes);
constexpr ByteRange kScanPlaneBBytes = Span(grp::kScanPlaneB.offset, grp::kBitmapBytes);
constexpr ByteRange kPowerOnTagBytes = Span(kPowerOnTag.offset, kPowerOnTag.length);
constexpr ByteRange kGroupTagBytes = Span(grp::kTags, kGroupCount* grp::kTagBytes);
constexpr ByteRange kChannelAreaBytes = Span(kChannelArea, kChannelCount* kChannelRecordSize);
constexpr ByteRange kIdentBlockBytes = Span(kIdentBlock, kBlockSize);

// How a region's extent is held to the field tables.
enum class RegionKind {
    kFields,          // the span of the declared fields inside it
    kUndeclared,      // no declared field touches it
    kChannelRecords,  // kChannelCount records of the channel record field table
    kBlock,           // a whole block of the image
};
struct MemoryRegion {
    ByteRange bytes;
    const char* name;
    RegionKind kind;
};
// The regions in image order.
std::span<const MemoryRegion> MemoryRegions();

// What storing the working objects rebuilds outright: StoreAllToImage clears
// these ranges (group table; group flags and scan plane A, up to the
// settings; channel blank bitmap and scan plane B, up to the power-on tag)
// and writes them anew, the bitmaps by setting bits. It also rewrites every
// channel record whole; elsewhere it changes only the declared fields it
// writes.
constexpr ByteRange kStoreRebuiltRanges[] = {
    kGroupTableBytes,
    {kGroupFlagBytes.first, kSettingsBytes.first - 1},
    {kBlankBitmapBytes.first, kPowerOnTagBytes.first - 1},
};

// The name of the region of the image that holds byte `offset` ("group
// table", "channel area", ...); "common area" between the named regions.
const char* RegionName(std::size_t offset);

// The declared fields among `fields` (image offsets) that own the bits
// `bits` of byte `offset`, by name, joined by ", "; the byte's region when
// none does.
std::string ByteOwner(std::size_t offset, std::uint8_t bits, std::span<const FieldDecl> fields);

}  // namespace tq47
