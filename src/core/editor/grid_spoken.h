// The channel grid as a screen reader says it: a row by its channel, a
// column by its header, a cell by both and its text, so moving the cursor
// reads "Channel 12, Receive, 154.29500".
#pragma once

#include <string>

#include "core/editor/channel_grid.h"

namespace tq47 {

// The string table's texts of the spoken grid.
enum SpokenGridString : int {
    kStrSpokenRow = 41850,    // "Channel %1": a row, by its 1-based channel
    kStrSpokenCell = 41851,   // "%1, %2, %3": the row, the column, the cell's text
    kStrSpokenBlank = 41852,  // what a cell without text says instead
    kStrSpokenGrid = 41853,   // the grid's own name
};

// "Channel 12" of 0-based channel 11.
std::string SpokenRow(int channel);

// The name of a column. The lower header row names it ("Receive"); where
// a group in the upper row holds a column whose lower text is an
// abbreviation (under four characters: "RX", "H", "out"), every column of
// the group is named with the group's text before its own ("Pwr Save RX",
// "Lock out", "SUB AUDIO Type"). A hidden column, whose header cells are
// blank, is named by the texts it shows when shown again.
std::string SpokenColumn(const ChannelGrid& grid, int column);

// What a cell says: its row, its column and its text, spaces trimmed, or
// kStrSpokenBlank when it has none.
std::string SpokenCell(const ChannelGrid& grid, const ChannelTable& table, int row, int column);

}  // namespace tq47
