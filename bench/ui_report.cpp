// The report's preview and the file data viewer in the window program,
// offscreen, on a full document (200 channels in use, 20 to a group):
// Print Preview until it is shown with every page drawn (goal: under
// 300 ms), and the file data viewer until it is shown and painted (goal:
// under 100 ms). "of_limit" is the figure over its goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "bench_window.h"
#include "ui/app/main_frame.h"
#include "ui/link/file_data_dialog.h"
#include "ui/report/report_printing.h"

namespace {

using namespace bench;

constexpr double kPreviewLimitMs = 300;
constexpr double kViewerLimitMs = 100;
constexpr int kPerGroup = 20;  // 200 channels spread over the ten groups

void BM_PreviewOpens(benchmark::State& state) {
    BenchWindow& w = TheWindow(kPerGroup);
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
    BenchWindow& w = TheWindow(kPerGroup);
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

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
