/*
 * Answers layout questions from a table of the common area's regions, kept in image order. It
 * gives the name of the region that holds a byte, fills an inclusive byte range, and names the
 * declared fields that own given bits of a byte.
 */
#include "core/image/memory_map.h"

#include <algorithm>

namespace tq47 {
namespace {

using K = RegionKind;

// clang-format off
constexpr MemoryRegion kRegions[] = {
    {kFirmwareBytes, "firmware version", K::kFields},
    {kAdjustWordBytes, "adjustment words", K::kFields},
    {kFirstGroupBytes, "first group", K::kFields},
    {kOptionUnitBytes, "option unit byte", K::kFields},
    {kOptionSettingsBytes, "option settings", K::kFields},
    {kGroupTableBytes, "group table", K::kFields},
    {kScanSettingsBytes, "scan settings", K::kFields},
    {kGroupFlagBytes, "group flags", K::kFields},
    {kScanPlaneABytes, "scan plane A", K::kFields},
    {kSettingsBytes, "settings", K::kFields},
    {kMarketCodeBytes, "market application code", K::kFields},
    {kDownloadClearedBytes, "download-cleared bytes", K::kUndeclared},
    {kHardwareBytes, "hardware fields", K::kFields},
    {kSignallingBytes, "signalling fields", K::kFields},
    {kBlankBitmapBytes, "channel blank bitmap", K::kFields},
    {kScanPlaneBBytes, "scan plane B", K::kFields},
    {kPowerOnTagBytes, "power-on tag", K::kFields},
    {kGroupTagBytes, "group tags", K::kFields},
    {kChannelAreaBytes, "channel area", K::kChannelRecords},
    {kIdentBlockBytes, "identification block", K::kBlock},
};
// clang-format on

}  // namespace

void FillRange(RadioImage& image, ByteRange range, std::uint8_t value) {
    // The bounds are inclusive, so {0x7C, 0x7D} fills two bytes.
    std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(range.first), range.Size(), value);
}

std::span<const MemoryRegion> MemoryRegions() { return kRegions; }

const char* RegionName(std::size_t offset) {
    for (const auto& r : kRegions) {
        // The first region in table order that holds the offset wins.
        if (r.bytes.Contains(offset)) return r.name;
    }
    return "common area";
}

std::string ByteOwner(std::size_t offset, std::uint8_t bits, std::span<const FieldDecl> fields) {
    std::string names;
    for (const auto& f : fields) {
        // A field owns the byte when the offset falls inside its length and its mask shares at
        // least one bit with `bits`.
        if (offset < f.offset || offset >= std::size_t{f.offset} + f.length || !(f.mask & bits)) continue;
        // A name already in the text is not added a second time.
        if (names.find(f.name) != std::string::npos) continue;
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    // With no owner, the result is the region's name, or common area between regions.
    return names.empty() ? RegionName(offset) : names;
}

}  // namespace tq47
