// The start-up benchmark's probe: tq47win's main() (src/ui/app/main.cpp) on
// the same library, which prints the monotonic time and the resident memory
// once the main window is shown with its document, then ends. Keep the two
// mains alike, or the figures stop meaning tq47win's start-up.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "ui/app/main_frame.h"
#include "ui/app/program.h"
#include "ui/app/tq47_app.h"

namespace {

void ReportShown() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    std::printf("shown_ns=%lld rss_kb=%ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                resident * (::sysconf(_SC_PAGESIZE) / 1024));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    PrepareWindowProgram();
    CTQ47App app(CTQ47App::DefaultOptions());
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 0;
    // The first pass of the event loop: the window is shown; painted at once.
    QTimer::singleShot(0, &qapp, [&qapp, &app] {
        app.MainFrame()->repaint();
        ReportShown();
        qapp.quit();
    });
    return QApplication::exec();
}
