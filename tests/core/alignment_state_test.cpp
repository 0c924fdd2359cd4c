// The alignment state: value encodings, shown values per channel, the
// offset limits, start values and what a confirmed value stores.
#include <gtest/gtest.h>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_state.h"
#include "core/image/channel_table.h"
#include "support/alignment_fixture.h"

namespace tq47 {
namespace {

using namespace aligntest;

TEST(AlignmentValues, SignMagnitudeOffsets) {
    const std::pair<std::uint8_t, int> bytes[] = {{0x00, 0}, {0x05, 5},  {0x7F, 127},
                                                  {0x80, 0}, {0x85, -5}, {0xFF, -127}};
    for (const auto& [b, offset] : bytes) EXPECT_EQ(OffsetOfByte(b), offset) << int{b};
    const std::pair<int, std::optional<std::uint8_t>> offsets[] = {
        {0, 0x00}, {5, 0x05}, {-5, 0x85}, {127, 0x7F}, {-127, 0xFF}, {128, std::nullopt}, {-128, std::nullopt}};
    for (const auto& [offset, b] : offsets) EXPECT_EQ(ByteOfOffset(offset), b) << offset;
}

TEST(AlignmentValues, ToneDeviationCodes) {
    struct Case {
        int value;
        std::uint8_t high, low;
    };
    const Case cases[] = {
        {0, 0x58, 0x60},  {7, 0x58, 0x67},  {8, 0x59, 0x60},  {31, 0x5B, 0x67},  {32, 0x5D, 0x64},
        {40, 0x5E, 0x64}, {51, 0x5F, 0x67}, {52, 0x5F, 0x67}, {255, 0x5F, 0x67}, {-3, 0x58, 0x60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToneDeviationCode(c.value), std::make_pair(c.high, c.low)) << c.value;
    }
}

TEST(AlignmentValues, ChecksumOfTheAdjustmentWords) {
    std::array<std::uint8_t, 26> words{};
    words.fill(0x01);
    words[0] = words[1] = words[2] = words[3] = 0xEE;  // words 0 and 1 are not summed
    EXPECT_EQ(SumOfAdjustWords(words), 0x0B0B);
    words[25] = 0xFF;  // word 12's first byte is its high byte; the sum wraps at 16 bits
    words[24] = 0xFF;
    EXPECT_EQ(SumOfAdjustWords(words), static_cast<std::uint16_t>(0x0A0A + 0xFFFF));
}

TEST(AlignmentState, LoadStateReadsBlockZeroAndTheGroupsFirstProgrammedChannel) {
    RadioData d = AlignDoc();
    d.channels.groups[0].count = 5;
    d.channels.groups[1].count = 4;
    d.channels.groups[2].count = 3;
    for (int n = 5; n < 9; ++n) d.channels.channels[static_cast<std::size_t>(n)].SetProgrammed(n >= 7);
    for (int n = 9; n < 12; ++n) d.channels.channels[static_cast<std::size_t>(n)].SetProgrammed(false);
    CAlignment s(d);
    s.LoadState(1);
    EXPECT_EQ(s.Group(), 1);
    EXPECT_EQ(s.Channel(), 7);
    EXPECT_EQ(s.Position(), 2);
    for (std::size_t i = 0; i < kBases.size(); ++i) EXPECT_EQ(s.bases[i], kBases[i]) << i;
    EXPECT_EQ(s.daValue, kDa);
    EXPECT_EQ(s.settingA, kSettingA);
    EXPECT_EQ(s.settingB, 2);

    s.LoadState(2);
    EXPECT_TRUE(s.NoChannel());
    EXPECT_EQ(s.Entry(), nullptr);
    for (int item = 0; item < kAlignItemCount; ++item) {
        EXPECT_FALSE(s.ShownValue(item)) << item;
        EXPECT_EQ(s.BarOf(item), ItemBar::kNoChannel);
    }

    Write(d.image, PowerMiscBlock::kMicGain, 0x55);  // not a MIC gain of the list
    s.LoadState(0);
    EXPECT_EQ(s.settingB, 0);

    // A channel outside the group (or outside the table) is no channel.
    for (const auto& [group, channel] : {std::pair{0, 6}, std::pair{1, 250}, std::pair{12, 7}, std::pair{1, -3}}) {
        s.MoveTo(group, channel);
        EXPECT_TRUE(s.NoChannel()) << group << " " << channel;
        EXPECT_FALSE(s.StoreValue(kItemRxTune, 10));
    }
}

TEST(AlignmentState, ShownValuesFollowTheChannel) {
    struct Case {
        int channel;
        std::array<int, 6> shown;
        int maxToneDeviation;
    };
    const Case cases[] = {
        // Wide, level code 0, no tone: bases as they are; the tone deviation
        // falls back to the DCS base.
        {0, {128, 150, 110, 140, 160, kDa}, 255},
        // Narrow, level code 2, CTCSS; offset byte 0x85 is -5.
        {1, {100, 150 - 5, 130 + 3, 145 - 16, 25 + 5, kDa}, 51},
        // Level code 3 takes base 4; shown values may leave 0-255.
        {2, {0, 150 + 127, 140 - 127, 140, 160 - 1, kDa}, 255},
    };
    RadioData d = AlignDoc();
    CAlignment s(d);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        OnChannel(s, c.channel);
        for (int item = 0; item < kAlignItemCount; ++item) EXPECT_EQ(s.ShownValue(item), c.shown[item]) << item;
        EXPECT_EQ(s.MaxValue(kItemToneDeviation), c.maxToneDeviation);
        EXPECT_EQ(s.MaxValue(kItemHighPower), 255);
    }
}

TEST(AlignmentState, OffsetsStopAt127EitherWay) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    OnChannel(s, 0);
    const std::pair<int, int> highPower[] = {{150, kOffsetOk},
                                             {150 + 126, kOffsetOk},
                                             {150 + 127, kOffsetAtLimit},
                                             {150 + 128, kOffsetRefused},
                                             {150 - 127, kOffsetAtLimit},
                                             {150 - 128, kOffsetRefused}};
    for (const auto& [value, verdict] : highPower) EXPECT_EQ(s.CheckOffset(kItemHighPower, value), verdict) << value;
    for (const int item : {int{kItemRxTune}, int{kItemDa}}) {
        for (const int value : {0, 255}) EXPECT_EQ(s.CheckOffset(item, value), kOffsetOk) << item;
    }
}

// Start values are what the slider and the offset both allow: a shown
// value beyond 0-255 (or 0-51) is brought back before anything is sent.
TEST(AlignmentState, StartValuesStayWithinReach) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    OnChannel(s, 2);
    EXPECT_EQ(s.StartValue(kItemHighPower), 255);  // shown 277
    EXPECT_EQ(s.AllowedRange(kItemHighPower), std::make_pair(150 - 127, 255));
    EXPECT_EQ(s.StartValue(kItemLowPower), 13);
    EXPECT_EQ(s.AllowedRange(kItemLowPower), std::make_pair(140 - 127, 255));
    EXPECT_EQ(s.StartValue(kItemRxTune), 0);

    // A CTCSS deviation shown above 51 starts at 51.
    SetChannel(d, 1, 0x0A, kCtcss, {100, 0x85, 0x03, 0x90, 0x30});  // 25 + 48
    LoadAllFromImage(d);
    OnChannel(s, 1);
    EXPECT_EQ(s.ShownValue(kItemToneDeviation), 73);
    EXPECT_EQ(s.StartValue(kItemToneDeviation), 51);

    // A CTCSS base so high that no value of 0-51 is within 127 of it.
    d.image[kBaseBytes[7]] = 200;
    s.LoadState(0);
    s.MoveTo(0, 1);
    EXPECT_FALSE(s.AllowedRange(kItemToneDeviation));
    EXPECT_FALSE(s.StartValue(kItemToneDeviation));
    EXPECT_EQ(s.BarOf(kItemToneDeviation), ItemBar::kOutOfReach);
}

TEST(AlignmentState, ItemBars) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    OnChannel(s, 2);
    EXPECT_EQ(s.BarOf(kItemHighPower), ItemBar::kHighPowerBarred);
    EXPECT_EQ(s.BarOf(kItemToneDeviation), ItemBar::kNone);
    OnChannel(s, 0);
    EXPECT_EQ(s.BarOf(kItemHighPower), ItemBar::kNone);
    EXPECT_EQ(s.BarOf(kItemToneDeviation), ItemBar::kNoTone);
    for (const int item : {int{kItemRxTune}, int{kItemLowPower}, int{kItemMaxDeviation}, int{kItemDa}}) {
        EXPECT_EQ(s.BarOf(item), ItemBar::kNone) << item;
    }
}

TEST(AlignmentState, ConfirmedValuesGoToTheEntryAndTheRecord) {
    struct Case {
        int channel, item, value;
        bool stored;
        int recordByte;
        std::uint8_t expected;  // the record byte afterwards
    };
    const Case cases[] = {
        {0, kItemRxTune, 140, true, 18, 140},
        {0, kItemHighPower, 145, true, 20, 0x85},
        {0, kItemHighPower, 150 + 127, true, 20, 0x69},   // clamped to 255 first: +105
        {0, kItemHighPower, 150 - 128, false, 20, 0x00},  // the offset would wrap: nothing stored
        {1, kItemLowPower, 130, true, 21, 0x00},          // level code 2: base 130
        {0, kItemLowPower, 110 + 127, true, 21, 0x7F},    // level code 0: base 110, at the limit
        {1, kItemMaxDeviation, 150, true, 22, 0x05},      // narrow: base 145
        {1, kItemToneDeviation, 60, true, 23, 0x1A},      // CTCSS: clamped to 51, base 25
        {2, kItemToneDeviation, 170, true, 23, 0x0A},     // DCS wide: base 160
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " item " << c.item << " value " << c.value);
        RadioData d = AlignDoc();
        CAlignment s(d);
        OnChannel(s, c.channel);
        const RadioImage before = d.image;
        EXPECT_EQ(s.StoreValue(c.item, c.value), c.stored);
        const std::size_t at =
            ChannelRecordOffset(static_cast<std::size_t>(c.channel)) + static_cast<std::size_t>(c.recordByte);
        if (c.stored) {
            EXPECT_EQ(d.image[at], c.expected);
            EXPECT_EQ(d.channels.channels[static_cast<std::size_t>(c.channel)]
                          .extra[static_cast<std::size_t>(c.recordByte) - 18],
                      c.expected);
            RadioImage expected = before;
            expected[at] = c.expected;
            EXPECT_EQ(d.image, expected);  // that byte and nothing else
        } else {
            EXPECT_EQ(d.image, before);
        }
    }
}

TEST(AlignmentState, ConfirmedDaValueWaitsForItsStoreAndSurvivesAGroupChange) {
    RadioData d = AlignDoc();
    d.channels.groups[0].count = 10;
    d.channels.groups[1].count = 10;
    CAlignment s(d);
    OnChannel(s, 0);
    const RadioImage before = d.image;
    EXPECT_TRUE(s.StoreValue(kItemDa, 90));
    EXPECT_TRUE(s.daChanged);
    EXPECT_EQ(d.image, before);  // the radio's word is written by SaveAdjustData
    s.LoadState(1);
    EXPECT_EQ(s.daValue, 90);
    EXPECT_EQ(s.ShownValue(kItemDa), 90);
    s.LoadState(0);
    EXPECT_EQ(s.daValue, 90);

    CAlignment fresh(d);
    fresh.LoadState(0);
    EXPECT_EQ(fresh.daValue, kDa);
}

}  // namespace
}  // namespace tq47
