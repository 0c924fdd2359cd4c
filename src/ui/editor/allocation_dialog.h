// CChannelAllocDlg, "Channel Allocation/Group Tag": each group's channel
// count, tag and scan flags, on the core's ChannelAllocation. A field
// commits when Enter is pressed in it or it loses the focus after a change;
// Enter never presses OK, and OK acts only with the focus on it. A help bar
// shows the focused control's help line.
#pragma once

#include <QDialog>
#include <array>

#include "core/editor/allocation.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tq47 {
class Prompter;
}

class CChannelAllocDlg : public QDialog {
    Q_OBJECT
public:
    CChannelAllocDlg(const tq47::RadioData& radio, tq47::Prompter& prompter, QWidget* parent = nullptr);

    const tq47::ChannelAllocation& Model() const { return model_; }
    QLineEdit* CountField(int group) const { return counts_[static_cast<std::size_t>(group)]; }
    QLineEdit* TagField(int group) const { return tags_[static_cast<std::size_t>(group)]; }
    QComboBox* ScanBox(int group) const { return scans_[static_cast<std::size_t>(group)]; }
    QPushButton* OkButton() const { return ok_; }
    QLabel* HelpDescription() const { return helpText_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A changed field's text through the model; the field shows what was kept.
    void CommitCount(int group);
    void CommitTag(int group);
    void FillScan(int group);
    void ShowHelp(QWidget* control);

    tq47::ChannelAllocation model_;
    tq47::Prompter& prompter_;
    std::array<QLineEdit*, tq47::kGroupCount> counts_{};
    std::array<QLineEdit*, tq47::kGroupCount> tags_{};
    std::array<QComboBox*, tq47::kGroupCount> scans_{};
    QPushButton* ok_ = nullptr;
    QLabel* helpText_ = nullptr;
    QLabel* helpKeys_ = nullptr;
};
