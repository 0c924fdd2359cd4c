// Renders the main window and the application shell's dialogs to PNG files,
// so a person can look at them: tq47win-screenshots OUTDIR [FILE.tqd], the
// main window with FILE.tqd open when one is given.
// Runs in a scratch working directory so no settings file is touched.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/app/app_settings.h"
#include "ui/app/icons.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/tq47_app.h"
#include "ui/link/serial_ports.h"

namespace {

bool Save(QWidget* widget, const QString& dir, const QString& name) {
    widget->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + ".png");
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(AppIcon());
    const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screenshots")).absolutePath();
    QDir().mkpath(out);

    QStringList args;
    if (argc > 2) args << QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    CTQ47App app({scratch.path(), "tq47win-screenshots-" + QString::number(QCoreApplication::applicationPid())});
    if (!app.InitInstance(args)) return 1;

    bool ok = Save(app.MainFrame(), out, "main");
    AboutDialog about(app.MainFrame());
    ok = Save(&about, out, "about") && ok;
    GetStartedDialog started(app.MainFrame());
    ok = Save(&started, out, "get_started") && ok;
    PasswordDialog password(app.MainFrame());
    ok = Save(&password, out, "password") && ok;
    const auto& s = app.Settings();
    ConfigurationDialog config(s.comPort, s.portPaths, AvailablePorts(), app.MainFrame());
    ok = Save(&config, out, "configuration") && ok;
    return ok ? 0 : 1;
}
