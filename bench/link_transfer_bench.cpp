// Upload and download against tr640-sim --baud 9600, set against the floor
// the protocol itself sets: the line time of every byte that must cross the
// wire (11 bits a byte at 9600 baud) plus every wait the protocol
// prescribes. The floor comes from running the same procedure against the
// same virtual radio in-process on a virtual clock with that line time.
//
//   link_transfer_bench [--runs N]     (default 3; wall and CPU are medians)
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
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
#include "core/link/serial_port.h"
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

// The floor of a transfer, and how many writes in it wait for their echo.
struct Floor {
    double seconds = 0;
    int writes = 0;
};

// Counts the writes: each waits for its echo before the next goes out, as
// the protocol paces the radio.
struct CountingTransport : test::BorrowedTransport {
    using BorrowedTransport::BorrowedTransport;
    bool Write(const std::uint8_t* d, std::size_t n) override {
        ++writes;
        return BorrowedTransport::Write(d, n);
    }
    int* counter = nullptr;
    int writes = 0;
    ~CountingTransport() override {
        if (counter) *counter += writes;
    }
};

Floor FloorOf(const Scenario& s, const RadioImage& document) {
    sim::VirtualRadio radio(sim::FactoryMemory(), {});
    test::RadioLoopback line(radio, true, kByteTime);
    Floor floor;
    {
        LinkHolder link([&] {
            auto t = std::make_unique<CountingTransport>(line);
            t->counter = &floor.writes;
            return t;
        });
        NullObserver observer;
        CancelToken cancel;
        TransferContext ctx{link, observer, cancel};
        RadioImage image = document;
        const sim::Nanos start = line.now;
        const TransferResult r = s.upload ? UploadImage(ctx, image) : DownloadImage(ctx, image, s.band);
        if (r != TransferResult::Completed) std::fprintf(stderr, "floor run of %s did not complete\n", s.name);
        floor.seconds = double(line.now - start) / 1e9;
    }  // the link closes: the count is in
    return floor;
}

// What one write of 4 bytes and the read of its echo take beyond their line
// time against tr640-sim --baud 9600, in microseconds: through CSerialPort
// (what tq47 does), and through the plainest loop there is (a blocking
// write, a blocking read of the 4 bytes), which is what any program would
// pay on this machine and emulator.
struct EchoLatency {
    double port = 0, plain = 0;
};

EchoLatency MeasureEchoLatency(int rounds) {
    test::SimProcess sim({"--baud", "9600"}, TQ47_SIM_BIN);
    const double line = 4 * double(kByteTime) / 1e3;
    std::uint8_t data[4] = {0, 0, 0, 0}, echo[4];
    EchoLatency result;
    {
        CSerialPort port;
        std::string error;
        if (!port.Open(sim.Device(), error)) return result;
        const auto start = bench::Clock::now();
        for (int i = 0; i < rounds; ++i) {
            if (!port.Write(data, 4) || port.Read(echo, 4) != kArrived) return result;
        }
        result.port = bench::MsSince(start) * 1e3 / rounds - line;
    }
    const int fd = ::open(sim.Device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return result;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = 4;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    const auto start = bench::Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (::write(fd, data, 4) != 4) break;
        for (std::size_t got = 0; got < 4;) {
            const ssize_t n = ::read(fd, echo + got, 4 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    result.plain = bench::MsSince(start) * 1e3 / rounds - line;
    ::close(fd);
    return result;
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
    std::vector<int> writes;
    std::vector<double> excess;
    for (const auto& s : scenarios) {
        const RadioData doc = Document(s.band);
        const std::string file = dir / "doc.tqd";
        WriteDataFile(file, doc.image, doc.txOffset);
        const Floor floorRun = FloorOf(s, doc.image);
        const double floor = floorRun.seconds;
        writes.push_back(floorRun.writes);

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
        if (results.empty()) {
            excess.push_back(-1);
            continue;
        }
        std::sort(results.begin(), results.end(), [](auto& a, auto& b) { return a.wall < b.wall; });
        const bench::Measured& m = results[results.size() / 2];
        std::printf("%-27s %9.3f %9.3f %7.4f %7.4f %8.3f %8.2f%%\n", s.name, floor, m.wall, m.wall / floor,
                    results.front().wall / floor, m.cpu, 100.0 * m.cpu / m.wall);
        excess.push_back(m.wall - floor);
    }

    // Where the time beyond the floor goes: every write waits for its echo
    // (the protocol's pacing), and each such round trip costs the latency of
    // the pseudo-terminal and of both processes waking, which the floor's
    // ideal lead does not have.
    const EchoLatency latency = MeasureEchoLatency(500);
    std::printf(
        "\nwrite + echo round trip beyond its line time: %.0f us through CSerialPort, %.0f us through the\n"
        "plainest blocking loop (500 rounds of 4 bytes)\n\n",
        latency.port, latency.plain);
    std::printf("%-27s %8s %10s %14s\n", "transfer", "writes", "excess s", "round trips s");
    for (std::size_t i = 0; i < excess.size(); ++i) {
        if (excess[i] < 0) continue;
        std::printf("%-27s %8d %10.3f %14.3f\n", scenarios[i].name, writes[i], excess[i],
                    writes[i] * latency.port / 1e6);
    }
    std::printf("\ngoals: ratio <= 1.03; cpu/wall during a download <= 10%%\n");
    return 0;
}
