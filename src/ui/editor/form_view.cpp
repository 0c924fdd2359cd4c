#include "ui/editor/form_view.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include "core/document/document.h"
#include "core/editor/cell_text.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/channel_grid_view.h"

namespace {

QRect ToQt(const tq47::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

RID47Evuv::RID47Evuv(tq47::CTQ47Doc& doc, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      headerFrame_(new QGroupBox(this)),
      groupLine_(new QLabel(this)),
      leftLine_(new QLabel(this)),
      gridFrame_(new QGroupBox(this)),
      grid_(new ChannelGridView(state_, this)),
      model_(new ChannelGridModel(doc.Data().channels, state_, this)) {
    for (int i = 0; i < tq47::kHeaderFields; ++i) {
        labels_[i] = new QLabel(tq47::kHeaderLabels[i], this);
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
    model_->SetPalette(grid_->palette());
    grid_->setModel(model_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CursorMoved(current); });
    gridFrame_->lower();
    headerFrame_->lower();
    BuildTemplate();
    setMinimumSize(template_.gridFrame.Right() + 15, template_.gridFrame.y + 80);
}

void RID47Evuv::BuildTemplate() {
    // Dialog units of the form, from the font like any dialog template.
    const QFontMetrics fm(font());
    const int bx = fm.averageCharWidth();
    const int by = fm.height();
    const auto X = [bx](int d) { return d * bx / 4; };
    const auto Y = [by](int d) { return d * by / 8; };

    int labelWidth = 0;
    for (const char* text : tq47::kHeaderLabels) labelWidth = std::max(labelWidth, fm.horizontalAdvance(text));
    labelWidth += 6;
    const int rowHeight = by + 8;
    const int top = Y(3);
    const int rowY[2] = {top + Y(8), top + Y(8) + rowHeight + Y(3)};
    const int valueLeft = 20 + labelWidth + X(2);
    for (int k = 0; k < tq47::kHeaderFields; ++k) {
        const int column = k / 2;
        const int row = k % 2;
        template_.labels[k] = {20 + column * 200, rowY[row] + (rowHeight - by) / 2, labelWidth, by};
        template_.values[k] = {valueLeft + column * 200, rowY[row], 120, rowHeight};
    }
    template_.headerFrame = {X(4), top, 600, rowY[1] + rowHeight + Y(5) - top};

    const QFontMetrics fixed(groupLine_->font());
    const int lineY = template_.headerFrame.Bottom() + Y(4);
    const int lineHeight = fixed.height() + 4;
    template_.groupLine = {X(6), lineY, fixed.horizontalAdvance(QString(46, 'x')), lineHeight};
    template_.leftLine = {400, lineY, fixed.horizontalAdvance(QString(20, 'x')), lineHeight};
    template_.gridFrame = {X(4), lineY + lineHeight + Y(3), template_.groupLine.Right() + 40, 200};
    constexpr int kInset = 6;
    template_.grid = {template_.gridFrame.x + kInset, template_.gridFrame.y + kInset,
                      template_.gridFrame.width - 2 * kInset, template_.gridFrame.height - 2 * kInset};
}

void RID47Evuv::ApplyLayout() {
    // Nothing moves while the form is not visible.
    if (!isVisible()) return;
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
    ApplyLayout();
}

void RID47Evuv::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyLayout();
}

void RID47Evuv::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        NextGroup();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RID47Evuv::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) model_->SetPalette(grid_->palette());
}

QTableView* RID47Evuv::Grid() const { return grid_; }

void RID47Evuv::Rebuild() {
    tq47::RadioData& radio = doc_.Data();
    grid_->setUpdatesEnabled(false);
    state_.Rebuild(radio, flags_ ? *flags_ : tq47::DefaultVisibilityFlags());
    groupLine_->setText(QString::fromStdString(tq47::GroupLine(radio.channels, radio.cursor.group)));
    leftLine_->setText(QString::fromStdString(tq47::LeftLine(radio.channels)));
    UpdateHeader();
    model_->Reset();
    grid_->ApplyColumns();
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
    } else {
        currentColumn_ = 0;
    }
    grid_->scrollToTop();
    grid_->setUpdatesEnabled(true);
}

void RID47Evuv::NextGroup() {
    tq47::NextGroup(doc_.Data());
    Rebuild();
}

void RID47Evuv::ToggleColumns(int flag, bool shown) {
    // The cursor stays where it was.
    const QModelIndex current = grid_->currentIndex();
    grid_->setUpdatesEnabled(false);
    state_.ToggleFlag(flag, shown);
    model_->HeadersChanged();
    grid_->ApplyColumns();
    if (current.isValid()) grid_->setCurrentIndex(current);
    grid_->setUpdatesEnabled(true);
}

void RID47Evuv::CursorMoved(const QModelIndex& current) {
    if (!current.isValid()) return;
    currentColumn_ = current.column();
    state_.TrackCursor(doc_.Data().cursor, current.row());
}

void RID47Evuv::SetLink(int comPort, const QString& printer) {
    comPort_ = comPort;
    printer_ = printer;
    UpdateHeader();
}

void RID47Evuv::UpdateHeader() {
    const auto texts = tq47::HeaderTexts(doc_.Data(), comPort_, printer_.toStdString());
    for (int i = 0; i < tq47::kHeaderFields; ++i) {
        values_[i]->setText(QString::fromStdString(texts[i]).trimmed());
    }
}

int RID47Evuv::HelpContext() const { return tq47::ColumnHelpContext(currentColumn_, doc_.Data().option.type); }

QString RID47Evuv::HeaderValue(int index) const { return values_[index]->text(); }
QString RID47Evuv::GroupLine() const { return groupLine_->text(); }
QString RID47Evuv::LeftLine() const { return leftLine_->text(); }
