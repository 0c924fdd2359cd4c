/*
 * Shows a read-only table of differences under a label with their count, one row per entry giving
 * where, the first value and the second. The only button is Close, which rejects, so nothing is
 * reported back to the caller.
 */
#include "ui/interchange/compare_dialog.h"
#include "ui/base/qt_tr.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

CompareDialog::CompareDialog(const std::string& title, const std::string& firstHeading,
                             const std::string& secondHeading, const std::vector<tq47::Difference>& differences,
                             QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(static_cast<int>(differences.size()), 3, this)) {
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    auto* count = new QLabel(QTr("%1 difference(s)").arg(differences.size()), this);
    layout->addWidget(count);
    table_->setAccessibleName(windowTitle());
    table_->setAccessibleDescription(count->text());
    table_->setHorizontalHeaderLabels(
        {QTr("Channel / setting"), QString::fromStdString(firstHeading), QString::fromStdString(secondHeading)});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // The row count was set in the initializer from differences.size(), so every row index here
    // already exists; each item passes to the table.
    for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
        const tq47::Difference& d = differences[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(d.where)));
        table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(d.first)));
        table_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(d.second)));
    }
    // Columns are first fitted to their contents, then the last one stretches over the remaining
    // width.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    TrStandardButtons(buttons);
    // Close has the reject role, so exec() always ends with Rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);
}
