/*
 * Builds and drives the channel form: a header panel of label and value pairs, two fixed-font text
 * lines, and the channel grid view fed by a model over the document's channels and the shared grid
 * state state_. The constructor wires the grid's cursor moves, commits, keys, double clicks and
 * context menu back into this widget. BuildTemplate computes the form's base geometry once from
 * the font, and ApplyLayout lays it out for the current size on each resize or show. Every edit
 * goes through Apply, which runs a rule on the document, posts its notice, and redraws the
 * affected cells or beeps on refusal.
 */
#include "ui/editor/form_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

#include "core/base/prompter.h"
#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/editor/clipboard.h"
#include "core/editor/column_actions.h"
#include "core/editor/editing_step.h"
#include "core/editor/grid_spoken.h"
#include "ui/base/qt_tr.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/channel_grid_view.h"
#include "ui/editor/picker_dialog.h"

namespace {

// Copies the core's rectangle into a QRect field by field.
QRect ToQt(const tq47::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

// grid_ and model_ are handed state_, which is declared before them and so is already constructed
// when they are built.
RID47Evuv::RID47Evuv(tq47::CTQ47Doc& doc, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      headerFrame_(new QGroupBox(this)),
      groupLine_(new QLabel(this)),
      leftLine_(new QLabel(this)),
      gridFrame_(new QGroupBox(this)),
      grid_(new ChannelGridView(state_, this)),
      model_(new ChannelGridModel(doc.Data().channels, state_, this)) {
    // Each header field gets a translated caption and a sunken, base-coloured value box whose text
    // can be selected but not edited. The object names headerValue0, headerValue1 and so on let
    // each box be found by name.
    for (int i = 0; i < tq47::kHeaderFields; ++i) {
        labels_[i] = new QLabel(QTr(tq47::kHeaderLabels[i]), this);
        values_[i] = new QLabel(this);
        values_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        values_[i]->setAutoFillBackground(true);
        values_[i]->setBackgroundRole(QPalette::Base);
        values_[i]->setIndent(4);
        values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values_[i]->setObjectName(QString("headerValue%1").arg(i));
    }
    // The two lines are formatted in columns; a fixed font keeps them.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    groupLine_->setFont(fixed);
    leftLine_->setFont(fixed);
    leftLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setObjectName("channelGrid");
    grid_->setAccessibleName(QString::fromStdString(tq47::StringText(tq47::kStrSpokenGrid)));
    // The model takes the grid's palette before the grid is given the model; changeEvent hands it
    // over again whenever the palette changes.
    model_->SetPalette(grid_->palette());
    grid_->setModel(model_);
    // Every cursor move goes through CursorMoved, which keeps hidden columns from being current
    // and records the cursor in the document.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CursorMoved(current); });
    // The in-cell editor's commit comes back through CommitCell, so typed values take the same
    // path through Apply as every other edit.
    model_->SetCommit(
        [this](int channel, int column, const QString& text) { return CommitCell(channel, column, text); });
    // The grid offers each key to GridKey first; any key that GridKey returns false for goes on to
    // the table view.
    grid_->SetKeyHandler([this](QKeyEvent* event) { return GridKey(event); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, &RID47Evuv::CellDoubleClicked);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu closes an open edit before it shows the frame's actions, and it is not shown at all
    // when no actions were set.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (contextActions_.isEmpty()) return;
        FinishEdit();
        QMenu menu(this);
        menu.addActions(contextActions_);
        menu.exec(grid_->viewport()->mapToGlobal(at));
    });
    // The two group boxes are siblings of the labels and the grid they frame, so lowering them
    // keeps them behind those widgets.
    gridFrame_->lower();
    headerFrame_->lower();
    BuildTemplate();
    // The minimum size leaves 15 pixels to the right of the grid frame and 80 below its top.
    setMinimumSize(template_.gridFrame.Right() + 15, template_.gridFrame.y + 80);
}

void RID47Evuv::BuildTemplate() {
    // Dialog units of the form, from the font like any dialog template.
    const QFontMetrics fm(font());
    const int bx = fm.averageCharWidth();
    const int by = fm.height();
    // X(d) is d quarters of the average character width and Y(d) is d eighths of the line height.
    // With bx 7 and by 16, X(4) is 7 and Y(8) is 16.
    const auto X = [bx](int d) { return d * bx / 4; };
    const auto Y = [by](int d) { return d * by / 8; };

    int labelWidth = 0;
    for (const QLabel* label : labels_) labelWidth = std::max(labelWidth, fm.horizontalAdvance(label->text()));
    // All labels share the widest caption's width plus 6, so the value boxes line up.
    labelWidth += 6;
    const int rowHeight = by + 8;
    const int top = Y(3);
    // With by 16, top is 6, rowY[0] is 22, rowHeight is 24 and rowY[1] is 22 + 24 + 6 = 52.
    const int rowY[2] = {top + Y(8), top + Y(8) + rowHeight + Y(3)};
    const int valueLeft = 20 + labelWidth + X(2);
    // Fields fill two rows per column: field k sits in column k/2 and row k%2, with columns 200
    // pixels apart. Field 3 therefore starts at x 220 in the second row. Each label is centred
    // vertically on its value box, 4 pixels below the box's top.
    for (int k = 0; k < tq47::kHeaderFields; ++k) {
        const int column = k / 2;
        const int row = k % 2;
        template_.labels[k] = {20 + column * 200, rowY[row] + (rowHeight - by) / 2, labelWidth, by};
        template_.values[k] = {valueLeft + column * 200, rowY[row], 120, rowHeight};
    }
    // The header frame runs from top down to 5 dialog units below the second row.
    template_.headerFrame = {X(4), top, 600, rowY[1] + rowHeight + Y(5) - top};

    const QFontMetrics fixed(groupLine_->font());
    const int lineY = template_.headerFrame.Bottom() + Y(4);
    const int lineHeight = fixed.height() + 4;
    // Room for the lines as the language in use writes them (their length
    // does not depend on the values).
    const tq47::ChannelTable& channels = doc_.Data().channels;
    // The group line gets at least 46 'x' widths, or the width of group 0's text plus 4 if that is
    // wider; the left line gets at least 20.
    const int groupWidth = std::max(fixed.horizontalAdvance(QString(46, 'x')),
                                    fixed.horizontalAdvance(Q(tq47::GroupLine(channels, 0))) + 4);
    const int leftWidth =
        std::max(fixed.horizontalAdvance(QString(20, 'x')), fixed.horizontalAdvance(Q(tq47::LeftLine(channels))) + 4);
    template_.groupLine = {X(6), lineY, groupWidth, lineHeight};
    template_.leftLine = {400, lineY, leftWidth, lineHeight};
    // The grid frame's width is the group line's right edge plus 40, plus however much the left
    // line needs beyond its 20-character minimum.
    template_.gridFrame = {X(4), lineY + lineHeight + Y(3),
                           template_.groupLine.Right() + 40 + leftWidth - fixed.horizontalAdvance(QString(20, 'x')),
                           200};
    constexpr int kInset = 6;
    // The grid sits 6 pixels inside its frame on every side.
    template_.grid = {template_.gridFrame.x + kInset, template_.gridFrame.y + kInset,
                      template_.gridFrame.width - 2 * kInset, template_.gridFrame.height - 2 * kInset};
}

void RID47Evuv::ApplyLayout() {
    // Nothing moves while the form is not visible.
    if (!isVisible()) return;
    // Each call lays the form out from template_ and the current width and height.
    const tq47::FormLayout layout = tq47::LayoutForm(template_, width(), height());
    headerFrame_->setGeometry(ToQt(layout.headerFrame));
    for (int i = 0; i < tq47::kHeaderFields; ++i) {
        labels_[i]->setGeometry(ToQt(layout.labels[i]));
        values_[i]->setGeometry(ToQt(layout.values[i]));
    }
    groupLine_->setGeometry(ToQt(layout.groupLine));
    leftLine_->setGeometry(ToQt(layout.leftLine));
    gridFrame_->setGeometry(ToQt(layout.gridFrame));
    grid_->setGeometry(ToQt(layout.grid));
}

void RID47Evuv::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes made while hidden are skipped by ApplyLayout, so showEvent lays the form out again
    // once it appears.
    ApplyLayout();
}

void RID47Evuv::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyLayout();
}

// F2 without modifiers steps to the next group. Shift+F9 closes the edit and asks for the file
// data viewer; when the grid has focus, GridKey handles Shift+F9 instead. Other keys go to
// QWidget.
void RID47Evuv::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        NextGroup();
        return;
    }
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::ShiftModifier) {
        FinishEdit();
        emit FileDataRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RID47Evuv::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) model_->SetPalette(grid_->palette());
}

QTableView* RID47Evuv::Grid() const { return grid_; }

const tq47::VisibilityFlags& RID47Evuv::Flags() const {
    // Until SetColumnFlags is called, a default set built on the first call is used.
    static const tq47::VisibilityFlags defaults = tq47::DefaultVisibilityFlags();
    return flags_ ? *flags_ : defaults;
}

void RID47Evuv::UpdateLines() {
    const tq47::RadioData& radio = doc_.Data();
    // The group line describes the group the document's cursor is on.
    groupLine_->setText(QString::fromStdString(tq47::GroupLine(radio.channels, radio.cursor.group)));
    leftLine_->setText(QString::fromStdString(tq47::LeftLine(radio.channels)));
    // The two lines say which group the grid shows; a screen reader hears
    // them with the grid.
    grid_->setAccessibleDescription(
        QString::fromStdString(tq47::SpokenName(groupLine_->text().toStdString(), leftLine_->text().toStdString())));
}

void RID47Evuv::Rebuild() {
    tq47::RadioData& radio = doc_.Data();
    // Painting is held off until the state, model and columns agree, so no half-built grid is
    // drawn.
    grid_->setUpdatesEnabled(false);
    state_.Rebuild(radio, Flags());
    UpdateLines();
    UpdateHeader();
    model_->Reset();
    grid_->ApplyColumns();
    // With no rows there is no cell to be current, so currentColumn_ is reset to 0 and HelpContext
    // refers to the first column.
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
    } else {
        currentColumn_ = 0;
    }
    grid_->scrollToTop();
    grid_->setUpdatesEnabled(true);
}

void RID47Evuv::NextGroup() {
    FinishEdit();
    tq47::NextGroup(doc_.Data());
    Rebuild();
}

void RID47Evuv::ToggleColumns(int flag, bool shown) {
    FinishEdit();
    // The cursor stays where it was, unless its column went: no hidden cell
    // is current, so nothing unseen is acted on.
    QModelIndex current = grid_->currentIndex();
    // The current index is taken before the flag changes. If its column is now hidden, the cursor
    // moves to the channel column of the same row.
    grid_->setUpdatesEnabled(false);
    state_.ToggleFlag(flag, shown);
    model_->HeadersChanged();
    grid_->ApplyColumns();
    if (current.isValid() && state_.IsHidden(current.column())) current = model_->index(current.row(), tq47::kColChn);
    if (current.isValid()) grid_->setCurrentIndex(current);
    grid_->setUpdatesEnabled(true);
}

void RID47Evuv::FinishEdit() { grid_->FinishEdit(); }

void RID47Evuv::Refuse(const std::string& why) {
    QApplication::beep();
    emit Refused(QString::fromStdString(why));
}

bool RID47Evuv::Apply(int channel, int column, const std::function<tq47::EditResult(tq47::RadioData&)>& rule) {
    // A message is shown only when the result names one and a prompter is set. The notice is
    // emitted for accepted and refused steps alike.
    const tq47::EditResult result = tq47::EditStep(doc_, rule);
    if (result.messageId != 0 && prompter_) prompter_->Message(result.messageId, {});
    emit Notice(QString::fromStdString(tq47::EditNotice(result)));
    if (!result.accepted) {
        Refuse(result.why);
        return false;
    }
    // On acceptance, this channel's cells in RefreshColumns(column) are redrawn, along with each
    // other channel the rule touched. Edited is emitted only when the data actually changed, so an
    // accepted step that changes nothing does not signal an edit.
    model_->CellsChanged(channel, tq47::RefreshColumns(column));
    for (const int other : result.otherChannels) model_->RowChanged(other);
    if (result.changed) emit Edited();
    return true;
}

bool RID47Evuv::CommitCell(int channel, int column, const QString& text) {
    const std::string committed = text.toStdString();
    // CommitEdit decides from the committed text what the cell holds, or refuses it.
    return Apply(channel, column, [&](tq47::RadioData& d) { return tq47::CommitEdit(d, channel, column, committed); });
}

void RID47Evuv::RunPicker(int channel, int column) {
    tq47::EditResult refusal;
    // When no picker applies, PickerFor leaves the reason in refusal, which is then beeped and
    // reported.
    const auto picker = tq47::PickerFor(doc_.Data(), channel, column, refusal);
    if (!picker) {
        Refuse(refusal.why);
        return;
    }
    // A cancelled dialog or one with no selection leaves the value and the document as they were.
    PickerDialog dialog(*picker, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const auto value = dialog.Value();
    // Nothing selected: the value stays as it was.
    if (!value) return;
    Apply(channel, column, [&](tq47::RadioData& d) { return tq47::ApplyPicked(d, channel, column, *value); });
}

void RID47Evuv::CellAction(bool fromSpace) {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return;
    const int column = current.column();
    const int channel = state_.ChannelOfRow(current.row());
    // Hidden columns are refused before anything else, so neither a picker nor a column action
    // reaches an unseen cell.
    if (state_.IsHidden(column)) {
        Refuse("the column is hidden");
        return;
    }
    if (tq47::ColumnOpensPicker(column)) {
        RunPicker(channel, column);
        return;
    }
    // All other columns run their column action as one step.
    Apply(channel, column, [&](tq47::RadioData& d) { return tq47::ColumnAction(d, channel, column); });
    // Space goes on to the grid: on TAG and Receive it starts an edit.
    if (fromSpace && (column == tq47::kColTag || column == tq47::kColReceive)) grid_->OpenEditor(current, " ");
}

void RID47Evuv::CellDoubleClicked(const QModelIndex& index) {
    // Hidden columns ignore the double click. Editable columns open the editor with their edit
    // text selected; the others run their cell action, the same as Space but without the follow-on
    // edit.
    if (!index.isValid() || state_.IsHidden(index.column())) return;
    grid_->setCurrentIndex(index);
    if (tq47::CellEditMode(index.column()) != tq47::EditMode::kNone) {
        grid_->OpenEditor(index);
        return;
    }
    CellAction(false);
}

bool RID47Evuv::GridKey(QKeyEvent* event) {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return false;
    const int column = current.column();
    const int channel = state_.ChannelOfRow(current.row());
    // Only Shift, Control, Alt and Meta are compared, so other modifier flags do not stop a match.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_F9:
        if (modifiers != Qt::ShiftModifier) return false;
        emit FileDataRequested();
        return true;
    case Qt::Key_F3:
        if (modifiers != Qt::NoModifier) return false;
        // F3 complements the DCS code only on Decode and Encode; on any other column the key is
        // still taken and does nothing.
        if (column == tq47::kColDecode || column == tq47::kColEncode) {
            Apply(channel, column, [&](tq47::RadioData& d) { return tq47::ComplementDcs(d, channel, column); });
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return false;
        // Enter is taken on every column but opens the editor only where the column is editable.
        if (tq47::CellEditMode(column) != tq47::EditMode::kNone) grid_->OpenEditor(current);
        return true;
    case Qt::Key_Space:
        if (modifiers != Qt::NoModifier) return false;
        CellAction(true);
        return true;
    // Backspace goes on to the grid.
    case Qt::Key_Backspace: return false;
    default: break;
    }
    // A typed character opens the editor holding it, where the filter takes it.
    const QString text = event->text();
    // Only a single printable character without Control, Alt or Meta opens the editor.
    if (text.size() != 1 || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
    if (!text.at(0).isPrint()) return false;
    // A character the cell does not take is dropped; it does not search the
    // grid for a cell starting with it either.
    const tq47::EditMode mode = tq47::CellEditMode(column);
    // FilterChar returns 0 for a character the column's edit mode refuses; the key is still
    // reported as taken.
    const char kept = tq47::FilterChar(mode, text.at(0).unicode());
    if (kept != 0) grid_->OpenEditor(current, QString(QLatin1Char(kept)));
    return true;
}

void RID47Evuv::CopyCells() {
    FinishEdit();
    const QItemSelection selection = grid_->selectionModel()->selection();
    QModelIndex first = grid_->currentIndex();
    QModelIndex last = first;
    // Only the first selection range is copied. With no selection, the current cell alone is
    // copied.
    if (!selection.isEmpty()) {
        first = selection.first().topLeft();
        last = selection.first().bottomRight();
    }
    if (!first.isValid()) return;
    const std::string clip =
        tq47::ClipText(doc_.Data().channels, state_, first.row(), last.row(), first.column(), last.column());
    QApplication::clipboard()->setText(QString::fromStdString(clip));
}

void RID47Evuv::PasteCells() {
    FinishEdit();
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return;
    const int column = current.column();
    const int channel = state_.ChannelOfRow(current.row());
    if (state_.IsHidden(column)) {
        Refuse("the column is hidden");
        return;
    }
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // No text on the clipboard pastes an empty string. Text longer than kMaxPasteText is refused
    // before it is converted.
    const QString text = mime && mime->hasText() ? mime->text() : QString();
    if (text.size() > static_cast<qsizetype>(tq47::kMaxPasteText)) {
        Refuse("too long for a cell");
        return;
    }
    const std::string pasted = text.toStdString();
    // Pasting needs the prompter; without one, nothing happens.
    if (!prompter_) return;
    Apply(channel, column,
          [&](tq47::RadioData& d) { return tq47::PasteText(d, channel, column, pasted, Flags(), *prompter_); });
}

void RID47Evuv::ShowRestored(const tq47::RadioData* before) {
    tq47::RadioData& radio = doc_.Data();
    // The cursor is read from the restored data, and its group is selected before the comparison.
    const tq47::ChannelCursor where = radio.cursor;
    tq47::SelectGroup(radio, where.group);
    // The same rows as now: the cells are redrawn, the grid stays as it is.
    tq47::ChannelGrid next;
    // A fresh grid state built from the restored data is compared with the current one. If the row
    // layout matches, only rows are redrawn; otherwise the whole grid is rebuilt.
    next.Rebuild(radio, Flags());
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    if (next.SameLayout(state_)) {
        // Without the earlier data, or when ChannelsToRedraw gives no list, every cell is redrawn.
        const auto redraw = before ? tq47::ChannelsToRedraw(*before, radio) : std::nullopt;
        if (redraw) {
            for (const int channel : *redraw) model_->RowChanged(channel);
        } else {
            model_->AllChanged();
        }
        UpdateLines();
    } else {
        Rebuild();
    }
    const int row = model_->RowOfChannel(where.channel);
    // The cursor goes to the restored channel's row and keeps its column, or goes to column 0 if
    // that column is now hidden. Nothing moves if the channel has no row.
    if (row >= 0) grid_->setCurrentIndex(model_->index(row, state_.IsHidden(column) ? 0 : column));
}

void RID47Evuv::CursorMoved(const QModelIndex& current) {
    if (!current.isValid()) return;
    // No hidden cell is current: nothing unseen is acted on.
    if (state_.IsHidden(current.column())) {
        // Setting the index fires currentChanged again, so the redirected cell is recorded on that
        // second call.
        grid_->setCurrentIndex(model_->index(current.row(), tq47::kColChn));
        return;
    }
    currentColumn_ = current.column();
    // currentColumn_ only ever holds a visible column, which HelpContext relies on.
    state_.TrackCursor(doc_.Data().cursor, current.row());
}

void RID47Evuv::SetLink(int comPort, const QString& printer) {
    comPort_ = comPort;
    printer_ = printer;
    UpdateHeader();
}

void RID47Evuv::UpdateHeader() {
    // The COM port and printer name are passed in with the document, since they are not part of
    // it.
    const auto texts = tq47::HeaderTexts(doc_.Data(), comPort_, printer_.toStdString());
    for (int i = 0; i < tq47::kHeaderFields; ++i) {
        // The box shows the trimmed text, while its accessible name pairs the label with the
        // untrimmed text.
        values_[i]->setText(QString::fromStdString(texts[i]).trimmed());
        // A value names itself by its label, which stands apart from it.
        values_[i]->setAccessibleName(
            QString::fromStdString(tq47::SpokenName(labels_[i]->text().toStdString(), texts[i])));
    }
}

// The context depends on both the current column and the radio type held in the document.
int RID47Evuv::HelpContext() const { return tq47::ColumnHelpContext(currentColumn_, doc_.Data().option.type); }

QString RID47Evuv::HeaderValue(int index) const { return values_[index]->text(); }
QString RID47Evuv::GroupLine() const { return groupLine_->text(); }
QString RID47Evuv::LeftLine() const { return leftLine_->text(); }
