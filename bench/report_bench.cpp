// The printed report of a full document (200 channels in use, spread over
// the ten groups): the text of every page from the document, snapshot and
// page plan included (goal: under 5 ms), and tq47 report as a whole
// process, text and PDF (goal for the PDF: under 500 ms), next to a process
// that does nothing (/bin/true). "of_limit" is the figure over its goal.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "core/report/report.h"

namespace {

using namespace bench;

constexpr double kTextLimitMs = 5;
constexpr double kPdfLimitMs = 500;
constexpr int kPerGroup = 20;  // 200 channels spread over the ten groups

const std::string& File() { return FullFile("tq47-bench-report.tqd", kPerGroup); }

void BM_ReportText(benchmark::State& state) {
    const tq47::RadioData data = FullDocument(kPerGroup);
    std::size_t pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const tq47::Report report(tq47::TakeReportSnapshot(data, "/home/dealer/fleet.tqd"));
        const std::string text = report.Text();
        benchmark::DoNotOptimize(text.data());
        pages = static_cast<std::size_t>(report.PageCount());
        const double ms = MsSince(start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kTextLimitMs;
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_OneChannelPage(benchmark::State& state) {
    const tq47::Report report(tq47::TakeReportSnapshot(FullDocument(kPerGroup), "fleet.tqd"));
    for (auto _ : state) benchmark::DoNotOptimize(report.PageLines(5));
}

void BM_Tq47ReportPdfProcess(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "tq47-bench-report.pdf").string();
    Process(state, {Tq47(), "report", File(), "--pdf", out}, kPdfLimitMs);
}
void BM_Tq47ReportTextProcess(benchmark::State& state) { Process(state, {Tq47(), "report", File()}, 0); }
void BM_TrueProcess(benchmark::State& state) { Process(state, {"/bin/true"}, 0); }

}  // namespace

BENCHMARK(BM_ReportText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneChannelPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tq47ReportPdfProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tq47ReportTextProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueProcess)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
