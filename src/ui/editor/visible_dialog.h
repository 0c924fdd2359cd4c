// CVisibleDlg, "Visible": the sixteen column visibility flags as check
// boxes. Enter on a check box flips it and the dialog stays; OK takes the
// boxes, Cancel leaves the flags.
#pragma once

#include <QDialog>
#include <array>

#include "core/editor/cell_text.h"

class QCheckBox;
class QPushButton;

class CVisibleDlg : public QDialog {
    Q_OBJECT
public:
    CVisibleDlg(const tq47::VisibilityFlags& flags, QWidget* parent = nullptr);

    tq47::VisibilityFlags Flags() const;
    QCheckBox* Box(int flag) const { return boxes_[static_cast<std::size_t>(flag)]; }
    QPushButton* OkButton() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QCheckBox*, tq47::kVisibilityFlagCount> boxes_{};
    QPushButton* ok_;
};
