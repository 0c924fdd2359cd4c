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
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_sequence.h"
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
#include "support/link_observer.h"

namespace tq47 {
namespace {

using Link = test::SerialLink;
using test::SimProcess;
using test::TempDir;

// The longest a cell may take: the longest ending of a transfer is a
// silence of 1.5 s with the power-on and the handshake after it. A radio
// that falls silent in command mode is given its tries in full: the value,
// the item's close and the restart each wait out their reads, some 50 s.
constexpr int kMaxSeconds = 30;
constexpr int kMaxAlignSeconds = 60;

// The procedures, in the matrix's column order.
enum Procedure { kUpload, kDownload, kVerify, kAlignUpload, kChannelWrite, kAlignItem, kProcedures };
int Bound(int procedure) { return procedure == kAlignItem ? kMaxAlignSeconds : kMaxSeconds; }
constexpr const char* kProcedureNames[kProcedures] = {
    "upload", "download", "verify", "align upload", "channel-block write", "align item"};

// One acceptable ending: success (no message), or the messages that name
// the fault, in the order they are shown (completions of the steps before
// aside).
struct Ending {
    std::vector<int> messages;
};
const Ending kOk{};
Ending Msg(int id) { return {{id}}; }
Ending Msgs(std::vector<int> ids) { return {std::move(ids)}; }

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

// The alignment item of the align item column: RX tune of channel 1 set to
// this value, confirmed.
constexpr int kTunedValue = 140;

// The ALIGNMENT dialog as a person uses it for one item: the channel, the
// item started, one value, the item ended confirmed; each refusal told with
// the message the dialog shows.
struct OneItem : AlignmentDialogs {
    TransferObserver& observer;
    explicit OneItem(TransferObserver& o) : observer(o) {}
    End Stop(int message) {
        observer.Message(message, {}, MessageIcon::Stop);
        return End::kFailed;
    }
    End Run(CAlignment& state, Transport& port, const CancelToken& cancel) override {
        if (SelectChannel(state, port, cancel, 0, 0) != ChannelChange::kSelected) return Stop(kMsgChangeChannelAlign);
        (void)StartItem(state, port, cancel, kItemRxTune);  // the first value shows whether it took
        const bool taken = SendLiveValue(state, port, cancel, kItemRxTune, kTunedValue).result == 0;
        if (!taken) observer.Message(kMsgAlignmentValueRefused, std::to_string(kTunedValue), MessageIcon::Stop);
        const ItemEnd end = EndItem(state, port, cancel, kItemRxTune, taken, kTunedValue);
        if (!end.closed) return Stop(kMsgItemNotClosed);
        return taken && end.stored ? End::kOk : End::kFailed;
    }
};

Outcome RunCell(Procedure procedure, const std::vector<std::string>& faultOptions, const TempDir& dir,
                const RadioData& radio, const std::string& radioFile) {
    std::vector<std::string> options{"--image", radioFile, "--save", dir / "after.tqd"};
    options.insert(options.end(), faultOptions.begin(), faultOptions.end());
    SimProcess sim(options);
    Link link(sim.Device());
    // The person at the radio: asked to switch it off and on (to clone
    // mode), they do.
    link.observer.onPrompt = [radio = sim.Pid()](int id) {
        if (id == kMsgSwitchToUpload || id == kMsgSwitchToDownload) ::kill(radio, SIGUSR1);
    };
    const RadioData doc = Changed(radio);
    Outcome out;
    // A procedure still running after the bound is cancelled, as a person
    // would at last; the cell then fails on its time.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(Bound(procedure)), [&] { return done; }))
            link.cancel.Cancel();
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
    case kAlignItem: {
        RadioData open = doc;  // the window's document
        OneItem dialogs(link.observer);
        const CancelToken never;
        out.result = RunAlignment(open, link.ctx, dialogs, never).result;
        out.untouched = open.image == doc.image;  // restored, whatever happened
        break;
    }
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
    case kAlignItem: {
        // The radio holds its memory with the item's new value (and its
        // own identification block).
        RadioImage expected = radio.image;
        expected[ChannelRecordOffset(0) + 18] = kTunedValue;
        std::copy_n(after.begin() + kIdentBlock, kBlockSize, expected.begin() + kIdentBlock);
        out.exact = after == expected;
        break;
    }
    case kProcedures: break;
    }
    return out;
}

bool IsCompletion(int id) { return id == kMsgUploadCompleted || id == kMsgDownloadCompleted; }

std::string MessagesText(const std::vector<int>& ids) {
    if (ids.empty()) return "ok";
    std::string text = "msg";
    for (int id : ids) text += (text.size() > 3 ? "," : " ") + std::to_string(id);
    return text;
}

TEST(LineFaultMatrix, EveryFaultAgainstEveryProcedureEndsOneAcceptableWay) {
    // clang-format off
    const Row rows[] = {
        // fault                   simulator options                                      upload                  download                    verify                  align upload            channel-block write        align item
        {"none",                   {},                                                    {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"bad checksum, once",     {"--bad-checksum", "7"},                               {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"bad checksum, always",   {"--bad-checksum", "7:1000000"},                       {Msg(kMsgUploadError),  kOk,                        Msg(kMsgUploadError),   Msg(kMsgUploadError),   Msg(kMsgUploadError),      Msg(kMsgUploadError)}},
        {"NAK, once",              {"--nak", "9"},                                        {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"refused, always (NAK)",  {"--nak", "9:1000000"},                                {kOk,                   Msg(kMsgDownloadError),     kOk,                    kOk,                    Msg(kMsgCommError),        Msg(kMsgCommError)}},
        {"silence after block 20", {"--silent-after", "20:1500"},                         {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"noise",                  {"--noise"},                                           {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"no echo",                {"--no-echo"},                                         {Msg(kMsgCheckLead),    Msg(kMsgCheckLead),         Msg(kMsgCheckLead),     Msg(kMsgCheckLead),     Msg(kMsgCheckLead),        Msg(kMsgCheckLead)}},
        {"late power-on (1.5 s)",  {"--power-on-delay", "1.5"},                           {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       kOk}},
        {"another product code",   {"--product-code", "0x1269"},                          {Msg(kMsgUploadProductCode), Msg(kMsgProductCodeFound), Msg(kMsgUploadProductCode), kOk,           kOk,                       kOk}},
        {"link dropped at 20",     {"--unplug-at", "20"},                                 {Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected), Msg(kMsgPortDisconnected)}},
        {"power cycle at block 11", {"--power-cycle-at", "11"},                           {kOk,                   Msg(kMsgRadioRestarted),    kOk,                    kOk,                    kOk,                       kOk}},
        // Command mode: only the channel-block write and the item use it.
        {"refused: channel (30)",  {"--refuse-command", "30:always"},                     {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       Msg(kMsgChangeChannelAlign)}},
        {"refused: level (32)",    {"--refuse-command", "32:always"},                     {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       Msg(kMsgAlignmentValueRefused)}},
        {"refused: block (F3)",    {"--refuse-command", "F3:always"},                     {kOk,                   kOk,                        kOk,                    kOk,                    Msg(kMsgCommError),        Msg(kMsgCommError)}},
        {"silent after level (32)", {"--silent-after-command", "32"},                     {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       Msgs({kMsgAlignmentValueRefused, kMsgItemNotClosed, kMsgRadioNotRestarted})}},
        {"lead pulled in the item", {"--unplug-at", "cmd:32:2"},                          {kOk,                   kOk,                        kOk,                    kOk,                    kOk,                       Msgs({kMsgAlignmentValueRefused, kMsgItemNotClosed, kMsgPortDisconnected, kMsgRadioNotRestarted})}},
    };
    // clang-format on
    TempDir dir;
    const RadioData radio = test::RadioDocument(40);
    const std::string radioFile = test::SaveDocument(dir, "radio.tqd", radio);

    // Each cell has a radio and a pseudo-terminal of its own, and a cell
    // mostly waits on the protocol's own pauses: sixteen cells run at once,
    // the long ones (command mode's) first.
    constexpr std::size_t kRows = std::size(rows);
    std::array<std::array<std::string, kProcedures>, kRows> cellText;
    std::vector<std::pair<std::size_t, int>> cells;
    for (int p : {kAlignItem, kChannelWrite, kDownload, kUpload, kVerify, kAlignUpload})
        for (std::size_t r = 0; r < kRows; ++r) cells.emplace_back(r, p);
    std::atomic<int> failures{0};
    std::atomic<std::size_t> nextCell{0};
    auto runCells = [&] {
        for (std::size_t c = nextCell++; c < cells.size(); c = nextCell++) {
            const auto [r, p] = cells[c];
            const Row& row = rows[r];
            const Ending& want = row.endings[p];
            SCOPED_TRACE(std::string(row.fault) + " x " + kProcedureNames[p]);
            TempDir cellDir;
            const Outcome got = RunCell(static_cast<Procedure>(p), row.options, cellDir, radio, radioFile);
            // Completions of a step before (the upload before a
            // channel-block write) are not what the ending is about.
            std::vector<int> told;
            std::copy_if(got.messages.begin(), got.messages.end(), std::back_inserter(told),
                         [](int id) { return !IsCompletion(id); });
            const bool completed = got.result == TransferResult::Completed;
            const std::string seen = completed ? "ok" : told.empty() ? "no message" : MessagesText(told);
            const bool pass = told == want.messages &&
                              (completed ? got.exact : got.result == TransferResult::Failed && got.untouched);
            // Waiting is done with poll() deadlines and sleeps, not spinning.
            const bool calm = got.cpuSeconds < 0.25 * got.seconds + 0.5;
            const bool bounded = got.seconds < Bound(p);
            std::string shown;
            for (int id : got.messages) shown += " " + std::to_string(id);
            EXPECT_TRUE(pass) << "wanted " << MessagesText(want.messages) << ", got " << seen << " (messages" << shown
                              << ")"
                              << (got.result == TransferResult::Completed
                                      ? (got.exact ? "" : " (image not exact)")
                                      : (got.untouched ? "" : " (document changed)"));
            EXPECT_TRUE(calm) << got.cpuSeconds << " s of CPU in " << got.seconds << " s";
            EXPECT_TRUE(bounded) << got.seconds << " s";
            if (!pass || !calm || !bounded) ++failures;
            char cell[128];
            std::snprintf(cell, sizeof cell, " | %-4s %-9s %5.1fs", pass && calm && bounded ? "PASS" : "FAIL",
                          seen.c_str(), got.seconds);
            cellText[r][static_cast<std::size_t>(p)] = cell;
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 16; ++w) workers.emplace_back(runCells);
    for (auto& w : workers) w.join();

    char head[64];
    std::snprintf(head, sizeof head, "%-24s", "fault \\ procedure");
    std::string table = head;
    for (const char* name : kProcedureNames) {
        std::snprintf(head, sizeof head, " | %-22s", name);
        table += head;
    }
    table += "\n";
    for (std::size_t r = 0; r < kRows; ++r) {
        char cell[128];
        std::snprintf(cell, sizeof cell, "%-24s", rows[r].fault);
        table += cell;
        for (const std::string& text : cellText[r]) table += text;
        table += "\n";
    }
    std::printf(
        "\nLine-fault matrix (PASS: the one acceptable ending; msg N,M: the messages shown, in order; time: wall "
        "clock)\n%s"
        "%d cell(s) failed\n",
        table.c_str(), failures.load());
}

}  // namespace
}  // namespace tq47
