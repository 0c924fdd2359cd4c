/*
 * Serves the channel grid's cells from the core: each query maps the row to a channel through the
 * grid state and asks the core for the display text, edit text, spoken text or header text, so the
 * model itself holds only three colours and the commit callback. SetPalette derives those colours;
 * the constructor runs it with a default palette, and the view runs it again when its palette
 * changes. Edits go from setData to CommitCell, which takes nothing and returns false until
 * SetCommit has installed a callback. Reset, HeadersChanged, CellsChanged, RowChanged and
 * AllChanged only emit signals, so callers run them after the table or grid state has changed.
 */
#include "ui/editor/channel_grid_model.h"

#include "core/editor/cell_edit.h"
#include "core/editor/grid_colours.h"
#include "core/editor/grid_spoken.h"
#include "ui/base/qt_colours.h"

// Of the colours the core's rule gives for a cell in that row colour, only the text colour is
// kept.
QColor RowColourInPalette(tq47::RowColour colour, const QPalette& palette) {
    // The inactive caption text of the old desktop has no role of its own;
    // the placeholder text is the palette's dimmed text, made legible.
    return ToQColor(tq47::GridColours(PaletteColoursOf(palette), tq47::CellState(colour, false)).text);
}

ChannelGridModel::ChannelGridModel(const tq47::ChannelTable& table, const tq47::ChannelGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), table_(table), grid_(grid) {
    // Gives the colours a value before the view hands over its own palette.
    SetPalette(QPalette());
}

void ChannelGridModel::Reset() {
    // Nothing happens between begin and end: the data already changed in the table and grid, and
    // the reset makes views drop their indexes and ask rowCount and data again.
    beginResetModel();
    endResetModel();
}

void ChannelGridModel::HeadersChanged() { emit headerDataChanged(Qt::Horizontal, 0, tq47::kGridColumnCount - 1); }

void ChannelGridModel::SetPalette(const QPalette& palette) {
    programmed_ = RowColourInPalette(tq47::RowColour::kWindowText, palette);
    notProgrammed_ = RowColourInPalette(tq47::RowColour::kInactiveCaptionText, palette);
    // Every row gets the programmed background; only the text colour tells programmed rows from
    // the rest.
    background_ = ToQColor(tq47::GridColours(PaletteColoursOf(palette), tq47::GridState::kProgrammed).background);
    // With no rows, index(0, 0) would be invalid and the last row would be -1, so nothing is
    // emitted.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
    }
}

int ChannelGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tq47::kGridColumnCount;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // Every role below works on the channel, not the row; ForegroundRole uses it to index
    // table_.channels.
    const int channel = grid_.ChannelOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(tq47::CellText(table_, channel, index.column(), grid_.Context()));
    case Qt::EditRole: {
        // Cells with no edit text give an invalid QVariant; flags tests the same optional to
        // decide what is editable.
        const auto text = tq47::EditText(table_, channel, index.column());
        return text ? QString::fromStdString(*text) : QVariant();
    }
    case Qt::ForegroundRole:
        return tq47::RowColourOf(table_.channels[channel]) == tq47::RowColour::kWindowText ? programmed_
                                                                                           : notProgrammed_;
    case Qt::BackgroundRole: return background_;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignTop);
    case Qt::AccessibleTextRole:
        return QString::fromStdString(tq47::SpokenCell(grid_, table_, index.row(), index.column()));
    default: return {};
    }
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The rows have no header on the screen; a screen reader names them by
    // their channels.
    if (orientation == Qt::Vertical) {
        // Vertical headers answer only the accessible role and only for rows that exist.
        if (role != Qt::AccessibleTextRole || section < 0 || section >= rowCount()) return {};
        return QString::fromStdString(tq47::SpokenRow(grid_.ChannelOfRow(section)));
    }
    if (section < 0 || section >= tq47::kGridColumnCount) return {};
    switch (role) {
    case kHeaderRow0Role: return QString::fromStdString(grid_.Header(0, section));
    case kHeaderRow1Role:
    // DisplayRole falls through to row 1, so a plain header view shows the second header row.
    case Qt::DisplayRole: return QString::fromStdString(grid_.Header(1, section));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
    case Qt::AccessibleTextRole: return QString::fromStdString(tq47::SpokenColumn(grid_, section));
    default: return {};
    }
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // What cannot be seen cannot be edited.
    if (!grid_.IsHidden(index.column()) && tq47::EditText(table_, grid_.ChannelOfRow(index.row()), index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool ChannelGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // With no commit installed the edit is refused, so nothing looks taken.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !commit_) return false;
    return CommitCell(grid_.ChannelOfRow(index.row()), index.column(), value.toString());
}

int ChannelGridModel::ChannelOfRow(int row) const { return grid_.ChannelOfRow(row); }

int ChannelGridModel::RowOfChannel(int channel) const {
    // Rows hold consecutive channels starting at the first row's channel: if row 0 shows channel
    // 16, channel 20 is row 4, and channel 10 gives -6, which becomes -1.
    const int row = channel - grid_.ChannelOfRow(0);
    return row >= 0 && row < rowCount() ? row : -1;
}

void ChannelGridModel::CellsChanged(int channel, const std::vector<int>& columns) {
    const int row = RowOfChannel(channel);
    if (row < 0) return;
    for (const int column : columns) {
        // Column -1 stands for the row colour, which touches only the foreground of the whole row.
        if (column < 0) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole});
        } else {
            emit dataChanged(index(row, column), index(row, column),
                             {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
        }
    }
}

void ChannelGridModel::RowChanged(int channel) {
    const int row = RowOfChannel(channel);
    // No role list, so views refresh every role of the row.
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ChannelGridModel::AllChanged() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
