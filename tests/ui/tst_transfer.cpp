// Radio > Upload and Download through the access gauge, against tr640-sim
// on a pseudo-terminal.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "core/base/string_table.h"
#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "core/image/data_file.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"
#include "core/link/command.h"
#include "core/link/serial_port.h"
#include "core/link/wire.h"
#include "core/menus/commands.h"
#include "support/child_process.h"
#include "support/fake_device_tree.h"
#include "support/temp_dir.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/form_view.h"
#include "ui/link/access_gauge.h"
#include "ui/link/radio_link.h"
#include "ui/link/serial_ports.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::Scratch;

namespace {

// Polls until `ready` holds, then runs `action` once; gives up after thirty
// seconds, closing whatever modal window is up so the test fails instead of
// hanging.
class When {
public:
    // The 30-second deadline starts at construction, and polling runs every 10 ms whenever the
    // event loop turns. Tests therefore build a When before the blocking call, so the checks run
    // inside that call's modal event loop.
    When(std::function<bool()> ready, std::function<void()> action)
        : ready_(std::move(ready)), action_(std::move(action)), deadline_(30000) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (ready_()) {
                // The timer stops before action runs, so action runs at most once.
                timer_.stop();
                done_ = true;
                action_();
            } else if (deadline_.hasExpired()) {
                timer_.stop();
                // Closing the modal window ends the blocking call, so the test fails at its next
                // check instead of hanging; done_ stays false.
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            }
        });
        timer_.start();
    }
    // True only if ready held before the deadline.
    bool Done() const { return done_; }

private:
    std::function<bool()> ready_;
    std::function<void()> action_;
    QDeadlineTimer deadline_;
    QTimer timer_;
    bool done_ = false;
};

// Answers every message box with OK and keeps its text, with what the gauge
// showed at that moment.
struct MessageLog {
    QStringList texts;
    QStringList details;
    QString gaugeTitle;
    int barMaximum = -1;
    QRect barGeometry;
    QTimer timer;

    // Every 10 ms, a visible message box is recorded and clicked away. texts and details gain one
    // entry per box, in the same order. The gauge fields are overwritten by each box whose parent
    // is the gauge, so they hold the state at the last such box.
    MessageLog() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Polls that find no box, or a box not yet shown, record nothing.
            if (!box || !box->isVisible()) return;
            texts << box->text();
            details << box->informativeText();
            // Only a box whose parent is the gauge updates the title and bar fields.
            if (auto* gauge = qobject_cast<CAccessGaugeDlg*>(box->parentWidget())) {
                gaugeTitle = gauge->windowTitle();
                if (gauge->ProgressBar()) {
                    barMaximum = gauge->ProgressBar()->maximum();
                    barGeometry = gauge->ProgressBar()->geometry();
                }
            }
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }
};

// A fresh demo document, used both to write files and as the image an upload must produce.
tq47::RadioData DemoData() {
    tq47::RadioData data;
    tq47::MakeDemoDocument(data);
    return data;
}

// The demo document as a data file in the scratch folder.
QString WriteDemo(Scratch& s, const QString& name) {
    const tq47::RadioData data = DemoData();
    const QString path = s.Work(name);
    tq47::WriteDataFile(path.toStdString(), data.image, data.txOffset);
    return path;
}

using Radio = tq47::test::SimProcess;

// As in the interchange tests: comPort counts from 1 and portPaths from 0, so COM2 is entry 1.
void PointComPortAt(CTQ47App& app, const std::string& device) {
    app.Settings().comPort = 2;
    app.Settings().portPaths[1] = device;
}

}  // namespace

// Each private slot is one test case; slots ending in _data supply the rows for the slot of the
// same name.
class TransferTest : public QObject {
    Q_OBJECT
private slots:
    void uploadReplacesTheImageAndRefillsTheGrid();
    void failedUploadEndsWithOkAndKeepsTheImage();
    void cancelWhileWaitingForTheRadioKeepsTheDocument();
    void pulledLeadEndsTheGaugeAndSaysWhichPort();
    void downloadSendsWhatTheGridShows();
    void cutShortDownloadSaysTheRadioIsPartlyWritten();
    void portThatDoesNotOpenSaysWhichAndWhy();
    void gaugeWithoutWorkerWaitsForCancel();
    void linkStaysOpenBetweenTwoGaugeRunsForCommandMode();
    void radioCommandsRunTheirJobOnTheLink_data();
    void radioCommandsRunTheirJobOnTheLink();
    void configurationOffersPortsByTheirAdapters();
    void configurationListsTheDeviceTreeAndRefreshes();
};

// The simulator holds the demo image. An upload from the toolbar replaces the document's image
// with it, leaves the document nameless but marked uploaded, and refills the grid with group 1's
// twelve channels.
void TransferTest::uploadReplacesTheImageAndRefillsTheGrid() {
    Scratch s;
    const QString demo = WriteDemo(s, "radio.tqd");
    Radio radio({"--image", demo.toStdString()});
    CTQ47App& app = s.Start();
    PointComPortAt(app, radio.Device());
    CMainFrame* frame = app.MainFrame();
    QCOMPARE(frame->View()->Model()->rowCount(), 200);  // a new document: one group of all channels

    MessageLog log;
    frame->OnCommand(cmd::kToolUpload);
    // The one message box, shown while the gauge was still its parent.
    QCOMPARE(log.texts, QStringList{"Upload is completed"});
    QCOMPARE(log.gaugeTitle, "Upload Function");
    // Read from the gauge's bar at the moment the completion box was up.
    QCOMPARE(log.barMaximum, 57);
    QCOMPARE(log.barGeometry, QRect(30, 80, 270, 20));

    QVERIFY(app.Doc().Data().image == DemoData().image);
    // An uploaded document has no file name and is flagged uploaded, not file-loaded.
    QCOMPARE(app.Doc().FileName(), "<none>");
    QVERIFY(frame->windowTitle().contains("<none>"));
    QVERIFY(app.Doc().Data().uploaded);
    QVERIFY(!app.Doc().Data().fileLoaded);
    QCOMPARE(frame->View()->Model()->rowCount(), 12);
    QCOMPARE(frame->View()->GroupLine(), " Group   1  TAG [FIRE    ]  (  12  Channels )");
    QCOMPARE(frame->View()->Model()->index(1, tq47::kColTag).data().toString(), "FIRE-02 ");
    QCOMPARE(frame->View()->HeaderValue(0), "9D047128");
    // The gauge is hidden once the upload is over.
    QVERIFY(!app.Link().Gauge()->isVisible());
}

// The simulator reports product code 0x1269, which the upload refuses. The gauge still ends with
// Accepted after its OK, and the job's image is left as it was. Through the whole command, the
// document keeps its image but takes the upload's name and flag.
void TransferTest::failedUploadEndsWithOkAndKeepsTheImage() {
    Scratch s;
    Radio radio({"--product-code", "0x1269"});
    CTQ47App& app = s.Start();
    PointComPortAt(app, radio.Device());
    const tq47::RadioImage before = app.Doc().Data().image;

    MessageLog log;
    // The job carries the mode and a copy of the image that the upload would replace.
    tq47::TransferJob job{tq47::kModeUpload, before};
    QCOMPARE(app.Link().Run(job), int(QDialog::Accepted));
    QCOMPARE(log.texts,
             QStringList{"Upload Error!\nThe radio's product code is 1269h; only 1267h and 1268h are accepted."});
    QVERIFY(job.image == before);

    app.MainFrame()->OnCommand(cmd::kUpload);
    // The command's error box is the second one recorded.
    QCOMPARE(log.texts.size(), 2);
    QVERIFY(app.Doc().Data().image == before);
    // The gauge ended with OK: the document takes the upload's name and flags.
    QCOMPARE(app.Doc().FileName(), "<none>");
    QVERIFY(app.Doc().Data().uploaded);
}

// The simulator drops its end of the line partway through; the error names the device path, and
// the job's image is unchanged.
void TransferTest::pulledLeadEndsTheGaugeAndSaysWhichPort() {
    Scratch s;
    Radio radio({"--unplug-at", "20"});
    CTQ47App& app = s.Start();
    PointComPortAt(app, radio.Device());
    const tq47::RadioImage before = app.Doc().Data().image;

    MessageLog log;
    tq47::TransferJob job{tq47::kModeUpload, before};
    QCOMPARE(app.Link().Run(job), int(QDialog::Accepted));
    QCOMPARE(log.texts, QStringList{"Communication Error!\nThe lead's port " + QString::fromStdString(radio.Device()) +
                                    " was disconnected."});
    QVERIFY(job.image == before);
}

// The simulator waits 600 before it answers, which keeps the gauge on its power-cycle prompt long
// enough to cancel. Cancelling Run itself ends Rejected with no message. Cancelling the whole
// command with Escape leaves the document's name, edit and modified flag, returns the cursor to
// the first group and refills the grid.
void TransferTest::cancelWhileWaitingForTheRadioKeepsTheDocument() {
    Scratch s;
    const QString file = WriteDemo(s, "mine.tqd");
    Radio radio({"--power-on-delay", "600"});
    CTQ47App& app = s.Start({file});
    PointComPortAt(app, radio.Device());
    const QString name = QString::fromStdString(app.Doc().FileName());
    QVERIFY(name.endsWith("mine.tqd"));
    // An edit only the working objects hold so far.
    app.Doc().Data().channels.channels[1].tag = "EDITED  ";
    app.Doc().SetModifiedFlag();
    // Moves to the second group, so finding group 0 afterwards shows that the cancelled command
    // reset the cursor.
    tq47::SelectGroup(app.Doc().Data(), 1);

    CAccessGaugeDlg* gauge = app.Link().Gauge();
    const QString prompt = "Switch radio OFF, then back ON to start uploading";
    // Measures how long the gauge took to end after Cancel. The figure is only printed, never
    // checked.
    QElapsedTimer cancelled;
    When cancel([&] { return gauge->isVisible() && gauge->PromptLabel()->text() == prompt; },
                [&] {
                    cancelled.start();
                    gauge->CancelButton()->click();
                });
    MessageLog log;
    tq47::TransferJob job{tq47::kModeUpload, app.Doc().Data().image};
    QCOMPARE(app.Link().Run(job), int(QDialog::Rejected));
    QVERIFY(cancel.Done());
    qInfo("the gauge ended %lld ms after Cancel", static_cast<long long>(cancelled.elapsed()));
    QVERIFY(log.texts.isEmpty());

    // The whole command: Escape cancels as well.
    When escape([&] { return gauge->isVisible() && gauge->PromptLabel()->text() == prompt; },
                [&] { QTest::keyClick(gauge, Qt::Key_Escape); });
    app.MainFrame()->OnCommand(cmd::kUpload);
    QVERIFY(escape.Done());
    QCOMPARE(QString::fromStdString(app.Doc().FileName()), name);
    QVERIFY(app.MainFrame()->windowTitle().contains("mine.tqd"));
    QVERIFY(!app.Doc().Data().uploaded);
    QCOMPARE(app.Doc().Data().channels.channels[1].tag, "EDITED  ");
    QVERIFY(app.Doc().IsModified());
    // The first group again, refilled from the image.
    QCOMPARE(app.Doc().Data().cursor.group, 0);
    QCOMPARE(app.MainFrame()->View()->Model()->index(1, tq47::kColTag).data().toString(), "EDITED  ");
    QCOMPARE(app.MainFrame()->View()->Model()->rowCount(), 12);
    // No worker is left running once the command returns.
    QVERIFY(!app.Link().WorkerRunning());
}

// The grid's text for every row and its first 25 columns is taken before the download. The radio's
// saved memory, loaded and shown through CellText, must give the same list. Downloading also
// zeroes the document's cleared byte range and keeps its file name.
void TransferTest::downloadSendsWhatTheGridShows() {
    Scratch s;
    const QString file = WriteDemo(s, "plan.tqd");
    const QString saved = s.Work("radio-memory.tqd");
    // The radio the plan came from: the download first reads it (a backup,
    // shown by no message of its own) and finds its serial number.
    Radio radio({"--image", file.toStdString(), "--save", saved.toStdString()});
    CTQ47App& app = s.Start({file});
    PointComPortAt(app, radio.Device());
    auto& data = app.Doc().Data();
    // Edits in the working objects, shown by the grid, reach the radio.
    data.channels.channels[3].tag = "DOWNLOAD";
    data.channels.channels[3].rxFrequency = 15443750;
    data.channels.channels[3].txFrequency = 15443750;
    // Rebuild makes the grid show the edits made directly in the working objects.
    app.MainFrame()->View()->Rebuild();
    ChannelGridModel* model = app.MainFrame()->View()->Model();
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < 25; ++c) shown << model->index(r, c).data().toString();
    }
    QVERIFY(shown.contains("DOWNLOAD"));

    MessageLog log;
    app.MainFrame()->OnCommand(cmd::kDownload);
    QCOMPARE(log.texts, QStringList{"Download is completed"});
    QCOMPARE(log.gaugeTitle, "Download Function");
    // The range is inclusive at both ends; each byte in it must be zero in the document's image
    // after the download.
    for (std::size_t i = tq47::kDownloadClearedBytes.first; i <= tq47::kDownloadClearedBytes.last; ++i) {
        QCOMPARE(data.image[i], 0);
    }
    QCOMPARE(app.Doc().FileName(), file.toStdString());
    radio.Stop();

    tq47::RadioData inRadio;
    QVERIFY(tq47::ReadDataFile(saved.toStdString(), inRadio.image, inRadio.txOffset).Ok());
    inRadio.fileLoaded = true;
    tq47::LoadAllFromImage(inRadio);
    // The radio's copy is shown at group 0, and its rows are read with the grid's row count so the
    // two lists line up cell for cell.
    tq47::SelectGroup(inRadio, 0);
    QStringList sent;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < 25; ++c) sent << QString::fromStdString(tq47::CellText(inRadio, r, c));
    }
    QCOMPARE(sent, shown);
    // From 0x300 up to 128 bytes before the end, the radio's memory equals the document's image;
    // bytes outside that span are not compared.
    QVERIFY(std::equal(inRadio.image.begin() + 0x300, inRadio.image.end() - 128, data.image.begin() + 0x300));
}

// The radio took blocks 0 to 9, then refused block 10 for good: the error,
// then what that leaves in the radio.
void TransferTest::cutShortDownloadSaysTheRadioIsPartlyWritten() {
    Scratch s;
    const QString file = WriteDemo(s, "plan.tqd");
    // The --nak argument makes the simulator refuse block 10, as the comment above describes.
    Radio radio({"--image", file.toStdString(), "--nak", "10:1000000"});
    CTQ47App& app = s.Start({file});
    PointComPortAt(app, radio.Device());
    MessageLog log;
    app.MainFrame()->OnCommand(cmd::kDownload);
    // Two boxes: the download error, then the partly-written notice.
    QCOMPARE(log.texts.size(), 2);
    QVERIFY(log.texts[0].startsWith("Download Error!"));
    const QString partly = QString::fromStdString(tq47::PlainText(tq47::StringText(tq47::kMsgPartlyWritten)));
    // The notice is split over the box's text and its informative text. Joined with a newline and
    // trimmed, they equal the plain string-table message.
    QCOMPARE((log.texts[1] + "\n" + log.details[1]).trimmed(), partly);
}

// A missing device gives "Problem with COM port" with the path and the reason in the details, and
// the image is unchanged. A device held open elsewhere gives the same box with "busy" in its
// details.
void TransferTest::portThatDoesNotOpenSaysWhichAndWhy() {
    Scratch s;
    CTQ47App& app = s.Start();
    const std::string missing = s.Work("no-such-lead").toStdString();
    PointComPortAt(app, missing);
    const tq47::RadioImage before = app.Doc().Data().image;
    MessageLog log;
    app.MainFrame()->OnCommand(cmd::kUpload);
    QCOMPARE(log.texts, QStringList{"Problem with COM port"});
    QVERIFY2(log.details[0].startsWith(QString::fromStdString(missing) + ": no such device"),
             qPrintable(log.details[0]));
    QVERIFY(app.Doc().Data().image == before);

    // A device that is there but busy: the simulator's own end is taken
    // while a tq47 of ours holds it.
    Radio radio;
    PointComPortAt(app, radio.Device());
    tq47::TransferJob job{tq47::kModeDownload, before};
    std::string openError;
    // holder keeps the simulator's device open until the test ends, so it is still held while Run
    // tries to open it.
    auto holder = tq47::OpenSerialLink(radio.Device(), openError);
    QVERIFY2(holder, openError.c_str());
    app.Link().Run(job);
    // This second box follows the first from the missing device.
    QCOMPARE(log.texts.size(), 2);
    QCOMPARE(log.texts[1], "Problem with COM port");
    QVERIFY2(log.details[1].contains("busy"), qPrintable(log.details[1]));
}

void TransferTest::gaugeWithoutWorkerWaitsForCancel() {
    // A worker that ends without the done notice leaves the gauge up until
    // Cancel, which then ends it at once; a mode without a procedure starts
    // no worker at all and behaves the same.
    Scratch s;
    CTQ47App& app = s.Start();
    CAccessGaugeDlg* gauge = app.Link().Gauge();
    int shownFor = 0;
    // The && stops the count while the gauge is hidden, so the gauge closes on its 21st visible
    // poll, about 200 ms after it appears.
    When cancel([&] { return gauge->isVisible() && ++shownFor > 20; }, [&] { gauge->close(); });
    // Mode 7 is a value with no procedure and the job has an empty image, so no worker starts.
    tq47::TransferJob job{static_cast<tq47::TransferMode>(7), {}};
    QCOMPARE(app.Link().Run(job), int(QDialog::Rejected));
    QVERIFY(cancel.Done());
    QCOMPARE(gauge->windowTitle(), "Access Gauge");
    // With no procedure, the gauge keeps its plain title and has no progress bar.
    QVERIFY(!gauge->ProgressBar());
}

void TransferTest::linkStaysOpenBetweenTwoGaugeRunsForCommandMode() {
    // The alignment's road: the upload for alignment leaves the link open,
    // command-mode exchanges run on this thread while no worker runs, the
    // channel blocks go in a second gauge run with a fresh bar, then the
    // link is closed.
    Scratch s;
    const QString saved = s.Work("radio-memory.tqd");
    Radio radio({"--save", saved.toStdString()});
    CTQ47App& app = s.Start();
    PointComPortAt(app, radio.Device());
    RadioLink& link = app.Link();

    MessageLog log;
    // The job starts with an empty image, and the upload fills it.
    tq47::TransferJob upload{tq47::kModeUploadForAlignment, {}};
    QCOMPARE(link.Run(upload), int(QDialog::Accepted));
    QCOMPARE(log.texts, QStringList{"Upload is completed"});
    QCOMPARE(log.barMaximum, 57);
    // QPointer becomes null once the bar is deleted; the check after the second run shows that run
    // built a new bar.
    const QPointer<QProgressBar> firstBar = link.Gauge()->ProgressBar();
    QVERIFY(firstBar);
    // The link is still open after the first run, ready for command mode.
    QVERIFY(link.OpenPort());

    // Runs on the test thread while no worker runs. Word 12 lies in bytes 24 and 25, and the reply
    // gives byte 25 first.
    tq47::EnterCommandMode(*link.OpenPort());
    const std::uint8_t word12[] = {12};
    QCOMPARE(tq47::SendCommand(*link.OpenPort(), tq47::wire::kCmdReadWord, word12), int(tq47::kCommandAccepted));
    std::uint8_t length = 0;
    std::vector<std::uint8_t> word;
    QCOMPARE(tq47::ReceiveReply(*link.OpenPort(), tq47::wire::kCmdReadWord, length, word), 0);
    QCOMPARE(word, (std::vector<std::uint8_t>{upload.image[25], upload.image[24]}));

    tq47::TransferJob write{tq47::kModeWriteChannelBlocks, upload.image, 0, 9};
    // Records 0 to 8, up to but not including record 9's offset, are flipped with XOR 0x5A so the
    // radio's memory must change if they are written.
    for (std::size_t i = tq47::ChannelRecordOffset(0); i < tq47::ChannelRecordOffset(9); ++i) write.image[i] ^= 0x5A;
    QCOMPARE(link.Run(write), int(QDialog::Accepted));
    QCOMPARE(log.texts, (QStringList{"Upload is completed", "Download is completed"}));
    QCOMPARE(log.gaugeTitle, "Download Function");
    QVERIFY(!firstBar);
    // The second run's bar is sized by LastChannelBlock for the job's last record.
    QCOMPARE(log.barMaximum, tq47::LastChannelBlock(9));
    QVERIFY(link.OpenPort());
    // The link stays open after the write run until Close ends it.
    link.Close();
    QVERIFY(!link.OpenPort());

    radio.Stop();
    tq47::RadioImage inRadio{};
    double txOffset = 0;
    QVERIFY(tq47::ReadDataFile(saved.toStdString(), inRadio, txOffset).Ok());
    // The radio's saved memory holds the flipped records, so the second run wrote them.
    QVERIFY(std::equal(inRadio.begin() + tq47::ChannelRecordOffset(0), inRadio.begin() + tq47::ChannelRecordOffset(9),
                       write.image.begin() + tq47::ChannelRecordOffset(0)));
}

void TransferTest::radioCommandsRunTheirJobOnTheLink_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("title");
    // Each row is a command id and the gauge title its procedure shows.
    QTest::newRow("Radio > Upload") << int(cmd::kUpload) << "Upload Function";
    QTest::newRow("toolbar Upload") << int(cmd::kToolUpload) << "Upload Function";
    QTest::newRow("Radio > Download") << int(cmd::kDownload) << "Download Function";
    QTest::newRow("toolbar Download") << int(cmd::kToolDownload) << "Download Function";
}

void TransferTest::radioCommandsRunTheirJobOnTheLink() {
    // The application connects the menu and toolbar ids to the radio
    // commands; each runs its procedure behind the one gauge, a window of
    // the frame, on the configured port.
    QFETCH(int, command);
    // Every command fails on the missing lead. The title the gauge had at that error still shows
    // which procedure ran, and the gauge is hidden with no worker left afterwards.
    QFETCH(QString, title);
    Scratch s("[Transfer]\nBACKUP_BEFORE_WRITE=0\n");  // the download alone, without its read first
    CTQ47App& app = s.Start({WriteDemo(s, "plan.tqd")});
    PointComPortAt(app, s.Work("no-such-lead").toStdString());
    // The gauge is a child window of the main frame.
    QCOMPARE(app.Link().Gauge()->parentWidget(), app.MainFrame());
    MessageLog log;
    app.MainFrame()->OnCommand(command);
    QCOMPARE(log.texts, QStringList{"Problem with COM port"});
    QCOMPARE(log.gaugeTitle, title);
    QVERIFY(!app.Link().Gauge()->isVisible());
    QVERIFY(!app.Link().WorkerRunning());
}

// The dialog opens on COM2 showing its path, with each known device listed by its adapter label.
// Choosing an item puts the bare device path in the edit field and in DevicePaths()[1], and leaves
// the other ports as they were.
void TransferTest::configurationOffersPortsByTheirAdapters() {
    const std::string lead = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const ConfigurationDialog::Paths paths = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"};
    ConfigurationDialog dialog(2, paths, {{lead, lead + "  (FT232R USB UART, FTDI)"}, {"/dev/ttyS0", "/dev/ttyS0"}});
    QComboBox* box = dialog.PathBox(2);
    QCOMPARE(box->itemText(0), QString::fromStdString(lead + "  (FT232R USB UART, FTDI)"));
    QCOMPARE(box->currentText(), "/dev/ttyUSB1");
    box->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it to act as the user.
    emit box->activated(0);
    QCOMPARE(box->currentText(), QString::fromStdString(lead));
    QCOMPARE(dialog.DevicePaths()[1], lead);
    QCOMPARE(dialog.DevicePaths()[0], "/dev/ttyUSB0");
}

// The dialog shows the labels and states of `tq47 ports`, lists the devices
// again on Refresh, and the frame's Configure lists them as it opens.
void TransferTest::configurationListsTheDeviceTreeAndRefreshes() {
    // A fake device tree in a temporary folder: one USB serial lead, and one process holding its
    // tty open.
    tq47::test::TempDir dir;
    tq47::test::FakeDeviceTree tree(dir.Path());
    const std::string lead = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    tree.AddUsb("ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "0403", "6001", "FT232R USB UART", "FTDI",
                "ftdi_sio", "1-2");
    tree.AddProcess(812, "ModemManager", {"/dev/ttyUSB0"});
    const ConfigurationDialog::Paths paths = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"};
    // The dialog gets a function that lists ports from the tree's root; it is called when the
    // dialog opens and again on Refresh.
    ConfigurationDialog dialog(1, paths, [&] { return AvailablePorts(tree.Root()); });
    QComboBox* box = dialog.PathBox(2);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QString::fromStdString(lead + " -> /dev/ttyUSB0  (0403:6001 FTDI FT232R USB UART, "
                                                             "ftdi_sio)  busy: ModemManager (pid 812)"));
    // A held port's tooltip suggests the command that stops the process holding it.
    QVERIFY(box->itemData(0, Qt::ToolTipRole).toString().startsWith("sudo systemctl stop ModemManager"));
    // The item's data is the bare device path, which is what choosing the item writes.
    QCOMPARE(box->itemData(0).toString(), QString::fromStdString(lead));
    QCOMPARE(box->currentText(), "/dev/ttyUSB1");

    // A second lead is plugged in and ModemManager lets go of the first.
    tree.AddUsb("ttyACM0", "", "2341", "0043", "Lead", "", "cdc_acm", "1-5");
    // Removing the process's folder under proc is how the tree shows that the process has let go.
    std::filesystem::remove_all(tree.At("proc/812"));
    // Text typed by hand before Refresh; the check below shows Refresh keeps it.
    box->setEditText("/dev/typed-by-hand");
    QTest::mouseClick(dialog.RefreshButton(), Qt::LeftButton);
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QString::fromStdString(lead + " -> /dev/ttyUSB0  (0403:6001 FTDI FT232R USB UART, "
                                                             "ftdi_sio)  ready"));
    QVERIFY(box->itemData(0, Qt::ToolTipRole).isNull());
    QCOMPARE(box->itemText(1), "/dev/ttyACM0  (2341:0043 Lead, cdc_acm)  ready");
    QCOMPARE(box->currentText(), "/dev/typed-by-hand");  // Refresh keeps what each COM shows
    QCOMPARE(dialog.DevicePaths()[1], "/dev/typed-by-hand");
    // COM1's box shows the first configured path, untouched by the refresh.
    QCOMPARE(dialog.PathBox(1)->currentText(), "/dev/ttyUSB0");
    box->setCurrentIndex(1);
    emit box->activated(1);
    QCOMPARE(dialog.DevicePaths()[1], "/dev/ttyACM0");

    // The window's Configure reads the devices each time it opens.
    qputenv("TQ47_PORTS_ROOT", QByteArray::fromStdString(tree.Root()));
    Scratch s;
    CTQ47App& app = s.Start();
    QStringList seen;
    // The first opening lists two devices (seen 0 and 1) and the second lists three (seen 2 to 4),
    // so seen[3] is the device added between them, second in its list.
    for (int round = 0; round < 2; ++round) {
        uitest::OnModal<ConfigurationDialog> look([&](ConfigurationDialog* shown) {
            for (int i = 0; i < shown->PathBox(1)->count(); ++i) seen << shown->PathBox(1)->itemText(i);
            shown->reject();
        });
        app.MainFrame()->OnCommand(tq47::cmd::kConfigure);
        QVERIFY(look.Seen());
        tree.AddUsb("ttyUSB5", "", "10c4", "ea60", "CP2102 USB to UART Bridge Controller", "Silicon Labs", "cp210x",
                    "1-7");
    }
    // Cleared so that later tests list the real devices again.
    qunsetenv("TQ47_PORTS_ROOT");
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[3], "/dev/ttyUSB5  (10c4:ea60 Silicon Labs CP2102 USB to UART Bridge Controller, cp210x)  ready");
}

QTEST_MAIN(TransferTest)
#include "tst_transfer.moc"
