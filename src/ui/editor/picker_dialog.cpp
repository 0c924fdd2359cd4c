/*
 * Shows a picker's items in a single-selection list laid out in columns filled top to bottom,
 * sized so every column fits without scroll bars. OK, a double click on an item, or Cancel closes
 * it, and Value maps the chosen row back to a value through the picker.
 */
#include "ui/editor/picker_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

PickerDialog::PickerDialog(const tq47::Picker& picker, QWidget* parent)
    : QDialog(parent), picker_(picker), list_(new QListWidget(this)) {
    setWindowTitle(QTr(picker.caption));
    setObjectName("picker");
    list_->setObjectName("pickerList");
    list_->setAccessibleName(windowTitle());
    // A list in columns, filled top to bottom, in the order given.
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rowHeight = list_->fontMetrics().height() + 4;
    int widest = 0;
    for (const std::string& item : picker.items) {
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(QString::fromStdString(item)) + 8);
    }
    // Each item is given the widest text plus 8 pixels. LayOutPicker turns that into the column
    // width and the number of rows.
    const tq47::PickerLayout grid = tq47::LayOutPicker(picker, widest);
    list_->setGridSize(QSize(grid.columnWidth, rowHeight));
    for (const std::string& item : picker.items) list_->addItem(QString::fromStdString(item));
    // A negative selected leaves no current row and nothing selected, so Value gives nothing
    // unless the user picks an item.
    if (picker.selected >= 0) {
        list_->setCurrentRow(picker.selected);
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    // Every column in view: no item hides behind a sideways scroll.
    const int frame = 2 * list_->frameWidth() + 4;
    list_->setMinimumSize(grid.Width() + frame, rowHeight * grid.rows + frame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    TrStandardButtons(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    AttachHelp(this, picker.helpContext);
    list_->setFocus();
}

std::optional<int> PickerDialog::Value() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    // Rows follow the order of picker.items, because the items were added in that order.
    return picker_.ValueOf(list_->row(selected.first()));
}
