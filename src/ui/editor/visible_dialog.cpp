/*
 * Builds the Visible dialog from the core's list of visibility items, with one check box per flag
 * kept in boxes_ at the flag's number, so Flags() can read them back index for index once the
 * dialog ends. Enter is handled here rather than by a default button. The core's OnVisibleEnter
 * decides from whether OK has focus; otherwise the focused box is toggled or the focused button is
 * clicked.
 */
#include "ui/editor/visible_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/editor/visible_columns.h"
#include "core/menus/help_contexts.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

CVisibleDlg::CVisibleDlg(const tq47::VisibilityFlags& flags, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QTr("Visible"));
    setObjectName("visible");
    auto* grid = new QGridLayout;
    // Three columns of boxes in menu order; LCHK stands apart, past a frame.
    for (const auto& item : tq47::VisibilityItems()) {
        auto* box = new QCheckBox(QTr(item.checkText), this);
        box->setObjectName(QString("item%1").arg(item.flag));
        box->setChecked(flags[static_cast<std::size_t>(item.flag)] != 0);
        boxes_[static_cast<std::size_t>(item.flag)] = box;
        // Flags 0 to 14 fill a grid of five rows by three columns, going down each column first:
        // flag 7 lands at row 7 % 5 = 2, column 7 / 5 = 1. Any other flag is only stored here.
        if (item.flag < 15) grid->addWidget(box, item.flag % 5, item.flag / 5);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The separator spans all three columns on row 5, just under the last grid row (4), and box 15
    // sits alone on row 6 beneath it.
    grid->addWidget(line, 5, 0, 1, 3);
    grid->addWidget(boxes_[15], 6, 0);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    TrStandardButtons(buttons);
    // Enter is this dialog's own (see keyPressEvent): no default button.
    for (QAbstractButton* b : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(b)) push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    AttachHelp(this, tq47::help::kDialogBase + tq47::kVisibleDialogTemplate);
}

tq47::VisibilityFlags CVisibleDlg::Flags() const {
    tq47::VisibilityFlags flags{};
    // Reads every slot of boxes_, so each flag needs a box from the constructor; a checked box
    // gives 1 and an unchecked one 0.
    for (std::size_t k = 0; k < boxes_.size(); ++k) flags[k] = boxes_[k]->isChecked() ? 1 : 0;
    return flags;
}

void CVisibleDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // When the core answers accept, the dialog closes with OK; otherwise Enter acts on
        // whatever has focus.
        if (tq47::OnVisibleEnter(focusWidget() == ok_) == tq47::VisibleEnter::kAccept) {
            accept();
        } else if (auto* box = qobject_cast<QCheckBox*>(focusWidget())) {
            box->toggle();
        } else if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();  // Cancel
        }
        // Enter is consumed in every case, so it never reaches QDialog's own default-button
        // handling.
        return;
    }
    QDialog::keyPressEvent(event);
}
