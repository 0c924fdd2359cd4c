// The real main window, offscreen, for the window benchmarks: one per
// process, with a full document open and group 1 shown.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "bench_support.h"
#include "ui/app/tq47_app.h"

class RID47Evuv;

namespace bench {

struct BenchWindow {
    QTemporaryDir scratch;
    std::unique_ptr<CTQ47App> app;

    explicit BenchWindow(int perGroup);
    RID47Evuv* View() const;
};

// The process's window, made on first use with FullDocument(perGroup)'s
// channels (all 200 in group 1 when 0).
BenchWindow& TheWindow(int perGroup = 0);

// main() of a window benchmark: an offscreen application, the benchmarks,
// and the window closed while the application still stands.
int RunWindowBenchmarks(int argc, char** argv);

}  // namespace bench
