// What the dialogs do while they are open: the rules a change sets off (held
// until OK), the items a combo offers, which controls are enabled or shown
// and why not, the opening store, the band question and the Dual Watch
// warning, the typing filter, and the edits taken at OK.
#include <gtest/gtest.h>

#include <random>

#include "core/base/string_table.h"
#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"
#include "core/image/tones.h"
#include "scripted_prompter.h"
#include "support/documents.h"

namespace tq47 {
namespace {

template <class Model>
Model Opened(RadioData& data, bool maintenance = false) {
    Model model;
    model.maintenance = maintenance;
    model.Open(data);
    return model;
}

// A document whose groups, PRI channels and signalling codes survive a
// reload: groups 1 and 10 with programmed channels.
RadioData SignallingDocument(int unit) {
    RadioData data = test::NewDocument();
    data.option.type = static_cast<std::uint8_t>(unit);
    data.option.StoreToImage(data.image);
    auto& t = data.channels;
    t.groups[0].count = 10;
    t.groups[9].count = 5;
    t.groups[0].priority = 2;
    t.groups[9].priority = 1;
    for (int n = 0; n < 15; ++n) t.channels[static_cast<std::size_t>(n)].SetProgrammed(true);
    t.channels[3].SetField(rec::kSignallingCode, 3);
    t.channels[12].SetField(rec::kSignallingCode, 10);
    data.image[0x166] = 0x01;  // entry 3 of the group codes
    data.image[0x167] = 0x23;
    StoreAllToImage(data);
    LoadAllFromImage(data);
    return data;
}

// ---- Input classes while typing, pasting and at the command line

TEST(DialogBehaviour, TypedTextKeepsOnlyWhatTheClassAccepts) {
    struct Case {
        int inputClass;
        const char* typed;
        int maxLength;
        const char* kept;
    };
    // clang-format off
    const Case cases[] = {
        {4, "hello, world!", 0, "HELLO WORLD"},          // capitals; the radio has no , or !
        {4, "a\xC3\xA9" "b\xE2\x82\xAC" "c", 0, "ABC"},  // nothing outside ASCII, no byte of it
        {4, "(x)+[y]=z/1:_*", 0, "(X)+[Y]=Z/1:_*"},
        {4, "abcdefghij", 8, "ABCDEFGH"},
        {4, "`'~", 0, ""},
        {1, "12.5 MHz", 0, "12.5 "},
        {2, "-12+3x", 0, "-12+3"},
        {3, "12ab*#EF", 0, "12ab*#"},
        {5, "-4.5e3", 0, "-4.53"},
        {6, "0 7\t-", 0, "0 7"},
        {7, "1aB#c*d", 0, "1aBcd"},
        {2, "123456789012345678901234567890", 3, "123"},
        {2, "", 3, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.inputClass << " '" << c.typed << "'");
        EXPECT_EQ(FilterInput(c.inputClass, c.typed, c.maxLength), c.kept);
    }
    EXPECT_EQ(InputClassChar(4, 'q'), 'Q');
    EXPECT_EQ(InputClassChar(4, '\x80'), '\0');
    EXPECT_EQ(InputClassChar(2, '\xC3'), '\0');
}

// The models take typed text through the class as the fields do: a script's
// text is never stored with characters the radio cannot hold.
TEST(DialogBehaviour, ModelsFilterWhatTheyAreGiven) {
    RadioData data = test::NewDocument();
    PowerSavingDialog power;
    power.Load(data);
    ASSERT_TRUE(power.Commit(2150, "a\xC3\xA9!b"));
    EXPECT_EQ(power.Text(2150), "AB      ");
    ASSERT_TRUE(power.Commit(2151, "x2y0"));
    EXPECT_EQ(power.Text(2151), "20");
    MarketingDialog marketing;
    marketing.Load(data);
    ASSERT_TRUE(marketing.Commit(2400, "12345"));
    EXPECT_EQ(marketing.Text(2400), "9999") << "too long a number is clamped, not cut";
    power.Store(data);
    EXPECT_EQ(Read(data.image, CharRunField{0x200, 8, false}), "AB      ");
}

// ---- Option: every change is held until OK

TEST(DialogBehaviour, SubCpuChangeIsHeldUntilOkAndClearsEveryGroup) {
    struct Case {
        int chosen;  // Sub CPU item, firmware 2.00
        bool prioritiesKept;
    };
    const Case cases[] = {{1, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        RadioData data = SignallingDocument(kOptionNone);
        data.identification.firmware = 200;
        const RadioData before = data;
        auto option = Opened<OptionDialog>(data, true);
        ASSERT_TRUE(option.Select(kSubCpuControl, c.chosen));
        EXPECT_EQ(option.groupCodes[4], 0xFF) << "the dialog's group codes are emptied at once";
        EXPECT_EQ(data.image, before.image) << "nothing reaches the document before OK";
        EXPECT_EQ(data.channels.channels[3].SignallingCode(), 3);
        EXPECT_EQ(data.channels.groups[9].priority, 1);

        option.Store(data);
        EXPECT_EQ(data.option.type, c.chosen);
        EXPECT_EQ(data.image[0x166], 0xFF);
        EXPECT_EQ(data.image[0x167], 0xFF);
        EXPECT_EQ(data.channels.channels[3].SignallingCode(), 0);
        EXPECT_EQ(data.channels.channels[12].SignallingCode(), 0) << "code 10 as well";
        // Groups 1 to 10, not 0 to 9 and one past the table.
        EXPECT_EQ(data.channels.groups[0].priority, c.prioritiesKept ? 2 : 0);
        EXPECT_EQ(data.channels.groups[9].priority, c.prioritiesKept ? 1 : 0);
        RadioData reloaded = data;
        LoadAllFromImage(reloaded);
        EXPECT_EQ(reloaded.channels.channels[3].SignallingCode(), 0) << "written into the image";
    }
}

TEST(DialogBehaviour, ChoosingTheSameUnitAgainChangesNothing) {
    RadioData data = SignallingDocument(kOption2Tone);
    auto option = Opened<OptionDialog>(data, true);
    ASSERT_TRUE(option.Select(kSubCpuControl, 1));
    EXPECT_FALSE(option.clearSignallingCodes);
    RadioData stored = data;
    option.Store(stored);
    EXPECT_EQ(stored.image, data.image);
}

// Encryption Device and DTMF Receiver: the encryption type flag and the
// ACC keys held by the dialog, and the ANI type.
TEST(DialogBehaviour, EncryptionDeviceAndReceiverRules) {
    struct Case {
        std::uint8_t device;    // before: 0 "Yes", 1 "No "
        std::uint8_t receiver;  // before
        int changed;            // control
        int index;
        bool typeKept;
        bool accCleared;
        bool aniReset;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, 2056, 1, false, false, false},  // device gone: type cleared, keys kept
        {1, 1, 2056, 0, true, false, true},    // device back, no receiver: type kept (set), ANI reset
        {0, 1, 2058, 0, false, true, false},   // receiver fitted: type cleared, then ACC keys go
        {0, 0, 2058, 1, true, false, false},   // receiver gone: the type flag stays, and so do the keys
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.changed << " item " << c.index);
        RadioData data = test::NewDocument();
        Write(data.image, opt::kNoEncryption, c.device);
        Write(data.image, opt::kDtmfReceiverAbsent, c.receiver);
        data.image[0x6C] |= 0x03;  // encryption type "Hi Level", ANI type "Option ANI"
        data.image[0x62] = 19;     // [SEL2] ACC 1
        data.image[0x66] = 20;     // [B] ACC 2
        data.image[0x67] = 3;      // [A] Scan
        auto option = Opened<OptionDialog>(data, true);
        ASSERT_TRUE(option.Select(c.changed, c.index));
        option.Store(data);
        EXPECT_EQ((data.image[0x6C] >> 1) & 1, c.typeKept ? 1 : 0);
        EXPECT_EQ(data.image[0x62], c.accCleared ? 0 : 19);
        EXPECT_EQ(data.image[0x66], c.accCleared ? 0 : 20);
        EXPECT_EQ(data.image[0x67], 3);
        EXPECT_EQ(data.image[0x6C] & 1, c.aniReset ? 0 : 1);
    }
}

TEST(DialogBehaviour, MiscellaneousEncryptionTypeRules) {
    RadioData data = test::NewDocument();
    Write(data.image, opt::kDtmfReceiverAbsent, 1);  // the device without a receiver: selectable
    data.image[0x6C] |= 0x02;
    data.image[0x63] = 20;  // [SEL1] ACC 2
    auto misc = Opened<MiscellaneousDialog>(data);
    EXPECT_TRUE(misc.Enabled(2510));
    ASSERT_TRUE(misc.Select(2510, 0));  // "DVS-35  " with the device: the ACC keys go
    misc.Store(data);
    EXPECT_EQ(data.image[0x63], 0);
    EXPECT_EQ(data.image[0x6C] & 0x02, 0);

    Write(data.image, opt::kDtmfReceiverAbsent, 0);
    misc = Opened<MiscellaneousDialog>(data);
    EXPECT_STREQ(misc.Disabled(2510), "only with the encryption device and without the DTMF receiver (Option)");
}

// ---- Enabling and visibility, each with why not

TEST(DialogBehaviour, ControlsAreEnabledByTheirRules) {
    struct Case {
        int dialog;
        int id;
        std::function<void(RadioData&)> set;
        bool maintenance;
        const char* why;  // null: enabled
    };
    const auto none = [](RadioData&) {};
    const auto noDevice = [](RadioData& d) { Write(d.image, opt::kNoEncryption, 1); };
    const auto optionAni = [](RadioData& d) {
        Write(d.image, opt::kNoEncryption, 1);
        d.image[0x6C] |= 1;
    };
    const auto twoTone = [](RadioData& d) { d.option.type = kOption2Tone; };
    const auto noReceiver = [](RadioData& d) { Write(d.image, opt::kDtmfReceiverAbsent, 1); };
    const auto no16Keys = [](RadioData& d) { Write(d.image, opt::kDtmf16Absent, 1); };
    const auto pause = [](RadioData& d) { d.image[0x100] = 0x05; };
    // clang-format off
    const Case cases[] = {
        {kDlgHardware, kHwBand, none, false, nullptr},
        {kDlgHardware, kHwRefXtal, none, false, kWhyMaintenance},
        {kDlgHardware, kHwScanPllB, none, true, nullptr},
        {kDlgOption, 2055, none, false, nullptr},
        {kDlgOption, kSubCpuControl, none, false, kWhyMaintenance},
        {kDlgOption, 2056, none, true, nullptr},
        {kDlgMarketing, kSerialNumberControl, none, true, "the serial number is programmed by the manufacturer"},
        {kDlgAni, 3001, none, false, "the encryption device is installed (Option)"},
        {kDlgAni, 3001, noDevice, false, nullptr},
        {kDlgAni, 3005, noDevice, false, nullptr},
        {kDlgAni, 3001, optionAni, false, nullptr},
        {kDlgAni, 3002, optionAni, false, "the ANI type is Option ANI"},
        {kDlgAni, 3006, optionAni, false, "the ANI type is Option ANI"},
        {kDlgDtmf, 3102, none, false, "there is no DTMF pause code"},
        {kDlgDtmf, 3102, pause, false, nullptr},
        {kDlgDtmf, 3105, none, false, nullptr},
        {kDlgDtmf, 3105, noReceiver, false, "there is no DTMF receiver (Option)"},
        {kDlgDtmf, 3107, noReceiver, false, nullptr},
        {kDlgDtmf, 3106, twoTone, false, "the 2Tone unit sets it (2Tone)"},
        {kDlgDtmf, 3107, twoTone, false, "the 2Tone unit sets it (2Tone)"},
        {kDlgDtmf, 3108, none, false, nullptr},
        {kDlgDtmf, 3108, no16Keys, false, "there is no DTMF 16 keypad (Option)"},
        {kDlgPagingCode, kPagingModeFirst, none, false, "the paging code is empty"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << " control " << c.id);
        RadioData data = test::NewDocument();
        c.set(data);
        const auto model = MakeDialogModel(c.dialog);
        model->maintenance = c.maintenance;
        model->Open(data);
        if (c.why) {
            EXPECT_STREQ(model->Disabled(c.id), c.why);
        } else {
            EXPECT_EQ(model->Disabled(c.id), nullptr) << model->Disabled(c.id);
        }
    }
}

// Rules that follow a field as it is typed, before its rule takes it.
TEST(DialogBehaviour, TypingDecidesBeforeTheCommit) {
    RadioData data = test::NewDocument();
    data.image[0x164] = 0x21;  // page 2: "123", ENC & DEC
    data.image[0x165] = 0x23;
    PagingCodeDialog paging;
    paging.Load(data);
    EXPECT_TRUE(paging.Enabled(3312));
    EXPECT_EQ(paging.SelectionText(3312), "ENC & DEC");
    paging.Typing(3302, "");
    EXPECT_FALSE(paging.Enabled(3312));
    EXPECT_EQ(paging.SelectionText(3312), "ENC Only");
    paging.EndTyping(3302);  // Escape: the code and its mode are back
    EXPECT_EQ(paging.SelectionText(3312), "ENC & DEC");
    EXPECT_FALSE(paging.Enabled(3311));
    paging.Typing(3301, "4");
    EXPECT_TRUE(paging.Enabled(3311));

    DtmfDialog dtmf;
    dtmf.Load(data);
    EXPECT_FALSE(dtmf.Enabled(3102));
    dtmf.Typing(3101, "#");
    EXPECT_TRUE(dtmf.Enabled(3102));
}

TEST(DialogBehaviour, ControlsShownByTheUnitAndTheToneFormat) {
    RadioData data = test::NewDocument();
    data.option.type = kOption2Tone;
    data.option.StoreToImage(data.image);
    auto option = Opened<OptionDialog>(data);
    EXPECT_FALSE(option.Visible(2057)) << "DTMF 16 Keypad hides with a unit outside maintenance mode";
    EXPECT_TRUE(Opened<OptionDialog>(data, true).Visible(2057));
    data.option.type = kOptionNone;
    data.option.StoreToImage(data.image);
    EXPECT_TRUE(Opened<OptionDialog>(data).Visible(2057));

    TwoToneTableDialog table;
    table.Load(data);
    const int row = 0;
    EXPECT_TRUE(table.Visible(TwoToneEditId(row, kToneFirst)));
    EXPECT_FALSE(table.Visible(TwoToneEditId(row, kToneFirstNumber)));
    EXPECT_STREQ(table.Disabled(TwoToneEditId(row, kToneFirst)), "the entry is off");
    ASSERT_TRUE(table.Select(TwoToneEditId(row, kToneGroup), 3));
    EXPECT_TRUE(table.Enabled(TwoToneEditId(row, kToneFirst)));
    table.toneFormat = kToneFormatUser;
    EXPECT_FALSE(table.Visible(TwoToneEditId(row, kToneSecond)));
    EXPECT_TRUE(table.Visible(TwoToneEditId(row, kToneSecondNumber)));
    EXPECT_TRUE(table.Visible(TwoToneEditId(row, kToneGroup)));
}

// ---- Key Function: what each combo offers

TEST(DialogBehaviour, KeyFunctionOffersByItsRules) {
    struct Case {
        int unit;
        std::function<void(PanelKeyBlock&)> set;
        int id;
        int index;  // list index
        bool offered;
    };
    const auto none = [](PanelKeyBlock&) {};
    const auto groupMode = [](PanelKeyBlock& b) { b.rotarySwitchMode = 1; };
    const auto toggleGroup = [](PanelKeyBlock& b) { b.toggles[kToggleB] = kToggleGroup1; };
    const auto groupKey = [](PanelKeyBlock& b) { b.keys[kKeyD] = kFnGroupDown; };
    const auto lampMonitor = [](PanelKeyBlock& b) { b.keys[kKeyLamp] = 1; };
    const auto toggleScan = [](PanelKeyBlock& b) { b.toggles[kToggleA] = 1; };
    const auto keyScan = [](PanelKeyBlock& b) { b.keys[kKeyB] = 3; };
    const auto emergencyOnA = [](PanelKeyBlock& b) { b.keys[kKeyA] = kFnEmergency; };
    // clang-format off
    const Case cases[] = {
        {kOptionNone, none, 2254, 17, false},         // Emergency on [A]
        {kOptionNone, none, 2252, 17, true},          // on [SEL1]
        {kOptionNone, emergencyOnA, 2254, 17, true},  // [A]'s own, from a foreign image
        {kOptionNone, none, 2254, 10, true},          // Group UP
        {kOptionNone, groupMode, 2254, 10, false},
        {kOptionNone, toggleGroup, 2254, 11, false},
        {kOptionNone, none, 2250, 19, false},         // ACC 1 on [Monitor]
        {kOptionNone, none, 2251, 19, false},         // on [Lamp]
        {kOptionNone, none, 2254, 19, true},          // on [A]
        {kOptionNone, none, 2250, 20, true},          // ACC 2 on [Monitor]
        {kOptionTrTrunk, none, 2254, 19, false},
        {kOptionTrTrunk, none, 2253, 19, true},       // [SEL2]
        {kOptionTrTrunk, none, 2253, 20, false},
        {kOptionNone, lampMonitor, 2250, 1, false},   // Monitor taken by [Lamp]
        {kOptionNone, lampMonitor, 2251, 1, true},    // [Lamp]'s own
        {kOptionNone, lampMonitor, 2250, 0, true},    // None always
        {kOptionNone, toggleScan, 2257, 3, false},    // Scan taken by a toggle
        {kOptionNone, keyScan, 2259, 1, false},       // and the other way
        {kOptionNone, none, 2258, kToggleGroup1, true},
        {kOptionNone, none, 2258, kToggleGroup2, false},  // group 2 has no channels
        {kOptionNone, groupMode, 2258, kToggleGroup1, false},
        {kOptionNone, groupKey, 2258, kToggleGroup1, false},
        {kOptionNone, none, 2258, 13, false},         // past the list
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " control " << c.id << " item " << c.index);
        RadioData data = test::NewDocument();
        data.option.type = static_cast<std::uint8_t>(c.unit);
        data.channels.groups[0].count = 100;
        KeyFunctionDialog keys;
        keys.Load(data);
        c.set(keys.block);
        keys.block.RecountAssigned();
        EXPECT_EQ(keys.Offers(c.id, c.index), c.offered);
        EXPECT_EQ(keys.Select(c.id, c.index), c.offered) << "only what is offered can be chosen";
    }
}

// Whatever order the keys are chosen in, no function other than None ends
// on two keys or toggle positions.
TEST(DialogBehaviour, KeyFunctionNeverAssignsAFunctionTwice) {
    std::mt19937 rng(7);
    RadioData data = test::NewDocument();
    data.channels.groups[0].count = 50;
    data.channels.groups[2].count = 50;
    KeyFunctionDialog keys;
    keys.Load(data);
    for (int step = 0; step < 5000; ++step) {
        const int id = 2250 + static_cast<int>(rng() % 11);
        const int count = keys.Items(id).Count();
        keys.Select(id, static_cast<int>(rng() % static_cast<unsigned>(count)));
        int uses[kFnCount] = {};
        for (const auto k : keys.block.keys) ++uses[k];
        for (const auto t : keys.block.toggles) ++uses[ToggleFunction(t)];
        for (int f = 1; f < kFnCount; ++f) ASSERT_LE(uses[f], 1) << "function " << f << " at step " << step;
    }
}

TEST(DialogBehaviour, KeyFunctionStoresItsBlockAsItOpens) {
    RadioData data = test::NewDocument();
    data.option.type = kOptionTrTrunk;
    data.image[0x65] = 20;  // [Monitor] ACC 2
    data.image[0x63] = 19;  // [SEL1] ACC 1
    auto keys = Opened<KeyFunctionDialog>(data);
    EXPECT_EQ(data.image[0x65], 0) << "cleaned as soon as the dialog opens";
    EXPECT_EQ(data.image[0x63], 19);
    EXPECT_EQ(keys.SelectionText(2250), "None            ");
}

// Damaged key codes and toggle nibbles name no function: they show "???",
// set no flag, hold no function back from the others, and go back as they were.
TEST(DialogBehaviour, DamagedKeysAndTogglesStayAsTheyWere) {
    RadioData data = test::NewDocument();
    data.image[0x66] = 21;    // [B]
    data.image[0x69] = 0xFF;  // [C]
    data.image[0x6B] = 0xDF;  // toggle [A] 13, [|] 15
    data.image[0x6A] = 0xE7;  // toggle [B] 14, low nibble not ours
    StoreAllToImage(data);
    const RadioImage before = data.image;
    auto keys = Opened<KeyFunctionDialog>(data);
    for (const int id : {2255, 2256, 2258, 2259, 2260}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(keys.Selection(id), -1);
        EXPECT_EQ(keys.SelectionText(id), "???");
        EXPECT_FALSE(keys.Select(id, -1));
    }
    for (int f = 1; f < kFnCount; ++f) EXPECT_FALSE(keys.block.assigned[static_cast<std::size_t>(f)]) << f;
    EXPECT_EQ(keys.OfferedItems(2250).size(), 19u) << "all but Emergency and ACC 1, which [Monitor] never offers";
    ASSERT_TRUE(keys.Select(2254, 3));
    keys.Store(data);
    for (const std::size_t at : {0x66u, 0x69u, 0x6Au, 0x6Bu}) EXPECT_EQ(data.image[at], before[at]) << at;
    EXPECT_EQ(data.image[0x67], 3);
}

TEST(DialogBehaviour, HomeChannelFromAnyGroupNibble) {
    RadioData data = test::NewDocument();
    data.channels.groups[0].count = 30;
    data.image[0x3C] = 0xFE;
    data.image[0x3D] = 0xAF;  // group nibble 15: no such group
    ScanDialog scan;
    scan.Load(data);
    EXPECT_EQ(scan.Text(kHomeChannelControl), "285 (Group 16)");
    RadioData stored = data;
    scan.Store(stored);
    EXPECT_EQ(stored.image, data.image) << "a home channel no group holds keeps its bytes";
    ASSERT_TRUE(scan.Commit(kHomeChannelControl, "-5"));
    EXPECT_EQ(scan.Text(kHomeChannelControl), "1   (Group 1 )");
    scan.Store(stored);
    EXPECT_EQ(stored.image[0x3C], 0);
    EXPECT_EQ(stored.image[0x3D], 0xA0) << "the high nibble is not the home channel's";
}

// ---- Questions and warnings through the prompter

TEST(DialogBehaviour, BandChangeIsAskedFirst) {
    RadioData data = test::NewDocument();
    test::ScriptedPrompter prompter;
    HardwareDialog hw;
    hw.Load(data);
    EXPECT_TRUE(hw.Confirm(kHwBand, kBandVhf, prompter)) << "the band it has: no question";
    EXPECT_TRUE(hw.Confirm(kHwChannelStep, 1, prompter));
    EXPECT_TRUE(prompter.questions.empty());
    prompter.answers = {Answer::kNo, Answer::kYes};
    EXPECT_FALSE(hw.Confirm(kHwBand, kBandUhf, prompter));
    EXPECT_TRUE(hw.Confirm(kHwBand, kBandUhf, prompter));
    EXPECT_EQ(prompter.questions, (std::vector<int>{kMsgChangeBand, kMsgChangeBand}));
    EXPECT_EQ(PlainText(FormatString(kMsgChangeBand, BandName(kBandUhf))),
              "Change frequency band?\nFrequencies will be invalid: all settings and channels are replaced by the "
              "UHF defaults.");
    EXPECT_EQ(IconOfMessage(kMsgChangeBand, Buttons::kYesNo), Icon::kExclamation);
}

TEST(DialogBehaviour, FrontPanelWarnsAboutDualWatchWithoutPriOnOk) {
    struct Case {
        int priority;
        bool warned;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.priority);
        RadioData data = test::NewDocument();
        data.channels.groups[0].count = 5;
        data.channels.groups[0].priority = static_cast<std::uint8_t>(c.priority);
        data.image[0x6A] = 0x20;  // toggle [B] Dual Watch
        test::ScriptedPrompter prompter;
        FrontPanelDialog panel;
        panel.Load(data);
        ASSERT_TRUE(panel.Select(2202, 1));
        panel.Accept(data, prompter);
        EXPECT_EQ(prompter.MessageIds(), c.warned ? std::vector<int>{kMsgDualWatch} : std::vector<int>{});
        EXPECT_EQ(data.image[0x70] & 0x02, 0x02) << "stored all the same";
    }
    EXPECT_EQ(IconOfMessage(kMsgDualWatch, Buttons::kOk), Icon::kQuestion);
}

// ---- Fields taken at OK

TEST(DialogBehaviour, OkTakesEveryEditWhoseTextDiffers) {
    RadioData data = test::NewDocument();
    Write(data.image, opt::kNoEncryption, 1);
    AniDialog ani;
    ani.Load(data);
    const std::vector<ShownEdit> shown = {{3005, "123"}, {3006, ""}};
    EXPECT_EQ(CommitChangedEdits(ani, shown), 1) << "the unchanged one is not taken";
    EXPECT_EQ(ani.Text(3005), "123");

    // Disabled fields keep their values.
    data.image[0x6C] |= 1;  // Option ANI
    ani.Load(data);
    EXPECT_EQ(CommitChangedEdits(ani, {{3005, "999"}}), 0);
    EXPECT_EQ(ani.Text(3005), "");
}

TEST(DialogBehaviour, UserTonesAreClampedNeverWrapped) {
    RadioData data = test::NewDocument();
    data.option.type = kOption2Tone;
    data.option.StoreToImage(data.image);
    data.image[0x162] = 0x05;
    data.image[0x163] = 0x0F;
    LoadAllFromImage(data);
    TwoToneTableDialog table;
    table.Load(data);
    EXPECT_EQ(CommitChangedEdits(
                  table, {{TwoToneEditId(0, kToneFirstNumber), "255"}, {TwoToneEditId(0, kToneSecondNumber), "99999"}}),
              2);
    table.Store(data);
    EXPECT_EQ(data.image[0x162], 240);
    EXPECT_EQ(data.image[0x163], 240);
}

// A new tone format empties the table; no channel may point at an emptied entry.
TEST(DialogBehaviour, ToneFormatChangeClearsTheChannelsCodes) {
    RadioData data = SignallingDocument(kOption2Tone);
    data.image[0x162] = 0x2D;  // entry 1 standard, the rest off
    data.image[0x163] = 0x2E;
    data.image[0x166] = data.image[0x167] = 0xFF;
    data.toneFormat = kToneFormatStandard;
    LoadAllFromImage(data);
    ASSERT_EQ(data.toneFormat, kToneFormatStandard);
    auto params = Opened<TwoToneDialog>(data);
    ASSERT_TRUE(params.Select(kToneFormatControl, kToneFormatUser));
    params.Store(data);
    EXPECT_EQ(data.channels.channels[3].SignallingCode(), 0);
    EXPECT_EQ(data.channels.channels[12].SignallingCode(), 0);
    RadioData reloaded = data;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(reloaded.channels.channels[3].SignallingCode(), 0);
}

// Every combo of every dialog, on random images: a value with no item shows
// "???", is never offered or chosen as -1, and OK keeps its bits.
TEST(DialogBehaviour, CombosWithoutAnItemKeepTheirBits) {
    std::mt19937 rng(99);
    for (int round = 0; round < 30; ++round) {
        RadioData data;
        ResetImage(data);
        for (auto& b : data.image) b = static_cast<std::uint8_t>(rng());
        data.fileLoaded = true;
        LoadAllFromImage(data);
        StoreAllToImage(data);
        // Once through every dialog's OK: what the rules settle (the MIC
        // gain fallback, the encryption type, the TR-Trunk keys) is done.
        for (const auto* t : DialogTables()) {
            const auto model = MakeDialogModel(t->templateId);
            model->Open(data);
            model->Store(data);
        }
        int unknown = 0;
        for (const auto* t : DialogTables()) {
            SCOPED_TRACE(testing::Message() << t->name << ", round " << round);
            RadioData opened = data;
            const auto model = MakeDialogModel(t->templateId);
            model->maintenance = true;
            model->Open(opened);
            for (const auto& c : t->controls) {
                if (c.IsEdit() || model->Selection(c.id) >= 0) continue;
                ++unknown;
                EXPECT_EQ(model->SelectionText(c.id), "???");
                EXPECT_FALSE(model->Offers(c.id, -1));
                EXPECT_FALSE(model->Select(c.id, -1));
            }
            RadioData stored = opened;
            model->Store(stored);
            EXPECT_EQ(stored.image, opened.image);
        }
        EXPECT_GT(unknown, 0) << "random images hold values no list has";
    }
}

// Every edit of every dialog, given what a paste or a script may bring, and
// every combo set to each item it offers: nothing crashes, and OK writes
// only the bits the dialog declares.
TEST(DialogBehaviour, BadInputNeverWritesOutsideTheDialogsFields) {
    const std::string inputs[] = {
        std::string(300, '7'),
        "123456789012345678901234567890",
        "",
        "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xBB",
        "-99999999999999999999.5",
        " \t\r\n*#ABCDabcd,.;!",
        std::string("\0\x01\x7F\xFF", 4),
    };
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        RadioData data;
        ResetImage(data);
        for (auto& b : data.image) b = static_cast<std::uint8_t>(rng());
        data.fileLoaded = true;
        LoadAllFromImage(data);
        StoreAllToImage(data);
        for (const auto* t : DialogTables()) {
            SCOPED_TRACE(testing::Message() << t->name << ", round " << round);
            const auto model = MakeDialogModel(t->templateId);
            model->maintenance = true;
            RadioData opened = data;
            model->Open(opened);
            std::vector<FieldDecl> decls;
            model->AppendStoredFields(decls);
            RadioImage own{};
            for (const auto& d : decls) {
                for (std::size_t i = d.offset; i < d.offset + d.length; ++i) own[i] |= d.mask;
            }
            for (const auto& c : t->controls) {
                if (c.IsEdit()) {
                    for (const auto& text : inputs) {
                        model->Commit(c.id, text);
                        const std::string shown = model->Text(c.id);
                        EXPECT_LE(shown.size(), 32u) << c.name;
                    }
                } else {
                    for (const int i : model->OfferedItems(c.id)) model->Select(c.id, i);
                }
            }
            RadioData stored = opened;
            model->Store(stored);
            for (std::size_t i = 0; i < stored.image.size(); ++i) {
                ASSERT_EQ((stored.image[i] ^ opened.image[i]) & ~own[i], 0) << "byte " << i;
            }
        }
    }
}

}  // namespace
}  // namespace tq47
