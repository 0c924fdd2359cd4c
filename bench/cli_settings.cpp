// tq47 settings on a full document: the whole process from spawn to exit
// (goal: under 20 ms; "of_limit" is the figure over it), next to a process
// that does nothing (/bin/true) for what starting any process costs here,
// and the listing and a script of sets in-process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/settings_script.h"
#include "core/document/demo_document.h"
#include "core/image/data_file.h"

// The process's own environment, handed to posix_spawn so each child inherits it.
extern char** environ;

namespace {

// The settings goal in milliseconds; of_limit is ms divided by it, so a 30 ms run gives 1.5.
constexpr double kProcessLimitMs = 20;

// Finds the bin folder next to the folder holding this executable by reading the /proc/self/exe
// link.
std::filesystem::path BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "bin"; }

// A demo document with all 200 channels programmed, as a file.
tq47::RadioData FullDocument() {
    tq47::RadioData data;
    tq47::ResetImage(data);
    tq47::MakeDemoDocument(data);
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = 0;
    t.groups[0].count = 200;
    for (std::size_t n = 40; n < tq47::kChannelCount; ++n) {
        t.channels[n] = t.channels[n % 40];
        t.channels[n].SetProgrammed(true);
    }
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    return data;
}

const std::string& FullFile() {
    // Written once into the temp folder on the first call and shared by both settings benchmarks.
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tq47-bench-settings.tqd").string();
        const tq47::RadioData data = FullDocument();
        tq47::WriteDataFile(p, data.image, data.txOffset);
        return p;
    }();
    return path;
}

double RunMs(std::vector<std::string> args) {
    std::vector<char*> argv;
    // argv points into the strings of args, which is taken by value and so outlives the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null, so writing a listing to a terminal is not
    // part of the time.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock spans the spawn up to the child being reaped by waitpid.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns -1, which Process turns into a skipped benchmark.
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Process(benchmark::State& state, std::vector<std::string> args) {
    for (auto _ : state) {
        const double ms = RunMs(args);
        if (ms < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        // The library takes seconds: a 12 ms run is reported as 0.012.
        state.SetIterationTime(ms / 1000.0);
        // Assigned on every iteration, so the counter shows the last run's figure, not an average.
        state.counters["of_limit"] = ms / kProcessLimitMs;
    }
}

void BM_Tq47SettingsProcess(benchmark::State& state) {
    Process(state, {(BinDir() / "tq47").string(), "settings", FullFile()});
}
void BM_Tq47SettingsJsonProcess(benchmark::State& state) {
    Process(state, {(BinDir() / "tq47").string(), "settings", "--format", "json", FullFile()});
}
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}); }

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
    // Answers every question with yes, shows no message and picks no file, so ApplySettings never
    // waits for input.
    struct Quiet : tq47::Prompter {
        void Message(int, const std::string&) override {}
        tq47::Answer Ask(int, const std::string&, tq47::Buttons) override { return tq47::Answer::kYes; }
        std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
    } prompter;
    for (auto _ : state) {
        // Each iteration works on a fresh copy, so every set starts from the full document.
        tq47::RadioData data = full;
        benchmark::DoNotOptimize(tq47::ApplySettings(data, sets, false, prompter));
    }
}

}  // namespace

BENCHMARK(BM_Tq47SettingsProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47SettingsJsonProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplySettings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
