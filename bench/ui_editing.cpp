// Channel editing in the real main window offscreen, on a full document
// (200 programmed channels in one group): one cell commit through the grid
// model, the core's rule, the undo step and the refresh of the cells it
// touches included (goal: under 1 ms), and the undo of a step (goal: under
// 1 ms): the document's alone, and the window's with its redraw. "of_limit"
// is the mean figure over its goal.
// `tq47 edit` with 200 assignments as a whole process is in cli_edit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/form_view.h"

namespace {

constexpr double kLimitMs = 1;

using Clock = std::chrono::steady_clock;

struct Window {
    QTemporaryDir scratch;
    std::unique_ptr<CTQ47App> app;

    Window() {
        QDir::setCurrent(scratch.path());
        app = std::make_unique<CTQ47App>(
            CTQ47App::Options{scratch.path(), "tq47win-bench-" + QString::number(QCoreApplication::applicationPid())});
        app->InitInstance({});
        auto& data = app->Doc().Data();
        tq47::MakeDemoDocument(data);
        auto& t = data.channels;
        for (auto& g : t.groups) g.count = 0;
        t.groups[0].count = 200;
        for (int n = 40; n < 200; ++n) {
            t.channels[n] = t.channels[n % 40];
            t.channels[n].SetProgrammed(true);
        }
        tq47::SelectGroup(data, 0);
        app->MainFrame()->resize(1000, 700);
        app->MainFrame()->show();
        app->MainFrame()->View()->Rebuild();
        QApplication::processEvents();
    }
    RID47Evuv* View() const { return app->MainFrame()->View(); }
};

std::unique_ptr<Window> gWindow;

Window& TheWindow() {
    if (!gWindow) gWindow = std::make_unique<Window>();
    return *gWindow;
}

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

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Receive of channel 100 alternately to two frequencies, so every commit
// changes the cell and the Transmit cell that follows it.
void BM_CommitCell(benchmark::State& state) {
    Window& w = TheWindow();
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
// (the grid's cells redrawn and painted), without it the document's alone.
void BM_UndoStep(benchmark::State& state) {
    const bool redraw = state.range(0) != 0;
    Window& w = TheWindow();
    ChannelGridModel* model = w.View()->Model();
    model->setData(model->index(100, tq47::kColTag), redraw ? "UNDOWIN" : "UNDODOC");
    QApplication::processEvents();
    Timing timing{state};
    bool undo = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = undo ? w.app->Doc().Undo() : w.app->Doc().Redo();
        if (redraw) {
            w.View()->ShowRestored();
            QApplication::processEvents();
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gWindow.reset();
    benchmark::Shutdown();
    return 0;
}
