// CFileDataDlg, the File Data viewer (Shift+F9 on the grid): the radio image
// as a hex table, 16 bytes a row, rows labelled with radio addresses. It
// works on a private copy; in maintenance mode a byte is edited in place
// (Enter, a double click or a typed hex digit opens the cell's editor), and
// only the OK button, pressed or focused with Enter, hands the copy back.
// The status line names the field that owns the byte under the cursor.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QTableView>

#include "core/document/file_data.h"

class QLabel;
class QPushButton;

// The table's model: texts of the core's copy, nothing kept here.
class FileDataTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileDataTableModel(tq47::FileDataModel& data, QObject* parent = nullptr)
        : QAbstractTableModel(parent), data_(data) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A refused text (not one or two hex digits) leaves the byte and beeps.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    tq47::FileDataModel& data_;
};

// The cell editor: two characters; opened by a typed digit it starts with
// that digit and the caret after it.
class FileDataDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetStartText(const QString& text) { startText_ = text; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    mutable QString startText_;
};

class FileDataView : public QTableView {
    Q_OBJECT
public:
    FileDataView(FileDataDelegate* delegate, bool editable, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileDataDelegate* delegate_;
    bool editable_;
};

class CFileDataDlg : public QDialog {
    Q_OBJECT
public:
    CFileDataDlg(const tq47::RadioImage& image, bool maintenance, QWidget* parent);

    const tq47::RadioImage& Image() const { return data_.Image(); }
    QTableView* Table() const { return table_; }
    QLabel* StatusLine() const { return status_; }
    QLabel* Warning() const { return warning_; }
    QPushButton* OkButton() const { return ok_; }

private:
    tq47::FileDataModel data_;
    FileDataTableModel* model_;
    FileDataView* table_;
    QLabel* status_;
    QLabel* warning_ = nullptr;
    QPushButton* ok_;
};

namespace tq47 {
class CTQ47Doc;
}

// Shift+F9: the viewer on the document's image; after OK the edited copy
// becomes the document's image (ApplyFileData). `after` redraws the window.
class FileDataViewer {
public:
    FileDataViewer(tq47::CTQ47Doc& doc, bool maintenance, QWidget* parent)
        : doc_(doc), maintenance_(maintenance), parent_(parent) {}
    // True when the document changed.
    bool Run();

private:
    tq47::CTQ47Doc& doc_;
    bool maintenance_;
    QWidget* parent_;
};
