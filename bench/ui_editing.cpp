// Channel editing in the real main window offscreen, on a full document
// (200 programmed channels in one group): one cell commit through the grid
// model, the core's rule, the undo step and the refresh of the cells it
// touches included (goal: under 1 ms), and the undo of a step (goal: under
// 1 ms): the document's alone, and the window's with its redraw. "of_limit"
// is the mean figure over its goal.
// `tq47 edit` with 200 assignments as a whole process is in cli_edit.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_window.h"
#include "core/editor/cell_text.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/form_view.h"

namespace {

using namespace bench;

constexpr double kLimitMs = 1;

// Each iteration's time, and the mean over the goal once the run is done.
struct Timing {
    benchmark::State& state;
    double totalMs = 0;
    void Add(double ms) {
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    ~Timing() {
        if (state.iterations() > 0)
            state.counters["of_limit"] = totalMs / static_cast<double>(state.iterations()) / kLimitMs;
    }
};

// Receive of channel 100 alternately to two frequencies, so every commit
// changes the cell and the Transmit cell that follows it.
void BM_CommitCell(benchmark::State& state) {
    BenchWindow& w = TheWindow();
    ChannelGridModel* model = w.View()->Model();
    const QModelIndex cell = model->index(100, tq47::kColReceive);
    Timing timing{state};
    int i = 0;
    for (auto _ : state) {
        const QString text = (i++ % 2) ? "146.52000" : "147.00000";
        const auto start = Clock::now();
        const bool ok = model->setData(cell, text);
        QApplication::processEvents();
        timing.Add(MsSince(start));
        if (!ok) state.SkipWithError("the commit was refused");
    }
}

// Undo of one cell commit and its redo, in turn: with `redraw` the window's
// Edit > Undo and Redo (the rows that changed redrawn and painted), without
// it the document's alone.
void BM_UndoStep(benchmark::State& state) {
    const bool redraw = state.range(0) != 0;
    BenchWindow& w = TheWindow();
    ChannelGridModel* model = w.View()->Model();
    model->setData(model->index(100, tq47::kColTag), redraw ? "UNDOWIN" : "UNDODOC");
    QApplication::processEvents();
    Timing timing{state};
    bool undo = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool ok = true;
        if (redraw) {
            ok = undo ? w.app->Doc().CanUndo() : w.app->Doc().CanRedo();
            w.app->MainFrame()->OnCommand(undo ? tq47::cmd::kEditUndo : tq47::cmd::kEditRedo);
            QApplication::processEvents();
        } else {
            ok = undo ? w.app->Doc().Undo() : w.app->Doc().Redo();
        }
        timing.Add(MsSince(start));
        if (!ok) state.SkipWithError("nothing to undo");
        undo = !undo;
    }
    if (!undo) w.app->Doc().Redo();
    w.View()->ShowRestored();
}

}  // namespace

BENCHMARK(BM_CommitCell)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime();
BENCHMARK(BM_UndoStep)
    ->ArgName("redraw")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
