#include "ui/link/access_gauge.h"

#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "core/app/help_contexts.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "ui/help/help_window.h"

namespace {

constexpr int kCancelId = 1178;
constexpr int kPromptId = 1190;
// The progress bar's place in the client area, as the range notice makes it.
const QRect kBarRect(QPoint(30, 80), QPoint(300, 100) - QPoint(1, 1));

QString StringText(int stringId) {
    return QString::fromStdString(tq47::PlainText(tq47::FormatString(stringId, {})));
}

}  // namespace

CAccessGaugeDlg::CAccessGaugeDlg(QWidget* parent)
    : QDialog(parent), prompt_(new QLabel(this)), note_(new QLabel(this)), cancel_(new QPushButton("Cancel", this)) {
    setObjectName("accessGauge");
    setWindowTitle("Access Gauge");
    setFixedSize(330, 170);
    prompt_->setObjectName(QString("control%1").arg(kPromptId));
    prompt_->setGeometry(30, 16, 270, 56);
    prompt_->setWordWrap(true);
    prompt_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note_->setGeometry(30, 102, 270, 30);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = note_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note_->setFont(small);
    cancel_->setObjectName(QString("control%1").arg(kCancelId));
    cancel_->setGeometry(125, 134, 80, 26);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &CAccessGaugeDlg::reject);
    AttachHelp(this, tq47::help::kDialogBase + kTemplate);

    // Notices arrive in the order the worker sent them; message boxes hold
    // the worker until the user has closed them.
    connect(&notifier_, &GaugeNotifier::title, this, &CAccessGaugeDlg::OnTitle, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::prompt, this, &CAccessGaugeDlg::OnPrompt, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::progressRange, this, &CAccessGaugeDlg::OnRange, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::progressPos, this, &CAccessGaugeDlg::OnPos, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::message, this, &CAccessGaugeDlg::OnMessage, Qt::BlockingQueuedConnection);
    connect(&notifier_, &GaugeNotifier::finished, this, &CAccessGaugeDlg::OnFinished, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::note, this,
            [this](int stringId) { note_->setText(StringText(stringId)); }, Qt::QueuedConnection);
    connect(&notifier_, &GaugeNotifier::workerEnded, this, &CAccessGaugeDlg::OnWorkerEnded, Qt::QueuedConnection);
}

CAccessGaugeDlg::~CAccessGaugeDlg() {
    // RunTransfer never returns with a worker alive; this is the last guard.
    cancelToken_.Cancel();
    if (worker_.joinable()) worker_.join();
}

int CAccessGaugeDlg::RunTransfer(tq47::TransferJob& job, const TransferLink& link) {
    setWindowTitle("Access Gauge");
    prompt_->clear();
    note_->clear();
    delete bar_;
    cancelToken_.Reset();
    cancelling_ = false;
    link_ = &link;
    if (tq47::HasProcedure(job.mode)) {
        workerRunning_ = true;
        worker_ = std::thread([this, &job, &link] {
            tq47::TransferContext ctx{link.link, notifier_, cancelToken_, link.portDigit, link.maintenance};
            tq47::RunTransferJob(job, ctx);
            emit notifier_.workerEnded();
        });
    }
    const int result = exec();
    // The done notice may come before the procedure has closed the link.
    WaitForWorker();
    if (worker_.joinable()) worker_.join();
    link_ = nullptr;
    return result;
}

void CAccessGaugeDlg::WaitForWorker() {
    if (!workerRunning_) return;
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
}

void CAccessGaugeDlg::OnWorkerEnded() {
    workerRunning_ = false;
    if (waiting_) waiting_->quit();
}

void CAccessGaugeDlg::reject() {
    if (cancelling_) return;
    cancelling_ = true;
    cancelToken_.Cancel();
    // The worker sees the request at its next cancel check, at most a read
    // timeout away; until then its notices and message boxes are served.
    WaitForWorker();
    QDialog::reject();
}

void CAccessGaugeDlg::OnTitle(int stringId) { setWindowTitle(StringText(stringId)); }

void CAccessGaugeDlg::OnPrompt(int stringId) { prompt_->setText(StringText(stringId)); }

void CAccessGaugeDlg::OnRange(int range) {
    // Each range notice makes a fresh bar.
    delete bar_;
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QString("control%1").arg(kProgressId));
    bar_->setGeometry(kBarRect);
    bar_->setTextVisible(false);
    bar_->setRange(0, range);
    bar_->setValue(0);
    bar_->show();
}

void CAccessGaugeDlg::OnPos(int pos) {
    if (bar_) bar_->setValue(pos);
}

void CAccessGaugeDlg::OnMessage(int stringId, const QString& insert, int icon) {
    const bool information = icon == static_cast<int>(tq47::MessageIcon::Information);
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Critical,
                    QString::fromStdString(tq47::StringText(tq47::kStrAppTitle)),
                    QString::fromStdString(tq47::PlainText(tq47::FormatString(stringId, insert.toStdString()))),
                    QMessageBox::Ok, this);
    // Which device, and why it would not open.
    if (link_ && stringId == tq47::kMsgComPortProblem && link_->openError && !link_->openError->empty()) {
        box.setInformativeText(QString::fromStdString(*link_->openError));
    }
    if (link_ && stringId == tq47::kMsgCheckLead && !link_->device.empty()) {
        box.setInformativeText(QString::fromStdString("COM" + link_->portDigit + " is " + link_->device));
    }
    box.exec();
}

void CAccessGaugeDlg::OnFinished() {
    // A cancel under way ends the gauge as cancelled.
    if (cancelling_) return;
    accept();
}
