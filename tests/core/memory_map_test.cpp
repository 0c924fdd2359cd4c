// Layout facts of the whole image: radio addresses, regions, byte owners,
// the bytes a download clears and the ranges storing rebuilds.
#include <gtest/gtest.h>

#include <vector>

#include "support/documents.h"

#include "core/image/memory_map.h"

namespace tq47 {
namespace {

TEST(MemoryMap, RadioAddressesOfTheBlocks) {
    // clang-format off
    const struct {
        std::size_t offset;
        std::uint32_t address;
    } cases[] = {
        {0, 0},
        {0x7F, 0x7F},                // the end of block 0
        {0x80, 0x1DC00},             // block 1
        {0x300, 0x1DE80},            // the first channel record
        {kIdentBlock, 0x1F780},      // block 56
        {kImageSize - 1, 0x1F7FF},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(RadioAddress(c.offset), c.address) << c.offset;
}

TEST(MemoryMap, RegionsAndTheFieldsThatOwnAByte) {
    // clang-format off
    const struct {
        std::size_t offset;
        const char* region;
    } regions[] = {
        {0x01, "firmware version"},         {0x7B, "common area"},
        {0x7C, "download-cleared bytes"},   {0x7D, "download-cleared bytes"},
        {0x7E, "common area"},              {0x2FF, "common area"},
        {0x300, "channel area"},            {kIdentBlock - 1, "channel area"},
        {kIdentBlock, "identification block"}, {kImageSize - 1, "identification block"},
    };
    // clang-format on
    for (const auto& r : regions) EXPECT_EQ(RegionName(r.offset), std::string(r.region)) << r.offset;

    // clang-format off
    const std::vector<FieldDecl> fields = {
        Decl("low", BitField{0x10, 0, 4}),
        Decl("high", BitField{0x10, 4, 4}),
        Decl("word", 0x10, 2),
        Decl("low", BitField{0x11, 0, 4}),
    };
    // clang-format on
    EXPECT_EQ(ByteOwner(0x10, 0x01, fields), "low, word");
    EXPECT_EQ(ByteOwner(0x10, 0x81, fields), "low, high, word");
    EXPECT_EQ(ByteOwner(0x11, 0x0F, fields), "word, low");
    EXPECT_EQ(ByteOwner(0x11, 0x10, fields), "word");
    EXPECT_EQ(ByteOwner(0x12, 0xFF, fields), "adjustment words");
    EXPECT_EQ(ByteOwner(0x7C, 0xFF, {}), "download-cleared bytes");
}

TEST(MemoryMap, DownloadClearedBytesAndStoreRebuiltRanges) {
    RadioImage image;
    image.fill(0xEE);
    ClearDownloadClearedBytes(image);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        EXPECT_EQ(image[i], i == 124 || i == 125 ? 0 : 0xEE) << i;
    }

    // Storing leaves nothing of a rebuilt range that the working objects do
    // not write again; the bytes beside the ranges stay as they were.
    RadioData data = test::NewDocument();
    for (const ByteRange range : kStoreRebuiltRanges) {
        FillRange(data.image, range, 0xFF);
        data.image[range.last + 1] = 0xA5;
    }
    RadioData fresh = test::NewDocument();
    StoreAllToImage(data);
    StoreAllToImage(fresh);
    for (const ByteRange range : kStoreRebuiltRanges) {
        for (std::size_t i = range.first; i <= range.last; ++i) EXPECT_EQ(data.image[i], fresh.image[i]) << i;
        EXPECT_EQ(data.image[range.last + 1], 0xA5) << range.last + 1;
    }
}

}  // namespace
}  // namespace tq47
