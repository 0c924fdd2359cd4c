// The report's preview and the file data viewer in the window program,
// offscreen, on a full document (200 channels in use, 20 to a group):
// Print Preview until it is shown with every page drawn (goal: under
// 300 ms), and the file data viewer until it is shown and painted (goal:
// under 100 ms). "of_limit" is the figure over its goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "core/document/demo_document.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"
#include "ui/link/file_data_dialog.h"
#include "ui/report/report_printing.h"

namespace {

constexpr double kPreviewLimitMs = 300;
constexpr double kViewerLimitMs = 100;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
        for (auto& g : t.groups) g.count = 20;
        for (int n = 40; n < 200; ++n) {
            t.channels[n] = t.channels[n % 40];
            t.channels[n].SetProgrammed(true);
        }
        tq47::StoreAllToImage(data);
        tq47::LoadAllFromImage(data);
        tq47::SelectGroup(data, 0);
        app->MainFrame()->resize(1000, 700);
        app->MainFrame()->show();
        QApplication::processEvents();
    }
};

std::unique_ptr<Window> gWindow;

Window& TheWindow() {
    if (!gWindow) gWindow = std::make_unique<Window>();
    return *gWindow;
}

void BM_PreviewOpens(benchmark::State& state) {
    Window& w = TheWindow();
    int pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QPrintPreviewDialog* dialog = w.app->Reports()->MakePreview();
        dialog->resize(900, 1000);
        dialog->show();
        QApplication::processEvents();
        const double ms = MsSince(start);
        pages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kPreviewLimitMs;
        dialog->close();
        QApplication::processEvents();
    }
    state.counters["pages"] = pages;
}

void BM_ViewerOpens(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state) {
        const auto start = Clock::now();
        CFileDataDlg dialog(w.app->Doc().Data().image, true, w.app->MainFrame());
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        const double ms = MsSince(start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kViewerLimitMs;
        dialog.hide();
    }
}

BENCHMARK(BM_PreviewOpens)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerOpens)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gWindow.reset();
    benchmark::Shutdown();
    return 0;
}
