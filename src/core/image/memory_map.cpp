#include "core/image/memory_map.h"

#include <algorithm>

namespace tq47 {
namespace {

struct Region {
    ByteRange bytes;
    const char* name;
};

// The common area's regions, and the two areas after it.
// clang-format off
constexpr Region kRegions[] = {
    {{0x000, 0x001}, "firmware version"},
    {{0x002, 0x019}, "adjustment words"},
    {{0x01A, 0x01A}, "first group"},
    {{0x01B, 0x01B}, "option unit byte"},
    {{0x01C, 0x01D}, "option settings"},
    {{0x01E, 0x03B}, "group table"},
    {{0x03C, 0x03D}, "scan settings"},
    {{0x03E, 0x043}, "group flags"},
    {{0x044, 0x05C}, "scan plane A"},
    {{0x05E, 0x075}, "settings"},
    {{0x076, 0x077}, "market application code"},
    {kDownloadClearedBytes, "download-cleared bytes"},
    {{0x080, 0x0F7}, "hardware fields"},
    {{0x100, 0x175}, "signalling fields"},
    {{0x180, 0x198}, "channel blank bitmap"},
    {{0x1DE, 0x1F6}, "scan plane B"},
    {{0x200, 0x207}, "power-on tag"},
    {{0x208, 0x257}, "group tags"},
    {{kChannelArea, kIdentBlock - 1}, "channel area"},
    {{kIdentBlock, kImageSize - 1}, "identification block"},
};
// clang-format on

}  // namespace

void FillRange(RadioImage& image, ByteRange range, std::uint8_t value) {
    std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(range.first), range.Size(), value);
}

const char* RegionName(std::size_t offset) {
    for (const auto& r : kRegions) {
        if (r.bytes.Contains(offset)) return r.name;
    }
    return "common area";
}

std::string ByteOwner(std::size_t offset, std::uint8_t bits, std::span<const FieldDecl> fields) {
    std::string names;
    for (const auto& f : fields) {
        if (offset < f.offset || offset >= std::size_t{f.offset} + f.length || !(f.mask & bits)) continue;
        if (names.find(f.name) != std::string::npos) continue;
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names.empty() ? RegionName(offset) : names;
}

}  // namespace tq47
