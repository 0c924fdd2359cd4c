// The channel grid's item model: one row per channel of the current group,
// 25 columns. It keeps no channel data: every text comes from the core's
// cell texts and the grid state of the last rebuild, every colour from the
// row colour translated into the palette.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>

#include "core/editor/channel_grid.h"

class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Header data roles of the two fixed rows (Qt::DisplayRole gives row 1).
    enum Role { kHeaderRow0Role = Qt::UserRole, kHeaderRow1Role };

    ChannelGridModel(const tq47::ChannelTable& table, const tq47::ChannelGrid& grid, QObject* parent = nullptr);

    // The grid state changed as a whole (a rebuild): every row anew.
    void Reset();
    // The header texts changed (a column shown or hidden).
    void HeadersChanged();
    // The colours that stand in for the system colours of the rows.
    void SetPalette(const QPalette& palette);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const tq47::ChannelTable& table_;
    const tq47::ChannelGrid& grid_;
    QColor programmed_;
    QColor notProgrammed_;
};

// The palette colour a row colour stands for.
QColor RowColourInPalette(tq47::RowColour colour, const QPalette& palette);
