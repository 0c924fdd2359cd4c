// Start-up: settings file, maintenance request and password, command-line
// file, working directory, single instance.
#include <sys/stat.h>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTableView>
#include <QtTest>

#include "core/app/frame_rules.h"
#include "core/app/ini_file.h"
#include "core/base/string_table.h"
#include "core/image/data_file.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/single_instance.h"
#include "ui/editor/form_view.h"
#include "ui_test_util.h"

using uitest::Scratch;

// Each private slot is one test case; slots ending in _data supply the rows for the slot of the
// same name.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void missingSettingsFileIsCreated();
    void comPortOutOfRangeIsWrittenBackAsOne();
    void maintenanceRequest_data();
    void maintenanceRequest();
    void switchWithFileNameOpensTheFile();
    void unopenableCommandLineFileStartsANewDocument_data();
    void unopenableCommandLineFileStartsANewDocument();
    void eachWorkingDirectoryHasItsOwnSettingsFile();
    void secondCopyActivatesTheFirstAndShowsNothing();
    void settingsFileIsSharedWithTheCommandLineTool();
};

// Starting with no settings file writes one with COM_PORT 1, ITEM0 to ITEM13 set to 1 and ITEM14
// and ITEM15 set to 0, and an access code entry that does not hold the plain maintenance code. It
// also writes a default data file here and opens with no current file.
void StartupTest::missingSettingsFileIsCreated() {
    Scratch s;
    CTQ47App& app = s.Start();
    QSettings ini(s.IniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("Initialize/COM_PORT").toString(), "1");
    // Sixteen entries: i from 0 to 13 expects "1", while 14 and 15 expect "0".
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(ini.value(QString("ITEM/ITEM%1").arg(i)).toString(), i < 14 ? "1" : "0");
    }
    QVERIFY(ini.contains("Security/ACCESS_CODE"));
    QVERIFY(!ini.value("Security/ACCESS_CODE").toString().contains("vesta"));
    // No default file beside the executable: one is written here, no file is current.
    QVERIFY(QFile::exists(s.Work("defaultv.tqd")));
    QCOMPARE(app.MainFrame()->windowTitle(), "<none> - TQ47Win for TR-640");
    QVERIFY(app.MainFrame()->isVisible());
    // Keyboard focus starts in the channel grid.
    QCOMPARE(app.MainFrame()->focusWidget(), app.MainFrame()->View()->Grid());
}

// COM_PORT=7 is out of range. It is read as 1, written back to the file as 1, and header field 4
// shows COM1.
void StartupTest::comPortOutOfRangeIsWrittenBackAsOne() {
    Scratch s("[Initialize]\nCOM_PORT=7\n");
    CTQ47App& app = s.Start();
    QCOMPARE(app.Settings().comPort, 1);
    QCOMPARE(QSettings(s.IniPath(), QSettings::IniFormat).value("Initialize/COM_PORT").toString(), "1");
    QCOMPARE(app.MainFrame()->View()->HeaderValue(4), "COM1");
}

// The switch is accepted with '/' or '-' and in either case. The typed code is matched after the
// field lowercases it. An empty typed value means the dialog is cancelled.
void StartupTest::maintenanceRequest_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("typed");  // empty: Cancel
    QTest::addColumn<bool>("maintenance");
    QTest::newRow("/m and the code") << "/m"
                                     << "vesta-lumen" << true;
    QTest::newRow("-M typed in capitals") << "-M"
                                          << "VESTA-LUMEN" << true;
    QTest::newRow("wrong code") << "/M"
                                << "vesta-lumen1" << false;
    QTest::newRow("cancelled") << "-m"
                               << "" << false;
}

void StartupTest::maintenanceRequest() {
    QFETCH(QString, commandLine);
    QFETCH(QString, typed);
    QFETCH(bool, maintenance);
    Scratch s;
    QString shown;
    uitest::OnModal<PasswordDialog> answer([&](PasswordDialog* dialog) {
        // Keys are typed, not set with setText, so the field's turning of capitals into lowercase
        // takes part.
        QTest::keyClicks(dialog->Edit(), typed);
        shown = dialog->Edit()->text();
        // Empty text cancels the dialog; anything else accepts it.
        typed.isEmpty() ? dialog->reject() : dialog->accept();
    });
    CTQ47App& app = s.Start({commandLine});
    QCOMPARE(shown, typed.toLower());  // the field turns capitals into lowercase
    QCOMPARE(app.Maintenance(), maintenance);
    QCOMPARE(app.MainFrame()->windowTitle().endsWith("TQ47Win for TR-640(M)"), maintenance);
    QVERIFY(!QApplication::activeModalWidget());  // a wrong code gives no message
}

// A file name after /m opens that file without asking for the code, and maintenance mode stays
// off. The txOffset of 2.5 shows that the file itself was read.
void StartupTest::switchWithFileNameOpensTheFile() {
    Scratch s;
    tq47::RadioData data;
    tq47::ResetImage(data);
    data.txOffset = 2.5;
    QVERIFY(tq47::WriteDataFile(s.Work("file.tqd").toStdString(), data.image, data.txOffset).Ok());
    // Any dialog that appears is rejected and recorded, so none shows up as Seen.
    uitest::OnModal<QDialog> unexpected([](QDialog* d) { d->reject(); });
    CTQ47App& app = s.Start({"/m", "file.tqd"});
    QVERIFY(!unexpected.Seen());
    QVERIFY(!app.Maintenance());
    QCOMPARE(app.Doc().FileName(), s.Work("file.tqd").toStdString());
    QCOMPARE(app.Doc().Data().txOffset, 2.5);
    QCOMPARE(app.MainFrame()->windowTitle(), s.Work("file.tqd") + " - TQ47Win for TR-640");
    // Opening the file puts it first in the recent files list.
    QCOMPARE(QSettings(s.IniPath(), QSettings::IniFormat).value("RecentFiles/File1").toString(), s.Work("file.tqd"));
}

// size -1 means no file and -2 means a FIFO; any other size is written as that many bytes. The
// sizes 7303 and 7305 lie one byte on either side of 7304, and both get message 37.
void StartupTest::unopenableCommandLineFileStartsANewDocument_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");  // -1: no such file; -2: a FIFO
    QTest::addColumn<int>("message");
    QTest::newRow("missing") << "missing.tqd" << -1 << 32;
    QTest::newRow("fifo") << "fifo.tqd" << -2 << 32;  // must not wait for a writer
    QTest::newRow("empty") << "empty.tqd" << 0 << 34;
    QTest::newRow("short") << "short.tqd" << 7303 << 37;
    QTest::newRow("long") << "long.tqd" << 7305 << 37;
}

void StartupTest::unopenableCommandLineFileStartsANewDocument() {
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, message);
    Scratch s;
    // Start must not block while opening a FIFO that has no writer.
    if (size == -2) QCOMPARE(::mkfifo(s.Work(name).toLocal8Bit().constData(), 0600), 0);
    if (size >= 0) {
        QFile f(s.Work(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes size bytes of 0x55.
        f.write(QByteArray(size, '\x55'));
    }
    QString shown;
    uitest::OnModal<QMessageBox> answer([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    CTQ47App& app = s.Start({name});
    // The expected text is built from the same string table: the message id formatted with the
    // file name, then reduced to plain text.
    QCOMPARE(shown, QString::fromStdString(tq47::PlainText(tq47::FormatString(message, name.toStdString()))));
    // Start falls back to a new document with no file name and adds nothing to the recent files.
    QCOMPARE(app.Doc().FileName(), "<none>");
    QVERIFY(app.RecentFiles().Files().empty());
    QVERIFY(app.MainFrame()->isVisible());
}

// Two scratch folders get separate settings files. Folder a's COM_PORT 3, 700 by 560 window and
// ITEM15 change are kept in its own file, while b starts from the defaults (COM 1, 640 by 540,
// ITEM15 0).
void StartupTest::eachWorkingDirectoryHasItsOwnSettingsFile() {
    Scratch a("[Initialize]\nCOM_PORT=3\nCX=700\nCY=560\n");
    {
        CTQ47App& app = a.Start();
        QCOMPARE(app.Settings().comPort, 3);
        QCOMPARE(app.MainFrame()->size(), QSize(700, 560));
        app.Settings().columnFlags[15] = 1;
        // The window is closed and the application destroyed before any file is read, so the
        // values checked afterwards are what each run left behind.
        QVERIFY(app.MainFrame()->close());
        a.app.reset();
    }
    Scratch b;
    {
        CTQ47App& app = b.Start();
        QCOMPARE(app.Settings().comPort, 1);
        QCOMPARE(app.MainFrame()->size(), QSize(640, 540));
        QVERIFY(app.MainFrame()->close());
        b.app.reset();
    }
    QSettings iniA(a.IniPath(), QSettings::IniFormat);
    QCOMPARE(iniA.value("Initialize/COM_PORT").toInt(), 3);
    QCOMPARE(iniA.value("Initialize/CX").toInt(), 700);
    QCOMPARE(iniA.value("ITEM/ITEM15").toInt(), 1);
    QSettings iniB(b.IniPath(), QSettings::IniFormat);
    QCOMPARE(iniB.value("Initialize/CX").toInt(), 640);
    QCOMPARE(iniB.value("ITEM/ITEM15").toInt(), 0);
}

void StartupTest::secondCopyActivatesTheFirstAndShowsNothing() {
    const QString name = uitest::UniqueInstance();
    // This process claims the instance name first, so the child started with the same name is the
    // second copy.
    SingleInstance first(name);
    QVERIFY(first.Claim());
    QWidget window;
    window.showMinimized();
    QVERIFY(window.isMinimized());
    // When the second copy knocks, the first brings its minimized window to the front.
    connect(&first, &SingleInstance::activationRequested, &window, [&] { BringToFront(&window); });

    QTemporaryDir dir;
    QProcess second;
    second.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same instance name as first, passed through the environment, so both copies look for
    // each other.
    env.insert("TQ47WIN_INSTANCE", name);
    // The offscreen platform lets the child start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(TQ47WIN_BIN, {});
    QVERIFY(second.waitForStarted());
    // The first copy answers the second's knock from its own event loop.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    // It ended before it touched anything.
    QVERIFY(!QFile::exists(dir.filePath("TQ47Win.ini")));
    QVERIFY(!QFile::exists(dir.filePath("defaultv.tqd")));
}

// One settings file is read and written by both QSettings and IniFile. The path value holds a
// comma, '=', ';' and a space, and the recent file holds a non-ASCII letter; both must come
// through unchanged in each direction, with keys nobody set left alone.
void StartupTest::settingsFileIsSharedWithTheCommandLineTool() {
    QTemporaryDir dir;
    const QString path = dir.filePath("TQ47Win.ini");
    const QString awkward = "/dev/serial/by-id/usb-FTDI,_Ltd=lead; one";
    {
        QSettings qt(path, QSettings::IniFormat);
        qt.setValue("Initialize/COM_PORT", "3");
        qt.setValue("Ports/COM1", awkward);
        qt.setValue("Recent Files/File1", "/home/u/caf\u00e9.tqd");
    }
    tq47::IniFile ini(path.toStdString());
    QCOMPARE(ini.Get("Initialize", "COM_PORT").value_or(""), "3");
    QCOMPARE(QString::fromStdString(ini.Get("Ports", "COM1").value_or("")), awkward);
    QCOMPARE(QString::fromStdString(ini.Get("Recent Files", "File1").value_or("")), "/home/u/caf\u00e9.tqd");
    ini.Set("Security", "ACCESS_CODE", "pbkdf2-sha256:1:ab:cd");
    ini.Set("Ports", "COM2", awkward.toStdString());
    // Flush must succeed before QSettings reads the file back.
    QVERIFY(ini.Flush());
    QSettings qt(path, QSettings::IniFormat);
    QCOMPARE(qt.value("Security/ACCESS_CODE").toString(), "pbkdf2-sha256:1:ab:cd");
    QCOMPARE(qt.value("Ports/COM2").toString(), awkward);
    // COM1 was written by QSettings and never set through IniFile, so this shows the flush kept
    // keys it was not given.
    QCOMPARE(qt.value("Ports/COM1").toString(), awkward);
    QCOMPARE(qt.value("Initialize/COM_PORT").toString(), "3");
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
