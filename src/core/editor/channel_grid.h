// The channel grid's own state between two rebuilds: which channels its rows
// show, the texts of its two fixed header rows and how equal neighbours merge
// there, which columns are hidden, and the colour of each row. The window's
// grid paints exactly this; the cell texts come from cell_text.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/editor/cell_text.h"

namespace tq47 {

constexpr int kHeaderRows = 2;
constexpr int kTwipsPerPixel = 15;

// The system colours a row is painted in.
enum class RowColour {
    kWindowText,           // a programmed channel
    kInactiveCaptionText,  // a channel that is not programmed
};
RowColour RowColourOf(const ChannelEntry& entry);

// A run of neighbouring header cells of one row shown as one cell.
struct HeaderSpan {
    int first = 0;
    int last = 0;
    std::string text;
    bool operator==(const HeaderSpan&) const = default;
};
using HeaderRow = std::array<std::string, kGridColumnCount>;
// Equal neighbouring texts merge, empty ones included.
std::vector<HeaderSpan> MergeEqualNeighbours(const HeaderRow& row);

// A column's default width: its width in twips at 15 twips a pixel.
int DefaultColumnWidth(int column);

// Every text a column can show in its header rows or its cells (the widest
// tag stands for all tags), so a view can make room for the widest of them.
std::vector<std::string> ColumnSampleTexts(int column);

// F2: the next group that holds channels, past group 10 back to group 1;
// its first channel becomes current.
void NextGroup(RadioData& data);

class ChannelGrid {
public:
    // Out of line: clang 14 crashes building it inline in a test under the
    // sanitizers.
    ChannelGrid();

    // Lays the grid out for the current group: header texts of the first
    // layout, one row per channel, the current channel at the group's first,
    // and every column shown or hidden by the visibility flags (column 20 by
    // the Duty rule).
    void Rebuild(RadioData& data, const VisibilityFlags& flags);

    int RowCount() const { return rowCount_; }
    // The 0-based channel that data row `row` shows (column 0 reads it + 1).
    int ChannelOfRow(int row) const { return firstChannel_ + row; }
    // The cursor moved to data row `row`: its channel becomes current.
    void TrackCursor(ChannelCursor& cursor, int row) const;
    // What the cell texts depend on besides the entry, as of the rebuild.
    const CellContext& Context() const { return context_; }

    const std::string& Header(int row, int column) const { return headers_[row][column]; }
    const std::vector<HeaderSpan>& Spans(int row) const { return spans_[row]; }
    bool IsHidden(int column) const { return hidden_[column]; }
    // Pixels; 0 while hidden.
    int Width(int column) const { return hidden_[column] ? 0 : DefaultColumnWidth(column); }

    // Hiding blanks the column's header cells (" "); showing gives it its
    // default width and, when `rewriteHeaders`, the header texts a reshown
    // column carries ("Sub Audio", "Duty", " " in empty cells).
    void ShowColumn(int column, bool show, bool rewriteHeaders);
    // The View > Item toggle of flag `flag` that is now `shown`: its columns
    // follow, column 20 only where the Duty rule allows it.
    void ToggleFlag(int flag, bool shown);
    // The columns flag `flag` stands for in this layout.
    std::vector<int> ColumnsOfFlag(int flag) const;

    // Whether `other` lays the grid out the same way: the same rows showing
    // the same channels, headers, hidden columns and cell context. Then only
    // cell texts can differ, and a redraw of the cells does instead of a
    // rebuild.
    bool SameLayout(const ChannelGrid& other) const;

private:
    void MergeHeaders();

    int rowCount_ = 0;
    int firstChannel_ = 0;
    int optionType_ = 0;
    bool dutyAllowed_ = false;
    CellContext context_;
    std::array<HeaderRow, kHeaderRows> headers_{};
    std::array<std::vector<HeaderSpan>, kHeaderRows> spans_{};
    std::array<bool, kGridColumnCount> hidden_{};
};

}  // namespace tq47
