// CAlignmentDlg, the ALIGNMENT dialog: group and channel lists, the
// channel's information, its six alignment values with their START
// buttons. What it shows and what it may start is the AlignmentDialogModel's
// word; every exchange with the radio (channel changes, an item's setup and
// end, the D/A store on OK) runs through CommandModeLink, so the window stays
// live and a radio that stops answering can be left with Cancel.
#pragma once

#include <QDialog>
#include <array>

#include "core/alignment/alignment_dialog.h"
#include "core/alignment/alignment_sequence.h"

class CommandModeLink;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tq47 {
class Prompter;
}

class CAlignmentDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 189;

    // The dialog step of `sequence`, with the radio in command mode: works on
    // its state, and OK ends the step (and runs the D/A store). Messages go
    // through `prompter`.
    CAlignmentDlg(tq47::AlignmentSequence& sequence, CommandModeLink& link, tq47::Prompter& prompter,
                  QWidget* parent = nullptr);

    const tq47::AlignmentDialogModel& Model() const { return model_; }
    // A channel was changed in the dialog (OK marks the document modified).
    bool ChannelChanged() const { return model_.ChannelChanged(); }

    QComboBox* GroupList() const { return groups_; }
    QComboBox* ChannelList() const { return channels_; }
    QLineEdit* ValueEdit(int item) const { return values_[static_cast<std::size_t>(item)]; }
    QPushButton* StartButton(int item) const { return starts_[static_cast<std::size_t>(item)]; }
    QLabel* ItemLabel(int item) const { return labels_[static_cast<std::size_t>(item)]; }
    QLabel* InfoLabel(int id) const;  // 5313-5317
    QLabel* ClosingLabel() const { return closing_; }
    // The help bar: why items of the shown channel cannot start.
    QLabel* HelpBar() const { return help_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The adjust dialog while an item is open, else null.
    QDialog* AdjustDialog() const { return adjust_; }
    // Nothing waits for the radio: the dialog takes input.
    bool Idle() const;

    // Starts item i as its START button does.
    void StartItem(int item);

public slots:
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps: the channel and group lists, the channel's
    // information, the six items, the buttons and help bar; then the
    // controls' signals.
    QLayout* BuildLists();
    QWidget* BuildFrequencyBox();
    QLayout* BuildItems();
    QLayout* BuildButtons();
    void ConnectControls();
    void Opening();
    void Enter(QObject* on);
    void Select(const tq47::ChannelRequest& request);
    void ShowAll();
    // The radio stopped answering and the user did not wait: the dialog
    // ends as with Cancel, and the alignment restarts the radio.
    void GiveUp();
    void Show(int textId);

    tq47::AlignmentSequence& sequence_;
    tq47::CAlignment& state_;
    tq47::AlignmentDialogModel model_;
    CommandModeLink& link_;
    tq47::Prompter& prompter_;
    QWidget* content_;
    QComboBox* channels_;
    QComboBox* groups_;
    std::array<QLabel*, 5> info_{};
    std::array<QLineEdit*, 6> values_{};
    std::array<QPushButton*, 6> starts_{};
    std::array<QLabel*, 6> labels_{};
    QLabel* closing_;
    QLabel* help_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QDialog* adjust_ = nullptr;
    bool ending_ = false;
    bool opened_ = false;
};

// The sequence's D/A store step on `link`, behind the busy box, and its
// messages through `prompter`.
void StoreAdjustData(tq47::AlignmentSequence& sequence, CommandModeLink& link, tq47::Prompter& prompter);
