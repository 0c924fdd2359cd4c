/*
 * Builds the radio documents the tests start from: a reset image, a radio-like image with
 * programmed channels, identification and alignment data, a variant per fleet member, and a random
 * image. It also writes a document as a data file. The builders that change summed alignment bytes
 * recompute the adjustment checksum after their last change.
 */
#include "support/documents.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/data_file.h"
#include "core/image/identification.h"

namespace tq47::test {

RadioData NewDocument() {
    RadioData data;
    ResetImage(data);
    LoadAllFromImage(data);
    return data;
}

RadioData RadioDocument(int channels) {
    RadioData data;
    ResetImage(data);
    data.fileLoaded = true;
    LoadAllFromImage(data);
    data.channels.groups[0].count = static_cast<std::uint8_t>(channels);
    for (int n = 0; n < channels; ++n) data.channels.channels[static_cast<std::size_t>(n)].SetProgrammed(true);
    // The channel edits are made in the working objects and stored back, and the bytes after this
    // are set on the image alone.
    StoreAllToImage(data);
    WriteProductCode(data.image, kProductCodeB);
    data.image[ident::kSerialFirst] = 0x92;  // "9D..."
    // Alignment data: the summed words.
    for (std::size_t i = AdjustWordLowByte(kChecksumWord + 1); i < kAdjustWordsEndByte; ++i)
        data.image[i] = static_cast<std::uint8_t>(i);
    // This must follow the last change to the summed bytes.
    StoreAdjustmentChecksum(data.image);
    data.txOffset = 5.0;
    return data;
}

RadioData RadioOfAFleet(std::uint8_t serial, std::uint8_t alignment) {
    RadioData data = RadioDocument(6);
    data.image[ident::kSerialFirst] = serial;
    // Byte i gets i * alignment modulo 256. Alignment 3 gives 12 at byte 4 and 75 at byte 25, and
    // alignment 20 wraps byte 25 to 244.
    for (std::size_t i = 4; i < 26; ++i) data.image[i] = static_cast<std::uint8_t>(i * alignment);
    StoreAdjustmentChecksum(data.image);
    return data;
}

RadioData RandomImage(std::mt19937& rng, bool plausibleGroups) {
    RadioData data;
    ResetImage(data);
    for (auto& b : data.image) b = static_cast<std::uint8_t>(rng());
    if (plausibleGroups) {
        int left = static_cast<int>(kChannelCount);
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            // Each count is 0-39, clamped to the channels left, so the sum never exceeds
            // kChannelCount. Once left reaches 0, the later groups are empty.
            const int count = std::min(left, static_cast<int>(rng() % 40));
            data.image[grp::kCounts + g] = static_cast<std::uint8_t>(count);
            left -= count;
        }
    }
    return data;
}

std::string SaveDocument(const TempDir& dir, const std::string& name, const RadioData& data) {
    const std::string path = dir / name;
    // A failed write marks the test failed but still returns the path.
    EXPECT_TRUE(WriteDataFile(path, data.image, data.txOffset).Ok()) << path;
    return path;
}

}  // namespace tq47::test
