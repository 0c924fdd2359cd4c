// Upload and download against tr640-sim --baud 9600, set against the floor
// the protocol itself sets: the line time of every byte that must cross the
// wire (11 bits a byte at 9600 baud) plus every wait the protocol
// prescribes. The floor comes from running the same procedure against the
// same virtual radio in-process on a virtual clock with that line time.
//
//   link_transfer_bench [--runs N]     (default 3; wall and CPU are medians)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/link/clone.h"
#include "radio-sim/virtual_radio.h"
#include "support/borrowed_transport.h"
#include "support/child_process.h"
#include "support/radio_loopback.h"

namespace {

using namespace tq47;

constexpr sim::Nanos kByteTime = 11'000'000'000LL / 9600;  // 1145833 ns

struct NullObserver : TransferObserver {
    void Title(int) override {}
    void Prompt(int) override {}
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int, const std::string&, MessageIcon) override {}
    void Finished() override {}
};

struct Scenario {
    const char* name;
    bool upload;
    int band;
};

// The document a download sends: the radio's own memory with every channel
// changed, on the given band.
RadioData Document(int band) {
    RadioData data;
    data.image = sim::FactoryMemory();
    data.fileLoaded = true;
    LoadAllFromImage(data);
    if (band != kBandVhf) ChangeBand(data, band);
    for (auto& c : data.channels.channels) c.tag = "BENCH   ";
    StoreAllToImage(data);
    return data;
}

double FloorSeconds(const Scenario& s, const RadioImage& document) {
    sim::VirtualRadio radio(sim::FactoryMemory(), {});
    test::RadioLoopback line(radio, true, kByteTime);
    LinkHolder link([&] { return std::make_unique<test::BorrowedTransport>(line); });
    NullObserver observer;
    CancelToken cancel;
    TransferContext ctx{link, observer, cancel};
    RadioImage image = document;
    const sim::Nanos start = line.now;
    const TransferResult r = s.upload ? UploadImage(ctx, image) : DownloadImage(ctx, image, s.band);
    if (r != TransferResult::Completed) std::fprintf(stderr, "floor run of %s did not complete\n", s.name);
    return double(line.now - start) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    test::TempDir dir;
    // The reads keep their backups here (one 7 KB file each), not in the user's folder.
    ::setenv("XDG_DATA_HOME", (dir / "data-home").c_str(), 1);
    // clang-format off
    const Scenario scenarios[] = {
        {"upload (tq47 read)", true, kBandVhf},
        {"download VHF (tq47 write)", false, kBandVhf},
        {"download UHF (tq47 write)", false, kBandUhf},
    };
    // clang-format on
    std::printf("tq47 against tr640-sim --baud 9600 (11 bits a byte), median of %d run%s\n\n", runs,
                runs == 1 ? "" : "s");
    std::printf("%-27s %9s %9s %7s %7s %8s %9s\n", "transfer", "floor s", "wall s", "ratio", "best", "cpu s",
                "cpu/wall");
    for (const auto& s : scenarios) {
        const RadioData doc = Document(s.band);
        const std::string file = dir / "doc.tqd";
        WriteDataFile(file, doc.image, doc.txOffset);
        const double floor = FloorSeconds(s, doc.image);

        std::vector<bench::Measured> results;
        for (int r = 0; r < runs; ++r) {
            test::SimProcess sim({"--baud", "9600"}, TQ47_SIM_BIN);
            const std::string out = dir / "out.tqd", log = dir / "tq47.log";
            // The document is a new one without alignment data: --force writes it;
            // --no-backup: the download alone, without the read before it.
            const bench::Measured m = bench::RunLogged(
                s.upload ? std::vector<std::string>{TQ47_BIN, "read", "--force", "--port", sim.Device(), out}
                         : std::vector<std::string>{TQ47_BIN, "write", "--force", "--no-backup", "--port", sim.Device(),
                                                    file},
                log);
            if (m.exitCode != 0) {
                std::fprintf(stderr, "%s: tq47 exit %d, run left out:\n%s", s.name, m.exitCode,
                             test::ReadFileBytes(log).c_str());
                continue;
            }
            results.push_back(m);
        }
        if (results.empty()) continue;
        std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.wall < b.wall; });
        const bench::Measured& m = results[results.size() / 2];
        std::printf("%-27s %9.3f %9.3f %7.4f %7.4f %8.3f %8.2f%%\n", s.name, floor, m.wall, m.wall / floor,
                    results.front().wall / floor, m.cpu, 100.0 * m.cpu / m.wall);
    }
    std::printf("\ngoals: ratio <= 1.03; cpu/wall during a download <= 10%%\n");
    return 0;
}
