// The channel grid control: a table view with two fixed header rows whose
// equal neighbours merge, no fixed column, dense rows and fixed column
// widths. It paints the grid state of the core and maps nothing to edits
// itself; the form view owns what keys and cursor moves do.
#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <functional>
#include <utility>

#include "core/editor/cell_text.h"

namespace tq47 {
class ChannelGrid;
}

// The two fixed header rows, painted as merged cells of the desktop style.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    GridHeaderView(const tq47::ChannelGrid& grid, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Height of one header row.
    int RowHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const tq47::ChannelGrid& grid_;
};

// The text and background colours the header rows are painted in: the
// palette's button colours, the text kept legible.
std::pair<QColor, QColor> HeaderColours(const QPalette& palette, QPalette::ColorGroup group);

class CCellEdit;

// Paints a cell's text in its colour, centred at the top, and the selection
// and focus of the desktop style. The texts of a grid repeat a lot ("-",
// "v", tone codes), so each is laid out once and kept. Its editor is the
// in-cell CCellEdit, laid one pixel over the cell on every side.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void ClearCache() { texts_.clear(); }
    // The text and background colours of a cell: the model's for a cell that
    // is not selected, the palette's selection colours kept legible for a
    // selected one.
    static std::pair<QColor, QColor> CellColours(const QStyleOptionViewItem& option, const QModelIndex& index);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The next editor opens holding `text` with the caret after it, instead
    // of the cell's edit text all selected.
    void SetOpeningText(const QString& text) { openingText_ = text; }
    CCellEdit* Editor() const;

private:
    const QStaticText& Laid(const QString& text, const QFont& font) const;
    mutable QHash<QString, QStaticText> texts_;
    mutable QString openingText_;
    mutable QPointer<CCellEdit> editor_;
};

class ChannelGridView : public QTableView {
    Q_OBJECT
public:
    ChannelGridView(const tq47::ChannelGrid& grid, QWidget* parent = nullptr);

    GridHeaderView* Header() const { return header_; }
    // Widths and hidden columns as the grid state says.
    void ApplyColumns();
    // The width a column is given at this font: its default width, widened
    // where its texts would otherwise be clipped.
    int ColumnWidth(int column) const;

    // Opens the in-cell editor on `index`: with `text` and the caret after
    // it, or with the cell's edit text selected when `text` is null.
    bool OpenEditor(const QModelIndex& index, const QString& text = QString());
    // The open editor, if any.
    CCellEdit* Editor() const;
    // Commits the open editor's text to the cell it was opened for and
    // closes it.
    void FinishEdit();
    // Keys the form view takes before the grid: true when it took the key.
    void SetKeyHandler(std::function<bool(QKeyEvent*)> handler) { keyHandler_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MeasureColumns();

    const tq47::ChannelGrid& grid_;
    GridHeaderView* header_;
    GridCellDelegate* cells_;
    std::array<int, tq47::kGridColumnCount> minimumWidths_{};
    std::function<bool(QKeyEvent*)> keyHandler_;
};
