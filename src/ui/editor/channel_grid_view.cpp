/*
 * Draws and edits the channel grid. ChannelGridView is a table view whose GridHeaderView paints
 * two header rows of merged spans from the grid state, and whose GridCellDelegate paints each cell
 * from cached laid-out text and opens CCellEdit editors. Edit triggers are off, so editors open
 * only through OpenEditor, which hands an opening text to the delegate so that a typed character
 * starts the edit. A commit goes to the channel and column stored in the editor, through the
 * model's CommitCell, not to whatever the index shows by then. Column widths are the larger of the
 * core default and a measured minimum; MeasureColumns must run before ApplyColumns, and both run
 * again on a font or style change.
 */
#include "ui/editor/channel_grid_view.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "core/base/spoken_text.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_grid.h"
#include "core/editor/grid_colours.h"
#include "ui/base/qt_colours.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/channel_grid_model.h"

namespace {

// Room around a cell text, both sides together, as the style's item margin gives it.
int TextPadding(const QWidget* widget) {
    // The margin plus 3 on each side: a margin of 1 gives 2 * (1 + 3) = 8 pixels.
    return 2 * (widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 3);
}

QPalette::ColorGroup GroupOf(QStyle::State state) {
    // A disabled state wins over active or inactive.
    if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
    return (state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

std::pair<QColor, QColor> ToPair(const tq47::TextColours& colours) {
    return {ToQColor(colours.text), ToQColor(colours.background)};
}

}  // namespace

std::pair<QColor, QColor> HeaderColours(const QPalette& palette, QPalette::ColorGroup group) {
    // First the text colour, then the background, for the header state in the given palette group.
    return ToPair(tq47::GridColours(PaletteColoursOf(palette, group), tq47::GridState::kHeader));
}

std::pair<QColor, QColor> GridCellDelegate::CellColours(const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A selected cell takes the palette's selection colours for the widget's state; any other cell
    // takes the colours the model gives.
    if (option.state & QStyle::State_Selected) {
        return ToPair(
            tq47::GridColours(PaletteColoursOf(option.palette, GroupOf(option.state)), tq47::GridState::kSelected));
    }
    return {index.data(Qt::ForegroundRole).value<QColor>(), index.data(Qt::BackgroundRole).value<QColor>()};
}

GridHeaderView::GridHeaderView(const tq47::ChannelGrid& grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
    // Sizes are fixed and set by ApplyColumns, and a minimum of 0 lets a column shrink to nothing.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
}

// One header row is the font height plus 6 pixels; sizeHint asks for two of them.
int GridHeaderView::RowHeight() const { return fontMetrics().height() + 6; }

QSize GridHeaderView::sizeHint() const { return {QHeaderView::sizeHint().width(), 2 * RowHeight()}; }

void GridHeaderView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    // Each header row gets half of the actual height, whatever sizeHint asked for.
    const int rowHeight = height() / 2;
    // The style paints the texts in the button text colour, kept legible.
    QPalette texts = palette();
    // Only the active and inactive groups get the legible header text; the disabled group keeps
    // the palette's own.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        texts.setColor(group, QPalette::ButtonText, HeaderColours(palette(), group).first);
    }
    for (int row = 0; row < tq47::kHeaderRows; ++row) {
        for (const tq47::HeaderSpan& span : grid_.Spans(row)) {
            // A merged cell reaches over the columns of its span that show.
            int left = -1;
            int right = -1;
            // Hidden and zero-width sections are skipped, so for a span of columns 3 to 5 with 4
            // hidden, the rect runs from the left edge of 3 to the right edge of 5.
            for (int c = span.first; c <= span.last && c < count(); ++c) {
                if (isSectionHidden(c) || sectionSize(c) == 0) continue;
                const int x = sectionViewportPosition(c);
                if (left < 0) left = x;
                right = x + sectionSize(c);
            }
            // A span with no visible column draws nothing.
            if (left < 0) continue;
            const QRect rect(left, row * rowHeight, right - left, rowHeight);
            // Spans outside the region to repaint are not drawn.
            if (!rect.intersects(event->rect())) continue;
            QStyleOptionHeader option;
            option.initFrom(this);
            option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
            option.orientation = Qt::Horizontal;
            option.rect = rect;
            // The span is drawn as one middle section named by its first column.
            option.section = span.first;
            option.text = QString::fromStdString(span.text);
            option.textAlignment = Qt::AlignCenter;
            option.palette = texts;
            option.position = QStyleOptionHeader::Middle;
            option.selectedPosition = QStyleOptionHeader::NotAdjacent;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }
}

const QStaticText& GridCellDelegate::Laid(const QString& text, const QFont& font) const {
    // The cache is keyed by text alone, not by font, so ClearCache must run when the font changes.
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // When the cache grows past 4096 entries it is emptied as a whole rather than trimmed.
        if (texts_.size() > 4096) texts_.clear();  // garbage images can make many texts
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        it = texts_.insert(text, laid);
    }
    return *it;
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool selected = option.state & QStyle::State_Selected;
    const auto [colour, background] = CellColours(option, index);
    if (selected) {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    } else if (background.isValid()) {
        painter->fillRect(option.rect, background);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QStaticText& laid = Laid(text, option.font);
        // The text is centred across the cell: in a 60-pixel cell, a 21-pixel text starts (60 -
        // 21) / 2 = 19 pixels in, and 2 pixels below the top, to match the model's top alignment.
        const int x = option.rect.x() + (option.rect.width() - qRound(laid.size().width())) / 2;
        const int y = option.rect.y() + 2;
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(option.font);
        painter->setPen(colour);
        painter->drawStaticText(x, y, laid);
        painter->restore();
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        // The focus frame sits one pixel inside the cell.
        focus.rect = option.rect.adjusted(1, 1, -1, -1);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = background;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ChannelGridModel*>(index.model());
    // Only a ChannelGridModel can supply the channel, so any other model gets no editor.
    if (!model) return nullptr;
    auto* editor = new CCellEdit(model->ChannelOfRow(index.row()), index.column(), parent);
    // Named by the cell it edits: "Channel 12, Receive".
    const QString row = model->headerData(index.row(), Qt::Vertical, Qt::AccessibleTextRole).toString();
    const QString column = model->headerData(index.column(), Qt::Horizontal, Qt::AccessibleTextRole).toString();
    editor->setAccessibleName(QString::fromStdString(tq47::SpokenName(row.toStdString(), column.toStdString())));
    // The delegate keeps the last editor it made, so that the view can find it through Editor().
    editor_ = editor;
    return editor;
}

CCellEdit* GridCellDelegate::Editor() const { return editor_; }

void GridCellDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const {
    auto* editor = qobject_cast<CCellEdit*>(widget);
    // Once open, the editor's text is the user's: a redraw of its cell
    // does not put the cell's text back.
    if (!editor || editor->property("opened").toBool()) return;
    // The first call marks the editor, so later calls for the same editor return at once.
    editor->setProperty("opened", true);
    // A non-null opening text (a typed character) replaces the cell text with the caret at its
    // end, and is cleared so that a later editor shows the cell's own text.
    if (!openingText_.isNull()) {
        editor->setText(openingText_);
        editor->deselect();
        editor->end(false);
        openingText_ = QString();
        return;
    }
    editor->setText(index.data(Qt::EditRole).toString());
    // Opened without a character, the cell's text is all selected, so typing replaces it.
    editor->selectAll();
}

void GridCellDelegate::setModelData(QWidget* widget, QAbstractItemModel* model, const QModelIndex&) const {
    auto* editor = qobject_cast<CCellEdit*>(widget);
    auto* grid = qobject_cast<ChannelGridModel*>(model);
    // The cell the editor was opened for, whatever the rows show now.
    if (editor && grid) grid->CommitCell(editor->Channel(), editor->Column(), editor->text());
}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    // The editor reaches one pixel past the cell on each side.
    editor->setGeometry(option.rect.adjusted(-1, -1, 1, 1));
}

ChannelGridView::ChannelGridView(const tq47::ChannelGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), header_(new GridHeaderView(grid, this)), cells_(new GridCellDelegate(this)) {
    setHorizontalHeader(header_);
    setItemDelegate(cells_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    // Editors open only through OpenEditor; Tab leaves the grid instead of moving between cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    MeasureColumns();
}

void ChannelGridView::MeasureColumns() {
    const QFontMetrics cells(font());
    const QFontMetrics headers(header_->font());
    const int padding = TextPadding(this);
    // Each column's minimum fits its widest sample text in either the cell font or the header
    // font, plus the padding.
    for (int c = 0; c < tq47::kGridColumnCount; ++c) {
        int widest = 0;
        for (const std::string& text : tq47::ColumnSampleTexts(c)) {
            const QString t = QString::fromStdString(text);
            widest = std::max({widest, cells.horizontalAdvance(t), headers.horizontalAdvance(t)});
        }
        minimumWidths_[c] = widest + padding;
    }
    // A header over several columns (a translation may be longer than the
    // columns under it): the shortfall goes to its columns evenly.
    for (const bool reshown : {false, true}) {
        for (int first = 0; first < tq47::kGridColumnCount;) {
            const std::string text = tq47::HeaderText(0, first, tq47::kOptionNone, reshown);
            int last = first;
            while (last + 1 < tq47::kGridColumnCount &&
                   tq47::HeaderText(0, last + 1, tq47::kOptionNone, reshown) == text)
                ++last;
            int width = 0;
            for (int c = first; c <= last; ++c) width += ColumnWidth(c);
            // ColumnWidth already includes any raise from the first pass, so the second pass adds
            // only what is still short.
            const int shortfall = headers.horizontalAdvance(QString::fromStdString(text)) + padding - width;
            const int columns = last - first + 1;
            // The shortfall is split and rounded up: 10 pixels over 3 columns raises each by 4.
            if (columns > 1 && shortfall > 0) {
                for (int c = first; c <= last; ++c)
                    minimumWidths_[c] = ColumnWidth(c) + (shortfall + columns - 1) / columns;
            }
            first = last + 1;
        }
    }
    // Dense rows: the text and a little air.
    verticalHeader()->setDefaultSectionSize(cells.height() + 4);
}

int ChannelGridView::ColumnWidth(int column) const {
    // The core default is a floor that the measured minimum can only raise.
    return std::max(tq47::DefaultColumnWidth(column), minimumWidths_[column]);
}

void ChannelGridView::ApplyColumns() {
    // Also bounded by the header's count, which is smaller while the model has fewer columns.
    for (int c = 0; c < tq47::kGridColumnCount && c < header_->count(); ++c) {
        header_->resizeSection(c, ColumnWidth(c));
        header_->setSectionHidden(c, grid_.IsHidden(c));
    }
    header_->viewport()->update();
}

bool ChannelGridView::OpenEditor(const QModelIndex& index, const QString& text) {
    // Invalid or non-editable cells open nothing and return false.
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable)) return false;
    // An edit that is still open is committed to its own cell before the next one opens.
    FinishEdit();
    setCurrentIndex(index);
    // The opening text is set only around edit(), so no editor opened later picks it up.
    cells_->SetOpeningText(text);
    edit(index);
    cells_->SetOpeningText(QString());
    CCellEdit* editor = Editor();
    // No visible editor means edit() did not open one.
    if (!editor) return false;
    editor->setFocus();
    // Opened by a typed character: the next one is appended.
    if (!text.isNull()) {
        editor->deselect();
        editor->end(false);
    }
    return true;
}

CCellEdit* ChannelGridView::Editor() const {
    CCellEdit* editor = cells_->Editor();
    // Only a visible editor counts as open.
    return editor && editor->isVisible() ? editor : nullptr;
}

void ChannelGridView::FinishEdit() {
    CCellEdit* editor = cells_->Editor();
    // Outside the editing state there is nothing to commit.
    if (!editor || state() != QAbstractItemView::EditingState) return;
    // The commit comes first, so the text reaches the model before the editor closes.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ChannelGridView::keyPressEvent(QKeyEvent* event) {
    // F2 belongs to the whole form (next group), not to the cell.
    if (event->key() == Qt::Key_F2) {
        event->ignore();
        return;
    }
    // The installed handler sees every other key first; when it returns true the table view never
    // gets the key.
    if (keyHandler_ && keyHandler_(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ChannelGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The row colours follow the palette: the view's own is up to date when
    // it hears of the change.
    if (event->type() == QEvent::PaletteChange) {
        // The model's row colours are derived again from the view's new palette.
        if (auto* rows = qobject_cast<ChannelGridModel*>(model())) rows->SetPalette(palette());
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The cached texts were laid out with the old font, and the column widths were measured
        // with it.
        cells_->ClearCache();
        MeasureColumns();
        ApplyColumns();
        header_->updateGeometry();
    }
}
