// Every fault tr640-sim can put on the line against every transfer
// procedure, over a real pseudo-terminal. Each cell has one acceptable
// ending: success with the exact image, or the named message with the
// document as it was; in bounded time and without spinning a core. The
// matrix is printed as a table.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "core/base/string_table.h"
#include "core/document/image_compare.h"
#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"
#include "core/link/command.h"
#include "core/link/serial_port.h"
#include "support/child_process.h"
#include "support/documents.h"

namespace tq47 {
namespace {

using test::SimProcess;
using test::TempDir;

// The person at the radio: asked to switch it off and on (to clone mode),
// they do.
struct Observer : TransferObserver {
    pid_t radio = -1;
    std::vector<int> messages;
    void Title(int) override {}
    void Prompt(int id) override {
        if (id == kMsgSwitchToUpload || id == kMsgSwitchToDownload) ::kill(radio, SIGUSR1);
    }
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int id, const std::string&, MessageIcon) override { messages.push_back(id); }
    void Finished() override {}
};

struct Link {
    explicit Link(const std::string& device) : holder([device, this] { return OpenSerialLink(device, error); }) {}
    std::string error;
    LinkHolder holder;
    Observer observer;
    CancelToken cancel;
    TransferContext ctx{holder, observer, cancel};
};

// The longest a cell may take: the longest ending is a silence of 1.5 s
// with the power-on and the handshake after it.
constexpr int kMaxSeconds = 30;

// The procedures, in the matrix's column order.
enum Procedure { kUpload, kDownload, kVerify, kAlignUpload, kChannelWrite, kAlignItem, kProcedures };
constexpr const char* kProcedureNames[kProcedures] = {
    "upload", "download", "verify", "align upload", "channel-block write", "align item"};

// One acceptable ending: success (message 0), the message that names the
// fault, or a procedure this build does not have yet.
struct Ending {
    int message = 0;
    bool pending = false;
};
constexpr Ending kOk{};
constexpr Ending Msg(int id) { return {id, false}; }
// One alignment item runs on the alignment window's link; that procedure
// comes with the alignment work. Its column is filled in there.
constexpr Ending kAlignmentPending{0, true};

struct Row {
    const char* fault;
    std::vector<std::string> options;
    Ending endings[kProcedures];
};

// What one run of a procedure ended with.
struct Outcome {
    TransferResult result = TransferResult::Failed;
    std::vector<int> messages;
    bool exact = false;      // success: the image is exactly the radio's (or the document's, written)
    bool untouched = false;  // the document is as it was
    double seconds = 0, cpuSeconds = 0;
};

double CpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_THREAD, &use);  // the cell's own thread: the cells run side by side
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

RadioImage ImageOf(const std::string& path) {
    RadioImage image{};
    double tx = 0;
    EXPECT_TRUE(ReadDataFile(path, image, tx).Ok()) << path;
    return image;
}

// The radio's memory as the test starts it, and the document a download or
// a channel-block write sends: forty channels changed.
RadioData Changed(const RadioData& radio) {
    RadioData doc = radio;
    for (int n = 0; n < 20; ++n) doc.channels.channels[static_cast<std::size_t>(n)].rxFrequency += 12500 * (n + 1);
    doc.channels.channels[3].tag = "MATRIX  ";
    StoreAllToImage(doc);
    return doc;
}

Outcome RunCell(Procedure procedure, const std::vector<std::string>& faultOptions, const TempDir& dir,
                const RadioData& radio, const std::string& radioFile) {
    std::vector<std::string> options{"--image", radioFile, "--save", dir / "after.tqd"};
    options.insert(options.end(), faultOptions.begin(), faultOptions.end());
    SimProcess sim(options);
    Link link(sim.Device());
    link.observer.radio = sim.Pid();
    const RadioData doc = Changed(radio);
    Outcome out;
    // A procedure still running after the bound is cancelled, as a person
    // would at last; the cell then fails on its time.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(kMaxSeconds), [&] { return done; })) link.cancel.Cancel();
    });

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    RadioImage document = doc.image;  // what the window holds while the procedure runs
    RadioImage sent = doc.image;
    switch (procedure) {
    case kUpload:
    case kVerify:
    case kAlignUpload:
        out.result =
            procedure == kAlignUpload ? UploadForAlignment(link.ctx, document) : UploadImage(link.ctx, document);
        if (procedure == kAlignUpload) link.holder.CloseLink();
        break;
    case kDownload: out.result = DownloadImage(link.ctx, sent, kBandVhf); break;
    case kChannelWrite: {
        RadioImage image = doc.image;
        out.result = UploadForAlignment(link.ctx, image);
        if (out.result == TransferResult::Completed) {
            // The alignment window takes the radio into command mode on the
            // link the upload left open.
            EnterCommandMode(*link.holder.Port());
            // The channels the alignment window writes back are the document's.
            std::copy(doc.image.begin() + kBlockSize * 6, doc.image.begin() + kBlockSize * 23,
                      image.begin() + kBlockSize * 6);
            out.result = WriteChannelBlocks(link.ctx, image, 200);
            sent = image;
        }
        link.holder.CloseLink();
        break;
    }
    case kAlignItem:
    case kProcedures: break;
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.cpuSeconds = CpuSeconds() - cpuStart;
    out.messages = link.observer.messages;
    sim.Stop();
    const RadioImage after = ImageOf(dir / "after.tqd");

    switch (procedure) {
    case kUpload:
    case kAlignUpload:
        // What the radio held, as it kept it (an upload changes nothing there).
        out.exact = document == after;
        out.untouched = document == doc.image;
        break;
    case kVerify:
        // Verify's own ending: the radio holds the file it was given.
        out.exact = document == after && DescribeDifferences(document, radio.image, true).empty();
        out.untouched = document == doc.image;
        break;
    case kDownload: {
        RadioImage expected = doc.image;
        ClearDownloadClearedBytes(expected);
        out.exact = after == expected;
        out.untouched = sent == expected;  // a download only clears the bytes it always clears
        break;
    }
    case kChannelWrite:
        out.exact = after == sent;
        out.untouched = true;  // the document is only read
        break;
    case kAlignItem:
    case kProcedures: break;
    }
    return out;
}

bool IsCompletion(int id) { return id == kMsgUploadCompleted || id == kMsgDownloadCompleted; }

std::string EndingText(const Ending& e) {
    if (e.pending) return "(alignment)";
    if (e.message == 0) return "ok";
    return "msg " + std::to_string(e.message);
}

TEST(LineFaultMatrix, EveryFaultAgainstEveryProcedureEndsOneAcceptableWay) {
    // clang-format off
    const Row rows[] = {
        // fault                   simulator options                                      upload                  download                    verify                  align upload            channel-block write        align item
        {"none",                   {},                                                    {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"bad checksum, once",     {"--bad-checksum", "7"},                               {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"bad checksum, always",   {"--bad-checksum", "7:1000000"},                       {Msg(kMsgUploadError),  kOk,                        Msg(kMsgUploadError),   Msg(kMsgUploadError),   Msg(kMsgUploadError),      kAlignmentPending}},
        {"NAK, once",              {"--nak", "9"},                                        {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"refused, always (NAK)",  {"--nak", "9:1000000"},                                {kOk,                   Msg(kMsgDownloadError),     kOk,                    kOk,                    Msg(kMsgCommError),        kAlignmentPending}},
        {"silence after block 20", {"--silent-after", "20:1500"},                         {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"noise",                  {"--noise"},                                           {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"no echo",                {"--no-echo"},                                         {Msg(kMsgCheckLead),    Msg(kMsgCheckLead),         Msg(kMsgCheckLead),     Msg(kMsgCheckLead),     Msg(kMsgCheckLead),        kAlignmentPending}},
        {"late power-on (1.5 s)",  {"--power-on-delay", "1.5"},                           {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kAlignmentPending}},
        {"another product code",   {"--product-code", "0x1269"},                          {Msg(kMsgUploadProductCode), Msg(kMsgProductCodeFound), Msg(kMsgUploadProductCode), kOk,           kOk,                       kAlignmentPending}},
        {"link dropped at 20",     {"--unplug-at", "20"},                                 {Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), kAlignmentPending}},
        {"power cycle at block 11", {"--power-cycle-at", "11"},                           {kOk,                   Msg(kMsgRadioRestarted),    kOk,                    kOk,                    kOk,                       kAlignmentPending}},
    };
    // clang-format on
    TempDir dir;
    const RadioData radio = test::RadioDocument(40);
    const std::string radioFile = test::SaveDocument(dir, "radio.tqd", radio);

    // Each cell has a radio and a pseudo-terminal of its own, and a cell
    // mostly waits on the protocol's own pauses: six rows run at once.
    constexpr std::size_t kRows = std::size(rows);
    std::array<std::string, kRows> rowText;
    std::atomic<int> failures{0};
    std::atomic<std::size_t> nextRow{0};
    auto runRows = [&] {
        for (std::size_t r = nextRow++; r < kRows; r = nextRow++) {
            const Row& row = rows[r];
            char cell[128];
            std::snprintf(cell, sizeof cell, "%-24s", row.fault);
            std::string text = cell;
            for (int p = 0; p < kProcedures; ++p) {
                const Ending& want = row.endings[p];
                if (want.pending) {
                    std::snprintf(cell, sizeof cell, " | %-22s", "TODO (alignment)");
                    text += cell;
                    continue;
                }
                SCOPED_TRACE(std::string(row.fault) + " x " + kProcedureNames[p]);
                TempDir cellDir;
                const Outcome got = RunCell(static_cast<Procedure>(p), row.options, cellDir, radio, radioFile);
                bool pass = false;
                std::string seen;
                if (got.result == TransferResult::Completed) {
                    seen = "ok";
                    // Only the completion messages are shown.
                    pass = want.message == 0 && got.exact &&
                           std::all_of(got.messages.begin(), got.messages.end(), IsCompletion);
                } else {
                    seen = got.messages.empty() ? "no message" : "msg " + std::to_string(got.messages.back());
                    // The named message, after at most the completion of a
                    // step before (the channel-block write's upload).
                    pass = want.message != 0 && got.result == TransferResult::Failed && !got.messages.empty() &&
                           got.messages.back() == want.message &&
                           std::all_of(got.messages.begin(), got.messages.end() - 1, IsCompletion) && got.untouched;
                }
                // Waiting is done with poll() deadlines and sleeps, not spinning.
                const bool calm = got.cpuSeconds < 0.25 * got.seconds + 0.5;
                const bool bounded = got.seconds < kMaxSeconds;
                std::string shown;
                for (int id : got.messages) shown += " " + std::to_string(id);
                EXPECT_TRUE(pass) << "wanted " << EndingText(want) << ", got " << seen << " (messages" << shown << ")"
                                  << (got.result == TransferResult::Completed
                                          ? (got.exact ? "" : " (image not exact)")
                                          : (got.untouched ? "" : " (document changed)"));
                EXPECT_TRUE(calm) << got.cpuSeconds << " s of CPU in " << got.seconds << " s";
                EXPECT_TRUE(bounded) << got.seconds << " s";
                if (!pass || !calm || !bounded) ++failures;
                std::snprintf(cell, sizeof cell, " | %-4s %-9s %5.1fs", pass && calm && bounded ? "PASS" : "FAIL",
                              seen.c_str(), got.seconds);
                text += cell;
            }
            rowText[r] = text + "\n";
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) workers.emplace_back(runRows);
    for (auto& w : workers) w.join();

    char head[64];
    std::snprintf(head, sizeof head, "%-24s", "fault \\ procedure");
    std::string table = head;
    for (const char* name : kProcedureNames) {
        std::snprintf(head, sizeof head, " | %-22s", name);
        table += head;
    }
    table += "\n";
    for (const auto& text : rowText) table += text;
    std::printf(
        "\nLine-fault matrix (PASS: the one acceptable ending; msg N: the message shown; time: wall clock)\n%s"
        "%d cell(s) failed\n",
        table.c_str(), failures.load());
}

}  // namespace
}  // namespace tq47
