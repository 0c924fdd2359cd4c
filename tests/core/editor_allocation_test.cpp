// The Channel Allocation/Group Tag dialog's rules: count commits, tags, the
// scan combo, and OK with the priority and home channels that follow the
// counts.
#include <gtest/gtest.h>

#include "scripted_prompter.h"
#include "support/documents.h"

#include "core/base/string_table.h"
#include "core/editor/allocation.h"
#include "core/editor/cell_text.h"
#include "core/settings/panel_key_block.h"
#include "core/settings/scan_block.h"

namespace tq47 {
namespace {

using test::NewDocument;

RadioData WithCounts(std::initializer_list<int> counts) {
    RadioData data = NewDocument();
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = 0;
    int g = 0;
    for (int count : counts) t.groups[static_cast<std::size_t>(g++)].count = static_cast<std::uint8_t>(count);
    for (auto& c : t.channels) c.SetProgrammed(true);
    StoreAllToImage(data);
    return data;
}

TEST(Allocation, CountsCommitWithinTheTwoHundredChannels) {
    RadioData data = WithCounts({200});
    ChannelAllocation a(data);
    EXPECT_EQ(a.CountText(0), "200");
    EXPECT_EQ(a.ChannelsLeft(), 0);
    const EditResult tooMany = a.CommitCount(1, "150");
    EXPECT_FALSE(tooMany.accepted);
    EXPECT_EQ(tooMany.messageId, kMsgTooManyChannels);
    EXPECT_EQ(StringText(kMsgTooManyChannels), "Too many channels");
    EXPECT_EQ(a.Count(1), 0);
    EXPECT_EQ(a.CurrentGroup(), 1);
    EXPECT_TRUE(a.CommitCount(0, "50").accepted);
    EXPECT_TRUE(a.CommitCount(1, "150").accepted);
    EXPECT_EQ(a.ChannelsLeft(), 0);
    EXPECT_EQ(a.CountText(0), "050");

    // Emptying the last group with channels leaves it one.
    ChannelAllocation only(WithCounts({0, 30}));
    const EditResult one = only.CommitCount(1, "0");
    EXPECT_TRUE(one.accepted);
    EXPECT_EQ(one.kept, "1");
    EXPECT_EQ(only.Count(1), 1);
    EXPECT_EQ(only.ChannelsLeft(), 199);

    // Text that is no count from 0 to 200 is refused and changes nothing.
    for (const char* bad : {"", "abc", "-5", "+", "201", "999", "1 2", "123456789012345678901234567890"}) {
        ChannelAllocation b(WithCounts({20, 20}));
        EXPECT_FALSE(b.CommitCount(1, bad).accepted) << bad;
        EXPECT_EQ(b.Count(1), 20) << bad;
    }
    ChannelAllocation c(WithCounts({20, 20}));
    EXPECT_TRUE(c.CommitCount(1, " +7 ").accepted);
    EXPECT_EQ(c.Count(1), 7);
}

TEST(Allocation, TypedCountsAreClampedIntoZeroToTwoHundred) {
    struct Case {
        std::initializer_list<int> counts;
        const char* typed;
        bool accepted;
        int count;         // group 1's count after the commit
        const char* kept;  // what the field is told was taken
        int messageId;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 20}, "300", true, 200, "200", 0},
        {{0, 20}, "999", true, 200, "200", 0},
        {{20, 20}, "300", false, 20, "", kMsgTooManyChannels},  // 200 does not fit beside 20
        {{20, 20}, "-5", true, 0, "000", 0},
        {{0, 20}, "-5", true, 1, "1", 0},                       // the only group keeps one
        {{20, 20}, "150", true, 150, "", 0},
        {{20, 20}, "abc", false, 20, "", 0},                    // no number: refused, nothing clamped
        {{20, 20}, "-", false, 20, "", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ChannelAllocation a(WithCounts(c.counts));
        const EditResult r = a.CommitTypedCount(1, c.typed);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(a.Count(1), c.count);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(r.messageId, c.messageId);
    }
}

TEST(Allocation, ScanComboOffersWhatTheGroupCanDo) {
    RadioData data = WithCounts({10, 10, 0});
    data.channels.channels[12].SetScanAttribute(2);  // group 2 scans
    data.channels.groups[0].flag2 = 1;               // but group 1 does not
    data.channels.groups[1].flag2 = 1;
    ChannelAllocation a(data);
    EXPECT_EQ(a.ScanItems(0), std::vector<std::string>{"NONE    "});
    EXPECT_FALSE(a.ScanEnabled(0));
    EXPECT_EQ(a.Groups()[0].flag2, 0);
    EXPECT_EQ(a.ScanItems(1), (std::vector<std::string>{"NONE    ", "SCAN    "}));
    EXPECT_TRUE(a.ScanEnabled(1));
    EXPECT_EQ(a.ScanSelection(1), 1);
    EXPECT_TRUE(a.ChooseScan(1, 0).accepted);
    EXPECT_EQ(a.Groups()[1].flag2, 0);
    EXPECT_TRUE(a.ChooseScanText(1, "scan").accepted);
    EXPECT_FALSE(a.ChooseScanText(0, "SCAN").accepted);
    EXPECT_FALSE(a.ChooseScanText(1, "QNS").accepted);

    // Growing group 1 by three passes channel 13 (scanning) to it: its own
    // combo follows the count; group 2 keeps the SCAN flag it holds, also
    // through OK, though none of its channels scans now.
    EXPECT_TRUE(a.CommitCount(0, "13").accepted);
    EXPECT_TRUE(a.ScanEnabled(0));
    EXPECT_FALSE(a.ScanEnabled(1));
    EXPECT_EQ(a.Groups()[1].flag2, 1);
    test::ScriptedPrompter prompter;
    RadioData applied = data;
    a.Apply(applied, prompter);
    EXPECT_EQ(applied.channels.groups[1].flag2, 1);
    EXPECT_EQ(applied.channels.groups[0].flag2, 0);
    // Shrinking group 1 again takes its own flag away where no channel of it scans.
    ChannelAllocation back(applied);
    EXPECT_TRUE(back.ChooseScanText(0, "SCAN").accepted);
    EXPECT_TRUE(back.CommitCount(0, "10").accepted);
    EXPECT_EQ(back.Groups()[0].flag2, 0);

    // TR-Trunk offers QNS, and SCAN where the group scans, but never both:
    // a group holding both flags shows "NONE" and keeps them, and a script
    // cannot choose what the combo does not offer.
    data.option.type = kOptionTrTrunk;
    data.channels.groups[1].flag1 = 1;
    ChannelAllocation trunk(data);
    EXPECT_EQ(trunk.ScanItems(1), (std::vector<std::string>{"NONE    ", "QNS     ", "SCAN    "}));
    EXPECT_EQ(trunk.ScanSelection(1), 0);
    EXPECT_EQ(trunk.Groups()[1].flag1, 1);
    EXPECT_EQ(trunk.Groups()[1].flag2, 1);
    EXPECT_FALSE(trunk.ChooseScanText(1, "SCAN QNS").accepted);
    EXPECT_TRUE(trunk.ChooseScanText(1, "qns").accepted);
    EXPECT_TRUE(trunk.ScanEnabled(0));
    EXPECT_FALSE(trunk.ScanEnabled(2));  // no channels
}

TEST(Allocation, OkKeepsPrioritiesOnTheSameProgrammedChannel) {
    // Group 1: 10 channels, priority at 8; group 2: 10, priority at 3 (channel 13).
    const auto start = [] {
        RadioData data = WithCounts({10, 10, 10});
        data.channels.groups[0].priority = 8;
        data.channels.groups[1].priority = 3;
        return data;
    };
    test::ScriptedPrompter prompter;
    {
        RadioData data = start();
        ChannelAllocation a(data);
        a.CommitCount(0, "12");
        a.CommitCount(2, "8");
        a.Apply(data, prompter);
        EXPECT_EQ(data.channels.groups[1].priority, 1);  // channel 13 is now group 2's first
        EXPECT_EQ(data.channels.groups[0].priority, 8);
        EXPECT_TRUE(IsPriorityChannel(data.channels, 12));
    }
    {
        // Group 1 shrinks to 7: its priority (channel 8) is gone; group 2's
        // channel 13 would be position 6 of 10 and stays.
        RadioData data = start();
        ChannelAllocation a(data);
        a.CommitCount(0, "7");
        a.Apply(data, prompter);
        EXPECT_EQ(data.channels.groups[0].priority, 0);
        EXPECT_EQ(data.channels.groups[1].priority, 6);
        EXPECT_TRUE(IsPriorityChannel(data.channels, 12));
    }
    {
        // Group 1 grows by 5: channel 13 moves into group 1, so group 2 has
        // no priority; the old comparison would have kept position 3 - 5.
        RadioData data = start();
        ChannelAllocation a(data);
        a.CommitCount(0, "15");
        a.Apply(data, prompter);
        EXPECT_EQ(data.channels.groups[1].priority, 0);
        EXPECT_EQ(data.channels.groups[0].priority, 8);
    }
    {
        // A priority that would land on a channel that is not programmed is dropped.
        RadioData data = start();
        data.channels.channels[12].SetProgrammed(false);
        ChannelAllocation a(data);
        a.Apply(data, prompter);
        EXPECT_EQ(data.channels.groups[1].priority, 0);
        EXPECT_EQ(data.channels.groups[0].priority, 8);
    }
    {
        // A group without a priority keeps none.
        RadioData data = start();
        data.channels.groups[2].priority = 0;
        ChannelAllocation a(data);
        a.CommitCount(0, "8");
        a.Apply(data, prompter);
        EXPECT_EQ(data.channels.groups[2].priority, 0);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(Allocation, HomeChannelStaysOnItsChannelOrIsMovedWithAWarning) {
    const auto withHome = [](int home) {
        RadioData data = WithCounts({10, 10});
        ScanBlock scan;
        scan.LoadFromImage(data.image, data.channels.groups);
        EXPECT_TRUE(scan.SetHomeChannel(home, data.channels.groups));
        scan.StoreToImage(data.image, data.channels.groups);
        return data;
    };
    const auto home = [](const RadioData& data) {
        ScanBlock scan;
        scan.LoadFromImage(data.image, data.channels.groups);
        return std::pair{scan.homeChannel, scan.homeGroup};
    };
    test::ScriptedPrompter prompter;
    RadioData data = withHome(15);
    ChannelAllocation grow(data);
    grow.CommitCount(0, "16");
    grow.Apply(data, prompter);
    EXPECT_EQ(home(data), (std::pair{15, 1}));  // channel 15, now in group 1
    EXPECT_TRUE(prompter.messages.empty());

    data = withHome(18);
    ChannelAllocation shrink(data);
    shrink.CommitCount(1, "5");
    shrink.Apply(data, prompter);
    EXPECT_EQ(home(data), (std::pair{1, 1}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], (std::pair<int, std::string>{kMsgHomeChannelOutside, "18"}));
}

TEST(Allocation, TagsAreStoredWholeAndCancelLeavesTheTable) {
    RadioData data = WithCounts({10, 10});
    data.channels.groups[1].tag = "LONGNAME";
    const GroupTable before = data.channels.groups;
    {
        ChannelAllocation a(data);
        EXPECT_TRUE(a.CommitTag(1, "abc").accepted);
        EXPECT_FALSE(a.CommitTag(1, "a.b").accepted);
        EXPECT_FALSE(a.CommitTag(1, "NINECHARS").accepted);
        EXPECT_EQ(a.Tag(1), "ABC     ");
        a.CommitCount(0, "3");
        // Dropped without Apply: Cancel.
    }
    EXPECT_EQ(data.channels.groups[1].tag, before[1].tag);
    EXPECT_EQ(data.channels.groups[0].count, 10);

    test::ScriptedPrompter prompter;
    ChannelAllocation a(data);
    a.CommitTag(1, "abc");
    a.Apply(data, prompter);
    // No stale letters of the longer tag in the image.
    RadioData reloaded = data;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(reloaded.channels.groups[1].tag, "ABC     ");
    EXPECT_EQ(GroupLine(reloaded.channels, 1), " Group   2  TAG [ABC     ]  (  10  Channels )");
}

TEST(Allocation, OkDropsKeyTogglesOfEmptiedGroups) {
    RadioData data = WithCounts({10, 10, 10});
    PanelKeyBlock keys;
    keys.LoadFromImage(data.image, data.channels.groups);
    keys.toggles[kToggleA] = kToggleGroup3;
    keys.StoreToImage(data.image, data.option.type);
    test::ScriptedPrompter prompter;
    ChannelAllocation a(data);
    a.CommitCount(2, "0");
    a.Apply(data, prompter);
    // Read as if group 3 still had channels: the image itself holds "None".
    GroupTable full = data.channels.groups;
    full[2].count = 10;
    PanelKeyBlock after;
    after.LoadFromImage(data.image, full);
    EXPECT_EQ(after.toggles[kToggleA], kToggleNone);
}

}  // namespace
}  // namespace tq47
