// CAdjustDlg, the adjust dialog: a slider and an edit for one alignment item
// while it is open on the radio. Every new value goes to the radio at once
// (CommandModeLink::Start, so the window never waits for the radio); moves made
// while a value is on its way are coalesced by the AdjustModel, which also
// decides what each key, drag and typed text sends and takes back. OK keeps
// the value the radio took last; the ALIGNMENT dialog ends the item.
#pragma once

#include <QDialog>

#include "core/alignment/alignment_dialog.h"

class CommandModeLink;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace tq47 {
class Prompter;
}

class CAdjustDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 191;

    // "Save the Aligned Data?" is asked through `prompter`.
    CAdjustDlg(tq47::CAlignment& state, const tq47::AdjustSetup& setup, CommandModeLink& link, tq47::Prompter& prompter,
               QWidget* parent = nullptr);

    const tq47::AdjustModel& Model() const { return model_; }
    QSlider* Slider() const { return slider_; }
    QLineEdit* ValueEdit() const { return edit_; }
    QLabel* MinLabel() const { return min_; }
    QLabel* MaxLabel() const { return max_; }
    QLabel* RssiLabel() const { return rssi_; }
    QLabel* RssiValue() const { return rssiValue_; }
    QLabel* BusyLabel() const { return busy_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

public slots:
    // Both wait for a value on its way; Cancel asks it to stop first.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SliderMoved(int position);
    void Typed();
    // Enter on a control: OK asks whether to save, Cancel cancels, the edit
    // takes its text; it never presses a default button.
    void Enter(QObject* on);
    void Send(int value);
    // The slider, the edit and the RSSI as the model says.
    void Show();

    const tq47::CAlignment& state_;
    tq47::AdjustModel model_;
    CommandModeLink& link_;
    tq47::Prompter& prompter_;
    QSlider* slider_;
    QLineEdit* edit_;
    QLabel* min_;
    QLabel* max_;
    QLabel* rssi_;
    QLabel* rssiValue_;
    QLabel* busy_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer* busyTimer_;
    tq47::LiveValueResult lastSend_;  // written by the exchange, read once it ended
    bool editChanged_ = false;
    bool closing_ = false;
};
