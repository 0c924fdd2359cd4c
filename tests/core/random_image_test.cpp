// Any 7296 bytes may be garbage: a damaged file, a radio with corrupt
// memory. Loading must never crash or read outside a table, and storing must
// change nothing but the fields it writes.
#include <gtest/gtest.h>

#include <random>

#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"
#include "core/image/field_table.h"
#include "core/image/frequency.h"
#include "core/image/memory_map.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Bits StoreAllToImage may change: the fields it writes, the ranges it
// clears, and the channel records it rebuilds.
std::array<std::uint8_t, kImageSize> WrittenBits() {
    std::array<std::uint8_t, kImageSize> bits{};
    for (const auto& f : ImageFieldTable()) {
        if (f.readOnly) continue;
        for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length; ++i) bits[i] |= f.mask;
    }
    for (const ByteRange range : kStoreRebuiltRanges)
        for (std::size_t i = range.first; i <= range.last; ++i) bits[i] = 0xFF;
    for (std::size_t i = kChannelArea; i < kIdentBlock; ++i) bits[i] = 0xFF;
    return bits;
}

TEST(RandomImages, LoadAndStoreNeverCrashAndTouchOnlyTheirFields) {
    const auto written = WrittenBits();
    std::mt19937 rng(20261212);
    const int kImages = 3000;
    for (int round = 0; round < kImages; ++round) {
        // Every third image keeps a plausible group table.
        RadioData data = test::RandomImage(rng, round % 3 == 0);
        data.fileLoaded = round % 2 == 0;
        const RadioImage original = data.image;
        LoadAllFromImage(data);

        // Every cell of every channel has a text, whatever the bytes held.
        const CellContext ctx = MakeCellContext(data);
        for (int n = 0; n < 200; n += 7)
            for (int c = 0; c < kGridColumnCount; ++c) ASSERT_FALSE(CellText(data.channels, n, c, ctx).empty());
        int total = 0;
        for (const auto& g : data.channels.groups) total += g.count;
        ASSERT_LE(total, 200);
        SelectGroup(data, static_cast<int>(rng() % 12));
        ASSERT_GT(data.channels.groups[data.cursor.group].count, 0);

        StoreAllToImage(data);
        for (std::size_t i = 0; i < kImageSize; ++i) {
            ASSERT_EQ((data.image[i] ^ original[i]) & ~written[i], 0)
                << "round " << round << ": byte 0x" << std::hex << i << " changed outside its fields";
        }
        // Once stored, the image is one the program would write itself:
        // loading and storing it again changes nothing, except synthesizer
        // counters that held no real frequency.
        const RadioImage stored = data.image;
        LoadAllFromImage(data);
        StoreAllToImage(data);
        for (std::size_t i = 0; i < kImageSize; ++i) {
            const bool counters = i >= kChannelArea && i < kIdentBlock && ((i - kChannelArea) % 32 >= 6) &&
                                  ((i - kChannelArea) % 32 <= 17) && (i - kChannelArea) % 32 != 9 &&
                                  (i - kChannelArea) % 32 != 15;
            if (counters) continue;
            ASSERT_EQ(data.image[i], stored[i]) << "round " << round << ": unstable byte 0x" << std::hex << i;
        }
    }
}

}  // namespace
}  // namespace tq47

namespace tq47 {
namespace {

// Documents the program itself could make: every channel on its band's grid
// with random attributes survives the image unchanged.
TEST(RandomImages, DocumentsRoundTripThroughTheImage) {
    std::mt19937 rng(42);
    for (int round = 0; round < 200; ++round) {
        RadioData data;
        ResetImage(data);
        LoadAllFromImage(data);
        const int band = round % 2;
        ChangeBand(data, band);
        data.hardware.channelStepSet = static_cast<std::uint8_t>(band == 0 ? rng() % 4 : (rng() % 2) * 3);
        data.hardware.injectionSide = static_cast<std::uint8_t>(rng() % 2);
        data.image[0x1B] = static_cast<std::uint8_t>((rng() % 6) << 3);  // any option unit
        data.option.type = static_cast<std::uint8_t>(data.image[0x1B] >> 3);
        for (auto& c : data.channels.channels) {
            for (auto& b : c.attr) b = static_cast<std::uint8_t>(rng());
            for (auto& b : c.extra) b = static_cast<std::uint8_t>(rng());
            c.rxTuning = static_cast<std::uint8_t>(rng());
            c.txTuning = static_cast<std::uint8_t>(rng());
            c.toneKind = static_cast<std::uint8_t>(1 + rng() % 2);
            const int limit = c.toneKind == 1 ? 50 : 106;
            c.attr[4] = static_cast<std::uint8_t>((c.attr[4] & 0x80) | (1 + rng() % limit));
            c.attr[5] = static_cast<std::uint8_t>((c.attr[5] & 0x80) | (1 + rng() % limit));
            c.attr[3] = static_cast<std::uint8_t>((c.attr[3] & 0x80) | 0x60 | 0x10 | (1 + rng() % 10));
            c.attr[1] = static_cast<std::uint8_t>((c.attr[1] & ~0x10) | (c.toneKind == 2 ? 0x10 : 0));
            if (data.option.type != 1) c.attr[0] &= 0xBF;
            c.duty = (c.attr[0] >> 6) & 1;
            for (auto* f : {&c.rxFrequency, &c.txFrequency}) {
                double mhz = BandLowestMhz(band) + static_cast<double>(rng() % 100000) * 0.001;
                const int code = SelectStepCode(data.hardware, mhz);
                *f = static_cast<std::int32_t>(mhz * 100000.0);
                if (*f % 5 != 0) *f += 1;
                c.attr[2] = static_cast<std::uint8_t>(f == &c.rxFrequency ? (c.attr[2] & 0x3F) | code << 6
                                                                          : (c.attr[2] & 0xCF) | code << 4);
            }
            c.tag = "T" + std::to_string(rng() % 1000000);
            c.tag.resize(8, ' ');
            c.SetScanAttribute(static_cast<int>(rng() % 4));
            c.SetProgrammed(rng() % 2);
        }
        const auto before = data.channels.channels;
        StoreAllToImage(data);
        data.fileLoaded = true;
        LoadAllFromImage(data);
        for (std::size_t n = 0; n < kChannelCount; ++n) {
            const auto& a = before[n];
            const auto& b = data.channels.channels[n];
            SCOPED_TRACE(testing::Message() << "round " << round << " channel " << n);
            // A ratio that wraps to 0 reads as "not set": the format cannot hold it.
            const auto* r = &data.image[ChannelRecordOffset(n)];
            if (r[10] != 0 || r[11] != 0) {
                ASSERT_EQ(b.rxFrequency, a.rxFrequency);
            }
            if (r[16] != 0 || r[17] != 0) {
                ASSERT_EQ(b.txFrequency, a.txFrequency);
            }
            ASSERT_EQ(b.attr, a.attr);
            ASSERT_EQ(b.extra, a.extra);
            ASSERT_EQ(b.tag, a.tag);
            ASSERT_EQ(b.toneKind, a.toneKind);
            ASSERT_EQ(b.flags, a.flags);
            ASSERT_EQ(b.duty, a.duty);
        }
    }
}

}  // namespace
}  // namespace tq47
