// The main frame's rules: menu enabling, titles, clock, window size, the
// menu table itself and the refreshes after the menu dialogs.
#include <gtest/gtest.h>

#include <set>

#include "core/app/frame_rules.h"
#include "core/base/string_table.h"
#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/menu_dialog_flow.h"
#include "core/document/radio_data.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Builds one character per signalling command from kAni to kTwoToneTable, '1' when enabled, so a
// case compares the whole menu state as one string in menu order.
std::string EnabledSignalling(const RadioData& data) {
    std::string out;
    for (int c = cmd::kAni; c <= cmd::kTwoToneTable; ++c) out += CommandEnabled(c, data) ? '1' : '0';
    return out;
}

// Only the 2Tone unit enables the two 2Tone commands while turning off Paging Code, the Subsig
// unit turns off all three, and every other type, including the unlisted 15, gets the first four.
TEST(AppMenuMasks, SignallingMenuFollowsTheOptionUnit) {
    // ANI, DTMF, DTMF Code, Paging Code, 2Tone, 2Tone Table.
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {kOptionNone, "111100"},   {kOption2Tone, "111011"},  {kOptionSubsig, "111000"},
        {kOptionScm150, "111100"}, {kOptionScmd250, "111100"}, {kOptionTrTrunk, "111100"},
        {15, "111100"},
    };
    // clang-format on
    for (const auto& [type, expected] : cases) {
        RadioData data;
        ResetImage(data);
        data.option.type = static_cast<std::uint8_t>(type);
        EXPECT_EQ(EnabledSignalling(data), expected) << "type " << type;
    }
}

// Setting bit 0x02 of image byte 0x1B turns off Paging Code with no option unit; under the 2Tone
// unit the string does not change, since Paging Code is off there already.
TEST(AppMenuMasks, PagingCodeRefusedWhenTheImageSaysNoDtmfReceiver) {
    RadioData data;
    ResetImage(data);
    data.image[0x1B] |= 0x02;
    EXPECT_EQ(EnabledSignalling(data), "111000");
    data.option.type = kOption2Tone;
    EXPECT_EQ(EnabledSignalling(data), "111011");
}

// For each option type, every listed command outside the signalling range, including item and
// toolbar ids, stays enabled under the masks SelectMenuMasks returns.
TEST(AppMenuMasks, OtherCommandsStayEnabled) {
    for (int type : {kOptionNone, kOption2Tone, kOptionSubsig}) {
        const MenuMasks masks = SelectMenuMasks(type);
        for (int c : std::initializer_list<int>{cmd::kConfigure, cmd::kHardware, cmd::kMiscellaneous, cmd::kUpload,
                                                cmd::kAlignment, cmd::kChannelAllocation, cmd::kGetStarted, cmd::kAbout,
                                                cmd::kFileNew, cmd::kEditCopy, cmd::kEditPaste, cmd::kEditUndo,
                                                cmd::kHelp, cmd::kItemFirst + 3, cmd::kToolUpload}) {
            EXPECT_TRUE(CommandEnabled(c, masks, true)) << c << " type " << type;
        }
    }
}

// Maintenance mode appends "(M)" straight after the frame title, and the window title puts the
// document name before " - ".
TEST(AppFrame, Titles) {
    EXPECT_EQ(FrameTitle(false), "TQ47Win for TR-640");
    EXPECT_EQ(FrameTitle(true), "TQ47Win for TR-640(M)");
    EXPECT_EQ(WindowTitle("<none>", false), "<none> - TQ47Win for TR-640");
    EXPECT_EQ(WindowTitle("/home/u/a.tqd", true), "/home/u/a.tqd - TQ47Win for TR-640(M)");
    EXPECT_EQ(AboutVersionText(), "TQ47 Ver1.18w");
}

// Each text starts with a space and the hour is not padded, so 9:05 gives " 9:05" and 12:30 keeps
// the space as " 12:30".
TEST(AppFrame, ClockHasNoLeadingZeroOnTheHour) {
    const std::tuple<int, int, const char*> cases[] = {
        {9, 5, " 9:05"}, {0, 0, " 0:00"}, {12, 30, " 12:30"}, {23, 59, " 23:59"}};
    for (const auto& [h, m, text] : cases) EXPECT_EQ(ClockText(h, m), text);
}

// The initial size is the stored size held between the minimum and the screen; the minimum is
// 640x540, each dimension cut to the screen's when that is smaller, so a 600x480 screen makes both
// sizes 600x480.
TEST(AppFrame, WindowSizeRules) {
    struct Case {
        Size stored;
        Size screen;
        Size initial;
        Size minimum;
    };
    // clang-format off
    const Case cases[] = {
        {{640, 540}, {1920, 1040}, {640, 540}, {640, 540}},
        {{1000, 700}, {1920, 1040}, {1000, 700}, {640, 540}},
        {{3000, 2000}, {1920, 1040}, {1920, 1040}, {640, 540}},
        {{300, 200}, {1920, 1040}, {640, 540}, {640, 540}},
        {{800, 540}, {600, 480}, {600, 480}, {600, 480}},  // narrow screen: as wide as the screen
        {{300, 540}, {600, 1040}, {600, 540}, {600, 540}},
        {{0, -5}, {1920, 1040}, {640, 540}, {640, 540}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(InitialWindowSize(c.stored, c.screen), c.initial) << c.stored.width << "x" << c.stored.height;
        EXPECT_EQ(MinimumTrackSize(c.screen), c.minimum);
    }
}

// The checks pin each join point between pieces, including blank lines of two or three CRLFs, one
// bare LF kept inside a piece, and the final CRLF.
TEST(AppFrame, GetStartedTextJoinsItsPiecesWithBlankLines) {
    const std::string text = GetStartedText();
    EXPECT_EQ(text.rfind("   GET STARTED\r\n   (1)  Welcome", 0), 0u);
    EXPECT_NE(text.find("understanding of these features and options.\r\n\r\n\r\n   (2)  Review"), std::string::npos);
    EXPECT_NE(text.find("        Port).\r\n\r\n   (3)  Before"), std::string::npos);
    EXPECT_NE(text.find("upload from the radio:\r\n\r\n\r\n\t-Connect"), std::string::npos);
    EXPECT_NE(text.find("the upload process. \r\n\r\n\r\n   HINT:"), std::string::npos);
    EXPECT_NE(text.find("access into the necessary areas of the\n        software"), std::string::npos);
    EXPECT_TRUE(text.ends_with("correct configuration data to the software.\r\n"));
}

// Counts popup entries against end entries so the nesting never goes below zero and closes at
// zero; each command id must be unique and have a prompt, and each nonzero toolbar id a tip.
TEST(AppMenu, TableIsWellFormedAndEveryCommandHasAPrompt) {
    int depth = 0;
    std::set<int> ids;
    for (const auto& e : MainMenu()) {
        if (e.kind == MenuEntryKind::kPopup) ++depth;
        if (e.kind == MenuEntryKind::kEnd) --depth;
        ASSERT_GE(depth, 0);
        if (e.kind == MenuEntryKind::kCommand) {
            EXPECT_TRUE(ids.insert(e.id).second) << "twice: " << e.id;
            EXPECT_FALSE(CommandPrompt(e.id).empty()) << e.text;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(ids.size(),
              69u);  // with Edit > Undo and Redo, File > Export as PDF, the interchange, compare and backup commands,
                     // Radio > Program Several Radios and the four of View > Language
    for (int id : ToolbarCommands()) {
        if (id) {
            EXPECT_FALSE(CommandTip(id).empty()) << id;
        }
    }
    EXPECT_EQ(CommandPrompt(cmd::kUpload), "Read data from radio");
    EXPECT_EQ(CommandPrompt(cmd::kChannelAllocation), "Change Group to Channel Number Allocations");
    EXPECT_EQ(CommandTip(cmd::kToolUpload), "Upload");
    EXPECT_EQ(CommandTip(cmd::kToolDownload), "Download");
    // No accelerator may be bound to Shift+F1.
    for (const auto& a : Accelerators()) EXPECT_STRNE(a.keys, "Shift+F1");
}

// Hardware returns kRefreshBand when the band flag is set and kRefreshHeader when it is not; the
// rxFrequency of 1 survives Hardware and Marketing, but Scanning reloads the channels from the
// image and overwrites it.
TEST(AppCommandFlow, RefreshAfterTheMenuDialogs) {
    RadioData data;
    ResetImage(data);
    // Hardware and Marketing keep the working objects as the dialog left them.
    data.txOffset = 0;
    data.channels.channels[0].rxFrequency = 1;
    EXPECT_EQ(AfterCommonDialog(cmd::kHardware, data, {true, true, true}), kRefreshBand);
    EXPECT_EQ(AfterCommonDialog(cmd::kHardware, data, {true, false, true}), kRefreshHeader);
    EXPECT_EQ(AfterCommonDialog(cmd::kMarketing, data, {true, false, false}), kRefreshNone);
    EXPECT_EQ(data.channels.channels[0].rxFrequency, 1);
    // The others reload from the image.
    EXPECT_EQ(AfterCommonDialog(cmd::kScanning, data, {}), kRefreshNone);
    EXPECT_NE(data.channels.channels[0].rxFrequency, 1);

    // With optionChanged set, the Option dialog asks for a channel redraw, moves the cursor back
    // to group 0 and clears the flag, so the same call again returns kRefreshNone.
    SelectGroup(data, 0);
    data.optionChanged = true;
    data.cursor.group = 3;
    // A new option unit redraws the channels and sets the menus to it.
    EXPECT_EQ(AfterCommonDialog(cmd::kOption, data, {true}), kRefreshChannels);
    EXPECT_EQ(data.cursor.group, 0);
    EXPECT_FALSE(data.optionChanged);
    EXPECT_EQ(AfterCommonDialog(cmd::kOption, data, {true}), kRefreshNone);

    // Only Paging Code and 2Tone Table redraw the channels after their dialog, and each signalling
    // command belongs to the signalling group.
    for (int c = cmd::kAni; c <= cmd::kTwoToneTable; ++c) {
        EXPECT_EQ(AfterSignallingDialog(c),
                  c == cmd::kPagingCode || c == cmd::kTwoToneTable ? kRefreshChannels : kRefreshNone);
        EXPECT_EQ(GroupOfCommand(c), CommandGroup::kSignalling);
    }
    // Channel allocation redraws only when its dialog reports a change.
    EXPECT_EQ(AfterChannelAllocation(data, {false}), kRefreshNone);
    EXPECT_EQ(AfterChannelAllocation(data, {true}), kRefreshChannels);
    EXPECT_EQ(GroupOfCommand(cmd::kToolUpload), CommandGroup::kRadio);
    EXPECT_EQ(GroupOfCommand(cmd::kMiscellaneous), CommandGroup::kCommon);
    EXPECT_EQ(GroupOfCommand(cmd::kFileNew), CommandGroup::kOther);
}

// Each dialog table maps both ways: its template gives a command, that command gives the same
// template back, and the command's group matches the table's menu; template 173 gives no command.
TEST(AppCommandFlow, EveryParameterDialogHasItsCommand) {
    for (const auto* t : DialogTables()) {
        SCOPED_TRACE(t->name);
        const int command = DialogCommand(t->templateId);
        EXPECT_EQ(CommandDialogTemplate(command), t->templateId);
        EXPECT_EQ(GroupOfCommand(command),
                  t->menu == DialogMenu::kCommon ? CommandGroup::kCommon : CommandGroup::kSignalling);
    }
    EXPECT_EQ(DialogCommand(kDlgTwoToneTable), cmd::kTwoToneTable);
    EXPECT_EQ(DialogCommand(173), 0) << "the access gauge is no parameter dialog";

    // A HardwareDialog switched to UHF reports bandChanged only when accepted, and an untouched
    // ScanDialog reports no hardware change.
    RadioData data = test::NewDocument();
    HardwareDialog hw;
    hw.Load(data);
    ASSERT_TRUE(hw.Select(kHwBand, kBandUhf));
    const DialogOutcome ok = OutcomeOf(hw, true);
    EXPECT_TRUE(ok.accepted);
    EXPECT_TRUE(ok.bandChanged);
    EXPECT_FALSE(OutcomeOf(hw, false).bandChanged) << "Cancel changed nothing";
    ScanDialog scan;
    EXPECT_FALSE(OutcomeOf(scan, true).hardwareChanged);
}

}  // namespace
}  // namespace tq47
