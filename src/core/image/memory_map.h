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

#include "core/image/field_table.h"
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

// What storing the working objects rebuilds outright: StoreAllToImage clears
// these ranges (group table; group flags and scan plane A; channel blank
// bitmap and scan plane B) and writes them anew, the bitmaps by setting
// bits. It also rewrites every channel record whole; elsewhere it changes
// only the declared fields it writes.
constexpr ByteRange kStoreRebuiltRanges[] = {{0x1E, 0x3B}, {0x3E, 0x5D}, {0x180, 0x1FF}};

// The name of the region of the image that holds byte `offset` ("group
// table", "channel area", ...); "common area" between the named regions.
const char* RegionName(std::size_t offset);

// The declared fields among `fields` (image offsets) that own the bits
// `bits` of byte `offset`, by name, joined by ", "; the byte's region when
// none does.
std::string ByteOwner(std::size_t offset, std::uint8_t bits, std::span<const FieldDecl> fields);

}  // namespace tq47
