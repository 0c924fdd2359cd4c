// The window program's transfer worker: one transfer procedure at a time on
// a thread of its own, behind the access gauge.
//
// Nothing crosses between the worker and the user interface thread except
// through this class's own lock: the worker's reports become notices in a
// queue, and a descriptor that is readable exactly while notices wait tells
// the user interface thread to take them (it watches the descriptor in its
// event loop; no data rides on the toolkit's cross-thread events). A message
// box holds the worker until the user interface thread answers it. Cancel is
// the atomic token the procedures poll. The job and the link belong to the
// worker from Start until Join.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/link/transfer.h"
#include "core/link/transfer_job.h"

namespace tq47 {

// One report of the worker, in the order it was made.
struct LinkNotice {
    enum class Kind {
        Title,     // value: string id of the gauge's caption
        Prompt,    // value: string id of the prompt line
        Range,     // value: the progress range; a fresh bar
        Pos,       // value: the progress position
        Note,      // value: string id of a line that needs no answer
        Message,   // value: string id, with insert and icon; the worker waits for Answer
        Finished,  // the procedure came to its own end and has said how
        Ended,     // the worker thread is about to end; Join returns at once
    };
    Kind kind = Kind::Ended;
    int value = 0;
    std::string insert;
    MessageIcon icon = MessageIcon::Stop;
};

// Where a job runs: the link it opens, uses or leaves open, and what its
// frames and messages need.
struct JobLink {
    LinkHolder& link;
    std::string portDigit = "1";  // the insert of "Check that lead is connected to COM%1"
    bool maintenance = false;
};

class LinkWorker {
public:
    LinkWorker();
    // Cancels a job still running, releases a message it waits on and joins.
    ~LinkWorker();
    LinkWorker(const LinkWorker&) = delete;
    LinkWorker& operator=(const LinkWorker&) = delete;

    // Starts the procedure of `job.mode` on a new thread. False, starting
    // nothing, for a mode without a procedure or while an earlier job has
    // not been joined. `job` and `where.link` must stay until Join.
    bool Start(TransferJob& job, const JobLink& where);
    // From any thread; the procedure sees it at its next cancel check.
    void Cancel() { cancel_.Cancel(); }
    // Waits for the thread; a no-op when none was started. Afterwards the
    // job, the link and Result() are the caller's again.
    void Join();
    // The last joined job's result.
    TransferResult Result() const { return result_; }

    // The user interface thread's side.
    // Readable (poll, or a socket notifier) exactly while notices wait.
    int WakeFd() const { return wakeFd_; }
    // The oldest waiting notice, or nothing.
    std::optional<LinkNotice> Next();
    // The message box of the last Message notice was closed: the worker goes on.
    void Answer();

private:
    class Observer;
    void PushLocked(LinkNotice notice);  // mutex_ held
    void Post(LinkNotice notice);
    // Posts the message and waits for Answer (or the end of this object).
    void PostAndWait(LinkNotice notice);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<LinkNotice> queue_;  // under mutex_
    bool awaitingAnswer_ = false;   // under mutex_
    bool closing_ = false;          // under mutex_: no message waits any more
    int wakeFd_ = -1;               // an eventfd, nonzero while queue_ is not empty
    CancelToken cancel_;
    std::thread thread_;
    TransferResult result_ = TransferResult::Cancelled;  // written by the worker, read after Join
};

}  // namespace tq47
