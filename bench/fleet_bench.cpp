// tq47 fleet --verify (read, write, read back) against tr640-sim --baud 9600:
// eight radios on eight leads set against one radio alone on one lead. The
// leads run side by side, so eight should take hardly longer than one; and
// the whole tq47 process should cost each lead little CPU (it waits on the
// line nearly all the time).
//
//   fleet_bench [--runs N]     (default 1; wall and CPU are medians)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "radio-sim/virtual_radio.h"
#include "support/child_process.h"

namespace {

using namespace tq47;

constexpr double kWallLimit = 1.10;       // eight leads against one
constexpr double kCpuPerLeadLimit = 5.0;  // % of one core, per lead

// A radio fresh from the factory with serial number 9D0100nn.
RadioImage Radio(int n) {
    RadioImage image = sim::FactoryMemory();
    char serial[16];
    std::snprintf(serial, sizeof serial, "9D0100%02d", n);
    WriteSerialNumber(image, serial);
    return image;
}

// The plan: every channel with a tag of its own.
RadioData Plan() {
    RadioData data;
    data.image = sim::FactoryMemory();
    data.fileLoaded = true;
    LoadAllFromImage(data);
    for (auto& c : data.channels.channels) c.tag = "FLEET   ";
    StoreAllToImage(data);
    return data;
}

// One run of tq47 fleet --verify on `leads` virtual radios at the line rate.
bench::Measured Run(const test::TempDir& dir, const std::string& plan, int leads) {
    std::vector<std::unique_ptr<test::SimProcess>> sims;
    std::vector<std::string> argv = {TQ47_BIN, "fleet", plan, "--verify"};
    for (int i = 0; i < leads; ++i) {
        const std::string image = dir / ("radio" + std::to_string(i) + ".tqd");
        WriteDataFile(image, Radio(i + 1), 0.0);
        sims.push_back(std::make_unique<test::SimProcess>(std::vector<std::string>{"--baud", "9600", "--image", image},
                                                          TQ47_SIM_BIN));
        argv.insert(argv.end(), {"--port", sims.back()->Device()});
    }
    const std::string log = dir / "fleet.log";
    const bench::Measured m = bench::RunLogged(argv, log);
    if (m.exitCode != 0)
        std::fprintf(stderr, "%d lead(s): tq47 exit %d:\n%s", leads, m.exitCode, test::ReadFileBytes(log).c_str());
    return m;
}

bench::Measured Median(std::vector<bench::Measured> runs) {
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.wall < b.wall; });
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    test::TempDir dir;
    // The reads keep their backups here, not in the user's folder.
    ::setenv("XDG_DATA_HOME", (dir / "data-home").c_str(), 1);
    const RadioData plan = Plan();
    const std::string planFile = dir / "plan.tqd";
    WriteDataFile(planFile, plan.image, plan.txOffset);

    std::printf("tq47 fleet --verify against tr640-sim --baud 9600 (read, write, read back), median of %d run%s\n\n",
                runs, runs == 1 ? "" : "s");
    std::vector<bench::Measured> one, eight;
    for (int r = 0; r < runs; ++r) {
        one.push_back(Run(dir, planFile, 1));
        eight.push_back(Run(dir, planFile, 8));
    }
    const bench::Measured a = Median(one), b = Median(eight);
    const double ratio = b.wall / a.wall;
    const double cpuPerLead = 100.0 * b.cpu / b.wall / 8.0;
    std::printf("%-22s %9s %9s %10s\n", "leads", "wall s", "cpu s", "cpu/lead");
    std::printf("%-22s %9.2f %9.3f %9.2f%%\n", "1 radio on 1 lead", a.wall, a.cpu, 100.0 * a.cpu / a.wall);
    std::printf("%-22s %9.2f %9.3f %9.2f%%\n", "8 radios on 8 leads", b.wall, b.cpu, cpuPerLead);
    std::printf("\nwall, 8 against 1: %.3f (limit %.2f)%s\n", ratio, kWallLimit, ratio <= kWallLimit ? "" : "  OVER");
    std::printf("CPU of the whole tq47 fleet per lead: %.2f%% of one core (limit %.1f%%)%s\n", cpuPerLead,
                kCpuPerLeadLimit, cpuPerLead <= kCpuPerLeadLimit ? "" : "  OVER");
    return 0;
}
