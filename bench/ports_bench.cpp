// tq47 ports as a whole process, from spawn to exit, on a fake device tree
// the size of a dealer's bench: eight serial leads (six with by-id names,
// two of them held open), the kernel's 32 ttyS entries of which two have a
// UART, and 300 processes with 16 open files each. Goal: under 50 ms;
// "of_limit" is the figure over the goal. The same on this machine's own
// tree, and a process that does nothing (/bin/true) for what starting any
// process costs here; and the listing alone, in-process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "core/link/port_list.h"
#include "support/fake_device_tree.h"
#include "support/temp_dir.h"

namespace {

using namespace bench;

constexpr double kPortsLimitMs = 50;

const std::string& FakeRoot() {
    static tq47::test::TempDir dir;
    static const bool built = [] {
        tq47::test::FakeDeviceTree tree(dir.Path());
        const char* drivers[] = {"ftdi_sio", "pl2303", "cp210x", "ch341"};
        for (int i = 0; i < 6; ++i) {
            const std::string name = "ttyUSB" + std::to_string(i);
            tree.AddUsb(name, "usb-Maker_Lead_" + std::to_string(i) + "-if00-port0", "0403", "6001", "USB UART",
                        "Maker", drivers[i % 4], "1-" + std::to_string(i + 1));
        }
        tree.AddUsb("ttyUSB6", "", "1a86", "7523", "USB Serial", "", "ch341", "2-1");
        tree.AddUsb("ttyACM0", "", "2341", "0043", "Lead", "", "cdc_acm", "2-2");
        for (int i = 0; i < 32; ++i) tree.AddLegacy("ttyS" + std::to_string(i), i < 2 ? 4 : 0);
        for (int pid = 100; pid < 400; ++pid) {
            std::vector<std::string> files = {"/dev/null", "/dev/pts/0", "/dev/pts/0"};
            for (int fd = 3; fd < 16; ++fd) files.push_back("socket:[" + std::to_string(pid * 100 + fd) + "]");
            if (pid == 150) files.push_back("/dev/ttyACM0");
            if (pid == 151) files.push_back("/dev/ttyUSB3");
            tree.AddProcess(pid, pid == 150 ? "ModemManager" : "worker", files);
        }
        return true;
    }();
    (void)built;
    return dir.Path();
}

void BM_Tq47PortsProcess(benchmark::State& state) {
    ::setenv("TQ47_PORTS_ROOT", FakeRoot().c_str(), 1);
    Process(state, {Tq47(), "ports"}, kPortsLimitMs);
    ::unsetenv("TQ47_PORTS_ROOT");
}
void BM_Tq47PortsJsonProcess(benchmark::State& state) {
    ::setenv("TQ47_PORTS_ROOT", FakeRoot().c_str(), 1);
    Process(state, {Tq47(), "ports", "--format", "json"}, kPortsLimitMs);
    ::unsetenv("TQ47_PORTS_ROOT");
}
// This machine's own devices and processes (it fails, and is skipped, when
// no device here is ready).
void BM_Tq47PortsThisMachine(benchmark::State& state) { Process(state, {Tq47(), "ports"}, kPortsLimitMs); }
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}, kPortsLimitMs); }
// The listing alone, in-process, on the fake tree: what tq47 ports adds to
// starting a process.
void BM_ListPorts(benchmark::State& state) {
    const std::string& root = FakeRoot();
    const tq47::PortUser user = tq47::PortUser::Current();
    for (auto _ : state) benchmark::DoNotOptimize(tq47::ListPorts(root, user));
}

}  // namespace

BENCHMARK(BM_Tq47PortsProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47PortsJsonProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47PortsThisMachine)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPorts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
