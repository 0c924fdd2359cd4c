/*
 * Builds the benchmarks' full document from the demo document, writes it to a temp file once per
 * name, and times whole child processes. RunMs and RunLogged both use posix_spawn with this
 * process's environment and time from just before the spawn until waitpid or wait4 returns.
 * Process turns each RunMs result into a manual iteration time for Google Benchmark. FullFile
 * keeps its paths in a static map, so a second call with the same name returns the first file
 * whatever its perGroup.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "core/document/demo_document.h"
#include "core/image/data_file.h"

// Passed to posix_spawn so children inherit this process's environment, such as TQ47_PORTS_ROOT
// set by the ports benchmark.
extern char** environ;

namespace bench {

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Copies demo channel n % 40 into every slot from 40 up, so channel 85 becomes a copy of channel
// 5, each marked programmed. Storing to the image and loading back makes the fields match what the
// image holds.
void FillAllChannels(tq47::RadioData& data, int perGroup) {
    tq47::MakeDemoDocument(data);
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = static_cast<std::uint8_t>(perGroup);
    // Zero overrides the loop above and puts every channel in the first group.
    if (perGroup == 0) t.groups[0].count = static_cast<std::uint8_t>(tq47::kChannelCount);
    for (std::size_t n = 40; n < tq47::kChannelCount; ++n) {
        t.channels[n] = t.channels[n % 40];
        t.channels[n].SetProgrammed(true);
    }
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    tq47::SelectGroup(data, 0);
}

tq47::RadioData FullDocument(int perGroup) {
    tq47::RadioData data;
    tq47::ResetImage(data);
    FillAllChannels(data, perGroup);
    return data;
}

const std::string& FullFile(const std::string& name, int perGroup) {
    static std::map<std::string, std::string> written;
    // Only a name's first call writes the file; later calls ignore perGroup. The returned
    // reference stays valid because map nodes never move.
    auto [it, added] = written.try_emplace(name);
    if (added) {
        it->second = (std::filesystem::temp_directory_path() / name).string();
        const tq47::RadioData data = FullDocument(perGroup);
        tq47::WriteDataFile(it->second, data.image, data.txOffset);
    }
    return it->second;
}

// Resolved from /proc/self/exe, so it does not depend on the working directory.
std::filesystem::path BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "bin"; }

// Taken by value so each a.data() gives a writable char* that lives until the return.
double RunMs(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is discarded; stderr still reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal or nonzero exit gives -1, so a failing run is never timed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return MsSince(start);
}

// On the first failed run the benchmark is skipped and the loop left. of_limit is overwritten each
// iteration: 40 ms against a 50 ms limit gives 0.8.
void Process(benchmark::State& state, std::vector<std::string> args, double limitMs) {
    for (auto _ : state) {
        const double ms = RunMs(args);
        if (ms < 0) {
            state.SkipWithError("the program did not start or failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        if (limitMs > 0) state.counters["of_limit"] = ms / limitMs;
    }
}

Measured RunLogged(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log is truncated, then fd 1 is duplicated onto 2 so stderr lands in the same file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Measured m;
    // A failed spawn returns wall and cpu 0 and exitCode -1.
    if (spawned != 0) return m;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    m.wall = MsSince(start) / 1000.0;
    // User plus system time: 1.2 s user and 0.3 s system give 1.5.
    m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

}  // namespace bench
