// CAccessGaugeDlg, the access gauge: the modal dialog every exchange that
// moves blocks runs behind. It shows what the worker reports (title, prompt,
// progress range and position, a note) and offers Cancel; RadioLink runs the
// worker and feeds it. Cancel, Escape and the close box ask RadioLink to stop
// the worker and return once it has ended.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QProgressBar>

class QLabel;
class QPushButton;

class CAccessGaugeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 173;
    static constexpr int kProgressId = 100;

    explicit CAccessGaugeDlg(QWidget* parent = nullptr);

    // Before each run: the caption "Access Gauge", no prompt, no bar.
    void Reset();
    void OnTitle(int stringId);
    void OnPrompt(int stringId);
    // Each range notice makes a fresh bar.
    void OnRange(int range);
    void OnPos(int pos);
    void OnNote(int stringId);
    // The done notice: ends the gauge as with OK, unless a cancel is under way.
    void OnDone();

    QLabel* PromptLabel() const { return prompt_; }
    QLabel* NoteLabel() const { return note_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The bar of the last range notice; null before the first one.
    QProgressBar* ProgressBar() const { return bar_; }

signals:
    // Cancel was asked for; the receiver returns once the worker has ended.
    void cancelRequested();

public slots:
    // Cancel (button 1178), Escape and the close box.
    void reject() override;

private:
    QLabel* prompt_;
    QLabel* note_;
    QPushButton* cancel_;
    QPointer<QProgressBar> bar_;
    bool cancelling_ = false;
};
