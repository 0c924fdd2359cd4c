// The dialog models against documents: OK on an untouched dialog leaves a
// stored image as it is, and the rules that tie a dialog's values to the
// firmware, the band, the option unit, the groups and the channels.
#include <gtest/gtest.h>

#include <random>

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Default-constructs the model and runs Load on the document, so a test can Select or Commit on
// the working copy; the document changes only when the test calls Store.
template <class Model>
Model Loaded(const RadioData& data) {
    Model model;
    model.Load(data);
    return model;
}

// Random images as the frame holds them when a dialog opens: loaded into
// the working objects and stored back. Once every dialog has been through
// OK, OK on any untouched dialog changes neither the image nor the working
// objects it stores.
TEST(DialogModels, UntouchedDialogsStoreTheImageTheyLoaded) {
    // A fixed seed gives the same hundred images on every run, so a round named in a failure trace
    // can be reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 100; ++round) {
        RadioData data;
        ResetImage(data);
        // Each byte gets the low eight bits of a 32-bit draw, so every field starts with
        // arbitrary, often out-of-range, contents.
        for (auto& b : data.image) b = static_cast<std::uint8_t>(rng());
        data.fileLoaded = true;
        // Loading and storing once normalises the random bytes the way the frame does before a
        // dialog opens; comparing against the raw random bytes would fail on values the working
        // objects cannot represent.
        LoadAllFromImage(data);
        StoreAllToImage(data);
        // First pass: every dialog's OK runs once on the shared document, so any rewriting a Store
        // applies has happened before the second pass checks for stability.
        for (const auto* t : DialogTables()) {
            const auto model = MakeDialogModel(t->templateId);
            model->Load(data);
            model->Store(data);
        }
        for (const auto* t : DialogTables()) {
            SCOPED_TRACE(testing::Message() << t->name << ", round " << round);
            const auto model = MakeDialogModel(t->templateId);
            model->Load(data);
            // Store goes into a copy so that data stays the reference; an ASSERT failure here
            // leaves the whole test and skips the remaining rounds.
            RadioData stored = data;
            model->Store(stored);
            ASSERT_EQ(stored.image, data.image);
            // These fields live outside the image, so an unchanged image alone would not show they
            // survived OK.
            EXPECT_EQ(stored.txOffset, data.txOffset);
            EXPECT_EQ(stored.toneFormat, data.toneFormat);
            EXPECT_EQ(stored.option.type, data.option.type);
            EXPECT_EQ(stored.identification.marketCode, data.identification.marketCode);
        }
    }
}

TEST(DialogModels, BandChangeTakesTheBandsDefaultsAndClearsTheChannelsOnOk) {
    RadioData data = test::NewDocument();
    // A programmed channel makes it visible that a band change clears the channels only at Store.
    data.channels.channels[3].SetProgrammed(true);
    const RadioData before = data;
    auto hw = Loaded<HardwareDialog>(data);
    // Selecting UHF loads that band's defaults into the dialog only: a 5.0 offset, one
    // channel-step set and the reference crystal text.
    ASSERT_TRUE(hw.Select(kHwBand, kBandUhf));
    EXPECT_TRUE(hw.bandChanged);
    EXPECT_DOUBLE_EQ(hw.txOffset, 5.0);
    EXPECT_EQ(hw.Items(kHwChannelStep).Count(), 1);
    EXPECT_EQ(hw.Text(kHwRefXtal), "14.60MHz");
    EXPECT_EQ(data.image, before.image) << "nothing before OK";

    // The first IF is committed after the band change, so Store must keep this edit rather than
    // the band default.
    ASSERT_TRUE(hw.Commit(kHwFirstIf, "45"));
    hw.Store(data);
    EXPECT_EQ(data.hardware.band, kBandUhf);
    EXPECT_DOUBLE_EQ(data.hardware.firstIf, 45.0) << "edits after the band change stay";
    EXPECT_DOUBLE_EQ(data.txOffset, 5.0);
    EXPECT_FALSE(data.channels.channels[3].Programmed());
    // Channel 199 is expected to read 45000000, which matches the committed first IF of 45 written
    // in Hz.
    EXPECT_EQ(data.channels.channels[199].rxFrequency, 45000000);
    RadioData reloaded = data;
    // Reloading from the image shows that Store wrote the band into the bytes, not only into the
    // working object.
    LoadAllFromImage(reloaded);
    EXPECT_EQ(reloaded.hardware.band, kBandUhf) << "the image holds the new band";

    auto same = Loaded<HardwareDialog>(data);
    // Selecting the band already stored is accepted but raises no bandChanged, so channels are not
    // cleared a second time.
    EXPECT_TRUE(same.Select(kHwBand, kBandUhf));
    EXPECT_FALSE(same.bandChanged) << "the band it has";
    EXPECT_FALSE(same.Select(kHwChannelStep, 1)) << "UHF offers set 0 only";
}

// The file keeps the first IF as a word of 5 kHz steps and its band in that
// word. A typed first IF becomes what the image gives back, inside the band,
// so the channels are encoded with the first IF they are read back with, a
// save opens as the same band and a second save writes the same bytes.
TEST(DialogModels, FirstIfIsKeptOnTheFileGridAndInsideItsBand) {
    // Each case gives the band, the typed text and the first IF expected in MHz. Off-grid input is
    // cut down to a 5 kHz step: 22.0575 / 0.005 = 4411.5 becomes 4411, giving 22.055, and 44.2549
    // gives 8850, that is 44.25. Values outside the band are clamped to its edge (VHF at most
    // 23.035, UHF from 23.04 to 99.99), and empty text gives 0 for VHF but 23.04 for UHF.
    struct Case {
        int band;
        const char* typed;
        double stored;
    };
    // clang-format off
    const Case cases[] = {
        {kBandVhf, "22.05", 22.05},
        {kBandVhf, "22.0575", 22.055},  // off the 5 kHz grid: truncated
        {kBandVhf, "21.99999", 21.995},
        {kBandVhf, "23.035", 23.035},   // the highest VHF word
        {kBandVhf, "23.04", 23.035},    // would open as UHF
        {kBandVhf, "45", 23.035},
        {kBandVhf, "", 0},
        {kBandUhf, "44.25", 44.25},
        {kBandUhf, "44.2549", 44.25},
        {kBandUhf, "23.04", 23.04},     // the lowest UHF word
        {kBandUhf, "22.05", 23.04},     // would open as VHF
        {kBandUhf, "", 23.04},
        {kBandUhf, "123.4", 99.99},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " typed '" << c.typed << "'");
        RadioData data = test::NewDocument();
        // The band is set before channel 0 is given a frequency inside it, and the image is saved,
        // so the dialog opens as it would on a stored file.
        data.hardware.SetBandDefaults(c.band);
        data.channels.channels[0].SetProgrammed(true);
        data.channels.channels[0].rxFrequency = c.band == kBandUhf ? 44612500 : 14652000;
        StoreAllToImage(data);
        auto hw = Loaded<HardwareDialog>(data);
        hw.maintenance = true;
        ASSERT_TRUE(hw.Commit(kHwFirstIf, c.typed));
        // The dialog's own value is checked before Store; the tolerance absorbs doubles such as
        // 22.055 that have no exact binary form.
        EXPECT_NEAR(hw.hardware.firstIf, c.stored, 1e-9);
        hw.Store(data);
        // The second full save encodes the channels with the new first IF, and its bytes become
        // the reference for the round trip.
        StoreAllToImage(data);
        const RadioImage saved = data.image;

        RadioData reopened = data;
        LoadAllFromImage(reopened);
        // If the clamp let the value cross into the other band's words, the reopened file would
        // show the other band here.
        EXPECT_EQ(reopened.hardware.band, c.band);
        EXPECT_NEAR(reopened.hardware.firstIf, c.stored, 1e-9);
        EXPECT_EQ(reopened.channels.channels[0].rxFrequency, data.channels.channels[0].rxFrequency);
        // Saving again after reopening must give identical bytes, so first IF, band and channel
        // frequencies are stable under load and store.
        StoreAllToImage(reopened);
        EXPECT_EQ(reopened.image, saved) << "a second save writes the same bytes";
    }
}

TEST(DialogModels, HardwareCombosSetTheirFieldsOnly) {
    RadioData data = test::NewDocument();
    auto hw = Loaded<HardwareDialog>(data);
    // The default document shows the squelch delay as "14 msec".
    EXPECT_EQ(hw.SelectionText(kHwSquelchDelay), "14 msec");
    ASSERT_TRUE(hw.Select(kHwSquelchDelay, 26));
    ASSERT_TRUE(hw.Select(kHwDcsTx, 1));
    ASSERT_TRUE(hw.Select(kHwNoiseAttack, 15));
    // The three selections above change neither the injection side nor the step set, so
    // hardwareChanged stays false.
    EXPECT_FALSE(hw.hardwareChanged) << "only the injection side and the step set count as hardware changes";
    ASSERT_TRUE(hw.Select(kHwLocalOffset, 1));
    EXPECT_TRUE(hw.hardwareChanged);
    // Index 26 was accepted and 27 is refused, so 26 is the last squelch delay offered.
    EXPECT_FALSE(hw.Select(kHwSquelchDelay, 27));
    hw.Store(data);
    // Squelch delay index 26 is stored as 31 in the low five bits, so the list index is not the
    // stored value.
    EXPECT_EQ(data.image[0x80] & 0x1F, 31);
    EXPECT_EQ(data.image[0xCD] & 0xC0, 0x40) << "DCS TX inverted, RX normal";
    // Noise attack index 15 goes to the high nibble of byte 0xCE.
    EXPECT_EQ(data.image[0xCE] >> 4, 15);
    EXPECT_EQ(data.image[0xC5] & 0x80, 0x80) << "upper injection";
}

TEST(DialogModels, SubCpuFollowsTheFirmware) {
    // Each case gives the firmware, the unit stored, the list index and text expected when the
    // dialog opens, the index chosen, and the unit type that Store must write.
    struct Case {
        std::uint32_t firmware;
        int type;
        int shown;
        const char* text;
        int chosen;
        int stored;
    };
    // clang-format off
    const Case cases[] = {
        {139, kOptionScmd250, 3, "TR-Trunk", 3, kOptionTrTrunk},
        {140, kOptionScmd250, 4, "SCMD-250", 3, kOptionScm150},
        {200, kOptionNone, 0, "No      ", 1, kOption2Tone},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        RadioData data = test::NewDocument();
        data.identification.firmware = c.firmware;
        data.option.type = static_cast<std::uint8_t>(c.type);
        data.option.StoreToImage(data.image);
        auto option = Loaded<OptionDialog>(data);
        EXPECT_EQ(option.Selection(kSubCpuControl), c.shown);
        EXPECT_EQ(option.SelectionText(kSubCpuControl), c.text);
        ASSERT_TRUE(option.Select(kSubCpuControl, c.chosen));
        EXPECT_TRUE(option.optionChanged);
        option.Store(data);
        EXPECT_EQ(data.option.type, c.stored);
        // The unit type is also written into bits 3 to 6 of byte 0x1B, besides the working object.
        EXPECT_EQ((data.image[0x1B] >> 3) & 0x0F, c.stored);
        // Store raises the document's optionChanged as well as the dialog's flag.
        EXPECT_TRUE(data.optionChanged);
    }
}

TEST(DialogModels, OptionOkClearsEncryptionAndDutyFlagsTheUnitCannotUse) {
    struct Case {
        std::uint8_t encryptionDevice;
        int unit;
        bool encryptionKept;
        bool dutyKept;
    };
    // Each case gives the encryption device selected, the option unit, and whether channel 7's
    // encryption and duty flags must survive OK.
    const Case cases[] = {{0, kOption2Tone, true, true}, {1, kOption2Tone, false, true}, {0, kOptionNone, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.encryptionDevice) << " " << c.unit);
        RadioData data = test::NewDocument();
        data.option.type = static_cast<std::uint8_t>(c.unit);
        data.option.StoreToImage(data.image);
        // Loading after the unit is stored makes the working objects agree with it before channel
        // 7 is edited.
        LoadAllFromImage(data);
        auto& channel = data.channels.channels[7];
        channel.SetField(rec::kEncryption, 1);
        // Both flags are set only in the working channel; the option dialog's Store must write the
        // channel into its image record, clearing what the unit cannot use.
        channel.duty = 1;
        auto option = Loaded<OptionDialog>(data);
        ASSERT_TRUE(option.Select(2056, c.encryptionDevice));
        option.Store(data);
        // In the first byte of channel 7's record, bit 4 holds encryption and bit 6 holds duty.
        const std::uint8_t record0 = data.image[ChannelRecordOffset(7)];
        EXPECT_EQ((record0 >> 4) & 1, c.encryptionKept);
        EXPECT_EQ((record0 >> 6) & 1, c.dutyKept);
    }
}

TEST(DialogModels, ListsThatFollowTheFirmwareAndTheKeys) {
    RadioData data = test::NewDocument();
    data.image[0x6D] = 0x04;  // key holding time index 1
    data.image[0x6C] = 0x10;  // emergency channel bit 1
    data.image[0x6F] = 0x80;  // emergency channel bit 0
    // Firmware 153, 199 and 200 straddle both limits: 154 for the third emergency entry and 200
    // for the key holding time list.
    for (const std::uint32_t firmware : {153u, 199u, 200u}) {
        data.identification.firmware = firmware;
        auto panel = Loaded<FrontPanelDialog>(data);
        EXPECT_EQ(panel.SelectionText(2205), firmware < 200 ? "150 ms" : "500 ms");
        auto emergency = Loaded<EmergencyDialog>(data);
        EXPECT_EQ(emergency.Items(2300).Count(), firmware < 154 ? 2 : 3);
        EXPECT_EQ(emergency.SelectionText(2300), firmware < 154 ? "HOME" : "???");
        EXPECT_EQ(emergency.Select(2300, 2), firmware >= 154);
    }
    data.identification.firmware = 153;
    auto emergency = Loaded<EmergencyDialog>(data);
    // An OK with no edits still rewrites the emergency bits, so older firmware drops bit 1.
    emergency.Store(data);
    EXPECT_EQ(data.image[0x6C] & 0x10, 0) << "older firmware writes bit 1 back as 0";

    // "Channel" only while group functions are on keys or toggles.
    auto panel = Loaded<FrontPanelDialog>(data);
    EXPECT_EQ(panel.Items(2201).Count(), 2);
    // Editing the working block directly changes the next Items call, so the list is rebuilt from
    // the block each time.
    panel.block.keys[kKeyA] = kFnGroupUp;
    EXPECT_EQ(panel.Items(2201).Count(), 1);
    // With one entry left, index 1 is refused.
    EXPECT_FALSE(panel.Select(2201, 1));
    panel.block.rotarySwitchMode = 1;
    EXPECT_EQ(panel.Items(2201).Count(), 2);
}

TEST(DialogModels, KeyFunctionsTakeTheirFlagsAndTheTrunkRuleOnOk) {
    RadioData data = test::NewDocument();
    data.option.type = kOptionTrTrunk;
    auto keys = Loaded<KeyFunctionDialog>(data);
    EXPECT_FALSE(keys.Select(2254, 19)) << "[A] is not offered ACC 1 with the TR-Trunk unit";
    // Assigned directly to the block, bypassing the list that refused it, so Store must apply the
    // TR-Trunk rule itself.
    keys.block.keys[kKeyA] = kFnAcc1;    // as a foreign image may hold it
    ASSERT_TRUE(keys.Select(2252, 19));  // [SEL1] ACC 1
    ASSERT_TRUE(keys.Select(2258, 2));   // toggle [A] Dual Watch
    // Select also sets the assigned flags for the functions it places.
    EXPECT_TRUE(keys.block.assigned[kFnAcc1]);
    EXPECT_TRUE(keys.block.assigned[kFnDualWatch]);
    // Function names are padded to sixteen characters.
    EXPECT_EQ(keys.SelectionText(2258), "Dual Watch      ");
    EXPECT_FALSE(keys.Select(2250, 21));
    keys.Store(data);
    EXPECT_EQ(data.image[0x67], 0) << "[A] loses ACC 1 with the TR-Trunk unit";
    EXPECT_EQ(data.image[0x63], 19) << "[SEL1] keeps it";
    // The toggle for [A] is kept in the high nibble of byte 0x6B.
    EXPECT_EQ(data.image[0x6B] >> 4, 2);
}

TEST(DialogModels, MiscellaneousHoldsTheSplitUntilOk) {
    RadioData data = test::NewDocument();
    data.image[0x6C] |= 0x02;  // encryption type "Hi Level", not selectable with the DTMF receiver
    auto misc = Loaded<MiscellaneousDialog>(data);
    // With that bit set, the encryption type cannot be selected, and the list reads "DVS-35  ".
    EXPECT_FALSE(misc.encryptionTypeSelectable);
    EXPECT_EQ(misc.SelectionText(2510), "DVS-35  ");
    ASSERT_TRUE(misc.Commit(kDefaultSplitControl, "-4.5"));
    EXPECT_DOUBLE_EQ(data.txOffset, 0.0) << "Cancel keeps the offset";
    misc.Store(data);
    EXPECT_DOUBLE_EQ(data.txOffset, -4.5);
    // Store clears the Hi Level bit that the dialog would not offer.
    EXPECT_EQ(data.image[0x6C] & 0x02, 0);
}

TEST(DialogModels, EmptiedPagingCodesLeaveTheirChannels) {
    RadioData data = test::NewDocument();
    data.image[0x166] = 0x21;  // page 3: "123", ENC & DEC
    data.image[0x167] = 0x23;
    // Channels 4 and 9 use page 3, which is emptied below; channel 5 uses page 2, which is edited
    // but stays non-empty.
    for (const std::size_t n : {4u, 9u}) data.channels.channels[n].SetField(rec::kSignallingCode, 3);
    data.channels.channels[5].SetField(rec::kSignallingCode, 2);
    StoreAllToImage(data);
    auto paging = Loaded<PagingCodeDialog>(data);
    EXPECT_EQ(paging.Text(3303), "123");
    EXPECT_EQ(paging.SelectionText(3313), "ENC & DEC");
    ASSERT_TRUE(paging.Commit(3303, ""));
    // Emptying the code forces the mode to index 0 at once, before Store.
    EXPECT_EQ(paging.Selection(3313), 0) << "an empty code is ENC Only";
    ASSERT_TRUE(paging.Commit(3302, "45"));
    paging.Store(data);
    // An emptied page is written as two 0xFF bytes.
    EXPECT_EQ(data.image[0x166], 0xFF);
    EXPECT_EQ(data.image[0x167], 0xFF);
    EXPECT_EQ(data.image[0x164], 0x04) << "45 filled to 450";
    EXPECT_EQ(data.image[0x165], 0x50);
    // Only channels on the emptied page lose their code; channel 5 keeps code 2.
    EXPECT_EQ(data.channels.channels[4].SignallingCode(), 0);
    EXPECT_EQ(data.channels.channels[9].SignallingCode(), 0);
    EXPECT_EQ(data.channels.channels[5].SignallingCode(), 2);
}

// Builds a 2-Tone document whose table rows are byte pairs from 0x162 onward, then loads it so the
// tone format and the table are read from those bytes.
RadioData TwoToneDocument(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> entries) {
    RadioData data = test::NewDocument();
    data.option.type = kOption2Tone;
    data.option.StoreToImage(data.image);
    std::size_t at = 0x162;
    for (const auto& [a, b] : entries) {
        data.image[at++] = a;
        data.image[at++] = b;
    }
    LoadAllFromImage(data);
    return data;
}

TEST(DialogModels, ToneFormatChangeEmptiesTheTable) {
    RadioData data = TwoToneDocument({{0x2D, 0x2E}, {0x05, 0x06}});
    auto params = Loaded<TwoToneDialog>(data);
    EXPECT_EQ(params.SelectionText(kToneFormatControl), "Standard");
    params.Store(data);
    // Storing with the format unchanged leaves the table bytes as they were.
    EXPECT_EQ(data.image[0x162], 0x2D) << "the same format keeps the table";
    ASSERT_TRUE(params.Select(kToneFormatControl, kToneFormatUser));
    params.Store(data);
    EXPECT_EQ(data.toneFormat, kToneFormatUser);
    // Changing the format fills all ten rows, bytes 0x162 to 0x175, with 0xFF.
    for (std::size_t i = 0x162; i <= 0x175; ++i) EXPECT_EQ(data.image[i], 0xFF) << i;
}

TEST(DialogModels, TwoToneRowsByGroupOrByNumber) {
    RadioData standard = TwoToneDocument({{0x2D, 0x2E}});
    auto table = Loaded<TwoToneTableDialog>(standard);
    // TwoToneEditId combines a row and a column into one control id.
    const int group = TwoToneEditId(0, kToneGroup);
    EXPECT_EQ(table.SelectionText(group), "MOTOROLA  5");
    EXPECT_EQ(table.SelectionText(TwoToneEditId(0, kToneFirst)), " 651.9");
    EXPECT_EQ(table.SelectionText(TwoToneEditId(0, kToneSecond)), " 688.3");
    EXPECT_EQ(table.Text(TwoToneEditId(0, kToneFirstNumber)), "");
    // Row 1 holds no entry, so its tone list is empty.
    EXPECT_EQ(table.Items(TwoToneEditId(1, kToneFirst)).Count(), 0) << "an off row offers no tones";
    ASSERT_TRUE(table.Select(group, 13));
    EXPECT_EQ(table.SelectionText(TwoToneEditId(0, kToneFirst)), " 282.2") << "a new group starts at its first tone";
    // Group 13 offers 56 tones for the second column.
    EXPECT_EQ(table.Items(TwoToneEditId(0, kToneSecond)).Count(), 56);

    RadioData user = TwoToneDocument({{0x05, 0x0F}});
    // With no format set explicitly, the first row's bytes alone make the table user-defined.
    EXPECT_EQ(user.toneFormat, kToneFormatUser);
    table = Loaded<TwoToneTableDialog>(user);
    EXPECT_EQ(table.SelectionText(group), "USER");
    EXPECT_EQ(table.Text(TwoToneEditId(0, kToneFirstNumber)), "005");
    EXPECT_EQ(table.Text(TwoToneEditId(0, kToneSecondNumber)), "015");
    ASSERT_TRUE(table.Commit(TwoToneEditId(0, kToneSecondNumber), "999"));
    // A typed 999 is clamped to 240.
    EXPECT_EQ(table.Text(TwoToneEditId(0, kToneSecondNumber)), "240");
    ASSERT_TRUE(table.Select(TwoToneEditId(2, kToneGroup), 1));
    EXPECT_EQ(table.Text(TwoToneEditId(2, kToneFirstNumber)), "045") << "a row switched on";
    table.Store(user);
    // Row 0's second tone is at 0x163; row 2 is at 0x166 and 0x167, two bytes per row.
    EXPECT_EQ(user.image[0x163], 240);
    EXPECT_EQ(user.image[0x166], 45);
    EXPECT_EQ(user.image[0x167], 45);
}

TEST(DialogModels, RowsSwitchedOffLeaveTheirChannels) {
    struct Case {
        std::uint8_t first;
        bool switchOff;
        bool cleared;
    };
    // clang-format off
    const Case cases[] = {
        {0x2D, true, true},    // standard row switched off
        {0xFF, false, true},   // standard row already off: cleared on every OK
        {0x05, true, true},    // user-defined row switched off
        {0x05, false, false},  // user-defined row left on
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " " << c.switchOff);
        // The second byte is chosen to match the kind of row, user-defined or standard, that the
        // first byte gives.
        RadioData data = TwoToneDocument({{c.first, c.first == 0x05 ? std::uint8_t{0x0F} : std::uint8_t{0x2E}}});
        // Channel 2 uses code 1, the code tied to row 0.
        data.channels.channels[2].SetField(rec::kSignallingCode, 1);
        auto table = Loaded<TwoToneTableDialog>(data);
        if (c.switchOff) {
            ASSERT_TRUE(table.Select(TwoToneEditId(0, kToneGroup), 0));
        }
        table.Store(data);
        // A standard row that is off clears its channels on every OK, even with no edit; a
        // user-defined row that stays on keeps them.
        EXPECT_EQ(data.channels.channels[2].SignallingCode(), c.cleared ? 0 : 1);
    }
}

TEST(DialogModels, MarketingShowsTheSerialNumberItCannotChange) {
    RadioData data = test::NewDocument();
    auto marketing = Loaded<MarketingDialog>(data);
    // The new document's serial number is shown as "9D010001".
    EXPECT_EQ(marketing.Text(kSerialNumberControl), "9D010001");
    EXPECT_TRUE(FindDialogTable(kDlgMarketing)->Find(kSerialNumberControl)->readOnly);
    // The table marks the control read-only, so Commit refuses any text.
    EXPECT_FALSE(marketing.Commit(kSerialNumberControl, "1"));
    // Control 2400 shows "0" padded to four characters.
    EXPECT_EQ(marketing.Text(2400), "0   ");
}

}  // namespace
}  // namespace tq47
