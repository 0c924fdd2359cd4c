// The parameter dialogs in the real main window offscreen, on a full
// document (200 programmed channels in one group): opening each dialog
// until it is shown and painted (goal: under 30 ms), and OK from the menu
// command's own path, the store, the frame's reload and refresh included
// (goal: under 10 ms). "of_limit" is the figure over its goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "bench_window.h"
#include "core/dialogs/dialog_model.h"
#include "core/menus/help_contexts.h"
#include "ui/app/main_frame.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/parameter_dialogs.h"

namespace {

using namespace bench;

constexpr double kOpenLimitMs = 30;
constexpr double kOkLimitMs = 10;

// The 2Tone dialogs need the 2Tone unit, the Paging Code dialog its absence.
void FitUnitFor(BenchWindow& w, int templateId) {
    auto& data = w.app->Doc().Data();
    const bool twoTone = templateId == tq47::kDlgTwoTone || templateId == tq47::kDlgTwoToneTable;
    data.option.type = twoTone ? tq47::kOption2Tone : tq47::kOptionNone;
    data.option.StoreToImage(data.image);
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    w.app->MainFrame()->UpdateCommandUI();
}

void BM_OpenDialog(benchmark::State& state) {
    const int templateId = static_cast<int>(state.range(0));
    BenchWindow& w = TheWindow();
    FitUnitFor(w, templateId);
    auto& data = w.app->Doc().Data();
    state.SetLabel(tq47::FindDialogTable(templateId)->name);
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto model = tq47::MakeDialogModel(templateId);
        model->Open(data);
        const auto dialog = MakeParamDialog(*model, data, w.app->Prompter(), w.app->MainFrame());
        dialog->show();
        dialog->repaint();
        QApplication::processEvents();
        const double ms = MsSince(start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kOpenLimitMs;
        dialog->hide();
    }
}

// OK on the dialog as the menu runs it: the time from OK until the menu
// command returns, with the frame's store, reload and refresh.
void BM_OkDialog(benchmark::State& state) {
    const int templateId = static_cast<int>(state.range(0));
    BenchWindow& w = TheWindow();
    FitUnitFor(w, templateId);
    state.SetLabel(tq47::FindDialogTable(templateId)->name);
    const int command = tq47::DialogCommand(templateId);
    for (auto _ : state) {
        Clock::time_point ok{};
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CParamDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll.stop();
            dialog->OkButton()->setFocus();
            ok = Clock::now();
            dialog->accept();
        });
        poll.start();
        w.app->MainFrame()->OnCommand(command);
        const double ms = MsSince(ok);
        state.SetIterationTime(ms / 1000.0);
        state.counters["of_limit"] = ms / kOkLimitMs;
    }
}

void EveryDialog(benchmark::internal::Benchmark* b) {
    for (const auto* t : tq47::DialogTables()) b->Arg(t->templateId);
}

BENCHMARK(BM_OpenDialog)
    ->Apply(EveryDialog)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OkDialog)
    ->Apply(EveryDialog)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWindowBenchmarks(argc, argv); }
