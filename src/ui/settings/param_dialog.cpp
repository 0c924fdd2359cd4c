#include "ui/settings/param_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/base/spoken_text.h"
#include "core/dialogs/dialog_table.h"
#include "core/dialogs/dialog_texts.h"
#include "core/dialogs/signalling_dialogs.h"
#include "ui/base/qt_text.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"
#include "ui/settings/field_edit.h"

namespace {

// The help bar's second pane is as wide as this text.
constexpr const char* kHintPaneText = "[ Key Operation ]";

}  // namespace

CParamDialog::CParamDialog(tq47::DialogModel& model, tq47::RadioData& radio, tq47::Prompter& prompter, QWidget* parent)
    : QDialog(parent), model_(model), data_(radio), prompter_(prompter) {
    setWindowTitle(Q(tq47::ShownText(model.Table().name)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Modal to the main window only: the help window F1 opens stays usable.
    setWindowModality(Qt::WindowModal);
}

void CParamDialog::Build() {
    const tq47::DialogTable& table = model_.Table();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(11, 11, 11, 11);
    body->setSpacing(16);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    QWidget* previous = nullptr;
    QString line;  // the label of the line the controls are on
    for (const auto& c : table.controls) {
        QWidget* widget = MakeControl(c);
        QLabel* label = nullptr;
        if (c.label) {
            const std::string text = tq47::ShownText(c.label);
            label = new QLabel(Q(text), this);
            label->setBuddy(widget);
            // The whole text, with room for the last glyph's overhang; on a
            // scaled screen hinted glyphs come out up to a few per cent wider
            // than the metrics say, which a long translated label shows.
            const int advance = label->fontMetrics().horizontalAdvance(Q(tq47::PlainLabel(text.c_str())));
            label->setMinimumWidth(advance + 4 + (devicePixelRatioF() > 1 ? advance / 12 : 0));
            labels_[c.id] = label;
            line = label->text();
        }
        // What a screen reader says of it: the label, and the help line the
        // help bar shows when it has the focus.
        widget->setAccessibleName(SpokenName(c, line));
        widget->setAccessibleDescription(Q(tq47::SpokenDescription(tq47::ShownText(c.help), tq47::ShownText(c.hint))));
        Place(c, label, widget, grid);
        widget->installEventFilter(this);
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    // The controls keep the width of their column's widest; the room a long
    // help line asks for stays beside them.
    grid->setColumnStretch(grid->columnCount(), 1);
    body->addLayout(grid, 1);

    auto* buttons = new QVBoxLayout;
    ok_ = new QPushButton(QTr("OK"), this);
    cancel_ = new QPushButton(QTr("Cancel"), this);
    // OK is never the default: Enter presses it only when it has the focus.
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(true);
    ok_->setDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    body->addLayout(buttons);
    if (previous) setTabOrder(previous, ok_);
    setTabOrder(ok_, cancel_);
    connect(ok_, &QPushButton::clicked, this, &CParamDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &CParamDialog::reject);
    outer->addLayout(body, 1);

    helpBar_ = new QStatusBar(this);
    helpBar_->setSizeGripEnabled(false);
    helpText_ = new QLabel(helpBar_);
    helpText_->setMinimumWidth(1);
    helpHint_ = new QLabel(helpBar_);
    helpHint_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    helpHint_->setAlignment(Qt::AlignCenter);
    // As wide as the widest of the dialog's hints in the language in use.
    int hintWidth = helpHint_->fontMetrics().horizontalAdvance(kHintPaneText);
    for (const auto& c : table.controls) {
        hintWidth = std::max(hintWidth, helpHint_->fontMetrics().horizontalAdvance(Q(tq47::ShownText(c.hint))));
    }
    helpHint_->setMinimumWidth(hintWidth + 12);
    helpBar_->addWidget(helpText_, 1);
    helpBar_->addPermanentWidget(helpHint_);
    outer->addWidget(helpBar_);

    // Wide enough that every help line of the dialog reads whole.
    int helpWidth = 0;
    for (const auto& c : table.controls) {
        helpWidth = std::max(helpWidth, helpText_->fontMetrics().horizontalAdvance(Q(tq47::ShownText(c.help))));
    }
    setMinimumWidth(std::min(helpWidth + helpHint_->minimumWidth() + 40, 800));

    AttachHelp(this, table.HelpContext());
    Refresh();
    // The dialog opens on its first control that can take the focus.
    for (const auto& c : table.controls) {
        QWidget* w = controls_[c.id];
        if (w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::OtherFocusReason);
            ShowHelp(c.id);
            break;
        }
    }
}

QString CParamDialog::SpokenName(const tq47::DialogControl& control, const QString& line) const {
    if (control.label) return Q(tq47::SpokenLabel(line.toStdString()));
    return Q(tq47::SpokenName(line.toStdString(), tq47::ShownText(control.help)));
}

void CParamDialog::Place(const tq47::DialogControl&, QLabel* label, QWidget* widget, QGridLayout* grid) {
    if (label || row_ < 0) {
        ++row_;
        column_ = 0;
        if (label) grid->addWidget(label, row_, column_);
        ++column_;
    }
    grid->addWidget(widget, row_, column_++);
}

QWidget* CParamDialog::MakeControl(const tq47::DialogControl& c) {
    const int id = c.id;
    QWidget* widget = nullptr;
    if (c.IsEdit()) {
        auto* edit = new CFieldEdit(c.inputClass, c.maxLength, this);
        // Room for the printed value or what can be typed, whichever is wider.
        const QString printed = Q(model_.Text(id));
        const int chars = std::max<int>(c.maxLength, static_cast<int>(printed.size()));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(chars + 2, QChar('0'))) + 8);
        connect(edit, &CFieldEdit::commitRequested, this, [this, id] { Committed(id); });
        connect(edit, &CFieldEdit::typing, this, [this, id](const QString& text) {
            model_.Typing(id, text.toStdString());
            Refresh();
        });
        connect(edit, &CFieldEdit::editingCancelled, this, [this, id] {
            model_.EndTyping(id);
            Refresh();
        });
        widget = edit;
    } else {
        auto* combo = new CDropCombo(this);
        // As wide as the widest item the list can ever hold.
        const tq47::ValueList items = model_.Items(id).Count() ? model_.Items(id) : c.values;
        int widest = 3;
        for (int i = 0; i < items.Count(); ++i)
            widest = std::max(widest, static_cast<int>(Q(tq47::ShownValueText(items, i)).size()));
        combo->setMinimumContentsLength(widest);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(combo, &QComboBox::activated, this, [this, id](int index) { Chosen(id, index); });
        widget = combo;
    }
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    controls_[id] = widget;
    return widget;
}

QWidget* CParamDialog::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}
CDropCombo* CParamDialog::Combo(int id) const { return qobject_cast<CDropCombo*>(Control(id)); }
CFieldEdit* CParamDialog::Edit(int id) const { return qobject_cast<CFieldEdit*>(Control(id)); }
QLabel* CParamDialog::Label(int id) const {
    const auto it = labels_.find(id);
    return it == labels_.end() ? nullptr : it->second;
}

void CParamDialog::RefreshCombo(const tq47::DialogControl& c, CDropCombo* combo) {
    const tq47::ValueList items = model_.Items(c.id);
    std::vector<int> offered = model_.OfferedItems(c.id);
    auto& shown = shownItems_[c.id];
    if (offered != shown || combo->count() != static_cast<int>(offered.size())) {
        combo->clear();
        for (const int i : offered) combo->addItem(Q(tq47::ShownValueText(items, i)), i);
        shown = std::move(offered);
    } else {
        // The same items; their texts may follow another list (a new band).
        for (int row = 0; row < combo->count(); ++row)
            combo->setItemText(row, Q(tq47::ShownValueText(items, shown[row])));
    }
    // A value with no item shows no selection ("???"), and is never written;
    // an empty list (a tone combo of a row that is off) shows nothing.
    combo->setPlaceholderText(items.Count() ? QStringLiteral("???") : QString());
    combo->setCurrentIndex(combo->findData(model_.Selection(c.id)));
}

void CParamDialog::Refresh() {
    // Lists rebuilt after every change are drawn once, when all are done.
    setUpdatesEnabled(false);
    refreshing_ = true;
    for (const auto& c : model_.Table().controls) {
        QWidget* widget = controls_[c.id];
        if (auto* combo = qobject_cast<CDropCombo*>(widget)) {
            RefreshCombo(c, combo);
        } else if (auto* edit = qobject_cast<CFieldEdit*>(widget)) {
            if (!edit->Editing()) edit->ShowText(Q(model_.Text(c.id)));
        }
        const bool visible = model_.Visible(c.id);
        const bool enabled = model_.Enabled(c.id);
        widget->setVisible(visible);
        widget->setEnabled(enabled);
        if (QLabel* label = Label(c.id)) {
            label->setVisible(visible);
            label->setEnabled(enabled);
        }
    }
    refreshing_ = false;
    setUpdatesEnabled(true);
}

void CParamDialog::Chosen(int id, int comboIndex) {
    if (refreshing_) return;
    CDropCombo* combo = Combo(id);
    const int index = combo->itemData(comboIndex).toInt();
    if (index != model_.Selection(id) && model_.Confirm(id, index, prompter_)) model_.Select(id, index);
    Refresh();
}

void CParamDialog::Committed(int id) {
    if (refreshing_) return;
    model_.Commit(id, Edit(id)->text().toStdString());
    model_.EndTyping(id);
    Refresh();
}

void CParamDialog::ShowHelp(int id) {
    const tq47::DialogControl* c = model_.Table().Find(id);
    if (!c || !c->help) return;  // no help line: the panes keep their text
    helpText_->setText(Q(tq47::ShownText(c->help)));
    helpHint_->setText(Q(tq47::ShownText(c->hint)));
}

bool CParamDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (const auto& [id, widget] : controls_) {
            if (widget == watched) ShowHelp(id);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CParamDialog::accept() {
    // OK counts only while the OK button has the focus in the dialogs that
    // say so: Enter in a field must never close them.
    if (model_.Table().okNeedsFocus && focusWidget() != ok_) return;
    std::vector<tq47::ShownEdit> edits;
    for (const auto& c : model_.Table().controls) {
        if (CFieldEdit* edit = Edit(c.id)) {
            refreshing_ = true;
            edit->EndEditing();
            refreshing_ = false;
            edits.push_back({c.id, edit->text().toStdString()});
        }
    }
    tq47::CommitChangedEdits(model_, edits);
    model_.Accept(data_, prompter_);
    QDialog::accept();
}
