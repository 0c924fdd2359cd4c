// The 2-tone table: standard tone groups, the switch to user-defined tones
// that loading decides, and the tone format the document keeps.
#include <gtest/gtest.h>

#include "core/document/radio_data.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

// Builds an image whose 2-tone table, the 20 bytes 0x162..0x175, is all 0xFF, so every unlisted
// entry reads as off, then writes each given pair from 0x162 onward at two bytes per entry.
RadioImage TableImage(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> entries) {
    RadioImage image{};
    for (std::size_t i = 0x162; i <= 0x175; ++i) image[i] = 0xFF;
    std::size_t at = 0x162;
    for (const auto& [a, b] : entries) {
        image[at++] = a;
        image[at++] = b;
    }
    return image;
}

// Group ranges as these cases pin them: 0..9 is group 1, 10 starts group 2, 64 starts group 7, 239
// is still group 18, and 240 and up or negative numbers belong to no group (0).
TEST(SettingsTwoTone, ToneNumbersFallInTheGroupWhoseRangeHoldsThem) {
    struct Case {
        int number;
        int group;
    };
    const Case cases[] = {{0, 1},    {9, 1},    {10, 2},   {30, 3},   {31, 3},  {32, 4},  {63, 6},  {64, 7}, {114, 11},
                          {130, 12}, {187, 13}, {189, 13}, {239, 18}, {240, 0}, {254, 0}, {255, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(ToneGroupOf(c.number), c.group) << c.number;
    EXPECT_EQ(StandardToneGroup(13).tones.size(), 56u);
    EXPECT_EQ(TwoToneText(13, 55), "3062.0");
    EXPECT_EQ(TwoToneText(3, 10), "???") << "30 lies in group 3's range past its list";
    EXPECT_EQ(TwoToneText(19, 0), "???");
    EXPECT_EQ(ValueText(ToneGroupList(), 0), "OFF        ");
    EXPECT_EQ(ValueText(ToneGroupList(), 18), "REACH GRP E");
}

TEST(SettingsTwoTone, StandardEntriesLoadAsGroupAndPositions) {
    // 0x2D and 0x2E are tone numbers 45 and 46, both in group 5, so they load as positions 3 and 4
    // of that group; likewise 30 and 31 become group 3, positions 10 and 11, which puts group 3's
    // first tone at number 20.
    const RadioImage image = TableImage({{0x2D, 0x2E}, {0xFF, 0x12}, {30, 31}});
    int format = kToneFormatStandard;
    TwoToneTable table;
    table.LoadFromImage(image, format);
    EXPECT_EQ(format, kToneFormatStandard);
    EXPECT_EQ(table.entries[0], (TwoToneEntry{5, 3, 4}));
    EXPECT_EQ(StandardToneGroup(5).name, std::string("MOTOROLA  5"));
    EXPECT_EQ(TwoToneText(5, 3), " 651.9");
    EXPECT_EQ(TwoToneText(5, 4), " 688.3");
    EXPECT_EQ(table.entries[1], TwoToneEntry{}) << "0xFF first byte: off";
    EXPECT_EQ(table.entries[2], (TwoToneEntry{3, 10, 11}));

    RadioImage stored = image;
    table.StoreToImage(stored, format);
    EXPECT_EQ(stored, image) << "every entry stores back its bytes";
}

TEST(SettingsTwoTone, TonesWithoutACommonGroupSwitchTheTableToUserDefined) {
    struct Case {
        std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> entries;
        int switchedAt;
    };
    // clang-format off
    const Case cases[] = {
        {{{0x05, 0x0F}}, 0},                              // group 1 and group 2
        {{{0x2D, 0x2E}, {0xFF, 0xFF}, {0x00, 0xF5}}, 2},  // 245 lies in no group
        {{{0x2D, 0x2E}, {0x2F, 0x05}}, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // In case 1, 5 and 15 sit in groups 1 and 2; in case 3, 0x2F (47) is group 5 but 0x05 is
        // group 1. One such entry, wherever it stands, turns the whole table into raw tone
        // numbers.
        SCOPED_TRACE(c.switchedAt);
        const RadioImage image = TableImage(c.entries);
        int format = kToneFormatStandard;
        TwoToneTable table;
        table.LoadFromImage(image, format);
        EXPECT_EQ(format, kToneFormatUser);
        std::size_t n = 0;
        for (const auto& [a, b] : c.entries) {
            const auto& entry = table.entries[n++];
            if (a == 0xFF) {
                EXPECT_EQ(entry.group, 0);
                continue;
            }
            // Entries before the switch are raw tone numbers as well.
            EXPECT_NE(entry.group, 0);
            EXPECT_EQ(entry.first, a);
            EXPECT_EQ(entry.second, b);
        }
        RadioImage stored = image;
        table.StoreToImage(stored, format);
        EXPECT_EQ(stored, image);
    }
}

TEST(SettingsTwoTone, StoringWritesOffEntriesAsFFAndStandardEntriesAsNumbers) {
    TwoToneTable table;
    table.SetDefaults();
    table.entries[0] = {5, 3, 4};
    table.entries[1] = {18, 0, 9};
    RadioImage image{};
    table.StoreToImage(image, kToneFormatStandard);
    // Group 5, positions 3 and 4 give back 45 and 46; group 18, positions 0 and 9 give 230 and
    // 239, so group 18 starts at 230.
    EXPECT_EQ(image[0x162], 45);
    EXPECT_EQ(image[0x163], 46);
    EXPECT_EQ(image[0x164], 230);
    EXPECT_EQ(image[0x165], 239);
    // The eight entries SetDefaults left untouched store as 0xFF in both bytes.
    for (std::size_t i = 0x166; i <= 0x175; ++i) EXPECT_EQ(image[i], 0xFF);

    table.entries[0] = {1, 5, 200};
    // In the user format the two stored bytes are the entry's first and second values as they
    // stand, here 5 and 200.
    table.StoreToImage(image, kToneFormatUser);
    EXPECT_EQ(image[0x162], 5);
    EXPECT_EQ(image[0x163], 200);
}

TEST(SettingsTwoTone, FormatStaysUserDefinedOnceChosen) {
    const RadioImage image = TableImage({{0x2D, 0x2E}});
    int format = kToneFormatUser;
    TwoToneTable table;
    // With the format already user-defined, loading does not go back to standard even though 45
    // and 46 share group 5; the entry loads as group 1 holding the raw numbers.
    table.LoadFromImage(image, format);
    EXPECT_EQ(format, kToneFormatUser);
    EXPECT_EQ(table.entries[0], (TwoToneEntry{1, 0x2D, 0x2E}));
}

TEST(SettingsTwoTone, LoadingTheImageDecidesTheToneFormatOnlyWithThe2ToneUnit) {
    RadioData data;
    ResetImage(data);
    data.image[0x162] = 0x05;
    data.image[0x163] = 0x0F;
    // 5 and 15 would force the user format, but without the 2-tone option the table bytes are not
    // read as tones.
    LoadAllFromImage(data);
    EXPECT_EQ(data.toneFormat, kToneFormatStandard) << "paging codes, not tones";

    data.option.type = kOption2Tone;
    // The option type only counts once it is written into the image, since LoadAllFromImage reads
    // from the image.
    data.option.StoreToImage(data.image);
    LoadAllFromImage(data);
    EXPECT_EQ(data.toneFormat, kToneFormatUser);

    // ResetImage also puts the tone format back to standard.
    ResetImage(data);
    EXPECT_EQ(data.toneFormat, kToneFormatStandard);
}

}  // namespace
}  // namespace tq47
