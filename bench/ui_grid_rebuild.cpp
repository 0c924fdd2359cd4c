// Rebuilding the channel grid for a group of 200 channels (goal: median
// under 5 ms), in the real main window offscreen (1000 x 700): the rebuild
// alone (grid state and model reset), and the rebuild with the grid and its
// header painted at once, as the user sees it after F2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "bench_window.h"
#include "ui/app/main_frame.h"
#include "ui/editor/form_view.h"

namespace {

using namespace bench;

void BM_GridRebuild(benchmark::State& state) {
    BenchWindow& w = TheWindow();
    for (auto _ : state) w.View()->Rebuild();
    state.counters["rows"] = w.View()->Grid()->model()->rowCount();
}
BENCHMARK(BM_GridRebuild)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_GridRebuildAndPaint(benchmark::State& state) {
    BenchWindow& w = TheWindow();
    for (auto _ : state) {
        w.View()->Rebuild();
        w.View()->Grid()->viewport()->repaint();
        w.View()->Grid()->horizontalHeader()->viewport()->repaint();
    }
}
BENCHMARK(BM_GridRebuildAndPaint)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The painting share of it: what scrolling a page costs.
void BM_GridPaint(benchmark::State& state) {
    BenchWindow& w = TheWindow();
    for (auto _ : state) w.View()->Grid()->viewport()->repaint();
}
BENCHMARK(BM_GridPaint)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
