// The printed report of a full document (200 channels in use, spread over
// the ten groups): the text of every page from the document, snapshot and
// page plan included (goal: under 5 ms), and tq47 report as a whole
// process, text and PDF (goal for the PDF: under 500 ms), next to a process
// that does nothing (/bin/true). "of_limit" is the figure over its goal.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/demo_document.h"
#include "core/image/data_file.h"
#include "core/report/report.h"

extern char** environ;

namespace {

constexpr double kTextLimitMs = 5;
constexpr double kPdfLimitMs = 500;

std::filesystem::path BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "bin"; }

// The demo document with all 200 channels programmed, 20 to a group.
tq47::RadioData FullDocument() {
    tq47::RadioData data;
    tq47::ResetImage(data);
    tq47::MakeDemoDocument(data);
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = 20;
    for (std::size_t n = 40; n < tq47::kChannelCount; ++n) {
        t.channels[n] = t.channels[n % 40];
        t.channels[n].SetProgrammed(true);
    }
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    return data;
}

const std::string& FullFile() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tq47-bench-report.tqd").string();
        const tq47::RadioData data = FullDocument();
        tq47::WriteDataFile(p, data.image, data.txOffset);
        return p;
    }();
    return path;
}

double RunMs(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Process(benchmark::State& state, std::vector<std::string> args, double limitMs) {
    for (auto _ : state) {
        const double ms = RunMs(args);
        if (ms < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        if (limitMs > 0) state.counters["of_limit"] = ms / limitMs;
    }
}

void BM_ReportText(benchmark::State& state) {
    const tq47::RadioData data = FullDocument();
    std::size_t pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const tq47::Report report(tq47::TakeReportSnapshot(data, "/home/dealer/fleet.tqd"));
        const std::string text = report.Text();
        benchmark::DoNotOptimize(text.data());
        pages = static_cast<std::size_t>(report.PageCount());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kTextLimitMs;
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_OneChannelPage(benchmark::State& state) {
    const tq47::Report report(tq47::TakeReportSnapshot(FullDocument(), "fleet.tqd"));
    for (auto _ : state) benchmark::DoNotOptimize(report.PageLines(5));
}

void BM_Tq47ReportPdfProcess(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "tq47-bench-report.pdf").string();
    Process(state, {(BinDir() / "tq47").string(), "report", FullFile(), "--pdf", out}, kPdfLimitMs);
}
void BM_Tq47ReportTextProcess(benchmark::State& state) {
    Process(state, {(BinDir() / "tq47").string(), "report", FullFile()}, 0);
}
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}, 0); }

}  // namespace

BENCHMARK(BM_ReportText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChannelPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tq47ReportPdfProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47ReportTextProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
