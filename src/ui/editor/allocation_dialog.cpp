/*
 * Edits, for every radio group, its channel count, tag and scan choice in a grid, with each value
 * owned by the allocation model built from the radio data. A field commits to the model when
 * editing finishes, on Enter or on a double click, and then shows the model's text again. An
 * accepted count rebuilds only that group's scan list. An event filter on every row control
 * updates the help bar on focus and keeps Enter from reaching OK. accept() closes only when the OK
 * button itself has the focus.
 */
#include "ui/editor/allocation_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/base/prompter.h"
#include "core/base/spoken_text.h"
#include "core/menus/help_contexts.h"
#include "ui/base/qt_text.h"
#include "ui/base/qt_tr.h"
#include "ui/editor/cell_editor.h"
#include "ui/help/help_window.h"

namespace {

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CChannelAllocDlg::CChannelAllocDlg(const tq47::RadioData& radio, tq47::Prompter& prompter, QWidget* parent)
    : QDialog(parent), model_(radio), prompter_(prompter) {
    setWindowTitle(QTr("Channel Allocation/Group Tag"));
    setObjectName("channelAllocation");
    auto* grid = new QGridLayout;
    // One row per group: label, count, tag and scan choice, in grid columns 0 to 3.
    for (int g = 0; g < static_cast<int>(tq47::kGroupCount); ++g) {
        const auto i = static_cast<std::size_t>(g);
        auto* label = new QLabel(Q(tq47::GroupRowLabel(g)), this);
        auto* count = counts_[i] = new QLineEdit(Q(model_.CountText(g)), this);
        count->setObjectName(QString("count%1").arg(g));
        // Three characters at most: the validator lets through any mix of digits, space, "+" and
        // "-", and CommitTypedCount decides what is valid.
        count->setMaxLength(3);
        // Digits, space, "-" and "+" are typed; the model says what counts.
        count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 +-]*"), count));
        // Sized to four zeros plus padding; the tag below gets eight W's.
        count->setFixedWidth(count->fontMetrics().horizontalAdvance("0000") + 12);
        auto* tag = tags_[i] = new FilteredLineEdit(tq47::EditMode::kTag, this);
        tag->setText(Q(model_.Tag(g)));
        tag->setObjectName(QString("tag%1").arg(g));
        tag->setFixedWidth(tag->fontMetrics().horizontalAdvance("WWWWWWWW") + 12);
        auto* scan = scans_[i] = new QComboBox(this);
        scan->setObjectName(QString("scan%1").arg(g));
        // The buddy lets the label's mnemonic put the focus on the count field.
        label->setBuddy(count);
        // The group's label names its line; the tag and the scan choice add
        // what the help bar says of them.
        const std::string line = label->text().toStdString();
        count->setAccessibleName(Q(tq47::SpokenLabel(line)));
        tag->setAccessibleName(Q(tq47::SpokenName(line, tq47::Tr(tq47::kTagHelp.text))));
        scan->setAccessibleName(Q(tq47::SpokenName(line, tq47::Tr(tq47::kScanHelp.text))));
        // Each control's accessible description is its help line and its keys, the same text the
        // help bar shows when it has the focus.
        const std::pair<QWidget*, const tq47::HelpLine*> described[] = {
            {count, &tq47::kCountHelp}, {tag, &tq47::kTagHelp}, {scan, &tq47::kScanHelp}};
        for (const auto& [control, help] : described) {
            control->setAccessibleDescription(Q(tq47::SpokenDescription(tq47::Tr(help->text), tq47::Tr(help->keys))));
        }
        grid->addWidget(label, g, 0);
        grid->addWidget(count, g, 1);
        grid->addWidget(tag, g, 2);
        grid->addWidget(scan, g, 3);
        // The filter is what shows the help bar and handles Enter and double clicks on these
        // controls.
        for (QWidget* w : {static_cast<QWidget*>(count), static_cast<QWidget*>(tag), static_cast<QWidget*>(scan)}) {
            w->installEventFilter(this);
        }
        connect(count, &QLineEdit::editingFinished, this, [this, g] { CommitCount(g); });
        connect(tag, &QLineEdit::editingFinished, this, [this, g] { CommitTag(g); });
        // By its text: a combo not filled again since another group's count
        // moved its boundary may list what the group no longer offers.
        connect(scan, &QComboBox::activated, this, [this, g](int item) {
            // When the model refuses the choice it beeps; the list is then rebuilt either way, so
            // it shows the model's current selection.
            if (!model_.ChooseScanText(g, scans_[static_cast<std::size_t>(g)]->itemText(item).toStdString()).accepted) {
                QApplication::beep();
            }
            FillScan(g);
        });
        // Fills the list for the first time, from the model as it was loaded.
        FillScan(g);
    }

    auto* buttons = new QDialogButtonBox(this);
    // Kept so accept() can tell the OK button from Enter pressed elsewhere.
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    TrStandardButtons(buttons);
    // Goes to this class's accept(), which checks the focus first.
    connect(buttons, &QDialogButtonBox::accepted, this, &CChannelAllocDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The help bar: the focused control's help line and its keys.
    auto* bar = new QFrame(this);
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    helpText_ = new QLabel(bar);
    helpText_->setObjectName("helpText");
    helpKeys_ = new QLabel(bar);
    helpKeys_->setObjectName("helpKeys");
    helpKeys_->setMinimumWidth(helpKeys_->fontMetrics().horizontalAdvance("[ Key Operation ]"));
    helpKeys_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 1, 4, 1);
    barLayout->addWidget(helpText_, 1);
    barLayout->addWidget(helpKeys_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->addWidget(bar);
    // The help context is the allocation template's number added to the dialog base.
    AttachHelp(this, tq47::help::kDialogBase + tq47::kAllocationDialogTemplate);
    counts_[0]->setFocus();
}

void CChannelAllocDlg::FillScan(int group) {
    QComboBox* box = scans_[static_cast<std::size_t>(group)];
    // Rebuilt from scratch each time: the items, the current index and the enabled state all come
    // from the model.
    box->clear();
    for (const std::string& item : model_.ScanItems(group)) box->addItem(Q(item));
    box->setCurrentIndex(model_.ScanSelection(group));
    box->setEnabled(model_.ScanEnabled(group));
}

void CChannelAllocDlg::CommitCount(int group) {
    QLineEdit* field = counts_[static_cast<std::size_t>(group)];
    // Only a field the user changed commits.
    if (field->text() == Q(model_.CountText(group))) return;
    const tq47::EditResult result = model_.CommitTypedCount(group, field->text().toStdString());
    // The field is set back to the model's text whether the commit was accepted or not, so it
    // shows either the normalized count or the old one.
    field->setText(Q(model_.CountText(group)));
    // Only this group's combo follows its count; the others keep theirs.
    if (result.accepted) FillScan(group);
    if (result.accepted) return;
    // A refusal with a message id shows that message; without one it only beeps. Either way the
    // focus returns to the field with the text selected so it can be typed over.
    if (result.messageId != 0) {
        prompter_.Message(result.messageId, {});
    } else {
        QApplication::beep();
    }
    field->setFocus();
    field->selectAll();
}

void CChannelAllocDlg::CommitTag(int group) {
    QLineEdit* field = tags_[static_cast<std::size_t>(group)];
    if (field->text() == Q(model_.Tag(group))) return;
    // A refused tag beeps and is replaced by the model's tag on the next line.
    if (!model_.CommitTag(group, field->text().toStdString()).accepted) QApplication::beep();
    field->setText(Q(model_.Tag(group)));
}

void CChannelAllocDlg::ShowHelp(QWidget* control) {
    const tq47::HelpLine* line = nullptr;
    // Controls that belong to no row, such as OK or Cancel, leave the help bar as it was.
    for (std::size_t g = 0; g < tq47::kGroupCount; ++g) {
        if (control == counts_[g]) line = &tq47::kCountHelp;
        if (control == tags_[g]) line = &tq47::kTagHelp;
        if (control == scans_[g]) line = &tq47::kScanHelp;
    }
    if (!line) return;
    helpText_->setText(QTr(line->text));
    helpKeys_->setText(QTr(line->keys));
}

bool CChannelAllocDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // FocusIn is not consumed, so the control still handles it normally.
    if (event->type() == QEvent::FocusIn && widget) ShowHelp(widget);
    // Enter on a scan choice opens its list, as F4 does.
    if (auto* box = qobject_cast<QComboBox*>(watched); box && IsEnter(event)) {
        box->showPopup();
        return true;
    }
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        // Enter and a double click commit the field and go no further: they
        // never press OK.
        if (IsEnter(event) || event->type() == QEvent::MouseButtonDblClick) {
            for (std::size_t g = 0; g < tq47::kGroupCount; ++g) {
                if (field == counts_[g]) CommitCount(static_cast<int>(g));
                if (field == tags_[g]) CommitTag(static_cast<int>(g));
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CChannelAllocDlg::accept() {
    // OK acts only from the OK button itself, never from Enter in a field.
    if (focusWidget() != ok_) return;
    QDialog::accept();
}
