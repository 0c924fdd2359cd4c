#include "ui/editor/channel_grid_model.h"

QColor RowColourInPalette(tq47::RowColour colour, const QPalette& palette) {
    // The inactive caption text of the old desktop has no role of its own;
    // the placeholder text is the palette's dimmed text that stays legible.
    return colour == tq47::RowColour::kWindowText ? palette.color(QPalette::Active, QPalette::Text)
                                                  : palette.color(QPalette::Active, QPalette::PlaceholderText);
}

ChannelGridModel::ChannelGridModel(const tq47::ChannelTable& table, const tq47::ChannelGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), table_(table), grid_(grid) {
    SetPalette(QPalette());
}

void ChannelGridModel::Reset() {
    beginResetModel();
    endResetModel();
}

void ChannelGridModel::HeadersChanged() { emit headerDataChanged(Qt::Horizontal, 0, tq47::kGridColumnCount - 1); }

void ChannelGridModel::SetPalette(const QPalette& palette) {
    programmed_ = RowColourInPalette(tq47::RowColour::kWindowText, palette);
    notProgrammed_ = RowColourInPalette(tq47::RowColour::kInactiveCaptionText, palette);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int ChannelGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tq47::kGridColumnCount;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int channel = grid_.ChannelOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(tq47::CellText(table_, channel, index.column(), grid_.Context()));
    case Qt::ForegroundRole:
        return tq47::RowColourOf(table_.channels[channel]) == tq47::RowColour::kWindowText ? programmed_
                                                                                           : notProgrammed_;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignTop);
    default: return {};
    }
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= tq47::kGridColumnCount) return {};
    switch (role) {
    case kHeaderRow0Role: return QString::fromStdString(grid_.Header(0, section));
    case kHeaderRow1Role:
    case Qt::DisplayRole: return QString::fromStdString(grid_.Header(1, section));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
    default: return {};
    }
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
