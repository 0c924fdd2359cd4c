/*
 * Runs each command-mode exchange on a thread of its own over the shared port, and hands its end
 * back to the user interface thread through an eventfd watched by a socket notifier. Start
 * launches the thread and raises busyChanged. When the thread writes the eventfd as its last act,
 * the notifier's slot joins it in Ended. Ended stops the busy timer, drops the busy box, runs the
 * one-shot callback and quits every nested loop that Wait is spinning. Run adds the busy box: a
 * single-shot timer shows it after kBusyDelayMs, and its Cancel sets the shared cancel token and
 * cancelPressed_.
 */
#include "ui/alignment/command_mode_link.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>

#include "core/base/string_table.h"
#include "ui/base/qt_tr.h"

CommandModeLink::CommandModeLink(tq47::Transport& port, QWidget* owner)
    : port_(port),
      owner_(owner),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      wake_(new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this)),
      busyTimer_(new QTimer(this)) {
    // The exchange's end comes through our own descriptor, not the toolkit's
    // cross-thread events: the thread is joined before anything it wrote is
    // read, and that hand-over is one ThreadSanitizer sees.
    connect(wake_, &QSocketNotifier::activated, this, [this] {
        // The read drains the eventfd's counter, so the notifier does not fire again for the same
        // write.
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
        // Ended runs only while a thread is still joinable; a wake-up after the join just empties
        // the counter.
        if (thread_.joinable()) Ended();
    });
    busyTimer_->setSingleShot(true);
    connect(busyTimer_, &QTimer::timeout, this, &CommandModeLink::ShowBusyBox);
}

CommandModeLink::~CommandModeLink() {
    // The token is set before the join, so the join waits only as long as the work takes to notice
    // it, not for a whole exchange with a silent radio.
    cancel_.Cancel();
    if (thread_.joinable()) thread_.join();
    delete box_;
    // The notifier goes before its descriptor.
    delete wake_;
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool CommandModeLink::Start(Work work, std::function<void()> ended) {
    if (Busy()) return false;
    // The token is cleared before the thread starts, so a Cancel left over from the last exchange
    // does not stop this one at its first read.
    cancel_.Reset();
    ended_ = std::move(ended);
    thread_ = std::thread([this, work = std::move(work)] {
        work(port_, cancel_);
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    });
    emit busyChanged(true);
    return true;
}

bool CommandModeLink::Run(Work work, int textId) {
    // An exchange started earlier through Start is let finish first, so the Start below is not
    // refused on its account.
    Wait();
    cancelPressed_ = false;
    boxText_ = textId;
    // The empty callback: Run learns of the end through the Wait below, not through ended_.
    if (!Start(std::move(work), {})) return false;
    busyTimer_->start(kBusyDelayMs);
    Wait();
    return !cancelPressed_;
}

void CommandModeLink::Wait() {
    // Each pass gets its own loop, and the loop is listed in waiting_. Ended quits every listed
    // loop, so nested Waits (a Run reached from inside another Wait) all return.
    while (Busy()) {
        QEventLoop loop;
        waiting_.push_back(&loop);
        loop.exec();
        std::erase(waiting_, &loop);
    }
}

void CommandModeLink::Ended() {
    if (thread_.joinable()) thread_.join();
    busyTimer_->stop();
    if (box_) box_->deleteLater();
    box_ = nullptr;
    emit busyChanged(false);
    // The callback is moved out and ended_ cleared before it runs. A callback that calls Start
    // again can then set a new ended_ without this line wiping it.
    if (auto ended = std::move(ended_)) {
        ended_ = nullptr;
        ended();
    }
    for (QEventLoop* loop : waiting_) loop->quit();
}

void CommandModeLink::ShowBusyBox() {
    // The timer can fire after the exchange has ended; the box is built only while busy, and only
    // once.
    if (!Busy() || box_) return;
    auto* box = new QDialog(owner_);
    box->setObjectName("alignmentBusy");
    box->setWindowTitle(QString::fromStdString(tq47::StringText(tq47::kStrAlignmentTitle)));
    box->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(QString::fromStdString(tq47::PlainText(tq47::StringText(boxText_))), box);
    auto* bar = new QProgressBar(box);
    bar->setRange(0, 0);  // busy: no end in sight
    bar->setTextVisible(false);
    auto* cancel = new QPushButton(QTr("Cancel"), box);
    cancel->setObjectName("busyCancel");
    cancel->setAutoDefault(false);
    layout->addWidget(text);
    layout->addWidget(bar);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    box->setMinimumWidth(300);
    // Cancel, Escape and the close box: the exchange stops at its next read;
    // the box stays until it has.
    auto cancelled = [this, cancel] {
        cancelPressed_ = true;
        cancel_.Cancel();
        cancel->setEnabled(false);
    };
    connect(cancel, &QPushButton::clicked, this, cancelled);
    connect(box, &QDialog::rejected, this, [this, box, cancelled] {
        cancelled();
        // Rejecting closes the dialog, so it is shown again while the exchange still runs; Ended
        // removes it.
        if (Busy() && box_ == box) box->show();
    });
    box->setWindowModality(Qt::ApplicationModal);
    box_ = box;
    box->show();
}
