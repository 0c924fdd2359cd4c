#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "core/document/demo_document.h"
#include "core/image/data_file.h"

extern char** environ;

namespace bench {

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void FillAllChannels(tq47::RadioData& data, int perGroup) {
    tq47::MakeDemoDocument(data);
    auto& t = data.channels;
    for (auto& g : t.groups) g.count = static_cast<std::uint8_t>(perGroup);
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
    auto [it, added] = written.try_emplace(name);
    if (added) {
        it->second = (std::filesystem::temp_directory_path() / name).string();
        const tq47::RadioData data = FullDocument(perGroup);
        tq47::WriteDataFile(it->second, data.image, data.txOffset);
    }
    return it->second;
}

std::filesystem::path BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "bin"; }

double RunMs(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return MsSince(start);
}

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

}  // namespace bench
