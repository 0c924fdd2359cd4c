// An upload through the access gauge, as a whole process, against
// tr640-sim --baud 9600 (the real line rate), next to the same upload by
// `tq47 read`: wall time and peak resident memory of each process, and the
// time the window program adds (goal: no more than 2 %).
//
// ui_upload [RUNS]            runs both RUNS times (default 3), alternating
// ui_upload --window DEVICE   one window-program upload from DEVICE (the child)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/document/demo_document.h"
#include "core/image/data_file.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/app/tq47_app.h"

// Declared for posix_spawn so every child gets this process's environment, including
// QT_QPA_PLATFORM=offscreen set at the top of main before any spawn.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// CLOCK_MONOTONIC is used so a change to the wall clock during a run cannot stretch or shrink it;
// for example 2 s and 500000000 ns give 2500 ms.
double NowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One measured process. The defaults stay when posix_spawn fails: status -1 is printed as FAILED
// and ms and rssKb stay 0.
struct Run {
    double ms = 0;
    long rssKb = 0;
    int status = -1;
};

// Times one child from just before the spawn until wait4 returns, so process start-up and exit
// count in ms. stdout and stderr go to /dev/null so printing costs the child nothing visible here.
// argv[0] must be a path, because posix_spawn does not search PATH.
Run RunProcess(const std::vector<std::string>& argv, const std::string& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts in the scratch directory, so QDir::currentPath() in the window child and
    // the relative files of tq47 read both land there.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run run;
    const double start = NowMs();
    pid_t pid = 0;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    // wait4 reports the status and resource use of this one child, so rssKb is its own peak and
    // not a sum over all children.
    rusage usage{};
    ::wait4(pid, &run.status, 0, &usage);
    run.ms = NowMs() - start;
    run.rssKb = usage.ru_maxrss;
    return run;
}

// The child: the window program's application, Radio > Upload from the
// toolbar, the completion message answered.
int WindowUpload(int argc, char** argv) {
    // main calls this only when argc is 3, so argv[2], the link path, is always present.
    QApplication qapp(argc, argv);
    const std::string device = argv[2];
    // The second value carries this process's pid, so each child run uses a name of its own.
    CTQ47App app({QDir::currentPath(), "tq47win-bench-" + QString::number(QCoreApplication::applicationPid())});
    if (!app.InitInstance({})) return 2;
    // Points the settings at the simulator's link before the upload command runs.
    app.Settings().portPaths[0] = device;
    app.Settings().comPort = 1;
    bool completed = false;
    // No exec() is run, so this timer fires only while the upload command processes events, for
    // example inside a modal box. Each modal message box is accepted, and completed holds whether
    // the last one answered read "Upload is completed".
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            completed = box->text() == "Upload is completed";
            box->accept();
        }
    });
    answer.start();
    app.MainFrame()->OnCommand(tq47::cmd::kToolUpload);
    // Exit 0 only when the completion box was seen and the document is marked uploaded; otherwise
    // 1, or 2 when InitInstance fails. The parent prints any non-zero status as FAILED.
    return completed && app.Doc().Data().uploaded ? 0 : 1;
}

// Takes a copy, so the caller's order of runs is kept. For an even count it picks the upper
// middle: {10, 20, 30, 40} gives 30. Empty gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The child mode is checked first, so a child neither starts a simulator nor spawns more runs.
    if (argc == 3 && std::string(argv[1]) == "--window") return WindowUpload(argc, argv);

    // atoi gives 0 for text that is not a number, which max clamps to one run; "abc" gives 1 and
    // no argument gives 3.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Binaries are found next to the real executable, in its directory's ../bin. /proc/self/exe is
    // specific to Linux.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path bin = (self.parent_path() / ".." / "bin").lexically_normal();
    // QTemporaryDir deletes the directory with all runs' files when main returns, on the error
    // return as well.
    QTemporaryDir scratch;
    const std::string dir = scratch.path().toStdString();
    // The demo document is written as radio.tqd, and the simulator is given this image to serve.
    tq47::RadioData demo;
    tq47::MakeDemoDocument(demo);
    tq47::WriteDataFile(dir + "/radio.tqd", demo.image, demo.txOffset);

    const std::string link = dir + "/tr640";
    pid_t sim = 0;
    {
        const std::vector<std::string> argvSim = {(bin / "tr640-sim").string(), "--baud", "9600", "--image",
                                                  dir + "/radio.tqd",           "--link", link};
        std::vector<char*> args;
        for (const auto& a : argvSim) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Only the simulator's stdout is discarded, so its own errors still reach the terminal.
        if (::posix_spawn(&sim, args[0], &actions, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", args[0]);
            return 1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // Waits at most 100 × 50 ms = 5 s for the simulator to create the link. If the link never
    // appears, the runs start anyway and fail.
    for (int i = 0; i < 100 && !fs::exists(link); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::vector<double> windowMs, cliMs;
    long windowRss = 0, cliRss = 0;
    std::printf("upload of the demo radio at 9600 baud, %d runs each\n", runs);
    // Each round runs the window child and then tq47 read, alternating, so a slow spell on the
    // machine falls on both.
    for (int r = 0; r < runs; ++r) {
        const Run w = RunProcess({self.string(), "--window", link}, dir);
        const Run c = RunProcess({(bin / "tq47").string(), "read", "--force", "--port", link, dir + "/read.tqd"}, dir);
        std::printf("  run %d: window %8.0f ms %6ld kB%s   tq47 read %8.0f ms %6ld kB%s\n", r + 1, w.ms, w.rssKb,
                    w.status == 0 ? "" : " (FAILED)", c.ms, c.rssKb, c.status == 0 ? "" : " (FAILED)");
        windowMs.push_back(w.ms);
        cliMs.push_back(c.ms);
        // The peak is the largest per-run maximum over all runs of that program.
        windowRss = std::max(windowRss, w.rssKb);
        cliRss = std::max(cliRss, c.rssKb);
    }
    ::kill(sim, SIGTERM);
    ::waitpid(sim, nullptr, 0);

    // The added time is relative to tq47 read: 10200 ms against 10000 ms prints +2.00 % (+200 ms).
    // A zero median for tq47 read prints 0 % instead of dividing by zero.
    const double wm = Median(windowMs), cm = Median(cliMs);
    std::printf("median: window %.0f ms, tq47 read %.0f ms: the window program adds %+.2f %% (%+.0f ms)\n", wm, cm,
                cm > 0 ? (wm - cm) / cm * 100.0 : 0.0, wm - cm);
    // ru_maxrss is in kB on Linux, so dividing by 1024 gives MB.
    std::printf("peak resident memory: window %.1f MB, tq47 read %.1f MB\n", static_cast<double>(windowRss) / 1024.0,
                static_cast<double>(cliRss) / 1024.0);
    return 0;
}
