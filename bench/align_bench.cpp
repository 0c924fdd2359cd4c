// tq47 align --item da, the whole run, against tr640-sim --baud 9600, set
// against the floor the protocol itself sets. The floor comes from running
// the same sequence (upload for alignment, command mode, the D/A item, its
// store, command mode again, the channel-block write, restart) against the
// same virtual radio in-process on a virtual clock with the line time of
// every byte: it holds the line time and every wait, nothing else. Its
// parts are printed too: the upload, the channel-block write, and the
// waits between them (the two three-second command-mode entries and the
// exchanges' own pauses), whose sum without the line time of the exchanges
// is the plainer floor "upload + waits + channel blocks".
//
//   align_bench [--runs N]     (default 3; wall and CPU are medians)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/alignment/alignment_sequence.h"
#include "core/base/string_table.h"
#include "core/link/clone.h"
#include "radio-sim/virtual_radio.h"
#include "support/borrowed_transport.h"
#include "support/child_process.h"
#include "support/radio_loopback.h"

namespace {

using namespace tq47;

constexpr sim::Nanos kByteTime = 11'000'000'000LL / 9600;  // 1145833 ns
constexpr int kValue = 100;

struct NullObserver : TransferObserver {
    void Title(int) override {}
    void Prompt(int) override {}
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int, const std::string&, MessageIcon) override {}
    void Finished() override {}
};

// The loopback, with the time spent in waits added up.
class TimedLine : public test::BorrowedTransport {
public:
    explicit TimedLine(test::RadioLoopback& line) : BorrowedTransport(line) {}
    void DelayMs(unsigned ms) override {
        waitedMs += ms;
        BorrowedTransport::DelayMs(ms);
    }
    void Sleep(unsigned ms) override {
        waitedMs += ms;
        BorrowedTransport::Sleep(ms);
    }
    double waitedMs = 0;
};

// What tq47 align --item da --value V does between the command-mode entry
// and the channel-block write; the clock is read at both ends.
struct DaItem : AlignmentDialogs {
    test::RadioLoopback& line;
    TimedLine*& port;
    sim::Nanos begin = 0, end = 0;
    double waitsBefore = 0;
    DaItem(test::RadioLoopback& l, TimedLine*& p) : line(l), port(p) {}
    bool Ready(CAlignment&) override {
        begin = line.now;
        waitsBefore = port->waitedMs;
        return true;
    }
    End Run(CAlignment& s, Transport& p, const CancelToken& cancel) override {
        SelectChannel(s, p, cancel, 0, s.FirstProgrammedChannel(0));
        StartItem(s, p, cancel, kItemDa);
        SendLiveValue(s, p, cancel, kItemDa, kValue);
        return EndItem(s, p, cancel, kItemDa, true, kValue).stored ? End::kOk : End::kFailed;
    }
};

// The floor and its parts, in seconds.
struct Floor {
    double total = 0, upload = 0, middle = 0, middleWaits = 0, blocks = 0;
};

// Observes the channel-block write starting: its title notice.
struct TitleClock : NullObserver {
    test::RadioLoopback& line;
    TimedLine*& port;
    sim::Nanos blocksStart = 0;
    double waitsAtBlocks = 0;
    TitleClock(test::RadioLoopback& l, TimedLine*& p) : line(l), port(p) {}
    void Title(int id) override {
        if (id == kMsgDownloadTitle) {
            blocksStart = line.now;
            waitsAtBlocks = port->waitedMs;
        }
    }
};

Floor MeasureFloor() {
    sim::VirtualRadio radio(sim::FactoryMemory(), {});
    test::RadioLoopback line(radio, true, kByteTime);
    TimedLine* port = nullptr;
    LinkHolder link([&] {
        auto p = std::make_unique<TimedLine>(line);
        port = p.get();
        return p;
    });
    TitleClock observer(line, port);
    CancelToken cancel, abandon;
    TransferContext ctx{link, observer, cancel};
    DaItem item(line, port);
    RadioData document;
    ResetImage(document);
    LoadAllFromImage(document);

    const sim::Nanos start = line.now;
    const AlignmentOutcome outcome = RunAlignment(document, ctx, item, abandon);
    if (outcome.result != TransferResult::Completed) std::fprintf(stderr, "the floor run did not complete\n");
    Floor f;
    f.total = double(line.now - start) / 1e9;
    f.upload = double(item.begin - start) / 1e9;
    f.middle = double(observer.blocksStart - item.begin) / 1e9;
    f.blocks = double(line.now - observer.blocksStart) / 1e9;
    // The blocks' own waits stay with the blocks; the middle's are counted
    // from the upload's end to the block write's start.
    f.middleWaits = (observer.waitsAtBlocks - item.waitsBefore) / 1e3;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    test::TempDir dir;
    const Floor floor = MeasureFloor();
    const double plainFloor = floor.upload + floor.middleWaits + floor.blocks;

    std::vector<bench::Measured> results;
    for (int r = 0; r < runs; ++r) {
        test::SimProcess sim({"--baud", "9600"}, TQ47_SIM_BIN);
        const std::string log = dir / "tq47.log";
        const bench::Measured m = bench::RunLogged(
            {TQ47_BIN, "align", "--port", sim.Device(), "--item", "da", "--value", std::to_string(kValue)}, log);
        if (m.exitCode != 0) {
            std::fprintf(stderr, "tq47 exit %d, run left out:\n%s", m.exitCode, test::ReadFileBytes(log).c_str());
            continue;
        }
        results.push_back(m);
    }

    std::printf("tq47 align --item da against tr640-sim --baud 9600 (11 bits a byte), median of %d run%s\n\n", runs,
                runs == 1 ? "" : "s");
    std::printf("floor, in-process on a virtual clock:\n");
    std::printf("  upload for alignment        %8.3f s\n", floor.upload);
    std::printf("  command mode, item, store   %8.3f s  (of which waits %.3f s)\n", floor.middle, floor.middleWaits);
    std::printf("  channel blocks and restart  %8.3f s\n", floor.blocks);
    std::printf("  whole run                   %8.3f s\n", floor.total);
    std::printf("  upload + waits + blocks     %8.3f s\n\n", plainFloor);
    if (results.empty()) return 1;
    std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.wall < b.wall; });
    const bench::Measured& m = results[results.size() / 2];
    std::printf("%-34s %9s %9s %8s %9s\n", "", "wall s", "best s", "cpu s", "cpu/wall");
    std::printf("%-34s %9.3f %9.3f %8.3f %8.2f%%\n", "tq47 align --item da", m.wall, results.front().wall, m.cpu,
                100.0 * m.cpu / m.wall);
    std::printf("\nratio to the whole-run floor:          %.4f (best %.4f)\n", m.wall / floor.total,
                results.front().wall / floor.total);
    std::printf("ratio to upload + waits + blocks:      %.4f (best %.4f)\n", m.wall / plainFloor,
                results.front().wall / plainFloor);
    std::printf("\ngoal: ratio <= 1.05\n");
    return 0;
}
