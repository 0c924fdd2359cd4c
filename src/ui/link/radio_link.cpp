#include "ui/link/radio_link.h"

#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>

#include "core/base/string_table.h"
#include "core/link/serial_port.h"
#include "ui/base/qt_tr.h"
#include "ui/link/access_gauge.h"

RadioLink::RadioLink(const tq47::AppSettings& settings, bool maintenance, tq47::Prompter& prompter, QWidget* parent)
    : settings_(settings),
      maintenance_(maintenance),
      prompter_(prompter),
      gauge_(new CAccessGaugeDlg(parent)),
      // Opened by the procedure on the worker thread; the reason of a
      // failure waits there for the message box.
      holder_([this] { return tq47::OpenSerialLink(device_, openError_); }),
      wake_(new QSocketNotifier(worker_.WakeFd(), QSocketNotifier::Read, this)) {
    connect(wake_, &QSocketNotifier::activated, this, &RadioLink::TakeNotices);
    connect(gauge_, &CAccessGaugeDlg::cancelRequested, this, &RadioLink::CancelAndWait);
}

RadioLink::~RadioLink() {
    // Run never returns with a worker alive; the worker's own end (cancel
    // and join) is the last guard. The notifier goes before its descriptor.
    delete wake_;
    delete gauge_;
}

int RadioLink::Run(tq47::TransferJob& job, bool quiet, int titleId) {
    quiet_ = quiet;
    titleId_ = titleId;
    const int port = tq47::ClampComPort(settings_.comPort);
    device_ = tq47::DevicePathForPort(settings_, port);
    portDigit_ = std::to_string(port);
    openError_.clear();
    gauge_->Reset();
    lastResult_ = tq47::TransferResult::Cancelled;
    workerRunning_ = worker_.Start(job, {holder_, portDigit_, maintenance_});
    const bool started = workerRunning_;
    const int result = gauge_->exec();
    // The done notice may come before the procedure has closed the link.
    WaitForWorker();
    lastResult_ = started ? worker_.Result() : tq47::TransferResult::Cancelled;
    return result;
}

void RadioLink::TakeNotices() {
    // One at a time: a message box below runs an event loop of its own.
    while (const auto notice = worker_.Next()) Handle(*notice);
}

void RadioLink::Handle(const tq47::LinkNotice& notice) {
    using Kind = tq47::LinkNotice::Kind;
    switch (notice.kind) {
    case Kind::Title: gauge_->OnTitle(titleId_ ? titleId_ : notice.value); break;
    case Kind::Prompt: gauge_->OnPrompt(notice.value); break;
    case Kind::Range: gauge_->OnRange(notice.value); break;
    case Kind::Pos: gauge_->OnPos(notice.value); break;
    case Kind::Note: gauge_->OnNote(notice.value); break;
    case Kind::Message:
        if (!(quiet_ && notice.icon == tq47::MessageIcon::Information)) ShowMessage(notice);
        worker_.Answer();
        break;
    case Kind::Finished: gauge_->OnDone(); break;
    case Kind::Ended:
        worker_.Join();
        workerRunning_ = false;
        if (waiting_) waiting_->quit();
        break;
    }
}

void RadioLink::ShowMessage(const tq47::LinkNotice& notice) {
    // Which device, and why it would not open.
    std::string detail;
    if (notice.value == tq47::kMsgComPortProblem) detail = openError_;
    if (notice.value == tq47::kMsgCheckLead && !device_.empty()) {
        detail =
            QTr("COM%1 is %2").arg(QString::fromStdString(portDigit_), QString::fromStdString(device_)).toStdString();
    }
    prompter_.MessageWithDetail(notice.value, notice.insert, detail);
}

void RadioLink::CancelAndWait() {
    worker_.Cancel();
    WaitForWorker();
}

void RadioLink::WaitForWorker() {
    if (workerRunning_) {
        QEventLoop loop;
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
    }
    worker_.Join();
}
