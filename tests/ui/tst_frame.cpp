// The main frame: menus and masks, status bar, close question, window size,
// keys, help, command routing and the shell's dialogs.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include "core/app/frame_rules.h"
#include "core/base/string_table.h"
#include "core/image/data_file.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::OnModal;
using uitest::Scratch;

// Each slot starts its own Scratch and app, so no document, settings file or window state carries
// from one test into the next.
class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void menusAndToolbarFollowTheCommandTable();
    void masksFollowTheOptionUnit_data();
    void masksFollowTheOptionUnit();
    void statusBarShowsPromptsIdleTextAndClock();
    void closeAsksOnlyWhenModifiedAndNotWhilePrinting();
    void exitClosesTheHelpWindowToo();
    void windowSizeIsLimitedByTheScreen_data();
    void windowSizeIsLimitedByTheScreen();
    void shiftF1IsDiscardedAndF1OpensTheColumnTopic();
    void menuDialogsRunInsideStoreReloadAndRefresh();
    void configurationSetsPortAndDevicePath();
    void openDialogRefusesAWrongSizeWithAMessage();
    void aboutAndGetStartedShowTheirTexts();
    void columnItemsToggleAndAreSavedAtExit();
};

// QtTest runs this after every test function; deleting the help window singleton keeps a window
// opened by one test from making HelpWindow::Instance() non-null in the next, which
// shiftF1IsDiscardedAndF1OpensTheColumnTopic asserts on at its start.
void FrameTest::cleanup() {
    if (HelpWindow* help = HelpWindow::Instance()) delete help;
}

void FrameTest::menusAndToolbarFollowTheCommandTable() {
    Scratch s;
    CMainFrame* frame = s.Start().MainFrame();
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Common", "&Signalling", "&Radio", "Ch&annel", "&Help"}));
    QCOMPARE(frame->Action(cmd::kFileNew)->text(), "&New\tCtrl+N");
    QCOMPARE(frame->Action(cmd::kAlignment)->text(), "&Alignment");
    QCOMPARE(frame->Action(cmd::kAbout)->text(), "&About TQ47..");
    // Both shortcuts are compared as a list, so their order matters as well as their presence.
    QCOMPARE(frame->Action(cmd::kEditCopy)->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    QCOMPARE(frame->Action(cmd::kEditPaste)->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}));

    auto* bar = frame->findChild<QToolBar*>("toolbar");
    QVERIFY(bar);
    QList<int> ids;
    // Separators are recorded as 0 and other actions by the command id held in their data, so the
    // comparison checks where the separators fall as well as which commands appear.
    for (QAction* a : bar->actions()) ids << (a->isSeparator() ? 0 : a->data().toInt());
    QCOMPARE(ids, (QList<int>{cmd::kFileNew, cmd::kFileOpen, 0, cmd::kFileSave, 0, cmd::kEditCopy, cmd::kEditPaste, 0,
                              cmd::kFilePrint, 0, cmd::kToolUpload, cmd::kToolDownload, cmd::kAppAbout}));
    for (QAction* a : bar->actions()) {
        // The tool tip is printed so a failure names the action that has no icon.
        if (!a->isSeparator()) QVERIFY2(!a->icon().isNull(), qPrintable(a->toolTip()));
    }
    QCOMPARE(frame->Action(cmd::kToolUpload)->toolTip(), "Upload");
    QCOMPARE(frame->Action(cmd::kToolDownload)->toolTip(), "Download");
}

// Each row gives an option unit type and the expected enabled state, one character per command
// from kAni to kTwoToneTable in the order of the column comment: "111011" means ANI, DTMF and DTMF
// Code on, Paging Code off, 2Tone and 2Tone Table on.
void FrameTest::masksFollowTheOptionUnit_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("noDtmfReceiver");
    QTest::addColumn<QString>("enabled");  // ANI, DTMF, DTMF Code, Paging Code, 2Tone, 2Tone Table
    QTest::newRow("2Tone") << 1 << false << "111011";
    QTest::newRow("SUBSIG") << 2 << false << "111000";
    QTest::newRow("none") << 0 << false << "111100";
    QTest::newRow("TR-Trunk") << 5 << false << "111100";
    // The same type as "none", but with bit 0x02 of image byte 0x1B set, which turns Paging Code
    // off as well: "111100" becomes "111000".
    QTest::newRow("none, no DTMF receiver") << 0 << true << "111000";
}

void FrameTest::masksFollowTheOptionUnit() {
    QFETCH(int, type);
    QFETCH(bool, noDtmfReceiver);
    QFETCH(QString, enabled);
    Scratch s;
    CTQ47App& app = s.Start();
    auto& data = app.Doc().Data();
    data.option.type = static_cast<std::uint8_t>(type);
    // The type goes into the loaded field and the flag straight into the image; UpdateCommandUI
    // then recomputes every action's enabled state from the document.
    if (noDtmfReceiver) data.image[0x1B] |= 0x02;
    app.MainFrame()->UpdateCommandUI();
    QString actual;
    // The loop relies on the command ids from kAni to kTwoToneTable being consecutive.
    for (int c = cmd::kAni; c <= cmd::kTwoToneTable; ++c) actual += app.MainFrame()->Action(c)->isEnabled() ? '1' : '0';
    QCOMPARE(actual, enabled);
    // A disabled command does nothing even when it is asked for directly.
    int ran = 0;
    // The Paging Code dialog is replaced by a counter, so the test sees whether OnCommand actually
    // ran it.
    app.MainFrame()->ConnectDialog(cmd::kPagingCode, [&] {
        ++ran;
        return tq47::DialogOutcome{};
    });
    app.MainFrame()->OnCommand(cmd::kPagingCode);
    // Position 3 is Paging Code; for the "SUBSIG" row, "111000" has '0' there, so the dialog must
    // not run and ran stays 0.
    QCOMPARE(ran, enabled[3] == '1' ? 1 : 0);
}

void FrameTest::statusBarShowsPromptsIdleTextAndClock() {
    Scratch s;
    CMainFrame* frame = s.Start().MainFrame();
    const QString idle = "F1 for Help   F2 for Next Group   F3 for DCS Complement   F10 for Menus";
    QCOMPARE(frame->IdlePane()->text(), idle);
    QVERIFY(frame->IdlePane()->isVisible());
    // Showing an action's status tip replaces the idle pane with the prompt; clearing the message
    // must bring the idle pane back.
    frame->Action(cmd::kUpload)->showStatusText(frame);
    QCOMPARE(frame->statusBar()->currentMessage(), "Read data from radio");
    QVERIFY(!frame->IdlePane()->isVisible());
    frame->statusBar()->clearMessage();
    QVERIFY(frame->IdlePane()->isVisible());
    // The clock pane is a leading space and then H:MM or HH:MM, for example " 9:05".
    QVERIFY(QRegularExpression("^ \\d{1,2}:\\d\\d$").match(frame->ClockPane()->text()).hasMatch());
    for (int i = 0; i < 3; ++i)
        QVERIFY(frame->LockPane(i)->text().isEmpty() || frame->LockPane(i)->text() == frame->LockPane(i)->objectName());
}

void FrameTest::closeAsksOnlyWhenModifiedAndNotWhilePrinting() {
    Scratch s;
    CTQ47App& app = s.Start();
    CMainFrame* frame = app.MainFrame();
    // Unmodified while printing: no question, the window closes... but first
    // the cases that keep it open.
    app.Doc().SetModifiedFlag();
    // Three cases follow in order: a modified document while printing, where close is refused
    // without a question; Cancel to the question; then No, which closes.
    app.SetPrinting(true);
    {
        OnModal<QMessageBox> unexpected([](QMessageBox* box) { box->reject(); });
        QVERIFY(!frame->close());
        // The handler would reject any box; Seen() being false proves that no question was asked
        // at all.
        QVERIFY(!unexpected.Seen());
        QVERIFY(frame->isVisible());
    }
    app.SetPrinting(false);
    {
        QString text;
        OnModal<QMessageBox> answer([&](QMessageBox* box) {
            text = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!frame->close());
        QCOMPARE(text, "Save changes to <none>?");
        QVERIFY(frame->isVisible());
        QVERIFY(app.Doc().IsModified());
        // Cancel must not save the window geometry: the ini file is either absent or has no
        // Initialize/CX key.
        QVERIFY(!QFile::exists(s.IniPath()) || !QSettings(s.IniPath(), QSettings::IniFormat).contains("Initialize/CX"));
    }
    {
        OnModal<QMessageBox> answer([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        QVERIFY(frame->close());
        QVERIFY(answer.Seen());
    }
    QSettings ini(s.IniPath(), QSettings::IniFormat);
    // After No the frame closes and writes its default 640 x 540 size, not maximized.
    QCOMPARE(ini.value("Initialize/CX").toInt(), 640);
    QCOMPARE(ini.value("Initialize/CY").toInt(), 540);
    QCOMPARE(ini.value("Initialize/MAXIMIZED").toInt(), 0);
}

// File > Exit ends the program: no window stays open to keep it running,
// the help window included.
void FrameTest::exitClosesTheHelpWindowToo() {
    Scratch s;
    CMainFrame* frame = s.Start().MainFrame();
    frame->show();
    // The QPointer becomes null once the help window is deleted, which is what the check after
    // Exit waits for.
    QPointer<HelpWindow> help = HelpWindow::ShowContext(tq47::help::kContents);
    QVERIFY(help->isVisible());
    frame->OnCommand(cmd::kAppExit);
    QVERIFY(!frame->isVisible());
    // QTRY_VERIFY keeps polling with the event loop running, so a deletion that happens after
    // OnCommand returns still passes.
    QTRY_VERIFY(help.isNull());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void FrameTest::windowSizeIsLimitedByTheScreen_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("limitedByScreen");
    // The stored text goes into the [Initialize] section of the ini file; 4000 x 3000 exceeds the
    // screen, so the window is cut down to the available geometry.
    QTest::newRow("larger than the screen") << "CX=4000\nCY=3000" << true;
    // 300 x 200 is below the minimum, so the window opens at 640 x 540, clipped per axis to the
    // screen if that is smaller.
    QTest::newRow("smaller than 640 x 540") << "CX=300\nCY=200" << false;
}

void FrameTest::windowSizeIsLimitedByTheScreen() {
    QFETCH(QString, stored);
    QFETCH(bool, limitedByScreen);
    Scratch s("[Initialize]\n" + stored + "\n");
    CMainFrame* frame = s.Start().MainFrame();
    const QSize screen = frame->screen()->availableGeometry().size();
    const QSize expected =
        limitedByScreen ? screen : QSize(std::min(640, screen.width()), std::min(540, screen.height()));
    QCOMPARE(frame->size(), expected);
    // Whatever was stored, the minimum size is 640 x 540 or the screen size, whichever is smaller
    // on each axis.
    QCOMPARE(frame->minimumSize(), QSize(std::min(640, screen.width()), std::min(540, screen.height())));
}

void FrameTest::shiftF1IsDiscardedAndF1OpensTheColumnTopic() {
    Scratch s;
    CMainFrame* frame = s.Start().MainFrame();
    int allocations = 0;
    // The counter proves that Shift+F1 on the grid neither opens help nor falls through to the
    // Channel Allocation command.
    frame->ConnectDialog(cmd::kChannelAllocation, [&] {
        ++allocations;
        return tq47::DialogOutcome{};
    });
    QTest::keyClick(frame->View()->Grid(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(!HelpWindow::Instance());
    QCOMPARE(allocations, 0);

    // F1 is only handled with the frame as the active window, so the test waits for activation
    // first.
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame->View()->Grid(), Qt::Key_F1);
    QTRY_VERIFY(HelpWindow::Instance());
    QCOMPARE(HelpWindow::Instance()->CurrentLocation(), "grid.html#h300");
    QVERIFY(!HelpWindow::Instance()->Browser()->toPlainText().isEmpty());

    // Help Topics sends the same help window to the index page.
    frame->OnCommand(cmd::kHelpTopics);
    QCOMPARE(HelpWindow::Instance()->CurrentLocation(), "index.html");

    // F1 on a highlighted menu item: the topic of the dialog it opens.
    QMenu* common = frame->Action(cmd::kHardware)->associatedObjects().isEmpty()
                        ? nullptr
                        : qobject_cast<QMenu*>(frame->Action(cmd::kHardware)->associatedObjects().constFirst());
    QVERIFY(common);
    common->popup(QPoint(10, 10));
    common->setActiveAction(frame->Action(cmd::kHardware));
    QTest::keyClick(common, Qt::Key_F1);
    QCOMPARE(HelpWindow::Instance()->CurrentLocation(), "dialogs.html#h131174");
    // F1 on the item shows the topic of the dialog it opens and closes the menu without running
    // the command.
    QVERIFY(!common->isVisible());
}

// The order under test: pending field edits are stored into the image before the dialog runs, and
// after OK the fields are reloaded from the image and the view is redrawn.
void FrameTest::menuDialogsRunInsideStoreReloadAndRefresh() {
    Scratch s;
    CTQ47App& app = s.Start();
    CMainFrame* frame = app.MainFrame();
    auto& data = app.Doc().Data();
    // The new tag exists only in the parsed fields; storedFirst is true only if the frame wrote it
    // into the image before calling the dialog.
    data.channels.groups[0].tag = "WORKING ";  // an edit not yet in the image
    bool storedFirst = false;
    frame->ConnectDialog(cmd::kChannelAllocation, [&] {
        storedFirst = tq47::Read(data.image, tq47::grp::Tag(0)) == "WORKING ";
        tq47::Write(data.image, tq47::grp::Tag(0), "DIALOG  ");  // what OK leaves in the image
        // DialogOutcome{true} reports OK, which is what makes the frame reload the fields and
        // refresh the view.
        return tq47::DialogOutcome{true};
    });
    frame->OnCommand(cmd::kChannelAllocation);
    QVERIFY(storedFirst);
    QCOMPARE(data.channels.groups[0].tag, "DIALOG  ");               // reloaded
    QVERIFY(frame->View()->GroupLine().contains("TAG [DIALOG  ]"));  // and redrawn
}

void FrameTest::configurationSetsPortAndDevicePath() {
    Scratch s;
    CTQ47App& app = s.Start();
    OnModal<ConfigurationDialog> answer([](ConfigurationDialog* dialog) {
        // COM1 is checked when the dialog opens; Space selects COM3, and Return on a radio button
        // must leave the dialog open.
        QVERIFY(dialog->PortButton(1)->isChecked());
        dialog->PortButton(3)->setFocus();
        QTest::keyClick(dialog->PortButton(3), Qt::Key_Space);
        QTest::keyClick(dialog->PortButton(3), Qt::Key_Return);  // Enter on a port closes nothing
        QVERIFY(dialog->isVisible());
        // The device path typed for COM3 is saved under Ports/COM3 once the dialog is accepted.
        dialog->PathBox(3)->setCurrentText("/dev/serial/by-id/usb-lead");
        dialog->accept();
    });
    app.MainFrame()->OnCommand(cmd::kConfigure);
    QVERIFY(answer.Seen());
    QCOMPARE(app.Settings().comPort, 3);
    QCOMPARE(app.MainFrame()->View()->HeaderValue(4), "COM3");
    QCOMPARE(QSettings(s.IniPath(), QSettings::IniFormat).value("Ports/COM3").toString(), "/dev/serial/by-id/usb-lead");
}

void FrameTest::openDialogRefusesAWrongSizeWithAMessage() {
    Scratch s;
    CTQ47App& app = s.Start();
    // A file of 7303 bytes, all 0x55, is one the Open command refuses because of its size.
    Scratch::WriteFile(s.Work("short.tqd"), QByteArray(7303, '\x55'));
    const tq47::RadioImage before = app.Doc().Data().image;
    QString message;
    OnModal<QMessageBox> box([&](QMessageBox* b) {
        message = b->text();
        QCOMPARE(b->icon(), QMessageBox::Critical);
        b->accept();
    });
    OnModal<QFileDialog> chooser([&](QFileDialog* dialog) {
        QCOMPARE(dialog->nameFilters(), QStringList{"TQ47 Files(*.tqd)"});
        // Typed into the name field: selectFile() leaves a focused field alone.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(s.Work("short.tqd"));
        static_cast<QDialog*>(dialog)->accept();
    });
    app.MainFrame()->OnCommand(cmd::kFileOpen);
    QVERIFY(chooser.Seen());
    QCOMPARE(message, "The File cannot be Opened.\nThe File's format is invalid or not Supported");
    // After the refusal the untitled document keeps its name and its image unchanged.
    QCOMPARE(app.Doc().FileName(), "<none>");
    QVERIFY(app.Doc().Data().image == before);
}

void FrameTest::aboutAndGetStartedShowTheirTexts() {
    AboutDialog about;
    QLabel* version = nullptr;
    for (QLabel* l : about.findChildren<QLabel*>()) {
        // The version label is found by its text; the loop keeps the last label that matches.
        if (l->text() == "TQ47 Ver1.18w") version = l;
    }
    QVERIFY(version);
    QCOMPARE(version->font().family(), "Courier New");
    QCOMPARE(version->font().pointSize(), 24);

    GetStartedDialog started;
    auto* edit = started.findChild<QPlainTextEdit*>();
    QVERIFY(edit && edit->isReadOnly());
    // The read-only text must equal the plain-text form of the same Get Started source.
    QCOMPARE(edit->toPlainText(), QString::fromStdString(tq47::PlainText(tq47::GetStartedText())));
    QCOMPARE(started.windowTitle(), "HELP");
}

void FrameTest::columnItemsToggleAndAreSavedAtExit() {
    Scratch s;
    CTQ47App& app = s.Start();
    CMainFrame* frame = app.MainFrame();
    // Column item 14 is addressed as kItemFirst + 14, so the item command ids must run on from
    // kItemFirst.
    QAction* clockShift = frame->Action(cmd::kItemFirst + 14);
    QVERIFY(clockShift->isCheckable() && !clockShift->isChecked());
    clockShift->trigger();
    QVERIFY(clockShift->isChecked());
    // The flag changes in the settings as soon as the item is triggered, but reaches the ini file
    // as ITEM/ITEM14 only when the frame closes.
    QCOMPARE(app.Settings().columnFlags[14], 1);
    // The document is unmodified, so close asks nothing and returns true.
    QVERIFY(frame->close());
    QCOMPARE(QSettings(s.IniPath(), QSettings::IniFormat).value("ITEM/ITEM14").toInt(), 1);
}

// QTEST_MAIN creates the application and runs every private slot in declaration order, calling
// cleanup after each one.
QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
