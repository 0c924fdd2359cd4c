// The load and store rules of the settings blocks that go beyond plain bits:
// coded bytes, firmware-dependent values, option-unit rules, packed codes,
// and damaged images.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/tones.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

// Fills the counts of the first groups in order. The rest of the table, priorities included, stays
// zero.
GroupTable Groups(std::initializer_list<int> counts) {
    GroupTable groups{};
    std::size_t g = 0;
    for (const int c : counts) groups[g++].count = static_cast<std::uint8_t>(c);
    return groups;
}

// ---- Power and misc

TEST(SettingsPowerMisc, MicGainBytesMapToTheListAndUnknownBytesReadAsPlus3) {
    // The image byte, the list index it loads as, the text shown, and the byte written back.
    struct Case {
        std::uint8_t byte;
        int index;
        const char* text;
        std::uint8_t stored;
    };
    // clang-format off
    const Case cases[] = {
        {244, 0, "+6db    ", 244}, {172, 1, "+3db    ", 172}, {122, 2, "Standard", 122},
        {43, 5, "-9db    ", 43},   {100, 1, "+3db    ", 172}, {0, 1, "+3db    ", 172},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int(c.byte));
        RadioImage image{};
        image[0x74] = c.byte;
        PowerMiscBlock block;
        block.LoadFromImage(image);
        // 100 and 0 are in no list entry, so they read as index 1, "+3db", and the store writes
        // 172 in their place.
        EXPECT_EQ(block.micGain, c.index);
        EXPECT_EQ(FieldText(block, &PowerMiscBlock::micGain), c.text);
        block.StoreToImage(image);
        EXPECT_EQ(image[0x74], c.stored);
    }
}

TEST(SettingsPowerMisc, EncryptionTypeIsStoredOnlyWithEncryptionDeviceAndNoDtmfReceiver) {
    struct Case {
        std::uint8_t optionByte;
        std::uint8_t stored;
    };
    // 0x1B bit 0 set = no encryption device, bit 1 set = no DTMF receiver.
    const Case cases[] = {{0x02, 1}, {0x00, 0}, {0x01, 0}, {0x03, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "0x1B = " << int(c.optionByte));
        RadioImage image{};
        image[0x1B] = c.optionByte;
        PowerMiscBlock block;
        block.LoadFromImage(image);
        block.encryptionType = 1;
        block.StoreToImage(image);
        // The encryption type lives in bit 1 of 0x6C. In the other cases that bit stays clear even
        // though the field was set to 1.
        EXPECT_EQ((image[0x6C] >> 1) & 1, c.stored);
        // Selectability follows the same rule as the store.
        EXPECT_EQ(EncryptionTypeSelectable(image), c.stored == 1);
    }
}

TEST(SettingsPowerMisc, PowerOnTagKeepsUnreadableBytesUntilItIsChanged) {
    RadioImage image{};
    // Only the first two bytes load as characters, so the tag reads as "AB".
    const std::uint8_t damaged[] = {AsciiToRadioChar('A'), AsciiToRadioChar('B'), 60, 61, 62, 63, 64, 65};
    std::copy(std::begin(damaged), std::end(damaged), image.begin() + 0x200);
    PowerMiscBlock block;
    block.LoadFromImage(image);
    EXPECT_EQ(block.powerOnTag, "AB");
    block.StoreToImage(image);
    // Storing an unchanged tag leaves all eight bytes alone, including the ones that could not be
    // read.
    EXPECT_TRUE(std::equal(std::begin(damaged), std::end(damaged), image.begin() + 0x200));

    block.powerOnTag = "NEW";
    block.StoreToImage(image);
    // A changed tag is written out in full and padded with spaces to eight characters.
    EXPECT_EQ(Read(image, CharRunField{0x200, 8, false}), "NEW     ");
}

// ---- Emergency

TEST(SettingsEmergency, ChannelHighBitCountsFromFirmware154) {
    struct Case {
        std::uint32_t firmware;
        int bit7;
        int bit4;
        int value;
        const char* text;
        int storedBit4;
    };
    // clang-format off
    const Case cases[] = {
        {153, 0, 1, 0, "PRI ", 0}, {153, 1, 1, 1, "HOME", 0}, {154, 0, 1, 2, "CURRENT", 1},
        {154, 1, 0, 1, "HOME", 0}, {154, 1, 1, 3, "???", 1},  {200, 0, 0, 0, "PRI ", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "firmware " << c.firmware << " bits " << c.bit7 << c.bit4);
        RadioImage image{};
        image[0x6F] = static_cast<std::uint8_t>(c.bit7 << 7);
        image[0x6C] = static_cast<std::uint8_t>(c.bit4 << 4);
        EmergencyBlock block;
        block.LoadFromImage(image, c.firmware);
        EXPECT_EQ(block.channel, c.value);
        EXPECT_EQ(FieldText(block, &EmergencyBlock::channel), c.text);
        block.StoreToImage(image);
        EXPECT_EQ(image[0x6F] >> 7, c.bit7);
        EXPECT_EQ((image[0x6C] >> 4) & 1, c.storedBit4);
    }
    // The list grows from two entries to three at firmware 154.
    EXPECT_EQ(EmergencyChannelList(153).Count(), 2);
    EXPECT_EQ(EmergencyChannelList(154).Count(), 3);
}

TEST(SettingsEmergency, TimesAreListIndices) {
    RadioImage image{};
    image[0x6F] = 0x0F;  // time index 15
    image[0x6E] = 0x3A;  // RX index 3, TX index 10
    EmergencyBlock block;
    block.LoadFromImage(image, 200);
    // Each text is the list entry at the index read from the nibble.
    EXPECT_EQ(FieldText(block, &EmergencyBlock::time), "160 Mins");
    EXPECT_EQ(FieldText(block, &EmergencyBlock::rxTime), "40  Secs");
    EXPECT_EQ(FieldText(block, &EmergencyBlock::txTime), "55 Secs");
}

// ---- Option

TEST(SettingsOption, SubCpuListFollowsTheFirmware) {
    // At firmware 139, type SCMD-250 sits at index 3, whose text is "TR-Trunk", and index 3 maps
    // back to TR-Trunk.
    EXPECT_EQ(SubCpuIndex(kOptionScmd250, 139), 3);
    EXPECT_EQ(ValueText(SubCpuList(139), SubCpuIndex(kOptionScmd250, 139)), "TR-Trunk");
    EXPECT_EQ(SubCpuType(3, 139), kOptionTrTrunk);
    EXPECT_EQ(ValueText(SubCpuList(140), SubCpuIndex(kOptionScmd250, 140)), "SCMD-250");
    // From 140 on, the same index maps back to a different type.
    EXPECT_EQ(SubCpuType(3, 140), kOptionScm150);
    EXPECT_EQ(ValueText(SubCpuList(140), SubCpuIndex(9, 140)), "???");
}

TEST(SettingsOption, LoadAndStoreCarryTheOptionUnitType) {
    RadioImage image{};
    // 0x28 places type 5 in bits 3 to 5, and 0x80 is the keypad bit.
    image[0x1B] = 0x28 | 0x80;  // type 5, DTMF 16 keypad "No "
    image[0x1C] = 0x04;         // lighting off
    OptionUnit unit;
    bool changed = false;
    OptionBlock block;
    block.LoadFromImage(image, unit, changed);
    // Set because the load changed the unit's type.
    EXPECT_TRUE(changed);
    EXPECT_EQ(block.unitType, kOptionTrTrunk);
    EXPECT_EQ(block.dtmf16Keypad, 1);
    EXPECT_EQ(FieldText(block, &OptionBlock::lightingOff), "Disabled") << "the combo shows the inverse";
    EXPECT_EQ(FieldText(block, &OptionBlock::beepOff), "Enabled ");

    block.unitType = kOptionNone;
    block.StoreToImage(image, unit);
    EXPECT_EQ(unit.type, kOptionNone);
    // The type bits are cleared and bit 2 is set for type 0, while the keypad bit 0x80 survives.
    EXPECT_EQ(image[0x1B], 0x84) << "type 0 sets bit 2, other bits kept";
}

// ---- Scan and the home channel

TEST(SettingsScan, HomeChannelCountsOverTheGroups) {
    // Channels count across the groups in order: the counts of earlier groups plus the position
    // plus 1. For example, position 4 in group index 2 gives 10 + 0 + 4 + 1 = 15, and position 19
    // in index 3 gives 10 + 0 + 5 + 19 + 1 = 35.
    const GroupTable groups = Groups({10, 0, 5, 20});
    struct Case {
        std::uint8_t position;
        std::uint8_t group;
        int channel;
        int shownGroup;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 1, 1}, {9, 0, 10, 1}, {0, 2, 11, 3}, {4, 2, 15, 3}, {19, 3, 35, 4},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel);
        RadioImage image{};
        image[0x3C] = c.position;
        image[0x3D] = static_cast<std::uint8_t>(0xA0 | c.group);
        ScanBlock block;
        block.LoadFromImage(image, groups);
        EXPECT_EQ(block.homeChannel, c.channel);
        EXPECT_EQ(block.homeGroup, c.shownGroup);
        RadioImage stored{};
        // The high nibble 0xA0 sits in the target before the store and must survive it.
        stored[0x3D] = 0xA0;
        block.StoreToImage(stored, groups);
        EXPECT_EQ(stored[0x3C], c.position);
        EXPECT_EQ(stored[0x3D], image[0x3D]) << "high nibble kept";
    }
}

TEST(SettingsScan, HomeChannelOutsideTheGroupsKeepsItsBytes) {
    const GroupTable groups = Groups({10, 5});
    RadioImage image{};
    image[0x3C] = 0xF0;
    image[0x3D] = 0x0C;  // group 13: no such group
    ScanBlock block;
    block.LoadFromImage(image, groups);
    EXPECT_EQ(block.homeGroup, 13);
    // All 15 allocated channels lie before the nonexistent group, so the channel is 15 + 0xF0 + 1
    // = 256.
    EXPECT_EQ(block.homeChannel, 15 + 0xF0 + 1);
    EXPECT_EQ(HomeChannelText(block), "256 (Group 13)");
    // A home channel that points outside the groups is stored back with its original bytes.
    block.StoreToImage(image, groups);
    EXPECT_EQ(image[0x3C], 0xF0);
    EXPECT_EQ(image[0x3D], 0x0C);
}

TEST(SettingsScan, TypedHomeChannelMustLieInTheAllocatedChannels) {
    const GroupTable groups = Groups({20, 10});
    struct Case {
        int typed;
        bool taken;
        int channel;
        int group;
    };
    // With 30 channels allocated, 0 and below are clamped to channel 1. 21 and 30 fall in group 2.
    // 31 is refused, and the previous 7 in group 1 is kept.
    const Case cases[] = {{0, true, 1, 1}, {-4, true, 1, 1}, {21, true, 21, 2}, {30, true, 30, 2}, {31, false, 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScanBlock block;
        block.homeChannel = 7;
        block.homeGroup = 1;
        EXPECT_EQ(block.SetHomeChannel(c.typed, groups), c.taken);
        EXPECT_EQ(block.homeChannel, c.channel);
        EXPECT_EQ(block.homeGroup, c.group);
    }
    ScanBlock block;
    // 201 is refused even though 510 channels are allocated.
    EXPECT_FALSE(block.SetHomeChannel(201, Groups({255, 255})));
}

TEST(SettingsScan, DamagedListIndicesShowAsUnknownAndKeepTheirBits) {
    RadioImage image{};
    // The existing comments give each stored index and the size of its list.
    image[0x5E] = 0x0F;  // dual watch index 15 of 11
    image[0x70] = 0xE0;  // power-on condition 7 of 4
    image[0x1D] = 0x0E;  // squelch threshold 14 of 13
    ScanBlock scan;
    scan.LoadFromImage(image, DefaultGroupTable());
    PowerMiscBlock power;
    power.LoadFromImage(image);
    OptionBlock option;
    OptionUnit unit;
    bool changed = false;
    option.LoadFromImage(image, unit, changed);
    EXPECT_EQ(FieldText(scan, &ScanBlock::dualWatchTimer), "???");
    const auto& dualWatch = FindRow(&ScanBlock::dualWatchTimer)->values;
    EXPECT_EQ(ValueText(dualWatch, 2), "1000 msecs");
    // ValueText adds the unit, while ItemText returns only the list item.
    EXPECT_EQ(ItemText(dualWatch, 2), "1000") << "the bare item, as the report prints it";
    EXPECT_EQ(FieldText(power, &PowerMiscBlock::powerOnCondition), "???");
    EXPECT_EQ(FieldText(option, &OptionBlock::squelchThreshold), "???");
    EXPECT_EQ(FieldText(option, &OptionBlock::lcdDisplay), "Normal");
    RadioImage stored = image;
    scan.StoreToImage(stored, DefaultGroupTable());
    power.StoreToImage(stored);
    EXPECT_EQ(stored[0x5E], 0x0F);
    // Only the scan and power blocks are stored, so 0x1D is not checked after the store.
    EXPECT_EQ(stored[0x70], 0xE0);
}

// ---- Panel and key block

TEST(SettingsPanelKey, KeyCodesLoadAsInternalFunctions) {
    // Codes 1 to 18 are function numbers as they stand, 19 and 20 are the ACC functions, and
    // anything above reads as unknown.
    struct Case {
        std::uint8_t code;
        int function;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {0, kFnNone, "None            "}, {18, 18, "LCD Invert      "}, {19, kFnAcc1, "ACC 1           "},
        {20, kFnAcc2, "ACC 2           "}, {21, kUnknownValue, "???"},  {0xFA, kUnknownValue, "???"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        RadioImage image{};
        image[0x67] = c.code;  // key [A]
        PanelKeyBlock block;
        block.LoadFromImage(image, DefaultGroupTable());
        EXPECT_EQ(block.keys[kKeyA], c.function);
        EXPECT_EQ(KeyFunctionText(block.keys[kKeyA]), c.text);
        if (c.function != kFnNone && c.function != kUnknownValue) {
            // Each known function loaded also sets its assigned flag.
            EXPECT_TRUE(block.assigned[c.function]);
        }
        block.StoreToImage(image, kOptionNone);
        // Unknown codes are written back unchanged as well.
        EXPECT_EQ(image[0x67], c.code) << "stored back unchanged";
    }
}

TEST(SettingsPanelKey, KeysAndTogglesSitAtTheirPlaces) {
    RadioImage image{};
    const std::uint8_t keyBytes[] = {3, 4, 5, 6, 7, 8, 9, 12};  // 0x62 [SEL2] ... 0x69 [C]
    std::copy(std::begin(keyBytes), std::end(keyBytes), image.begin() + 0x62);
    image[0x6B] = 0x27;  // [A] Dual Watch, [|] Follow-Me Scan
    image[0x6A] = 0x95;  // [B] LCD Invert; low nibble not ours
    PanelKeyBlock block;
    block.LoadFromImage(image, DefaultGroupTable());
    // The array order differs from the byte order: Monitor is byte 0x65, Lamp is 0x64, SEL1 is
    // 0x63, SEL2 is 0x62, A is 0x67, B is 0x66, C is 0x69 and D is 0x68.
    const std::array<std::uint8_t, kKeyCount> keys = {6, 5, 4,  3,
                                                      8, 7, 12, 9};  // Monitor, Lamp, SEL1, SEL2, A, B, C, D
    EXPECT_EQ(block.keys, keys);
    // Toggle A is the high nibble of 0x6B, [|] is its low nibble, and B is the high nibble of
    // 0x6A.
    EXPECT_EQ(block.toggles, (std::array<std::uint8_t, kToggleCount>{2, 7, 9}));
    EXPECT_TRUE(block.assigned[20]) << "Follow-Me Scan";
    // Toggle item 9 marks function 18, the same flag a key would set.
    EXPECT_TRUE(block.assigned[18]) << "LCD Invert, by the toggle";
    EXPECT_FALSE(block.assigned[19]);
    RadioImage stored{};
    // The low nibble of 0x6A does not belong to this block, so the target already holds the 5 that
    // the comparison expects.
    stored[0x6A] = 0x05;
    block.StoreToImage(stored, kOptionNone);
    EXPECT_TRUE(std::equal(image.begin() + 0x62, image.begin() + 0x6C, stored.begin() + 0x62));
}

TEST(SettingsPanelKey, GroupTogglesReadAsNoneWhenTheirGroupIsEmpty) {
    RadioImage image{};
    image[0x6B] = 0xBC;  // [A] Group 2, [|] Group 3
    image[0x6A] = 0xA0;  // [B] Group 1
    PanelKeyBlock block;
    // Toggle A names group 2, which is empty, so it reads as None and flag 22 stays clear. Groups
    // 1 and 3 set flags 21 and 23.
    block.LoadFromImage(image, Groups({10, 0, 5}));
    EXPECT_EQ(block.toggles, (std::array<std::uint8_t, kToggleCount>{kToggleNone, kToggleGroup3, kToggleGroup1}));
    EXPECT_FALSE(block.assigned[22]);
    EXPECT_TRUE(block.assigned[21]);
    EXPECT_TRUE(block.assigned[23]);
}

TEST(SettingsPanelKey, UnknownToggleItemsShowUnknownAndKeepTheirBits) {
    RadioImage image{};
    image[0x6B] = 0xF0;
    PanelKeyBlock block;
    block.LoadFromImage(image, DefaultGroupTable());
    EXPECT_EQ(ValueText(ToggleFunctionList(), block.toggles[kToggleA]), "???");
    // An unknown item marks no function.
    EXPECT_EQ(ToggleFunction(block.toggles[kToggleA]), 0);
    block.StoreToImage(image, kOptionNone);
    // Its nibble is still stored back unchanged.
    EXPECT_EQ(image[0x6B], 0xF0);
}

TEST(SettingsPanelKey, TrunkUnitKeepsAcc1OnlyOnTheSelectKeys) {
    struct Case {
        Key key;
        std::uint8_t function;
        int optionType;
        std::uint8_t stored;
    };
    // clang-format off
    const Case cases[] = {
        {kKeySel1, kFnAcc1, kOptionTrTrunk, 19}, {kKeySel2, kFnAcc1, kOptionTrTrunk, 19},
        {kKeySel1, kFnAcc2, kOptionTrTrunk, 0},  {kKeyA, kFnAcc1, kOptionTrTrunk, 0},
        {kKeyMonitor, kFnAcc2, kOptionTrTrunk, 0}, {kKeyA, kFnAcc1, kOption2Tone, 19},
        {kKeyMonitor, kFnAcc2, kOptionNone, 20},  {kKeyA, 5, kOptionTrTrunk, 5},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " function " << int(c.function));
        PanelKeyBlock block;
        // Defaults first, then one key is set, then RecountAssigned, so the flag is set before the
        // store decides.
        block.SetDefaults();
        block.keys[c.key] = c.function;
        block.RecountAssigned();
        RadioImage image{};
        // With the TR-Trunk unit, ACC 1 survives only on SEL1 and SEL2 and ACC 2 is dropped
        // everywhere. Other units keep both, and ordinary functions such as 5 are never touched.
        block.StoreToImage(image, c.optionType);
        EXPECT_EQ(image[KeyPlaces()[c.key].offset], c.stored);
        // A dropped function also loses its assigned flag, so the store changes the block as well
        // as the image.
        EXPECT_EQ(block.assigned[c.function] != 0, c.stored != 0) << "the flag follows the assignment";
    }
}

TEST(SettingsPanelKey, DualWatchWarningNeedsDualWatchAndNoPriorityChannel) {
    GroupTable noPri = Groups({10, 10});
    GroupTable withPri = noPri;
    // A priority in any group is enough to suppress the warning.
    withPri[1].priority = 3;
    struct Case {
        int key;
        int toggle;
        bool noPriority;
        bool due;
    };
    // clang-format off
    const Case cases[] = {
        {kFnDualWatch, 0, true, true}, {0, 2, true, true},     // the toggle's Dual Watch
        {kFnDualWatch, 0, false, false}, {3, 1, true, false},  // Scan is not Dual Watch
    };
    // clang-format on
    for (const auto& c : cases) {
        PanelKeyBlock block;
        block.SetDefaults();
        // Dual Watch can come from a key, here Lamp, or from toggle item 2 on B.
        block.keys[kKeyLamp] = static_cast<std::uint8_t>(c.key);
        block.toggles[kToggleB] = static_cast<std::uint8_t>(c.toggle);
        EXPECT_EQ(DualWatchWarningDue(block, c.noPriority ? noPri : withPri), c.due);
    }
}

TEST(SettingsPanelKey, KeyHoldingTimeTextsFollowTheFirmware) {
    EXPECT_EQ(ValueText(KeyHoldingTimeList(199), 1), "150 ms");
    // The same index has a different text from firmware 200 on.
    EXPECT_EQ(ValueText(KeyHoldingTimeList(200), 1), "500 ms");
    // The list position of a function and the reverse mapping. A function with no place in the key
    // list, such as 22, gives -1.
    EXPECT_EQ(KeyListIndex(kFnAcc1), 19);
    EXPECT_EQ(KeyFunctionOfListIndex(20), kFnAcc2);
    EXPECT_EQ(KeyListIndex(22), -1);
}

// ---- ANI, DTMF and paging codes

TEST(SettingsAni, CodesArePackedDigits) {
    RadioImage image{};
    for (std::size_t i = 0x102; i <= 0x111; ++i) image[i] = 0x5A;
    AniBlock block;
    block.LoadFromImage(image);
    // The high nibble of the first byte is the count and its low nibble is the first digit. Count
    // 5 over bytes of 0x5A therefore gives A, 5, A, 5, A.
    EXPECT_EQ(block.aniCode, "A5A5A");  // count 5, first digit A
    block.aniCode = "123456789ABCD*#";
    block.emergencyCode.clear();
    block.StoreToImage(image);
    // Count 15 and digit 1, followed by pairs of digits. * is written as E and # as F.
    EXPECT_EQ(image[0x102], 0xF1);
    const std::uint8_t rest[] = {0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_TRUE(std::equal(std::begin(rest), std::end(rest), image.begin() + 0x103));
    // The emergency code starts at 0x10A. Clearing it zeroes only the count nibble and keeps the
    // digit nibble and the following bytes.
    EXPECT_EQ(image[0x10A], 0x0A) << "an empty code clears only the count";
    EXPECT_EQ(image[0x10B], 0x5A);
}

TEST(SettingsDtmf, PauseCode) {
    struct Case {
        std::uint8_t before;
        const char* loaded;
        const char* code;
        std::uint8_t after;
    };
    // clang-format off
    const Case cases[] = {
        {0x00, "0", "", 0x8D},   // empty: bit 7 and digit D, pause time kept
        {0x35, "5", "", 0xBD},
        {0x85, "", "", 0x85},    // already empty: untouched
        {0xF2, "", "#", 0x7F},
        {0x8D, "", "a", 0x0A},   // typed in lower case
    };
    // clang-format on
    for (const auto& c : cases) {
        // Bit 7 of 0x100 marks an empty pause code, the low nibble is the digit, and bits 4 to 6
        // hold the pause time. For example, 0x35 cleared becomes 0x30 | 0x80 | 0x0D = 0xBD, and
        // 0xF2 with "#" becomes 0x70 | 0x0F = 0x7F.
        SCOPED_TRACE(testing::Message() << "before " << int(c.before));
        RadioImage image{};
        image[0x100] = c.before;
        DtmfBlock block;
        block.LoadFromImage(image);
        EXPECT_EQ(block.pauseCode, c.loaded);
        block.pauseCode = c.code;
        block.StoreToImage(image, kOptionNone);
        EXPECT_EQ(image[0x100], c.after);
    }
}

TEST(SettingsDtmf, AnswerBackAndAutoResetAreNotStoredWithThe2ToneUnit) {
    for (const int type : {int(kOptionNone), int(kOption2Tone)}) {
        RadioImage image{};
        DtmfBlock block;
        block.LoadFromImage(image);
        block.answerBack = block.autoReset = 1;
        block.callTimes = 3;
        block.dtmfKeypad = 1;
        block.StoreToImage(image, type);
        // The same settings give 0xE3 without a unit but 0x23 with the 2-tone unit, so the top two
        // bits are left clear there.
        EXPECT_EQ(image[0x101], type == kOption2Tone ? 0x23 : 0xE3);
    }
}

TEST(SettingsDtmf, EmptyDtmfCodeClearsItsFirstByte) {
    RadioImage image{};
    image[0x112] = 0x37;
    image[0x113] = 0x89;
    image[0x11A] = 0x05;  // code 2: no digits, a stray nibble
    DtmfCodes codes;
    codes.LoadFromImage(image);
    // The high nibble of 0x112 is the count 3 and its low nibble is the first digit 7. The
    // following byte 0x89 supplies 8 and 9.
    EXPECT_EQ(codes.codes[0], "789");
    EXPECT_EQ(codes.codes[1], "");
    codes.codes[0].clear();
    codes.StoreToImage(image);
    // Unlike the ANI code, clearing a DTMF code zeroes its whole first byte.
    EXPECT_EQ(image[0x112], 0x00);
    EXPECT_EQ(image[0x113], 0x89) << "bytes beyond the count stay";
    EXPECT_EQ(image[0x11A], 0x05) << "an untouched empty code keeps its byte";
}

TEST(SettingsPaging, EntriesPackThreeDigitsAndTheMode) {
    struct Case {
        const char* code;
        std::uint8_t encDec;
        // b0 holds the first digit in its low nibble and encDec as 0x20. b1 holds the next two
        // digits.
        std::uint8_t b0;
        std::uint8_t b1;
        const char* loaded;
    };
    // clang-format off
    const Case cases[] = {
        {"7", 0, 0x07, 0x00, "700"},      {"A1B", 0, 0x0A, 0x1B, "A1B"},  {"A1B", 1, 0x2A, 0x1B, "A1B"},
        {"12", 1, 0x21, 0x20, "120"},     {"", 1, 0xFF, 0xFF, ""},        {"#*9", 0, 0x0F, 0xE9, "#*9"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Short codes are padded with 0, so "7" loads as "700" and "12" as "120". An empty entry
        // is 0xFF 0xFF and loads with encDec 0.
        SCOPED_TRACE(c.code);
        PagingCodeTable table;
        table.SetDefaults();
        table.entries[2] = {c.code, c.encDec};
        RadioImage image{};
        table.StoreToImage(image);
        EXPECT_EQ(image[0x166], c.b0);
        EXPECT_EQ(image[0x167], c.b1);
        // Entry 0 stays empty after SetDefaults.
        EXPECT_EQ(image[0x162], 0xFF) << "empty entries";
        PagingCodeTable loaded;
        loaded.LoadFromImage(image);
        EXPECT_EQ(loaded.entries[2].code, c.loaded);
        EXPECT_EQ(loaded.entries[2].encDec, c.loaded[0] ? c.encDec : 0);
    }
}

TEST(SettingsPaging, UntouchedEntriesKeepStrayBits) {
    RadioImage image{};
    image[0x162] = 0xD7;  // bits 7, 6 and 4 carry nothing
    image[0x163] = 0x12;
    PagingCodeTable table;
    // 0xD7 has bit 5 clear and low nibble 7, so it loads as code "712" with encDec 0.
    table.LoadFromImage(image);
    EXPECT_EQ(table.entries[0].code, "712");
    EXPECT_EQ(table.entries[0].encDec, 0);
    table.StoreToImage(image);
    // An unchanged entry keeps its stray bits.
    EXPECT_EQ(image[0x162], 0xD7);
    table.entries[0].encDec = 1;
    table.StoreToImage(image);
    // A changed entry rewrites the whole byte: 0x20 for encDec plus the digit 7, with the stray
    // bits dropped.
    EXPECT_EQ(image[0x162], 0x27);
}

// ---- 2Tone parameters

TEST(SettingsTwoToneParams, AutoResetAndGroupCallBelongToThe2ToneUnit) {
    RadioImage image{};
    // Bit 6 is auto reset, bits 2 and 3 are group call and bits 0 and 1 are call times. The fields
    // are listed in the order auto reset, group call, call times.
    image[0x101] = 0x4E;  // auto reset, group call 3, call times 2
    TwoToneParams other;
    other.LoadFromImage(image, kOptionNone);
    // Without the 2-tone unit, only call times is read.
    EXPECT_EQ(other, (TwoToneParams{0, 0, 2}));
    TwoToneParams unit;
    unit.LoadFromImage(image, kOption2Tone);
    EXPECT_EQ(unit, (TwoToneParams{1, 3, 2}));
    EXPECT_EQ(FieldText(unit, &TwoToneParams::groupCall), "???");

    other.callTimes = 1;
    other.StoreToImage(image, kOptionNone);
    // Only the call-time bits are written, and 0x4C stays as it was.
    EXPECT_EQ(image[0x101], 0x4D);
    unit = {0, 2, 3};
    unit.StoreToImage(image, kOption2Tone);
    // With the unit, all three are written: group call 2 as 0x08 and call times 3, with auto reset
    // cleared.
    EXPECT_EQ(image[0x101], 0x0B);
}

}  // namespace
}  // namespace tq47
