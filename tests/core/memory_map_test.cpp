// Layout facts of the whole image: radio addresses, regions, byte owners,
// the bytes a download clears and the ranges storing rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "support/documents.h"

#include "core/image/memory_map.h"
#include "core/settings/settings.h"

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

std::string Hex(std::size_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << v;
    return out.str();
}

std::string RangeText(ByteRange r) { return Hex(r.first) + "-" + Hex(r.last); }

std::vector<FieldDecl> AllImageFields() {
    auto fields = ImageFieldTable();
    const auto settings = SettingsFieldTable();
    fields.insert(fields.end(), settings.begin(), settings.end());
    return fields;
}

ByteRange BytesOf(const FieldDecl& f) { return {f.offset, std::size_t{f.offset} + f.length - 1}; }
bool Overlap(ByteRange a, ByteRange b) { return a.first <= b.last && b.first <= a.last; }

// The memory map holds no layout fact of its own: each region is exactly
// the span of the declared fields inside it (or, for the channel area and
// the identification block, of the records and the block), no field
// straddles a region's edge, and every declared field lies in a region.
// A region constant or a field table that drifts fails here.
TEST(MemoryMap, EveryRegionIsTheSpanOfTheFieldsItNames) {
    const auto fields = AllImageFields();
    const auto record = ChannelRecordFieldTable();
    const auto regions = MemoryRegions();
    ASSERT_FALSE(regions.empty());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const MemoryRegion& region = regions[i];
        SCOPED_TRACE(std::string(region.name) + " " + RangeText(region.bytes));
        EXPECT_LE(region.bytes.first, region.bytes.last);
        EXPECT_LT(region.bytes.last, kImageSize);
        if (i > 0) {
            EXPECT_LT(regions[i - 1].bytes.last, region.bytes.first) << "regions out of order or overlapping";
        }

        std::vector<const FieldDecl*> inside;
        for (const FieldDecl& f : fields) {
            if (!Overlap(BytesOf(f), region.bytes)) continue;
            inside.push_back(&f);
            EXPECT_TRUE(region.bytes.Contains(BytesOf(f).first) && region.bytes.Contains(BytesOf(f).last))
                << f.name << " (" << RangeText(BytesOf(f)) << ") crosses the region's edge";
        }
        switch (region.kind) {
        case RegionKind::kFields: {
            ASSERT_FALSE(inside.empty()) << "no declared field in the region";
            ByteRange span{kImageSize, 0};
            for (const FieldDecl* f : inside) {
                span.first = std::min(span.first, BytesOf(*f).first);
                span.last = std::max(span.last, BytesOf(*f).last);
            }
            EXPECT_EQ(RangeText(span), RangeText(region.bytes)) << "the fields' span differs from the region";
            break;
        }
        case RegionKind::kUndeclared:
            for (const FieldDecl* f : inside) ADD_FAILURE() << f->name << " is declared in the region";
            break;
        case RegionKind::kChannelRecords: {
            ByteRange span{kChannelRecordSize, 0};
            for (const FieldDecl& f : record) {
                span.first = std::min(span.first, BytesOf(f).first);
                span.last = std::max(span.last, BytesOf(f).last);
            }
            EXPECT_EQ(span.first, 0u);
            EXPECT_EQ(span.last, kChannelRecordSize - 1);
            EXPECT_EQ(region.bytes.first, ChannelRecordOffset(0));
            EXPECT_EQ(region.bytes.last + 1, ChannelRecordOffset(kChannelCount));
            EXPECT_TRUE(inside.empty()) << "the common-area tables declare bytes among the records";
            break;
        }
        case RegionKind::kBlock:
            EXPECT_EQ(region.bytes.first % kBlockSize, 0u);
            EXPECT_EQ(region.bytes.Size(), kBlockSize);
            break;
        }
        for (std::size_t at = region.bytes.first; at <= region.bytes.last; ++at) {
            ASSERT_EQ(RegionName(at), std::string(region.name)) << Hex(at);
        }
    }
    for (const FieldDecl& f : fields) {
        const bool placed = std::any_of(regions.begin(), regions.end(), [&](const MemoryRegion& r) {
            return r.bytes.Contains(BytesOf(f).first) && r.bytes.Contains(BytesOf(f).last);
        });
        EXPECT_TRUE(placed) << f.name << " (" << RangeText(BytesOf(f)) << ") lies in no region";
    }
}

// The places named beside the field tables, in bytes, as the radio holds
// them: a renamed or moved constant fails here before it reaches a file.
TEST(MemoryMap, NamedPlacesAndTheRangesStoringRebuilds) {
    // clang-format off
    const struct {
        ByteRange range;
        ByteRange expected;
        const char* what;
    } cases[] = {
        {kFirmwareBytes, {0x000, 0x001}, "firmware version"},
        {kAdjustWordBytes, {0x002, 0x019}, "adjustment words"},
        {kGroupTableBytes, {0x01E, 0x03B}, "group table"},
        {kGroupFlagBytes, {0x03E, 0x043}, "group flags"},
        {kScanPlaneABytes, {0x044, 0x05C}, "scan plane A"},
        {kHardwareBytes, {0x080, 0x0F7}, "hardware fields"},
        {kBlankBitmapBytes, {0x180, 0x198}, "blank bitmap"},
        {kScanPlaneBBytes, {0x1DE, 0x1F6}, "scan plane B"},
        {kPowerOnTagBytes, {0x200, 0x207}, "power-on tag"},
        {kGroupTagBytes, {0x208, 0x257}, "group tags"},
        {kChannelAreaBytes, {0x300, 0x1BFF}, "channel area"},
        {Span(kSegmentTableOffset, kSegmentTableSize), {0x1C05, 0x1C74}, "segment table"},
        {Span(kProductCodeOffset, 2), {0x1C75, 0x1C76}, "product code"},
        {kStoreRebuiltRanges[0], {0x01E, 0x03B}, "rebuilt: group table"},
        {kStoreRebuiltRanges[1], {0x03E, 0x05D}, "rebuilt: group flags and scan plane A"},
        {kStoreRebuiltRanges[2], {0x180, 0x1FF}, "rebuilt: blank bitmap and scan plane B"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(RangeText(c.range), RangeText(c.expected)) << c.what;
    EXPECT_EQ(std::size(kStoreRebuiltRanges), 3u);
}

}  // namespace
}  // namespace tq47
