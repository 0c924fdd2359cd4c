// The window program's transfer worker against tr640-sim on a
// pseudo-terminal: notices in order through the wake descriptor, message
// boxes that hold the worker, cancel. (The link left open between two jobs
// is tested through the window's RadioLink, tests/ui/tst_transfer.cpp.)
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/base/string_table.h"
#include "core/link/link_worker.h"
#include "core/link/serial_port.h"
#include "core/link/wire.h"
#include "radio-sim/virtual_radio.h"
#include "support/child_process.h"

namespace tq47 {
namespace {

using NoticeKind = LinkNotice::Kind;
using test::SimProcess;
using test::TempDir;

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// Takes notices as the window program does, waiting on the wake descriptor,
// until one of kind `until` (included) or `timeoutMs` passed. Messages are
// answered unless `answer` is false.
std::vector<LinkNotice> Take(LinkWorker& worker, NoticeKind until, int timeoutMs = 20000, bool answer = true) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<LinkNotice> taken;
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (!Readable(worker.WakeFd(), static_cast<int>(left) + 1)) continue;
        while (const auto notice = worker.Next()) {
            taken.push_back(*notice);
            if (notice->kind == NoticeKind::Message && answer) worker.Answer();
            if (notice->kind == until) return taken;
        }
    }
    return taken;
}

// The kinds in order, a run of positions as one "Pos".
std::string Kinds(const std::vector<LinkNotice>& notices) {
    static const char* const kNames[] = {"Title", "Prompt", "Range", "Pos", "Note", "Message", "Finished", "Ended"};
    std::string out;
    for (std::size_t i = 0; i < notices.size(); ++i) {
        if (notices[i].kind == NoticeKind::Pos && i > 0 && notices[i - 1].kind == NoticeKind::Pos) continue;
        out += (out.empty() ? "" : " ") + std::string(kNames[static_cast<int>(notices[i].kind)]);
    }
    return out;
}

std::vector<int> Values(const std::vector<LinkNotice>& notices, NoticeKind kind) {
    std::vector<int> values;
    for (const auto& n : notices) {
        if (n.kind == kind) values.push_back(n.value);
    }
    return values;
}

struct WorkerLink {
    explicit WorkerLink(const std::string& device) : holder([device, this] { return OpenSerialLink(device, error); }) {}
    std::string error;
    LinkHolder holder;
};

TEST(LinkWorker, UploadReportsInOrderAndHandsTheImageBackAtJoin) {
    SimProcess sim;
    WorkerLink link(sim.Device());
    LinkWorker worker;
    EXPECT_FALSE(Readable(worker.WakeFd(), 0));
    TransferJob job{kModeUpload, {}};
    ASSERT_TRUE(worker.Start(job, {link.holder, "2"}));
    const auto notices = Take(worker, NoticeKind::Ended);
    worker.Join();

    EXPECT_EQ(Kinds(notices), "Title Range Pos Prompt Pos Message Finished Ended") << link.error;
    EXPECT_EQ(notices.front().value, kMsgUploadTitle);
    EXPECT_EQ(Values(notices, NoticeKind::Range), std::vector<int>{57});
    EXPECT_EQ(Values(notices, NoticeKind::Prompt), std::vector<int>{kMsgPleaseWait});
    const auto pos = Values(notices, NoticeKind::Pos);
    EXPECT_TRUE(std::is_sorted(pos.begin(), pos.end()));
    EXPECT_EQ(pos.back(), static_cast<int>(wire::kLastBlock));
    EXPECT_EQ(Values(notices, NoticeKind::Message), std::vector<int>{kMsgUploadCompleted});
    EXPECT_EQ(notices[notices.size() - 3].icon, MessageIcon::Information);
    // Nothing after the end, and the descriptor is quiet again.
    EXPECT_FALSE(Readable(worker.WakeFd(), 0));
    EXPECT_FALSE(worker.Next());
    EXPECT_EQ(worker.Result(), TransferResult::Completed);
    EXPECT_EQ(job.image, sim::FactoryMemory());
    EXPECT_FALSE(link.holder.Port());  // the upload closed the link
}

TEST(LinkWorker, MessageHoldsTheWorkerUntilAnswered) {
    TempDir dir;
    WorkerLink link(dir / "no-such-lead");
    {
        LinkWorker worker;
        TransferJob job{kModeDownload, {}};
        ASSERT_TRUE(worker.Start(job, {link.holder}));
        auto notices = Take(worker, NoticeKind::Message, 5000, false);
        ASSERT_EQ(Kinds(notices), "Title Message");
        EXPECT_EQ(notices.back().value, kMsgComPortProblem);
        EXPECT_EQ(notices.back().icon, MessageIcon::Stop);
        EXPECT_NE(link.error.find("no-such-lead"), std::string::npos) << link.error;
        // Unanswered, the worker stays where it is: no done notice, and no
        // second job while this one has not been joined.
        EXPECT_FALSE(Readable(worker.WakeFd(), 300));
        TransferJob another{kModeUpload, {}};
        EXPECT_FALSE(worker.Start(another, {link.holder}));
        worker.Answer();
        notices = Take(worker, NoticeKind::Ended, 5000);
        EXPECT_EQ(Kinds(notices), "Finished Ended");
        worker.Join();
        EXPECT_EQ(worker.Result(), TransferResult::Failed);
    }
    {
        // A worker that goes away while its message waits lets the thread end.
        LinkWorker worker;
        TransferJob job{kModeUpload, {}};
        ASSERT_TRUE(worker.Start(job, {link.holder}));
        EXPECT_EQ(Kinds(Take(worker, NoticeKind::Message, 5000, false)), "Title Message");
    }
}

TEST(LinkWorker, CancelWhileWaitingForTheRadioEndsWithinAReadTimeout) {
    SimProcess sim({"--power-on-delay", "600"});
    WorkerLink link(sim.Device());
    LinkWorker worker;
    TransferJob nothing{static_cast<TransferMode>(4), {}};
    EXPECT_FALSE(worker.Start(nothing, {link.holder}));
    EXPECT_FALSE(Readable(worker.WakeFd(), 0));

    RadioImage before{};
    before[100] = 0x5A;
    TransferJob job{kModeUpload, before};
    ASSERT_TRUE(worker.Start(job, {link.holder}));
    const auto waiting = Take(worker, NoticeKind::Prompt, 10000);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting.back().value, kMsgSwitchToUpload);
    // The radio stays off for ten minutes: without the cancel the worker
    // would wait for it all that time. With it, the worker sees the cancel
    // when its current read times out (600 ms). The bound leaves room for a
    // loaded machine and sanitizers, and still tells "at the next read" from
    // "when the radio comes".
    constexpr auto kReadTimeout = std::chrono::milliseconds(600);
    constexpr auto kSlack = std::chrono::milliseconds(2400);
    const auto cancelled = std::chrono::steady_clock::now();
    worker.Cancel();
    const auto rest = Take(worker, NoticeKind::Ended, 30000);
    const auto took = std::chrono::steady_clock::now() - cancelled;
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back().kind, NoticeKind::Ended);
    EXPECT_LT(took, kReadTimeout + kSlack)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_TRUE(Values(rest, NoticeKind::Message).empty());
    worker.Join();
    EXPECT_EQ(worker.Result(), TransferResult::Cancelled);
    EXPECT_EQ(job.image, before);
}

}  // namespace
}  // namespace tq47
