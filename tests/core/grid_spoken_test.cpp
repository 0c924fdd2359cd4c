// The channel grid as a screen reader says it: rows by channel, columns by
// the header text that names them, cells by both and their text.
#include <gtest/gtest.h>

#include "support/documents.h"

#include "core/editor/channel_grid.h"
#include "core/editor/grid_spoken.h"

namespace tq47 {
namespace {

using test::NewDocument;

TEST(GridSpoken, ACellSaysItsChannelItsColumnAndItsText) {
    RadioData data = NewDocument();
    for (auto& g : data.channels.groups) g.count = 0;
    data.channels.groups[0].count = 10;
    data.channels.groups[1].count = 10;
    ChannelEntry& twelve = data.channels.channels[11];
    twelve.SetProgrammed(true);
    twelve.rxFrequency = 15429500;
    twelve.tag = "        ";
    SelectGroup(data, 1);
    ChannelGrid grid;
    grid.Rebuild(data, DefaultVisibilityFlags());
    ASSERT_EQ(grid.ChannelOfRow(1), 11);
    EXPECT_EQ(SpokenRow(11), "Channel 12");
    EXPECT_EQ(SpokenCell(grid, data.channels, 1, kColReceive), "Channel 12, Receive, 154.29500");
    // The channel number cell reads without its padding; a blank tag says so.
    EXPECT_EQ(SpokenCell(grid, data.channels, 1, kColChn), "Channel 12, Chn, 12");
    EXPECT_EQ(SpokenCell(grid, data.channels, 1, kColTag), "Channel 12, TAG, blank");
}

TEST(GridSpoken, AColumnIsNamedByItsLowerHeaderAndItsGroupWhereThatAbbreviates) {
    RadioData data = NewDocument();
    ChannelGrid grid;
    // Clock Shift and LCHK are hidden by default: their header cells are
    // blank, and they are named as they read when shown.
    grid.Rebuild(data, DefaultVisibilityFlags());
    ASSERT_TRUE(grid.IsHidden(kColClockShiftTx));
    const std::pair<int, const char*> cases[] = {
        {kColChn, "Chn"},
        {kColTag, "TAG"},
        {kColReceive, "Receive"},  // "Frequency" over two whole words
        {kColTransmit, "Transmit"},
        {kColToneType, "SUB AUDIO Type"},  // "Dec" and "Enc" abbreviate: the whole group says it
        {kColDecode, "SUB AUDIO Dec"},
        {kColRxPowerSave, "Pwr Save RX"},
        {kColTxPowerSave, "Pwr Save TX"},
        {kColPowerH, "Power H"},
        {kColLockOut, "Lock out"},
        {kColPageSig, "Page"},
        {kColClockShiftTx, "Clock Shift TX"},
        {kColClockShiftRx, "Clock Shift RX"},
        {kColOptionBit, "Clock Shift Opt"},
        {kColLchk, "LCHK"},
    };
    for (const auto& [column, name] : cases) EXPECT_EQ(SpokenColumn(grid, column), name) << column;

    // Hiding and showing again keeps the names.
    grid.ToggleFlag(4, false);
    EXPECT_EQ(SpokenColumn(grid, kColDecode), "Sub Audio Dec");
    grid.ToggleFlag(4, true);
    EXPECT_EQ(SpokenColumn(grid, kColDecode), "Sub Audio Dec");
    EXPECT_EQ(SpokenColumn(grid, kColReceive), "Receive");
}

TEST(GridSpoken, EveryColumnOfEveryOptionUnitHasAName) {
    for (const int option : {kOptionNone, kOption2Tone, kOptionSubsig, kOptionScm150, kOptionScmd250, kOptionTrTrunk}) {
        RadioData data = NewDocument();
        data.option.type = static_cast<std::uint8_t>(option);
        for (const int everything : {0, 1}) {
            VisibilityFlags flags{};
            flags.fill(everything);
            ChannelGrid grid;
            grid.Rebuild(data, flags);
            for (int c = 0; c < kGridColumnCount; ++c) {
                EXPECT_FALSE(SpokenColumn(grid, c).empty()) << option << " " << c;
            }
        }
    }
}

}  // namespace
}  // namespace tq47
