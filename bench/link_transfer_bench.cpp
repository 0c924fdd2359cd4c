// Upload and download against tr640-sim --baud 9600, set against the floor
// the protocol itself sets: the line time of every byte that must cross the
// wire (11 bits a byte at 9600 baud) plus every wait the protocol
// prescribes. The floor comes from running the same procedure against the
// same virtual radio in-process on a virtual clock with that line time.
//
//   link_transfer_bench [--runs N]     (default 3; wall and CPU are medians)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/link/clone.h"
#include "radio-sim/virtual_radio.h"
#include "support/borrowed_transport.h"
#include "support/child_process.h"
#include "support/radio_loopback.h"

extern char** environ;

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

struct Measured {
    double wall = 0, cpu = 0;
    int exitCode = -1;
};

// Runs tq47 with its output in `log`; wall and CPU time of the whole run.
Measured RunTq47(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Measured m;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return m;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    test::TempDir dir;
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

        std::vector<Measured> results;
        for (int r = 0; r < runs; ++r) {
            test::SimProcess sim({"--baud", "9600"}, TQ47_SIM_BIN);
            const std::string out = dir / "out.tqd", log = dir / "tq47.log";
            // The document is a new one without alignment data: --force writes it.
            const Measured m =
                RunTq47(s.upload ? std::vector<std::string>{TQ47_BIN, "read", "--force", "--port", sim.Device(), out}
                                 : std::vector<std::string>{TQ47_BIN, "write", "--force", "--port", sim.Device(), file},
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
        const Measured& m = results[results.size() / 2];
        std::printf("%-27s %9.3f %9.3f %7.4f %7.4f %8.3f %8.2f%%\n", s.name, floor, m.wall, m.wall / floor,
                    results.front().wall / floor, m.cpu, 100.0 * m.cpu / m.wall);
    }
    std::printf("\ngoals: ratio <= 1.03; cpu/wall during a download <= 10%%\n");
    return 0;
}
