// What the benchmarks share: a full document, the programs next to them,
// and the time of a whole process from spawn to exit.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start);

// The demo document with all 200 channels programmed (the demo's 40 over
// and over): `perGroup` channels in each group, or all 200 in group 1 when 0.
void FillAllChannels(tq47::RadioData& data, int perGroup = 0);
tq47::RadioData FullDocument(int perGroup = 0);
// FullDocument(perGroup) written once to a file `name` in the temp folder.
const std::string& FullFile(const std::string& name, int perGroup = 0);

// Where tq47, tq47win and tr640-sim are built.
std::filesystem::path BinDir();
inline std::string Tq47() { return (BinDir() / "tq47").string(); }

// `args` run to its exit, its output thrown away: the milliseconds it took,
// or -1 when it did not start or did not exit with 0.
double RunMs(std::vector<std::string> args);

// One run of `args` an iteration, timed by hand; "of_limit" is the last
// run's time over `limitMs` (none when 0).
void Process(benchmark::State& state, std::vector<std::string> args, double limitMs);

// A whole run of `argv` with its output (stdout and stderr) in `log`: its
// wall and CPU time in seconds and its exit code (-1 when it did not start
// or did not exit).
struct Measured {
    double wall = 0, cpu = 0;
    int exitCode = -1;
};
Measured RunLogged(const std::vector<std::string>& argv, const std::string& log);

}  // namespace bench
