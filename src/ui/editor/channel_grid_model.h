// The channel grid's item model: one row per channel of the current group,
// 25 columns. It keeps no channel data: every text comes from the core's
// cell texts and the grid state of the last rebuild, every colour from the
// row colour and the core's grid colour rule on the palette. TAG, Receive and Transmit of a
// programmed channel are editable; setData hands the text to the commit
// the view installs, which runs the core's rules. What a screen reader says
// of a cell, a row and a column (Qt::AccessibleTextRole) is the core's
// spoken grid.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>
#include <functional>
#include <vector>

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
    // The colours that stand in for the system colours of the rows (text and
    // background, kept legible on the palette's base).
    void SetPalette(const QPalette& palette);
    // The cells of 0-based `channel` that a change in `column` touches (the
    // dependency table; -1 stands for the row colour), when its row shows.
    void CellsChanged(int channel, const std::vector<int>& columns);
    // Every cell of the channel's row.
    void RowChanged(int channel);
    // Every cell (the data came back from an undo step, say).
    void AllChanged();
    // The row that shows 0-based `channel`, or -1.
    int RowOfChannel(int channel) const;

    // Commits the text of cell (channel, column): true when it was taken.
    using Commit = std::function<bool(int channel, int column, const QString& text)>;
    void SetCommit(Commit commit) { commit_ = std::move(commit); }
    bool CommitCell(int channel, int column, const QString& text) { return commit_ && commit_(channel, column, text); }
    int ChannelOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    const tq47::ChannelTable& table_;
    const tq47::ChannelGrid& grid_;
    QColor programmed_;
    QColor notProgrammed_;
    QColor background_;
    Commit commit_;
};

// The text colour a row colour stands for in the palette's active group.
QColor RowColourInPalette(tq47::RowColour colour, const QPalette& palette);
