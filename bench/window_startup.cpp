// Start-up of the window program: the time from process start until the main
// window is shown with its document loaded, and the resident memory then
// (goals: median under 300 ms, under 80 MB). Runs window_startup_probe
// (probe/window_startup_probe.cpp: tq47win's main() on the same library,
// which reports and quits at that moment) offscreen, 15 times, in one scratch
// working directory, so every run after the first finds its settings file.
// TQ47WIN_PROBE names another probe to measure.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Run {
    double ms = 0;
    long rssKb = 0;
    bool ok = false;
};

Run StartOnce(const std::string& program, const std::string& dir) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    long long shown = 0;
    long rss = 0;
    if (std::sscanf(text.c_str(), "shown_ns=%lld rss_kb=%ld", &shown, &rss) != 2) return {};
    return {static_cast<double>(shown - start) / 1e6, rss, true};
}

std::string Program() {
    if (const char* other = std::getenv("TQ47WIN_PROBE")) return other;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "window_startup_probe").string();
}

void BM_WindowStartup(benchmark::State& state) {
    const std::string program = Program();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("window_startup_probe is not built (it needs the window program)");
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TQ47WIN_INSTANCE", ("tq47win-bench-" + std::to_string(::getpid())).c_str(), 1);
    // One working directory for all runs, removed at exit.
    // clang-format off
    static const struct Scratch {
        std::string path = (std::filesystem::temp_directory_path() / "tq47-bench-XXXXXX").string();
        Scratch() {
            if (!::mkdtemp(path.data())) path = std::filesystem::temp_directory_path().string();
        }
        ~Scratch() {
            std::error_code ec;
            if (path.find("tq47-bench-") != std::string::npos) std::filesystem::remove_all(path, ec);
        }
    } scratch;
    // clang-format on
    for (auto _ : state) {
        const Run r = StartOnce(program, scratch.path);
        if (!r.ok) {
            state.SkipWithError("the probe did not report");
            return;
        }
        state.SetIterationTime(r.ms / 1000.0);
        state.counters["rss_MB"] = static_cast<double>(r.rssKb) / 1024.0;
    }
}
BENCHMARK(BM_WindowStartup)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
