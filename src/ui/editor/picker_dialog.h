// The tone and code pickers (CToneListDlg, CCodeListDlg): a small modal list
// of the values a cell may take, laid out in columns, with the channel's
// present value selected. OK or a double click takes the selected item;
// nothing selected takes nothing.
#pragma once

#include <QDialog>
#include <optional>

#include "core/editor/column_actions.h"

class QListWidget;

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    PickerDialog(const tq47::Picker& picker, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    // After OK: the value of the selected item; nothing when none is.
    std::optional<int> Value() const;

private:
    tq47::Picker picker_;
    QListWidget* list_;
};
