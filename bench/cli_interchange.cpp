// tq47 export and import of a full document (200 channels) as CHIRP CSV and
// as JSON: the whole process from spawn to exit (limit: under 50 ms;
// "of_limit" is the figure over it), next to /bin/true for what starting
// any process costs here; the same work in-process; and what keeping a
// backup adds to an upload: writing one 7 KB file with the prune of a full
// folder of 50.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/document/demo_document.h"
#include "core/image/data_file.h"
#include "core/interchange/backups.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/compare.h"
#include "core/interchange/json_document.h"

namespace {

// The most a whole export or import process may take, in milliseconds; every process benchmark
// below hands it on through Process, and the "of_limit" figure is measured against it.
constexpr double kProcessLimitMs = 50;
namespace fs = std::filesystem;

fs::path Scratch() {
    // The folder is made on the first call only, through a function-local static that the language
    // initialises once, and every later call returns the same path; its files stay after the run,
    // so the backup folder fills further on each run.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "tq47-bench-interchange";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Builds the 200-channel document from the demo: every group count is zeroed and group 0 gets all
// 200, then each channel from 40 up copies channel n % 40 and is marked programmed, so channel 127
// is a copy of channel 7.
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
    // Storing to the image and loading back makes the decoded fields agree with the image that
    // gets written to the .tqd.
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    return data;
}

struct Files {
    std::string tqd, csv, json;
};
const Files& TheFiles() {
    // The three inputs are written once, when the first benchmark asks for them: the .tqd from the
    // image and its txOffset, and the CSV and JSON as exports of that same document, so each
    // import reads what the export of that document produced.
    static const Files files = [] {
        Files f{(Scratch() / "full.tqd").string(), (Scratch() / "full.csv").string(),
                (Scratch() / "full.json").string()};
        const tq47::RadioData data = FullDocument();
        tq47::WriteDataFile(f.tqd, data.image, data.txOffset);
        const std::string csv = tq47::ExportChirpCsv(data), json = tq47::ExportJsonDocument(data);
        tq47::WriteFileAtomically(f.csv, csv.data(), csv.size());
        tq47::WriteFileAtomically(f.json, json.data(), json.size());
        return f;
    }();
    return files;
}

// One run of the program an iteration, against the 50 ms a verb may take.
void Process(benchmark::State& state, std::vector<std::string> args) {
    // The 50 ms limit is handed to bench::Process together with the command line.
    bench::Process(state, std::move(args), kProcessLimitMs);
}

using bench::Tq47;

void BM_ExportCsvProcess(benchmark::State& state) {
    Process(state, {Tq47(), "export", "--format", "chirp-csv", TheFiles().tqd});
}
void BM_ImportCsvProcess(benchmark::State& state) {
    const std::string out = (Scratch() / "imported.tqd").string();
    // The CSV import reads the full .tqd and the CSV and writes its result to a file of its own.
    Process(state, {Tq47(), "import", TheFiles().tqd, TheFiles().csv, "-o", out});
}
void BM_ExportJsonProcess(benchmark::State& state) {
    Process(state, {Tq47(), "export", "--format", "json", TheFiles().tqd});
}
void BM_ImportJsonProcess(benchmark::State& state) {
    const std::string out = (Scratch() / "from-json.tqd").string();
    // Unlike the CSV import, the JSON import is given no .tqd to start from.
    Process(state, {Tq47(), "import", TheFiles().json, "-o", out});
}
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}); }

// Answers every question with yes, shows no message and picks no file, so an import never waits
// for input.
struct Quiet : tq47::Prompter {
    void Message(int, const std::string&) override {}
    tq47::Answer Ask(int, const std::string&, tq47::Buttons) override { return tq47::Answer::kYes; }
    std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
};

void BM_ImportCsv(benchmark::State& state) {
    const tq47::RadioData full = FullDocument();
    const std::string csv = tq47::ExportChirpCsv(full);
    Quiet prompter;
    for (auto _ : state) {
        // Each import gets a fresh copy of the full document, so no iteration starts from one an
        // earlier iteration changed; the copy's time is measured too.
        tq47::RadioData data = full;
        benchmark::DoNotOptimize(tq47::ImportChannelCsv(data, csv, {}, prompter));
    }
}
void BM_ExportJson(benchmark::State& state) {
    const tq47::RadioData full = FullDocument();
    for (auto _ : state) benchmark::DoNotOptimize(tq47::ExportJsonDocument(full));
}
void BM_ImportJson(benchmark::State& state) {
    const tq47::RadioData full = FullDocument();
    const std::string json = tq47::ExportJsonDocument(full);
    Quiet prompter;
    for (auto _ : state) {
        // The JSON import fills a document that starts empty, so no copy of the full one is made.
        tq47::RadioData data;
        benchmark::DoNotOptimize(tq47::ImportJsonDocument(json, data, prompter));
    }
}
// What an upload gains: one backup into a folder already holding the 50 kept.
void BM_KeepBackup(benchmark::State& state) {
    const tq47::RadioData full = FullDocument();
    const std::string folder = (Scratch() / "backups").string();
    // The time is advanced by one for each backup, so every backup carries its own time; the first
    // 50 fill the folder before the timed loop.
    std::time_t when = 1765600000;
    for (int i = 0; i < 50; ++i) tq47::KeepBackup(full.image, 0.0, folder, when++);
    for (auto _ : state) benchmark::DoNotOptimize(tq47::KeepBackup(full.image, 0.0, folder, when++));
}
void BM_CompareDocuments(benchmark::State& state) {
    const tq47::RadioData a = FullDocument();
    tq47::RadioData b = a;
    // The second document differs from the first in one channel's receive frequency, raised by
    // 12500, and is stored to its image before comparing.
    b.channels.channels[5].rxFrequency += 12500;
    tq47::StoreAllToImage(b);
    for (auto _ : state) benchmark::DoNotOptimize(tq47::CompareDocuments(a, b));
}

}  // namespace

// With UseManualTime the reported time is what the benchmark sets for each iteration rather than
// the loop's own timer; a fixed 40 iterations bounds the number of processes started.
BENCHMARK(BM_ExportCsvProcess)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvProcess)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJsonProcess)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportJsonProcess)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
// The in-process benchmarks let the library choose their iteration count.
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepBackup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareDocuments)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
