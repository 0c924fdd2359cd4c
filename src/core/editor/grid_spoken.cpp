/*
 * Builds what a screen reader says for the channel grid: a row from its channel, a column from its
 * two header rows, a cell from both plus its trimmed text. Every header text goes through
 * HeaderOf, so a column shown blank is still named.
 */
#include "core/editor/grid_spoken.h"

#include "core/base/string_table.h"
#include "core/base/text.h"

namespace tq47 {
namespace {

// A column's header text of `row`, as it shows or would show.
std::string HeaderOf(const ChannelGrid& grid, int row, int column) {
    std::string text(Trim(grid.Header(row, column)));
    // A blank grid header is what a hidden column shows, so the text is taken from HeaderText
    // instead.
    if (text.empty()) text = Trim(HeaderText(row, column, grid.Context().optionType, true));
    return text;
}

}  // namespace

std::string SpokenRow(int channel) { return FormatString(kStrSpokenRow, std::to_string(channel + 1)); }

std::string SpokenColumn(const ChannelGrid& grid, int column) {
    const std::string own = HeaderOf(grid, 1, column);
    const std::string group = HeaderOf(grid, 0, column);
    if (group.empty()) return own;
    // The group: the neighbours under the same upper text.
    int first = column;
    while (first > 0 && HeaderOf(grid, 0, first - 1) == group) --first;
    int last = column;
    while (last + 1 < kGridColumnCount && HeaderOf(grid, 0, last + 1) == group) ++last;
    bool abbreviated = false;
    // Every column of the group is checked, so one short lower text such as "RX" gives the group
    // prefix to each of its neighbours too.
    for (int c = first; c <= last; ++c) abbreviated = abbreviated || HeaderOf(grid, 1, c).size() < 4;
    if (!abbreviated) return own;
    // A column with no lower text of its own is named by the group text alone.
    return own.empty() ? group : group + " " + own;
}

std::string SpokenCell(const ChannelGrid& grid, const ChannelTable& table, int row, int column) {
    // The spoken number is the channel the grid maps the row to, not the row index.
    const int channel = grid.ChannelOfRow(row);
    std::string text(Trim(CellText(table, channel, column, grid.Context())));
    if (text.empty()) text = StringText(kStrSpokenBlank);
    return FormatString(kStrSpokenCell, JoinInserts({SpokenRow(channel), SpokenColumn(grid, column), text}));
}

}  // namespace tq47
