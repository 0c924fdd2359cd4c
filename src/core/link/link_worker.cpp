/*
 * Runs one transfer job on a thread of its own and hands its reports to the user interface thread
 * as queued notices. The Observer turns each report into a notice. Message posts and then blocks
 * the worker until Answer or destruction; every other report posts and goes on. PushLocked and
 * Next keep the eventfd counter nonzero exactly while the queue holds notices, and the queue and
 * the wait flags are touched only under mutex_.
 */
#include "core/link/link_worker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tq47 {

// The procedures' reports, as notices.
class LinkWorker::Observer : public TransferObserver {
public:
    explicit Observer(LinkWorker& worker) : worker_(worker) {}

    void Title(int stringId) override { Post(LinkNotice::Kind::Title, stringId); }
    void Prompt(int stringId) override { Post(LinkNotice::Kind::Prompt, stringId); }
    void ProgressRange(int range) override { Post(LinkNotice::Kind::Range, range); }
    void ProgressPos(int pos) override { Post(LinkNotice::Kind::Pos, pos); }
    void Note(int stringId) override { Post(LinkNotice::Kind::Note, stringId); }
    void Finished() override { Post(LinkNotice::Kind::Finished, 0); }
    void Message(int stringId, const std::string& insert, MessageIcon icon) override {
        worker_.PostAndWait({LinkNotice::Kind::Message, stringId, insert, icon});
    }

private:
    void Post(LinkNotice::Kind kind, int value) { worker_.Post({kind, value, {}, MessageIcon::Stop}); }

    LinkWorker& worker_;
};

// Nonblocking, so reading an already empty counter, as Start may, returns at once. If eventfd
// fails, wakeFd_ is -1 and every descriptor step is skipped.
LinkWorker::LinkWorker() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Cancel first, then release any Message wait and refuse new ones, so the worker can reach its end
// and Join cannot hang on a box nobody answers.
LinkWorker::~LinkWorker() {
    cancel_.Cancel();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        awaitingAnswer_ = false;
    }
    answered_.notify_all();
    Join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// The lambda keeps job by reference and where by value. Ended is posted after result_ is written,
// so a consumer that sees Ended can Join and then read Result.
bool LinkWorker::Start(TransferJob& job, const JobLink& where) {
    if (thread_.joinable() || !HasProcedure(job.mode)) return false;
    cancel_.Reset();
    // Notices an earlier run left untaken belong to nobody now.
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        std::uint64_t count = 0;
        if (wakeFd_ >= 0) (void)!::read(wakeFd_, &count, sizeof count);
    }
    thread_ = std::thread([this, &job, where] {
        Observer observer(*this);
        TransferContext ctx{where.link, observer, cancel_, where.portDigit, where.maintenance};
        result_ = RunTransferJob(job, ctx);
        Post({LinkNotice::Kind::Ended, 0, {}, MessageIcon::Stop});
    });
    return true;
}

void LinkWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

void LinkWorker::PushLocked(LinkNotice notice) {
    queue_.push_back(std::move(notice));
    // The descriptor turns readable with the first waiting notice.
    if (queue_.size() == 1 && wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    }
}

void LinkWorker::Post(LinkNotice notice) {
    std::lock_guard lock(mutex_);
    PushLocked(std::move(notice));
}

void LinkWorker::PostAndWait(LinkNotice notice) {
    std::unique_lock lock(mutex_);
    // Once closing_ is set, the message is dropped and the worker does not wait. The predicate
    // form of wait also covers spurious wakeups.
    if (closing_) return;
    awaitingAnswer_ = true;
    PushLocked(std::move(notice));
    answered_.wait(lock, [this] { return !awaitingAnswer_; });
}

std::optional<LinkNotice> LinkWorker::Next() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    LinkNotice notice = std::move(queue_.front());
    queue_.pop_front();
    // ...and turns quiet again with the last one taken.
    if (queue_.empty() && wakeFd_ >= 0) {
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
    }
    return notice;
}

void LinkWorker::Answer() {
    {
        std::lock_guard lock(mutex_);
        awaitingAnswer_ = false;
    }
    answered_.notify_all();
}

}  // namespace tq47
