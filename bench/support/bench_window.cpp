/*
 * Keeps one BenchWindow per process in a file-static pointer, made on the first TheWindow call, so
 * later calls ignore perGroup. RunWindowBenchmarks makes the QApplication before any benchmark
 * runs and destroys the window while it still exists.
 */
#include "bench_window.h"

#include <QApplication>
#include <QDir>

#include "ui/app/main_frame.h"
#include "ui/editor/form_view.h"

namespace bench {

namespace {
std::unique_ptr<BenchWindow> gWindow;
}

BenchWindow::BenchWindow(int perGroup) {
    // Files opened by relative path land in the scratch folder.
    QDir::setCurrent(scratch.path());
    app = std::make_unique<CTQ47App>(
        CTQ47App::Options{scratch.path(), "tq47win-bench-" + QString::number(QCoreApplication::applicationPid())});
    app->InitInstance({});
    FillAllChannels(app->Doc().Data(), perGroup);
    app->MainFrame()->resize(1000, 700);
    app->MainFrame()->show();
    View()->Rebuild();
    // Lets the shown window lay out before the first timed iteration.
    QApplication::processEvents();
}

RID47Evuv* BenchWindow::View() const { return app->MainFrame()->View(); }

BenchWindow& TheWindow(int perGroup) {
    if (!gWindow) gWindow = std::make_unique<BenchWindow>(perGroup);
    return *gWindow;
}

int RunWindowBenchmarks(int argc, char** argv) {
    // Must be set before QApplication is built, which picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Widgets must go before qapp leaves scope.
    gWindow.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
