// One walk over every field table guards hundreds of table lines: nothing
// outside the image, no two fields on the same bits unless they are meant to
// share them, value lists that fit their fields.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>

#include "core/image/field_table.h"
#include "core/image/radio_image.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

void CheckTable(const std::vector<FieldDecl>& fields, std::size_t size, const char* what) {
    SCOPED_TRACE(what);
    struct Owner {
        const FieldDecl* field;
        std::uint8_t mask;
    };
    std::map<std::size_t, std::vector<Owner>> owners;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_GT(f.length, 0);
        EXPECT_NE(f.mask, 0);
        EXPECT_LE(f.offset + f.length, size);
        if (f.valueCount > 0) {
            const int bits = f.length == 1 ? std::popcount(f.mask) : 8 * f.length;
            EXPECT_LE(f.valueCount, 1 << std::min(bits, 30)) << "value list longer than the field holds";
        }
        for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length && i < size; ++i) {
            for (const auto& other : owners[i]) {
                if ((other.mask & f.mask) == 0) continue;
                const bool shared =
                    f.shareGroup && other.field->shareGroup && std::string(f.shareGroup) == other.field->shareGroup;
                EXPECT_TRUE(shared) << "byte 0x" << std::hex << i << ": overlaps " << other.field->name;
            }
            owners[i].push_back({&f, f.mask});
        }
    }
}

TEST(WholeTable, CommonAreaAndIdentificationBlock) {
    auto fields = ImageFieldTable();
    const auto settings = SettingsFieldTable();
    fields.insert(fields.end(), settings.begin(), settings.end());
    CheckTable(fields, kImageSize, "image");
    for (const auto& f : fields) {
        // Nothing but the channel records lives in the channel area.
        const bool inChannels = f.offset + f.length > kChannelArea && f.offset < kIdentBlock;
        EXPECT_FALSE(inChannels) << f.name;
    }
}

TEST(WholeTable, ChannelRecordIsDeclaredBitForBit) {
    const auto fields = ChannelRecordFieldTable();
    CheckTable(fields, kChannelRecordSize, "channel record");
    std::uint8_t covered[kChannelRecordSize] = {};
    for (const auto& f : fields)
        for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length; ++i) covered[i] |= f.mask;
    for (std::size_t i = 0; i < kChannelRecordSize; ++i) EXPECT_EQ(covered[i], 0xFF) << "record byte " << i;
}

}  // namespace
}  // namespace tq47
