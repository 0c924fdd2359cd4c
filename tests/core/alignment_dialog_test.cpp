// The rules of the ALIGNMENT and adjust dialogs: lists, which items start,
// labels and texts, when the selection moves, and what each user action
// sends and keeps.
#include <gtest/gtest.h>

#include "core/alignment/alignment_dialog.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/tones.h"
#include "support/alignment_fixture.h"

namespace tq47 {
namespace {

using namespace aligntest;
using Why = ChannelRequest::Why;

// Group 1 channels 1-3 unprogrammed, group 2 channels 4-7 with 5 and 7
// programmed, group 3 channels 8-12.
RadioData GroupsDoc() {
    // Starts from the alignment fixture and then replaces the group sizes and programmed flags.
    RadioData d = AlignDoc();
    auto& t = d.channels;
    const int counts[] = {3, 4, 5};
    // Groups past the third get no channels. Counts 3, 4 and 5 give 0-based channels 0-2 to group
    // 1, 3-6 to group 2 and 7-11 to group 3.
    for (std::size_t g = 0; g < kGroupCount; ++g) t.groups[g].count = static_cast<std::uint8_t>(g < 3 ? counts[g] : 0);
    // Indexes 4 and 6 are channels 5 and 7 of group 2, and 7 to 11 fill group 3, so group 1 has no
    // programmed channel.
    for (std::size_t n = 0; n < kChannelCount; ++n) t.channels[n].SetProgrammed(n == 4 || n == 6 || (n >= 7 && n < 12));
    return d;
}

// Opened, and the radio on the first channel.
void OpenOnRadio(AlignmentDialogModel& model) {
    // Open returns the request for the first channel. Answering it as selected yields no message
    // boxes and puts the radio on that channel.
    const auto request = model.Open();
    ASSERT_TRUE(request);
    EXPECT_TRUE(model.ChannelAnswered(*request, ChannelChange::kSelected).empty());
}

TEST(AlignmentDialog, OpensOnTheFirstGroupWithAProgrammedChannel) {
    RadioData d = GroupsDoc();
    CAlignment s(d);
    AlignmentDialogModel model(s);
    // Group 1 has nothing programmed, so Open asks for group index 1 at channel index 4, the first
    // programmed channel.
    EXPECT_EQ(model.Open(), (ChannelRequest{1, 4, Why::kOpening}));
    // Only groups with a programmed channel are offered. Their texts are 1-based and right-aligned
    // to three places.
    EXPECT_EQ(model.GroupChoices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.GroupTexts(), (std::vector<std::string>{"  2", "  3"}));
    EXPECT_EQ(model.GroupIndex(), 0);
    // The channel list holds only the programmed channels of the chosen group, 5 and 7.
    EXPECT_EQ(model.ChannelTexts(), (std::vector<std::string>{"  5", "  7"}));
    EXPECT_EQ(model.ChannelIndex(), 0);
    // Nothing starts before the radio is on the channel.
    for (int item = 0; item < kAlignItemCount; ++item) EXPECT_FALSE(model.ItemEnabled(item)) << item;
    // Once the opening request is answered as selected, items can start; this first selection does
    // not count as a channel change.
    EXPECT_TRUE(model.ChannelAnswered({1, 4, Why::kOpening}, ChannelChange::kSelected).empty());
    EXPECT_TRUE(model.ItemEnabled(kItemRxTune));
    EXPECT_FALSE(model.ChannelChanged());
}

TEST(AlignmentDialog, ARadioWithoutProgrammedChannelsShowsErrorAndStartsNothing) {
    RadioData d = GroupsDoc();
    for (auto& c : d.channels.channels) c.SetProgrammed(false);
    CAlignment s(d);
    AlignmentDialogModel model(s);
    // With no programmed channel Open returns no request, and both lists stay empty.
    EXPECT_FALSE(model.Open());
    EXPECT_TRUE(model.GroupTexts().empty());
    EXPECT_TRUE(model.ChannelTexts().empty());
    for (int item = 0; item < kAlignItemCount; ++item) {
        EXPECT_FALSE(model.ItemEnabled(item)) << item;
        EXPECT_EQ(model.ItemValueText(item), "Error") << item;
        // Every item shows "Error", and StartSetup gives no setup, so nothing can be adjusted.
        EXPECT_FALSE(model.StartSetup(item)) << item;
    }
    const ChannelInfo info = model.Info();
    for (const auto& text : {info.rxFrequency, info.txFrequency, info.bandwidth, info.rxTone, info.txTone}) {
        EXPECT_EQ(text, "Error");
    }
}

TEST(AlignmentDialog, ItemsLabelsAndValuesFollowTheChannel) {
    struct Case {
        int channel;
        std::array<bool, 6> enabled;
        std::string lowPowerLabel, toneLabel;
        std::array<const char*, 6> values;
    };
    // On channel 0, with no tone, the tone item is off and its label is eight spaces. Channel 2
    // disables the second item, and its low-power label is blank. Each row's values are that
    // channel's stored values, item by item.
    const Case cases[] = {
        {0, {true, true, true, true, false, true}, "Low3 (LH)", "        ", {"128", "150", "110", "140", "160", "77"}},
        {1, {true, true, true, true, true, true}, "Low1 (EL)", "CTCSS Dev", {"100", "145", "133", "129", "30", "77"}},
        {2, {true, false, true, true, true, true}, "        ", "DCS Dev", {"0", "277", "13", "140", "159", "77"}},
        {3, {true, true, true, true, true, true}, "Low2 (LM)", "CTCSS Dev", {"90", "150", "120", "140", "30", "77"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        RadioData d = AlignDoc();
        CAlignment s(d);
        AlignmentDialogModel model(s);
        OpenOnRadio(model);
        // Channel 0 is where OpenOnRadio leaves the radio, so only other channels need a request
        // and an answer.
        if (c.channel != 0) {
            const auto request = model.ChannelChosen(c.channel);
            ASSERT_TRUE(request);
            model.ChannelAnswered(*request, ChannelChange::kSelected);
        }
        for (int item = 0; item < kAlignItemCount; ++item) {
            EXPECT_EQ(model.ItemEnabled(item), c.enabled[static_cast<std::size_t>(item)]) << item;
            EXPECT_EQ(model.ItemValueText(item), c.values[static_cast<std::size_t>(item)]) << item;
            // StartSetup returns a setup exactly when the item is enabled.
            EXPECT_EQ(model.StartSetup(item).has_value(), c.enabled[static_cast<std::size_t>(item)]) << item;
        }
        EXPECT_EQ(model.ItemLabel(kItemLowPower), c.lowPowerLabel);
        EXPECT_EQ(model.ItemLabel(kItemToneDeviation), c.toneLabel);
        EXPECT_EQ(model.ItemLabel(kItemHighPower), "High Power");
        // While an item is open no other starts.
        s.openItem = kItemRxTune;
        for (int item = 0; item < kAlignItemCount; ++item) EXPECT_FALSE(model.ItemEnabled(item));
    }
}

// The dialog shows its item labels in the chosen language, also inside the
// help bar's sentence; ItemLabel keeps the field names as keys (English).
TEST(AlignmentDialog, ShownLabelsFollowTheLanguageFieldNamesStay) {
    // The pseudo language makes every translated text differ from its English, so the two kinds of
    // label can be told apart.
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    RadioData d = AlignDoc();
    // A base of 192 leaves CTCSS deviation out of reach (see the next test), so the help bar
    // carries a reason that contains the translated label.
    d.image[kBaseBytes[6]] = 192;  // CTCSS Dev of channel 4 out of reach
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // Channel index 3 has a CTCSS tone and the Low2 power label.
    model.ChannelAnswered(*model.ChannelChosen(3), ChannelChange::kSelected);
    const struct {
        int item;
        const char* english;
    } cases[] = {{kItemRxTune, "RX Tune"},
                 {kItemHighPower, "High Power"},
                 {kItemLowPower, "Low2 (LM)"},
                 {kItemToneDeviation, "CTCSS Dev"},
                 {kItemDa, "D/A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.ItemLabel(c.item), c.english);
        // ItemLabel stays English for use as a key, while ItemLabelText is the translated form
        // shown to the user.
        EXPECT_EQ(model.ItemLabelText(c.item), PseudoTranslate(c.english));
    }
    const std::string help = model.HelpBarText();
    EXPECT_NE(help.find(PseudoTranslate("CTCSS Dev")), std::string::npos) << help;
    // A blank label (no tone kind) stays blank.
    model.ChannelAnswered(*model.ChannelChosen(0), ChannelChange::kSelected);
    EXPECT_EQ(model.ItemLabelText(kItemToneDeviation), "        ");
    // Resets the language so later tests see English text again.
    SetLanguage("", "");
}

// A greyed item says why: on the item (its tooltip) and, each reason once,
// in the help bar. An item that waits only for the open one says nothing.
TEST(AlignmentDialog, AGreyedItemSaysWhy) {
    const std::string none;
    // The reason texts come from the string table, so the test does not hard-code them.
    const std::string noTone = StringText(kStrItemWhyNoTone);
    const std::string barred = StringText(kStrItemWhyHighPowerBarred);
    struct Case {
        const char* name;
        int ctcssBase;  // the wide CTCSS base
        int channel;    // 0-based, of group 1
        std::array<std::string, 6> why;
        std::string helpBar;
    };
    // Deviation values run from 0 to 51 and must lie within 127 of the base. With base 192 the
    // nearest value, 51, is 141 away, so none fits. With base 178 it is 127 away, which still
    // fits.
    const std::string unreachable =
        "CTCSS Dev cannot be adjusted: the radio's base for it is 192, and no value from 0 to 51 is within 127 of it.";
    const Case cases[] = {
        {"every item can", 30, 1, {none, none, none, none, none, none}, ""},
        {"no tone", 30, 0, {none, none, none, none, noTone, none}, noTone},
        {"high power barred", 30, 2, {none, barred, none, none, none, none}, barred},
        {"CTCSS base 178 reaches 51", 178, 3, {none, none, none, none, none, none}, ""},
        {"CTCSS base 192 reaches nothing", 192, 3, {none, none, none, none, unreachable, none}, unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData d = AlignDoc();
        d.image[kBaseBytes[6]] = static_cast<std::uint8_t>(c.ctcssBase);
        CAlignment s(d);
        AlignmentDialogModel model(s);
        OpenOnRadio(model);
        if (c.channel != 0) model.ChannelAnswered(*model.ChannelChosen(c.channel), ChannelChange::kSelected);
        for (int item = 0; item < kAlignItemCount; ++item) {
            const std::string& why = c.why[static_cast<std::size_t>(item)];
            // An empty reason matches an enabled item, and a reason matches a disabled one.
            EXPECT_EQ(model.ItemWhyDisabled(item), why) << item;
            EXPECT_EQ(model.ItemEnabled(item), why.empty()) << item;
        }
        EXPECT_EQ(model.HelpBarText(), c.helpBar);
        // Waiting for the open item is no reason to give.
        s.openItem = kItemRxTune;
        for (int item = 0; item < kAlignItemCount; ++item) {
            EXPECT_EQ(model.ItemWhyDisabled(item), c.why[static_cast<std::size_t>(item)]) << item;
        }
    }

    // Two reasons on one channel: one a line.
    RadioData d = AlignDoc();
    // Channel 0 is rewritten so that it both bars high power and has no tone. LoadAllFromImage
    // re-reads the channel data from the changed image.
    SetChannel(d, 0, 0x04, kNoTone, {128, 0, 0, 0, 0});
    LoadAllFromImage(d);
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // The two reasons appear in item order, high power before the tone, one per line.
    EXPECT_EQ(model.HelpBarText(), barred + "\n" + noTone);

    // Before the radio is on the channel, and with no channel at all: one
    // reason for every item, said once.
    RadioData refused = AlignDoc();
    CAlignment r(refused);
    AlignmentDialogModel notYet(r);
    const auto request = notYet.Open();
    ASSERT_TRUE(request);
    // A failed select leaves the radio off the channel, so every item gives the same reason and
    // the help bar shows it once.
    notYet.ChannelAnswered(*request, ChannelChange::kSelectFailed);
    for (int item = 0; item < kAlignItemCount; ++item) {
        EXPECT_EQ(notYet.ItemWhyDisabled(item), StringText(kStrItemWhyNotOnChannel)) << item;
    }
    EXPECT_EQ(notYet.HelpBarText(), StringText(kStrItemWhyNotOnChannel));
    RadioData empty = GroupsDoc();
    for (auto& c : empty.channels.channels) c.SetProgrammed(false);
    CAlignment e(empty);
    AlignmentDialogModel nothing(e);
    nothing.Open();
    // With no programmed channel at all, a different single reason is shown.
    EXPECT_EQ(nothing.HelpBarText(), StringText(kStrItemWhyNoChannel));
}

TEST(AlignmentDialog, ChannelInformation) {
    RadioData d = AlignDoc();
    // Frequencies are stored in units of 10 Hz: 15512500 is shown as 155.125000 MHz.
    d.channels.channels[1].rxFrequency = 15512500;
    d.channels.channels[1].txFrequency = 15012500;
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    const ChannelInfo none = model.Info();
    EXPECT_EQ(none.rxFrequency, "150.000000");
    EXPECT_EQ(none.bandwidth, "Wide");
    EXPECT_EQ(none.rxTone, "None");
    EXPECT_EQ(none.txTone, "None");

    model.ChannelAnswered(*model.ChannelChosen(1), ChannelChange::kSelected);
    const ChannelInfo ctcss = model.Info();
    EXPECT_EQ(ctcss.rxFrequency, "155.125000");
    EXPECT_EQ(ctcss.txFrequency, "150.125000");
    EXPECT_EQ(ctcss.bandwidth, "Narrow");
    // CTCSS tones are shown with a C- prefix and DCS tones with a D- prefix before the radio's
    // tone text.
    EXPECT_EQ(ctcss.rxTone, std::string("C-") + CtcssText(6));
    EXPECT_EQ(ctcss.txTone, std::string("C-") + CtcssText(6));

    model.ChannelAnswered(*model.ChannelChosen(2), ChannelChange::kSelected);
    EXPECT_EQ(model.Info().rxTone, std::string("D-") + DcsText(6));
}

// The dialog shows the information's words in the chosen language; the
// frequencies and the radio's tone codes stay, and Info and ItemValueText
// keep the English for the command line's table.
TEST(AlignmentDialog, ChannelInformationWordsFollowTheLanguage) {
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    RadioData d = AlignDoc();
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // InfoText translates the words (bandwidth, None), but frequencies stay as numbers and Info
    // stays English.
    const ChannelInfo wide = model.InfoText();
    EXPECT_EQ(wide.rxFrequency, "150.000000");
    EXPECT_EQ(wide.bandwidth, PseudoTranslate("Wide"));
    EXPECT_EQ(wide.rxTone, PseudoTranslate("None"));
    EXPECT_EQ(model.Info().bandwidth, "Wide");
    model.ChannelAnswered(*model.ChannelChosen(1), ChannelChange::kSelected);
    EXPECT_EQ(model.InfoText().bandwidth, PseudoTranslate("Narrow"));
    // Tone codes are passed through untranslated.
    EXPECT_EQ(model.InfoText().txTone, std::string("C-") + CtcssText(6));

    RadioData empty = GroupsDoc();
    for (auto& c : empty.channels.channels) c.SetProgrammed(false);
    CAlignment e(empty);
    AlignmentDialogModel nothing(e);
    nothing.Open();
    // ItemValueShown is the translated form of the English ItemValueText.
    EXPECT_EQ(nothing.ItemValueShown(kItemRxTune), PseudoTranslate("Error"));
    EXPECT_EQ(nothing.ItemValueText(kItemRxTune), "Error");
    EXPECT_EQ(nothing.InfoText().txFrequency, PseudoTranslate("Error"));
    SetLanguage("", "");
}

// The selection follows the radio: a channel or group it did not take is
// not shown, so no value of it can be started or stored.
TEST(AlignmentDialog, SelectionMovesOnlyAfterTheRadioTookTheChannel) {
    RadioData d = AlignDoc();
    // Two groups of ten channels each, so group 2 starts at channel index 10.
    d.channels.groups[0].count = 10;
    d.channels.groups[1].count = 10;
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // Each expected message pairs its text id with the title of the dialog that shows it.
    const DialogMessage align{kMsgChangeChannelAlign, kStrAlignmentTitle};
    const DialogMessage adjust{kMsgChangeChannelAdjust, kStrAdjustmentTitle};

    const auto toFour = model.ChannelChosen(3);
    ASSERT_EQ(toFour, (ChannelRequest{0, 3, Why::kChannel}));
    // A failed select gives two boxes, adjust then align. The radio, the list and ChannelChanged
    // all stay on channel 0.
    EXPECT_EQ(model.ChannelAnswered(*toFour, ChannelChange::kSelectFailed),
              (std::vector<DialogMessage>{adjust, align}));
    EXPECT_EQ(s.Channel(), 0);
    EXPECT_EQ(model.ChannelIndex(), 0);
    EXPECT_FALSE(model.ChannelChanged());
    // A failed close gives only the align box and still leaves the radio where it was.
    EXPECT_EQ(model.ChannelAnswered(*toFour, ChannelChange::kCloseFailed), std::vector<DialogMessage>{align});
    EXPECT_EQ(s.Channel(), 0);
    // The same request answered as selected moves both the radio state and the list to channel 3
    // and marks the channel as changed.
    EXPECT_TRUE(model.ChannelAnswered(*toFour, ChannelChange::kSelected).empty());
    EXPECT_EQ(s.Channel(), 3);
    EXPECT_EQ(model.ChannelIndex(), 3);
    EXPECT_TRUE(model.ChannelChanged());

    const auto toGroup2 = model.GroupChosen(1);
    // Choosing group 2 asks for channel 10, its first channel.
    ASSERT_EQ(toGroup2, (ChannelRequest{1, 10, Why::kGroup}));
    // If that select fails, the group stays the first one and the list keeps its ten channels.
    EXPECT_EQ(model.ChannelAnswered(*toGroup2, ChannelChange::kSelectFailed).size(), 2u);
    EXPECT_EQ(s.Group(), 0);
    EXPECT_EQ(model.ChannelTexts().size(), 10u);
    // The radio took the channel but not its tone flag: it is on it, and so
    // is the dialog.
    EXPECT_EQ(model.ChannelAnswered(*toGroup2, ChannelChange::kToneFlagFailed), std::vector<DialogMessage>{align});
    EXPECT_EQ(s.Group(), 1);
    EXPECT_EQ(s.Channel(), 10);
    EXPECT_EQ(model.GroupIndex(), 1);
    // Channel texts keep counting across groups, so group 2's first channel is shown as 11.
    EXPECT_EQ(model.ChannelTexts().front(), " 11");

    // Choosing what is shown asks nothing.
    EXPECT_FALSE(model.GroupChosen(1));
    EXPECT_FALSE(model.ChannelChosen(0));
    EXPECT_FALSE(model.ChannelChosen(10));
    EXPECT_FALSE(model.GroupChosen(-1));
}

// The window shows the dialogs' boxes through the Prompter, which takes
// their title from the message: each keeps its own dialog's title.
TEST(AlignmentDialog, ItsMessagesCarryTheirDialogsTitle) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // Each box produced by a failed select carries the same title that TitleOfMessage gives for
    // its text.
    for (const DialogMessage& m : model.ChannelAnswered(*model.ChannelChosen(3), ChannelChange::kSelectFailed)) {
        EXPECT_EQ(TitleOfMessage(m.textId), m.titleId) << m.textId;
    }
    // The last two boxes take the application title rather than a dialog's title.
    const std::pair<int, int> boxes[] = {
        {kMsgSaveAligned, kStrAdjustmentTitle},   {kMsgItemNotClosed, kStrAlignmentTitle},
        {kMsgDaNotStored, kStrAlignmentTitle},    {kMsgDaRestored, kStrAlignmentTitle},
        {kMsgDaInconsistent, kStrAlignmentTitle}, {kMsgRadioNotRestarted, kStrAppTitle},
        {kMsgPortDisconnected, kStrAppTitle},
    };
    for (const auto& [id, title] : boxes) EXPECT_EQ(TitleOfMessage(id), title) << id;
}

TEST(AlignmentDialog, ChannelTheRadioRefusedAtOpeningCanBeAskedForAgain) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    AlignmentDialogModel model(s);
    const auto first = model.Open();
    ASSERT_TRUE(first);
    // Refused at opening, the radio is not on the channel, yet the stored value still shows.
    EXPECT_EQ(model.ChannelAnswered(*first, ChannelChange::kSelectFailed).size(), 2u);
    EXPECT_FALSE(model.RadioOnChannel());
    EXPECT_EQ(model.ItemValueText(kItemRxTune), "128");  // its stored values stay in view
    EXPECT_FALSE(model.ItemEnabled(kItemRxTune));
    // The same channel index can be chosen again because the radio is not on it, unlike the case
    // of choosing what is already shown.
    const auto again = model.ChannelChosen(0);
    ASSERT_TRUE(again);
    model.ChannelAnswered(*again, ChannelChange::kSelected);
    EXPECT_TRUE(model.ItemEnabled(kItemRxTune));
}

TEST(AlignmentDialog, ConfirmedDaValueSurvivesAGroupChangeAndIsStoredOnOk) {
    RadioData d = AlignDoc();
    d.channels.groups[0].count = 10;
    d.channels.groups[1].count = 10;
    CAlignment s(d);
    AlignmentDialogModel model(s);
    OpenOnRadio(model);
    // OK saves nothing until a value has been stored.
    EXPECT_FALSE(model.OkSavesAdjustData());
    ASSERT_TRUE(s.StoreValue(kItemDa, 90));  // as a confirmed D/A item leaves it
    // The D/A value shows 90 in both groups, and it is still saved when OK is pressed.
    model.ChannelAnswered(*model.GroupChosen(1), ChannelChange::kSelected);
    EXPECT_EQ(model.ItemValueText(kItemDa), "90");
    model.ChannelAnswered(*model.GroupChosen(0), ChannelChange::kSelected);
    EXPECT_EQ(model.ItemValueText(kItemDa), "90");
    EXPECT_TRUE(model.OkSavesAdjustData());
}

// Opens the dialog, moves to the given channel if it is not the first, starts the item and builds
// its adjust model.
AdjustModel Adjusting(CAlignment& s, AlignmentDialogModel& model, int channel, int item) {
    OpenOnRadio(model);
    if (channel != 0) model.ChannelAnswered(*model.ChannelChosen(channel), ChannelChange::kSelected);
    const auto setup = model.StartSetup(item);
    EXPECT_TRUE(setup);
    return AdjustModel(s, *setup);
}

TEST(AdjustDialog, SetupPerItem) {
    struct Case {
        int channel, item;
        int value, max;
        std::string maxText;
        bool rssi;
    };
    // The CTCSS maximum is 51, and its text is padded to three places. Only the RX Tune item shows
    // RSSI.
    const Case cases[] = {
        {1, kItemToneDeviation, 30, 51, " 51", false},    // CTCSS
        {2, kItemToneDeviation, 159, 255, "255", false},  // DCS
        {0, kItemRxTune, 128, 255, "255", true},
        {2, kItemLowPower, 13, 255, "255", false},
        {0, kItemDa, 77, 255, "255", false},
    };
    for (const auto& c : cases) {
        RadioData d = AlignDoc();
        CAlignment s(d);
        AlignmentDialogModel model(s);
        const AdjustModel adjust = Adjusting(s, model, c.channel, c.item);
        const AdjustSetup& setup = adjust.Setup();
        EXPECT_EQ(setup.value, c.value);
        EXPECT_EQ(setup.maxValue, c.max);
        EXPECT_EQ(setup.minValue, 0);
        EXPECT_EQ(setup.pageSize, 20);
        EXPECT_EQ(setup.lineSize, 1);
        EXPECT_EQ(setup.ticFrequency, 10);
        EXPECT_EQ(setup.showRssi, c.rssi);
        EXPECT_EQ(adjust.MaxText(), c.maxText);
        EXPECT_EQ(adjust.MinText(), "0  ");
        // Values under 100 get a leading space, so 30 shows as " 30" and 159 as "159".
        EXPECT_EQ(adjust.EditText(), (c.value < 100 ? " " : "") + std::to_string(c.value));
    }
    // A shown value beyond the slider starts at its end.
    RadioData d = AlignDoc();
    // Reloading is needed so the channel data reflects the changed byte. The shown value of 73 is
    // above the CTCSS maximum of 51, so the slider starts at 51.
    d.image[ChannelRecordOffset(1) + 23] = 0x30;  // CTCSS deviation 25 + 48 = 73
    LoadAllFromImage(d);
    CAlignment s(d);
    AlignmentDialogModel model(s);
    EXPECT_EQ(Adjusting(s, model, 1, kItemToneDeviation).Setup().value, 51);
}

TEST(AdjustDialog, WhatEachUserActionSends) {
    struct Case {
        const char* name;
        int channel, item;
        // Performs the action and returns the value sent to the radio, or nothing if no send was
        // made.
        std::function<std::optional<int>(AdjustModel&)> act;
        std::optional<int> sent;
        int position;  // afterwards
    };
    // Typed text is brought into range: 300 becomes 255, or 51 for CTCSS; 12.9 becomes 12, and -5
    // and nonsense become 0. " 77" equals the current value, so nothing is sent.
    const Case cases[] = {
        {"typed 300", 0, kItemDa, [](AdjustModel& m) { return m.ValueTyped("300"); }, 255, 255},
        {"typed 300, CTCSS", 1, kItemToneDeviation, [](AdjustModel& m) { return m.ValueTyped("300"); }, 51, 51},
        {"typed 12.9", 0, kItemDa, [](AdjustModel& m) { return m.ValueTyped("12.9"); }, 12, 12},
        {"typed -5", 0, kItemDa, [](AdjustModel& m) { return m.ValueTyped("-5"); }, 0, 0},
        {"typed nonsense", 0, kItemDa, [](AdjustModel& m) { return m.ValueTyped("x1"); }, 0, 0},
        {"typed the same value", 0, kItemDa, [](AdjustModel& m) { return m.ValueTyped(" 77"); }, std::nullopt, 77},
        {"slider", 0, kItemDa, [](AdjustModel& m) { return m.SliderMoved(200); }, 200, 200},
        {"right", 0, kItemDa, [](AdjustModel& m) { return m.ArrowKey(+1); }, 78, 78},
        {"left", 0, kItemDa, [](AdjustModel& m) { return m.ArrowKey(-1); }, 76, 76},
        // High power, base 150: 23 is the lowest value its offset reaches.
        {"slider past the offset", 0, kItemHighPower, [](AdjustModel& m) { return m.SliderMoved(22); }, std::nullopt,
         150},
        {"typed past the offset", 0, kItemHighPower, [](AdjustModel& m) { return m.ValueTyped("10"); }, std::nullopt,
         150},
        {"left past the offset", 0, kItemHighPower,
         [](AdjustModel& m) {
             m.SliderMoved(23);
             // A result code of 0 means the radio took the value, so 23 becomes the current value
             // before the arrow key.
             m.SendEnded(23, {0, {}});
             return m.ArrowKey(-1);
         },
         std::nullopt, 23},
        {"right at 255", 0, kItemDa,
         [](AdjustModel& m) {
             // At the top end the right arrow has nowhere to go and sends nothing.
             m.SliderMoved(255);
             m.SendEnded(255, {0, {}});
             return m.ArrowKey(+1);
         },
         std::nullopt, 255},
        {"left at 0", 0, kItemDa,
         [](AdjustModel& m) {
             // At 0 the left arrow likewise sends nothing.
             m.ValueTyped("0");
             m.SendEnded(0, {0, {}});
             return m.ArrowKey(-1);
         },
         std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData d = AlignDoc();
        CAlignment s(d);
        AlignmentDialogModel model(s);
        AdjustModel adjust = Adjusting(s, model, c.channel, c.item);
        EXPECT_EQ(c.act(adjust), c.sent);
        EXPECT_EQ(adjust.Position(), c.position);
    }
}

// A value the radio did not take is taken back, however it was entered.
TEST(AdjustDialog, RefusedValuesAreTakenBack) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    AlignmentDialogModel model(s);
    AdjustModel adjust = Adjusting(s, model, 0, kItemDa);
    const std::function<std::optional<int>()> actions[] = {
        [&] { return adjust.SliderMoved(100); },
        [&] { return adjust.ValueTyped("90"); },
        [&] { return adjust.ArrowKey(+1); },
    };
    for (const auto& act : actions) {
        const auto sent = act();
        ASSERT_TRUE(sent);
        EXPECT_TRUE(adjust.Sending());
        // Result code 1 is a refusal. SendEnded then returns nothing further to send, and the
        // value, position and edit text all return to 77.
        EXPECT_FALSE(adjust.SendEnded(*sent, {1, {}}));
        EXPECT_FALSE(adjust.Sending());
        EXPECT_EQ(adjust.Value(), 77);
        EXPECT_EQ(adjust.Position(), 77);
        EXPECT_EQ(adjust.EditText(), " 77");
    }
    // After the refusals an accepted send still updates the value normally.
    ASSERT_EQ(adjust.SliderMoved(100), 100);
    EXPECT_FALSE(adjust.SendEnded(100, {0, {}}));
    EXPECT_EQ(adjust.Value(), 100);
}

// Moves made while a value is on its way wait; only the newest follows.
TEST(AdjustDialog, MovesWhileAValueIsOnItsWayAreCoalesced) {
    RadioData d = AlignDoc();
    CAlignment s(d);
    // The preset RSSI is shown right-aligned to three places.
    s.rssi = 40;
    AlignmentDialogModel model(s);
    AdjustModel adjust = Adjusting(s, model, 0, kItemRxTune);
    EXPECT_EQ(adjust.RssiText(), " 40");
    EXPECT_EQ(adjust.SliderMoved(130), 130);
    // While 130 is on its way, later moves send nothing, but the position follows the newest one,
    // 133.
    EXPECT_FALSE(adjust.SliderMoved(131));
    EXPECT_FALSE(adjust.SliderMoved(132));
    EXPECT_FALSE(adjust.ArrowKey(+1));
    EXPECT_EQ(adjust.Position(), 133);
    // When 130 is accepted, the reply's RSSI is shown, and the newest pending position, 133, is
    // returned as the next value to send.
    EXPECT_EQ(adjust.SendEnded(130, {0, std::uint8_t{200}}), 133);
    EXPECT_EQ(adjust.Value(), 130);
    EXPECT_EQ(adjust.RssiText(), "200");
    // Once 133 is accepted nothing is pending, so SendEnded returns nothing.
    EXPECT_FALSE(adjust.SendEnded(133, {0, std::uint8_t{210}}));
    EXPECT_EQ(adjust.Value(), 133);
    EXPECT_EQ(adjust.Position(), 133);

    // The newest move goes even when the one before was refused; a move back
    // to the value the radio holds sends nothing more.
    EXPECT_EQ(adjust.SliderMoved(140), 140);
    EXPECT_FALSE(adjust.SliderMoved(141));
    // Even though 140 was refused, the pending 141 is still returned to be sent.
    EXPECT_EQ(adjust.SendEnded(140, {1, {}}), 141);
    // Moving back to 133, the value the radio holds, cancels the pending move. When 141 is
    // refused, nothing more goes out, and both value and position stay at 133.
    EXPECT_FALSE(adjust.SliderMoved(133));
    EXPECT_FALSE(adjust.SendEnded(141, {1, {}}));
    EXPECT_EQ(adjust.Value(), 133);
    EXPECT_EQ(adjust.Position(), 133);
    EXPECT_FALSE(adjust.Sending());
}

}  // namespace
}  // namespace tq47
