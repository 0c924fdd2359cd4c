// Rebuilding the channel grid for a group of 200 channels (goal: median
// under 5 ms), in the real main window offscreen (1000 x 700): the rebuild
// alone (grid state and model reset), and the rebuild with the grid and its
// header painted at once, as the user sees it after F2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "core/document/demo_document.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"
#include "ui/editor/form_view.h"

namespace {

struct Window {
    QTemporaryDir scratch;
    std::unique_ptr<CTQ47App> app;
    RID47Evuv* view = nullptr;

    Window() {
        QDir::setCurrent(scratch.path());
        app = std::make_unique<CTQ47App>(
            CTQ47App::Options{scratch.path(), "tq47win-bench-" + QString::number(QCoreApplication::applicationPid())});
        app->InitInstance({});
        // The demo's channels, all 200 in the first group and programmed.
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
        view = app->MainFrame()->View();
        app->MainFrame()->resize(1000, 700);
        view->Rebuild();
        QApplication::processEvents();
    }
};

std::unique_ptr<Window> gWindow;

Window& TheWindow() {
    if (!gWindow) gWindow = std::make_unique<Window>();
    return *gWindow;
}

void BM_GridRebuild(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state) w.view->Rebuild();
    state.counters["rows"] = w.view->Grid()->model()->rowCount();
}
BENCHMARK(BM_GridRebuild)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_GridRebuildAndPaint(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state) {
        w.view->Rebuild();
        w.view->Grid()->viewport()->repaint();
        w.view->Grid()->horizontalHeader()->viewport()->repaint();
    }
}
BENCHMARK(BM_GridRebuildAndPaint)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The painting share of it: what scrolling a page costs.
void BM_GridPaint(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state) w.view->Grid()->viewport()->repaint();
}
BENCHMARK(BM_GridPaint)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.reset();  // while the application is still there
    return 0;
}
