// CommandModeLink: the alignment's command-mode exchanges on the port the
// upload for alignment left open in RadioLink. Each exchange runs on a
// thread of its own while the user interface thread goes on serving the
// window, so a radio that stops answering never freezes it: after a moment
// a busy box ("Now Loading... Please wait.") offers Cancel, which sets the
// exchange's cancel token; the core's exchanges look at it before every
// read, so the exchange ends within one read timeout.
//
// One exchange at a time: Start() runs one and calls back when it ended (the
// adjust dialog's live values, which the user does not wait for); Run()
// runs one and waits for it in a local event loop behind the busy box.
// Between Start and the callback the exchange owns the port and whatever
// the work touches; the callback runs on the user interface thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <thread>
#include <vector>

#include "core/link/transfer.h"
#include "core/link/transport.h"

class QDialog;
class QEventLoop;
class QSocketNotifier;
class QTimer;
class QWidget;

class CommandModeLink : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(tq47::Transport&, const tq47::CancelToken&)>;

    // `owner` is the window the busy box is centred on; it can change.
    CommandModeLink(tq47::Transport& port, QWidget* owner);
    // Cancels an exchange still running and waits for its end.
    ~CommandModeLink() override;

    void SetOwner(QWidget* owner) { owner_ = owner; }

    // Runs `work` and waits for its end. False when Cancel was pressed in the
    // busy box meanwhile (the work has ended either way).
    bool Run(Work work, int textId);
    // Starts `work`; `ended` runs on this thread once it has ended. False,
    // starting nothing, while an exchange runs.
    bool Start(Work work, std::function<void()> ended);
    // An exchange is under way.
    bool Busy() const { return thread_.joinable(); }
    // Asks the exchange under way to stop (from the user interface thread).
    void Cancel() { cancel_.Cancel(); }
    // Waits, serving the window, until the exchange under way has ended.
    void Wait();

    // The busy box while it is up, for tests and screenshots.
    QDialog* BusyBox() const { return box_; }

    // How long an exchange runs before the busy box shows.
    static constexpr int kBusyDelayMs = 300;

signals:
    // An exchange started (true) or ended (false).
    void busyChanged(bool busy);

private:
    void Ended();
    void ShowBusyBox();

    tq47::Transport& port_;
    QPointer<QWidget> owner_;
    int wakeFd_;  // an eventfd the exchange's thread writes as its last act
    QSocketNotifier* wake_;
    tq47::CancelToken cancel_;
    std::thread thread_;
    std::function<void()> ended_;
    QTimer* busyTimer_;
    QPointer<QDialog> box_;
    int boxText_ = 0;
    bool cancelPressed_ = false;
    std::vector<QEventLoop*> waiting_;
};
