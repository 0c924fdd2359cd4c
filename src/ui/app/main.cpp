// tq47win: the window program.
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "ui/app/icons.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"

namespace {

// For the start-up benchmark: the monotonic time and resident memory once the
// window is shown with its document, then the program ends.
void ReportStartup() {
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
    QApplication::setApplicationName("TQ47Win");
    QApplication::setDesktopFileName("tq47win");
    QApplication::setWindowIcon(AppIcon());

    QStringList args = QApplication::arguments().mid(1);
    const bool probe = args.removeAll("--startup-probe") > 0;

    CTQ47App app(CTQ47App::DefaultOptions());
    if (!app.InitInstance(args)) return 0;
    if (probe) {
        QTimer::singleShot(0, &qapp, [&qapp, &app] {
            app.MainFrame()->repaint();
            ReportStartup();
            qapp.quit();
        });
    }
    return QApplication::exec();
}
