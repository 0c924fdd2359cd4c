// The scripting verbs on a full document, each as a whole process from spawn
// to exit, next to a process that does nothing (/bin/true) for what starting
// any process costs here: tq47 settings (goal: under 20 ms) and tq47 edit
// with 200 assignments (goal: under 50 ms); "of_limit" is the figure over
// the goal. And the settings listing and a script of sets in-process.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "core/dialogs/settings_script.h"

namespace {

using namespace bench;

constexpr double kSettingsLimitMs = 20;
constexpr double kEditLimitMs = 50;

const std::string& File() { return FullFile("tq47-bench-verbs.tqd"); }

void BM_Tq47SettingsProcess(benchmark::State& state) { Process(state, {Tq47(), "settings", File()}, kSettingsLimitMs); }
void BM_Tq47SettingsJsonProcess(benchmark::State& state) {
    Process(state, {Tq47(), "settings", "--format", "json", File()}, kSettingsLimitMs);
}
// 200 assignments to channel 100, Tag, Receive, Transmit and W/N in turn,
// written to another file.
void BM_Tq47EditProcess(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "tq47-bench-edit.tqd").string();
    std::vector<std::string> args = {Tq47(), "edit", File(), "-o", out, "--channel", "100"};
    for (int i = 0; i < 50; ++i) {
        args.push_back("Tag=CH" + std::to_string(i));
        args.push_back("Receive=" + std::to_string(146 + i % 8) + ".025");
        args.push_back("Transmit=" + std::to_string(146 + i % 8) + ".625");
        args.push_back(i % 2 ? "W/N=W" : "W/N=N");
    }
    Process(state, args, kEditLimitMs);
}
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}, kSettingsLimitMs); }

void BM_ListSettings(benchmark::State& state) {
    const tq47::RadioData data = FullDocument();
    for (auto _ : state) benchmark::DoNotOptimize(tq47::ListSettings(data, false));
}

void BM_ApplySettings(benchmark::State& state) {
    const tq47::RadioData full = FullDocument();
    const std::vector<tq47::Assignment> sets = {
        {"Power Saving/Beep Level", "20"}, {"Power Saving/Power ON Tag", "BENCH"},
        {"Scanning/Home Channel", "150"},  {"Key Function/[A] Key", "Scan"},
        {"DTMF Code/Code 1", "123"},       {"MIscellaneous/Default Split", "-4.5"},
    };
    struct Quiet : tq47::Prompter {
        void Message(int, const std::string&) override {}
        tq47::Answer Ask(int, const std::string&, tq47::Buttons) override { return tq47::Answer::kYes; }
        std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
    } prompter;
    for (auto _ : state) {
        tq47::RadioData data = full;
        benchmark::DoNotOptimize(tq47::ApplySettings(data, sets, false, prompter));
    }
}

}  // namespace

BENCHMARK(BM_Tq47SettingsProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47SettingsJsonProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47EditProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplySettings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
