// Import > Channels from CSV, before anything changes: every row whose
// stored value would differ from the file and every row refused, in a table;
// "Skip refused rows" leaves refused rows out. OK is offered only when the
// import can go ahead; the caller then applies it as one undoable step.
#pragma once

#include <QDialog>
#include <string>

#include "core/document/radio_data.h"
#include "core/interchange/channel_csv.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTableWidget;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // `document` as it is; the preview runs on copies of it.
    ImportDialog(const tq47::RadioData& document, std::string text, tq47::ImportOptions options, QWidget* parent);

    const tq47::ImportOptions& Options() const { return options_; }
    const tq47::ImportResult& Preview() const { return preview_; }
    QTableWidget* Table() const { return table_; }
    QCheckBox* SkipRefused() const { return skip_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

private:
    void Rerun();

    const tq47::RadioData& data_;
    std::string text_;
    tq47::ImportOptions options_;
    tq47::ImportResult preview_;
    QLabel* summary_;
    QTableWidget* table_;
    QCheckBox* skip_;
    QDialogButtonBox* buttons_;
};
