// RadioLink: the serial link to the radio for the whole run of the program.
// It owns the link (at most one open port), runs link jobs on the worker
// behind the access gauge, and passes the worker's messages to the prompter
// on its behalf. Between two runs the link may stay open (the upload for alignment
// leaves it so): the alignment's command-mode exchanges then use OpenPort()
// while no worker runs (the alignment runs them on a thread of its own, see
// ui/alignment/command_mode_link.h), and Close() ends it.
#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "core/app/app_settings.h"
#include "core/base/prompter.h"
#include "core/link/link_worker.h"
#include "core/link/transfer_job.h"
#include "ui/link/access_gauge.h"

class QEventLoop;
class QSocketNotifier;
class QWidget;

class RadioLink : public QObject {
    Q_OBJECT
public:
    // The COM port and its device are read from `settings` at each run; the
    // gauge is a window of `parent`. The worker's messages go to `prompter`,
    // which shows them over the gauge (Gauge()).
    RadioLink(const tq47::AppSettings& settings, bool maintenance, tq47::Prompter& prompter, QWidget* parent);
    ~RadioLink() override;

    // Runs the procedure of `job.mode` on the worker behind the modal gauge:
    // QDialog::Accepted when the procedure came to its own end (it has told
    // the user how), Rejected when the user cancelled. A mode without a
    // procedure starts no worker; the gauge waits for Cancel. The worker has
    // ended when this returns, so `job` is the caller's again.
    // `quiet`: the completion is not shown in a message box (a read that
    // only prepares or checks another transfer); `titleId`, when not 0, is
    // the gauge's title instead of the procedure's.
    int Run(tq47::TransferJob& job, bool quiet = false, int titleId = 0);
    // How the last Run's procedure ended (Cancelled when none started).
    tq47::TransferResult LastResult() const { return lastResult_; }

    // Between runs: the port a procedure left open, or null.
    tq47::Transport* OpenPort() const { return holder_.Port(); }
    void Close() { holder_.CloseLink(); }

    CAccessGaugeDlg* Gauge() const { return gauge_.data(); }
    bool WorkerRunning() const { return workerRunning_; }

private:
    void TakeNotices();
    void Handle(const tq47::LinkNotice& notice);
    void ShowMessage(const tq47::LinkNotice& notice);
    // Cancel pressed: the request, then the worker's notices and message
    // boxes served until it has ended.
    void CancelAndWait();
    void WaitForWorker();

    const tq47::AppSettings& settings_;
    const bool maintenance_;
    tq47::Prompter& prompter_;
    QPointer<CAccessGaugeDlg> gauge_;
    // Set on the user interface thread before a worker starts; the opener
    // reads the device and writes why it would not open on the worker, and
    // that reason is read here once the worker's message about it arrived.
    std::string device_;
    std::string portDigit_;
    std::string openError_;
    tq47::LinkHolder holder_;
    tq47::LinkWorker worker_;
    QSocketNotifier* wake_;
    bool workerRunning_ = false;
    tq47::TransferResult lastResult_ = tq47::TransferResult::Cancelled;
    QEventLoop* waiting_ = nullptr;
    bool quiet_ = false;
    int titleId_ = 0;
};
