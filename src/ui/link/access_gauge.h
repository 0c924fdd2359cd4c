// CAccessGaugeDlg, the access gauge: every exchange that moves blocks runs
// one transfer procedure on a worker thread behind this modal dialog. The
// worker's notices (title, prompt, progress range and position, done) reach
// the dialog as queued signals; its message boxes are shown by the user
// interface thread on its behalf while it waits. Cancel, Escape and the close
// box set the cancel token and wait for the worker, serving its notices and
// message boxes meanwhile.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <string>
#include <thread>

#include "core/link/transfer_job.h"

class QEventLoop;
class QLabel;
class QPushButton;

// What the procedures need around them besides the job.
struct TransferLink {
    tq47::LinkHolder& link;
    std::string portDigit = "1";  // the insert of "Check that lead is connected to COM%1"
    std::string device;           // the device the port number stands for
    bool maintenance = false;
    const std::string* openError = nullptr;  // why the port did not open, once it did not
};

// The procedures' observer on the worker thread: every report becomes a
// signal to the gauge; a message box blocks the worker until it is closed.
class GaugeNotifier : public QObject, public tq47::TransferObserver {
    Q_OBJECT
public:
    using QObject::QObject;

    void Title(int stringId) override { emit title(stringId); }
    void Prompt(int stringId) override { emit prompt(stringId); }
    void ProgressRange(int range) override { emit progressRange(range); }
    void ProgressPos(int pos) override { emit progressPos(pos); }
    void Message(int stringId, const std::string& insert, tq47::MessageIcon icon) override {
        emit message(stringId, QString::fromStdString(insert), static_cast<int>(icon));
    }
    void Finished() override { emit finished(); }
    void Note(int stringId) override { emit note(stringId); }

signals:
    void title(int stringId);
    void prompt(int stringId);
    void progressRange(int range);
    void progressPos(int pos);
    void message(int stringId, const QString& insert, int icon);
    void finished();
    void note(int stringId);
    void workerEnded();
};

class CAccessGaugeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 173;
    static constexpr int kProgressId = 100;

    explicit CAccessGaugeDlg(QWidget* parent = nullptr);
    ~CAccessGaugeDlg() override;

    // Runs the procedure of `job.mode` on a worker thread behind the modal
    // gauge; QDialog::Accepted when the worker posted its done notice (the
    // procedure came to its own end and has told the user how), Rejected
    // when the user cancelled. The worker has ended when this returns, so
    // `job.image` is the caller's again.
    int RunTransfer(tq47::TransferJob& job, const TransferLink& link);

    QLabel* PromptLabel() const { return prompt_; }
    QLabel* NoteLabel() const { return note_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The bar of the last range notice; null before the first one.
    QProgressBar* ProgressBar() const { return bar_; }
    bool WorkerRunning() const { return workerRunning_; }

public slots:
    // Cancel (button 1178), Escape and the close box.
    void reject() override;

private:
    void OnTitle(int stringId);
    void OnPrompt(int stringId);
    void OnRange(int range);
    void OnPos(int pos);
    void OnMessage(int stringId, const QString& insert, int icon);
    void OnFinished();
    void OnWorkerEnded();
    void WaitForWorker();

    QLabel* prompt_;
    QLabel* note_;
    QPushButton* cancel_;
    QPointer<QProgressBar> bar_;
    GaugeNotifier notifier_;
    tq47::CancelToken cancelToken_;
    std::thread worker_;
    bool workerRunning_ = false;
    bool cancelling_ = false;
    QEventLoop* waiting_ = nullptr;
    TransferLink const* link_ = nullptr;
};
