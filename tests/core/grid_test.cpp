// The channel grid's state: rows of the current group, merged header rows,
// hidden columns, the toggle of View > Item, row colours and F2.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/documents.h"

#include "core/document/demo_document.h"
#include "core/editor/channel_grid.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

using test::NewDocument;

// Builds a new document whose groups hold exactly the given counts in order. Every count is zeroed
// first, because a new document puts all 200 channels in group 0. The list must be no longer than
// the group table, since g indexes it directly, and each count is narrowed to a byte.
RadioData WithGroups(std::initializer_list<int> counts) {
    RadioData data = NewDocument();
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = 0;
    int g = 0;
    for (int count : counts) t.groups[g++].count = static_cast<std::uint8_t>(count);
    return data;
}

// Writes each merged header span of a row as "first-last:text", so a whole header row compares as
// one vector; a span with empty text shows as "0-3:".
std::vector<std::string> SpanTexts(const ChannelGrid& grid, int row) {
    std::vector<std::string> texts;
    for (const auto& s : grid.Spans(row)) {
        texts.push_back(std::to_string(s.first) + "-" + std::to_string(s.last) + ":" + s.text);
    }
    return texts;
}

TEST(GridLayout, RowsShowTheCurrentGroupOnly) {
    RadioData data = WithGroups({3, 1, 0, 5});
    ChannelGrid grid;
    // With counts {3, 1, 0, 5}, group 0 holds channels 0-2, group 1 channel 3, group 2 none and
    // group 3 channels 4-8; each tuple is (group, row count, first channel). Putting the cursor on
    // channel 150 before each rebuild shows that the rebuild moves it back to the group's first
    // channel.
    for (auto [group, rows, first] : {std::tuple{0, 3, 0}, {1, 1, 3}, {3, 5, 4}}) {
        SelectGroup(data, group);
        data.cursor.channel = 150;
        grid.Rebuild(data, DefaultVisibilityFlags());
        EXPECT_EQ(grid.RowCount(), rows) << group;
        EXPECT_EQ(grid.ChannelOfRow(0), first) << group;
        // The current channel is the group's first.
        EXPECT_EQ(data.cursor.channel, first) << group;
    }
    // The cursor makes its row's channel current; a row beyond is ignored.
    grid.TrackCursor(data.cursor, 4);
    // The loop ends on group 3, whose rows 0-4 are channels 4-8, so row 4 makes channel 8 current;
    // row 5 is past the last row and leaves it there.
    EXPECT_EQ(data.cursor.channel, 8);
    grid.TrackCursor(data.cursor, 5);
    EXPECT_EQ(data.cursor.channel, 8);
}

TEST(GridLayout, HeaderRowsMergeEqualNeighbours) {
    RadioData data = NewDocument();
    ChannelGrid grid;
    // Everything shown; DUTY is hidden by its rule (no 2Tone unit), and a
    // hidden column's header cells read " ".
    grid.Rebuild(data, VisibilityFlags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The upper row spans all 25 columns, 0 to 24. Runs of equal text merge, empty ones included
    // (13-17). The hidden DUTY column, 20, reads " " and so stays apart from its empty neighbours.
    EXPECT_EQ(SpanTexts(grid, 0),
              (std::vector<std::string>{"0-3:", "4-5:Frequency", "6-8:SUB AUDIO", "9-10:Pwr Save", "11-12:Power",
                                        "13-17:", "18-18:Lock", "19-19:", "20-20: ", "21-23:Clock Shift", "24-24:"}));
    // With everything shown, no two neighbouring lower headers share a text, so each of the 25
    // columns is its own span.
    EXPECT_EQ(grid.Spans(1).size(), 25u);
    EXPECT_EQ(grid.Header(1, kColTransmit), "Transmit");
    // Hidden columns become blanks, and neighbouring blanks merge too.
    grid.ToggleFlag(7, false);
    // Once flags 7 and 8 are off, columns 13 and 14 both read " " and merge into one span. It is
    // still at index 13 because columns 0-12 each keep a span of their own.
    grid.ToggleFlag(8, false);
    EXPECT_EQ(grid.Header(1, kColScan), " ");
    EXPECT_EQ(SpanTexts(grid, 1)[13], "13-14: ");
}

// The same grid is rebuilt for every case, so a header left over from the previous option type
// would show as a mismatch.
TEST(GridLayout, PageSigHeaderFollowsTheOptionUnit) {
    struct {
        int type;
        const char* header;
    } cases[] = {{kOptionNone, "Page"},  {kOption2Tone, "2Ton"},  {kOptionSubsig, "SIG"},
                 {kOptionScm150, "SIG"}, {kOptionScmd250, "SIG"}, {kOptionTrTrunk, "Page"}};
    RadioData data = NewDocument();
    ChannelGrid grid;
    for (const auto& c : cases) {
        data.option.type = static_cast<std::uint8_t>(c.type);
        grid.Rebuild(data, DefaultVisibilityFlags());
        EXPECT_EQ(grid.Header(1, kColPageSig), c.header) << c.type;
    }
}

TEST(GridLayout, RebuildHidesColumnsByFlagsAndTheDutyRule) {
    RadioData data = NewDocument();
    ChannelGrid grid;
    // clang-format off
    const auto hidden = [&] {
        std::vector<int> columns;
        for (int c = 0; c < kGridColumnCount; ++c) {
            if (grid.IsHidden(c)) columns.push_back(c);
        }
        return columns;
    };
    // clang-format on
    grid.Rebuild(data, DefaultVisibilityFlags());
    // Default flags hide DUTY, which needs a 2Tone unit that a new document lacks, and columns
    // 21-24 (Clock Shift and LCHK). A hidden column has width 0.
    EXPECT_EQ(hidden(), (std::vector<int>{kColDuty, 21, 22, 23, 24}));
    EXPECT_EQ(grid.Width(kColReceive), 72);
    EXPECT_EQ(grid.Width(kColDecode), 40);
    EXPECT_EQ(grid.Width(kColPri), 32);
    EXPECT_EQ(grid.Width(kColLchk), 0);

    // With all 16 flags off, 24 of the 25 columns are hidden; no flag hides Chn.
    VisibilityFlags flags{};  // everything off: only "Chn" stays
    grid.Rebuild(data, flags);
    EXPECT_EQ(hidden().size(), 24u);
    EXPECT_FALSE(grid.IsHidden(kColChn));

    // Duty: 2Tone and firmware 1.26 or later, then by flag 13.
    struct {
        int type;
        int firmware;
        int flag13;
        bool shown;
    } duty[] = {{kOption2Tone, 126, 1, true},
                {kOption2Tone, 125, 1, false},
                {kOption2Tone, 154, 0, false},
                {kOptionSubsig, 154, 1, false},
                {kOptionNone, 200, 1, false}};
    // Each row breaks one condition of the rule in turn. Firmware is stored as a whole number, so
    // 126 is 1.26 and 125 is one step below it. Flag 13 at 0 hides DUTY even with 2Tone, and other
    // units never show it. Page/Sig follows flag 13 alone.
    for (const auto& d : duty) {
        data.option.type = static_cast<std::uint8_t>(d.type);
        // Only the image is written and identification is not reloaded, so the rule is expected to
        // read the firmware from the image.
        Write(data.image, ident::kFirmware, static_cast<std::uint32_t>(d.firmware));
        flags = DefaultVisibilityFlags();
        flags[13] = d.flag13;
        grid.Rebuild(data, flags);
        EXPECT_EQ(!grid.IsHidden(kColDuty), d.shown) << d.type << " " << d.firmware;
        EXPECT_EQ(!grid.IsHidden(kColPageSig), d.flag13 == 1);
    }
}

TEST(GridLayout, MenuToggleHidesAndShowsWithTheSecondHeaderTable) {
    RadioData data = NewDocument();
    ChannelGrid grid;
    grid.Rebuild(data, DefaultVisibilityFlags());

    // Flag 3 covers both frequency columns: turning it off zeroes both widths and blanks their
    // headers.
    grid.ToggleFlag(3, false);
    EXPECT_TRUE(grid.IsHidden(kColReceive) && grid.IsHidden(kColTransmit));
    EXPECT_EQ(grid.Width(kColReceive), 0);
    EXPECT_EQ(grid.Header(0, kColReceive), " ");
    grid.ToggleFlag(3, true);
    EXPECT_EQ(SpanTexts(grid, 0)[1], "4-5:Frequency");
    EXPECT_EQ(grid.Header(1, kColReceive), "Receive");
    EXPECT_EQ(grid.Header(1, kColTransmit), "Transmit");

    // Flag 14 shows the three clock-shift columns, 21-23, under one merged "Clock Shift" span.
    grid.ToggleFlag(14, true);
    EXPECT_EQ(SpanTexts(grid, 0)[9], "21-23:Clock Shift");
    EXPECT_EQ(grid.Header(1, 21) + grid.Header(1, 22) + grid.Header(1, 23), "TXRXOpt");

    // The second table: "Sub Audio", and " " where the first had nothing.
    grid.ToggleFlag(4, false);
    grid.ToggleFlag(4, true);
    EXPECT_EQ(grid.Header(0, kColDecode), "Sub Audio");
    grid.ToggleFlag(0, false);
    grid.ToggleFlag(0, true);
    EXPECT_EQ(grid.Header(0, kColPri), " ");
    EXPECT_EQ(grid.Header(1, kColPri), "Pri");
    // A rebuild lays the first table out again.
    grid.Rebuild(data, DefaultVisibilityFlags());
    EXPECT_EQ(grid.Header(0, kColDecode), "SUB AUDIO");
    EXPECT_EQ(grid.Header(0, kColPri), "");
}

TEST(GridLayout, PageSigToggleTakesDutyOnlyWhereTheRuleAllows) {
    RadioData data = NewDocument();
    ChannelGrid grid;
    Write(data.image, ident::kFirmware, 154u);
    data.option.type = kOptionSubsig;
    grid.Rebuild(data, DefaultVisibilityFlags());
    // With a SIG unit, flag 13 maps only to Page/Sig, so toggling it never reveals DUTY.
    EXPECT_EQ(grid.ColumnsOfFlag(13), std::vector<int>{kColPageSig});
    grid.ToggleFlag(13, false);
    grid.ToggleFlag(13, true);
    EXPECT_TRUE(grid.IsHidden(kColDuty));
    EXPECT_FALSE(grid.IsHidden(kColPageSig));

    data.option.type = kOption2Tone;
    grid.Rebuild(data, DefaultVisibilityFlags());
    // With 2Tone at firmware 1.54, the same flag maps to both columns, and hiding or showing moves
    // DUTY along with Page/Sig.
    EXPECT_EQ(grid.ColumnsOfFlag(13), (std::vector<int>{kColPageSig, kColDuty}));
    grid.ToggleFlag(13, false);
    EXPECT_TRUE(grid.IsHidden(kColDuty));
    grid.ToggleFlag(13, true);
    EXPECT_FALSE(grid.IsHidden(kColDuty));
    EXPECT_EQ(grid.Header(1, kColDuty), "Duty");
}

TEST(GridRows, ColourFollowsTheProgrammedFlag) {
    ChannelEntry entry;
    // 0xF1 and 0xF0 differ only in bit 0, and that bit alone switches between the programmed and
    // the dimmed colour.
    entry.flags = 0xF1;
    EXPECT_EQ(RowColourOf(entry), RowColour::kWindowText);
    entry.flags = 0xF0;
    EXPECT_EQ(RowColourOf(entry), RowColour::kInactiveCaptionText);
}

TEST(GridRows, NextGroupSkipsEmptyGroupsAndWraps) {
    RadioData data = WithGroups({5, 0, 7});
    SelectGroup(data, 0);
    std::vector<int> visited;
    // With counts {5, 0, 7}, each step skips empty group 1: 0 goes to 2, then wraps to 0, then
    // goes to 2. The cursor lands on channel 5, the first of group 2.
    for (int i = 0; i < 3; ++i) {
        NextGroup(data);
        visited.push_back(data.cursor.group);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(data.cursor.channel, 5);

    // The last group steps to the first.
    data = WithGroups({1, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    // From group 9 the step wraps to group 0; from 0 it skips the eight empty groups and lands on
    // 9.
    SelectGroup(data, 9);
    NextGroup(data);
    EXPECT_EQ(data.cursor.group, 0);
    NextGroup(data);
    EXPECT_EQ(data.cursor.group, 9);
}

TEST(GridRows, EmptyTableGivesNoRows) {
    // With no channels anywhere, both SelectGroup and NextGroup leave a grid of zero rows.
    RadioData data = WithGroups({});
    SelectGroup(data, 0);
    ChannelGrid grid;
    grid.Rebuild(data, DefaultVisibilityFlags());
    EXPECT_EQ(grid.RowCount(), 0);
    NextGroup(data);
    grid.Rebuild(data, DefaultVisibilityFlags());
    EXPECT_EQ(grid.RowCount(), 0);
}

// The widths are made for the sample texts; every text a real channel shows
// in a column of a fixed vocabulary must be among them.
TEST(GridRows, SampleTextsCoverWhatCellsShow) {
    RadioData data;
    MakeDemoDocument(data);
    // The loop assumes the option constants run contiguously from kOptionNone to kOptionTrTrunk.
    // The context is made before the channels change, and the changes build up from one option
    // type to the next.
    for (int type = kOptionNone; type <= kOptionTrTrunk; ++type) {
        data.option.type = static_cast<std::uint8_t>(type);
        const CellContext ctx = MakeCellContext(data);
        for (int n = 0; n < 40; ++n) {
            auto& c = data.channels.channels[n];
            // attr[0] is XORed with n once per option type, so its low bits alternate between
            // changed and restored from type to type. The other fields give every channel a
            // different mix: attr[3] and extra[1] cycle through 0-15, toneKind through 0-2 and the
            // scan attribute through 0-3.
            c.attr[0] ^= static_cast<std::uint8_t>(n);
            c.attr[1] = static_cast<std::uint8_t>(n * 7);
            c.attr[3] = static_cast<std::uint8_t>(n % 16);
            c.extra[1] = static_cast<std::uint8_t>(n % 16);
            c.toneKind = static_cast<std::uint8_t>(n % 3);
            c.SetScanAttribute(n % 4);
            for (int col = 0; col < kGridColumnCount; ++col) {
                // Chn, TAG and the two frequencies show free values, so they have no fixed
                // vocabulary to check against.
                if (col == kColChn || col == kColTag || col == kColReceive || col == kColTransmit) continue;
                const auto samples = ColumnSampleTexts(col);
                const std::string text = CellText(data.channels, n, col, ctx);
                EXPECT_NE(std::find(samples.begin(), samples.end(), text), samples.end())
                    << "column " << col << " text '" << text << "'";
            }
        }
    }
    // Shared header texts are measured over their span, not per column.
    const auto receive = ColumnSampleTexts(kColReceive);
    // "Frequency" heads the span of Receive and Transmit together, so it is not counted in
    // Receive's width. "Lock" heads column 18 alone, so it must be among Lock out's samples.
    EXPECT_EQ(std::find(receive.begin(), receive.end(), "Frequency"), receive.end());
    const auto lock = ColumnSampleTexts(kColLockOut);
    EXPECT_NE(std::find(lock.begin(), lock.end(), "Lock"), lock.end());
}

}  // namespace
}  // namespace tq47
