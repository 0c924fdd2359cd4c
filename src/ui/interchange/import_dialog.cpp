/*
 * Previews a CSV channel import without touching the document. Rerun imports into a fresh copy of
 * the document through a prompter that shows nothing, then fills the table with the result's notes
 * and sets a summary. Rerun runs once at construction and again on each toggle of Skip refused
 * rows, after that toggle has updated options_. After OK, the caller reads Options() and
 * Preview(). OK is enabled only when the latest preview reports Applied().
 */
#include "ui/interchange/import_dialog.h"
#include "ui/base/qt_tr.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The preview's questions: none is asked for a file's values.
class SilentPrompter : public tq47::Prompter {
public:
    void Message(int, const std::string&) override {}
    // Every question is answered Yes, so the preview goes as far as the import itself allows;
    // ChooseFile never yields a file.
    tq47::Answer Ask(int, const std::string&, tq47::Buttons) override { return tq47::Answer::kYes; }
    std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
};

}  // namespace

ImportDialog::ImportDialog(const tq47::RadioData& document, std::string text, tq47::ImportOptions options,
                           QWidget* parent)
    : QDialog(parent),
      data_(document),
      text_(std::move(text)),
      options_(options),
      summary_(new QLabel(this)),
      table_(new QTableWidget(0, 6, this)),
      skip_(new QCheckBox(QTr("&Skip refused rows"), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QTr("Import Channels from CSV"));
    TrStandardButtons(buttons_);
    auto* layout = new QVBoxLayout(this);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    table_->setHorizontalHeaderLabels(
        {QTr("Line"), QTr("Channel"), QTr("Column"), QTr("File"), QTr("Stored"), QTr("Why")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->setAccessibleName(QTr("Rows stored otherwise or refused"));
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    skip_->setChecked(options_.skipRefused);
    layout->addWidget(skip_);
    layout->addWidget(buttons_);
    connect(skip_, &QCheckBox::toggled, this, [this](bool on) {
        options_.skipRefused = on;
        Rerun();
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 440);
    Rerun();
}

void ImportDialog::Rerun() {
    // A new copy is made for each run because the import changes what it is given; data_ is only a
    // reference, so the caller's document must outlive the dialog.
    tq47::RadioData copy = data_;
    SilentPrompter prompter;
    preview_ = tq47::ImportChannelCsv(copy, text_, options_, prompter);
    table_->setRowCount(static_cast<int>(preview_.notes.size()));
    for (int row = 0; row < static_cast<int>(preview_.notes.size()); ++row) {
        const tq47::ImportNote& n = preview_.notes[static_cast<std::size_t>(row)];
        // A note with channel 0 leaves the Channel cell blank, and a refused note shows "refused"
        // in place of a stored value.
        const QString cells[] = {QString::number(n.line),
                                 n.channel ? QString::number(n.channel) : QString(),
                                 QString::fromStdString(n.field),
                                 QString::fromStdString(n.given),
                                 n.refused ? QTr("refused") : QString::fromStdString(n.stored),
                                 QString::fromStdString(n.why)};
        for (int c = 0; c < 6; ++c) table_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    table_->resizeColumnsToContents();
    QString summary;
    // A file-level error replaces the counts; otherwise, with imported 8, rows 10 and refusedRows
    // 2, the text reads "8 of 10 row(s) can be imported; 2 refused."
    if (!preview_.error.empty()) {
        summary = QTr("This file cannot be imported: %1").arg(QString::fromStdString(preview_.error));
    } else {
        summary = QTr("%1 of %2 row(s) can be imported; %3 refused.")
                      .arg(preview_.imported)
                      .arg(preview_.rows)
                      .arg(preview_.refusedRows);
        if (!preview_.Applied())
            summary += " " + QTr("A refused row stops the import unless it is skipped.");
        else if (!preview_.notes.empty())
            summary += " " + QTr("The rows listed are stored otherwise than the file says.");
    }
    summary_->setText(summary);
    table_->setAccessibleDescription(summary);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(preview_.Applied());
    // Skipping rows cannot help a file-level error, so the box is disabled while one is shown.
    skip_->setEnabled(preview_.error.empty());
}
