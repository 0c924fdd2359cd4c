// The radio's programmable memory, byte for byte as the radio holds it.
// Pictures of its areas: doc/layout/common_area.txt, settings_area.txt and
// channel_record.txt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tq47 {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kBlockCount = 57;
constexpr std::size_t kImageSize = kBlockSize * kBlockCount;  // 7296

// Region map.
constexpr std::size_t kCommonArea = 0x0000;   // radio-wide settings, group table, bitmaps, tags
constexpr std::size_t kChannelArea = 0x0300;  // 200 records of 32 bytes
constexpr std::size_t kChannelRecordSize = 32;
constexpr std::size_t kChannelCount = 200;
constexpr std::size_t kGroupCount = 10;
constexpr std::size_t kIdentBlock = 0x1C00;  // identification and tuning block (block 56)
constexpr std::size_t kIdentBlockIndex = 56;

using RadioImage = std::array<std::uint8_t, kImageSize>;
using Byte = std::uint8_t;

constexpr std::size_t ChannelRecordOffset(std::size_t channel) {  // 0-based channel
    return kChannelArea + kChannelRecordSize * channel;
}

// Product codes the clone protocol accepts (identification block bytes 117-118).
constexpr std::uint16_t kProductCodeA = 0x1267;
constexpr std::uint16_t kProductCodeB = 0x1268;
constexpr std::size_t kProductCodeOffset = 0x1C75;

// The frequency segment table of the identification block: eleven rows of
// kSegmentRowSize bytes from kSegmentTableOffset, the last one cut short.
constexpr std::size_t kSegmentTableOffset = 0x1C05;
constexpr std::size_t kSegmentTableSize = 112;
constexpr std::size_t kSegmentRowSize = 11;

inline std::uint16_t ProductCode(const RadioImage& image) {
    return static_cast<std::uint16_t>(image[kProductCodeOffset] << 8 | image[kProductCodeOffset + 1]);
}
inline void WriteProductCode(RadioImage& image, std::uint16_t code) {
    image[kProductCodeOffset] = static_cast<std::uint8_t>(code >> 8);
    image[kProductCodeOffset + 1] = static_cast<std::uint8_t>(code & 0xFF);
}
inline bool IsAcceptedProductCode(std::uint16_t code) { return code == kProductCodeA || code == kProductCodeB; }

}  // namespace tq47
