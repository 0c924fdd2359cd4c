// Radio > Program Several Radios against three tr640-sim radios, each on its
// own pseudo-terminal: every radio is programmed and verified keeping its
// own alignment and serial number, the rows follow the run, Stop ends the
// leads cleanly and closing during a run asks first.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/document/radio_data.h"
#include "core/document/radio_on_lead.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/interchange/apply_plan.h"
#include "core/menus/commands.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "ui/app/main_frame.h"
#include "ui/link/fleet_dialog.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using tq47::test::SimProcess;
using uitest::Scratch;

namespace {

// A radio with its own serial number and alignment data.
tq47::RadioData Radio(std::uint8_t serial, std::uint8_t alignment) {
    tq47::RadioData data = tq47::test::RadioDocument(6);
    data.image[tq47::ident::kSerialFirst] = serial;
    for (std::size_t i = 4; i < 26; ++i) data.image[i] = static_cast<std::uint8_t>(i * alignment);
    tq47::StoreAdjustmentChecksum(data.image);
    return data;
}

tq47::RadioData Load(const std::string& path) {
    tq47::RadioData data;
    tq47::ResetImage(data);
    if (!tq47::ReadDataFile(path, data.image, data.txOffset).Ok()) qWarning("cannot read %s", path.c_str());
    data.fileLoaded = true;
    tq47::LoadAllFromImage(data);
    return data;
}

// What a radio must hold after the plan went into it.
tq47::RadioImage Expected(const tq47::RadioData& plan, tq47::RadioData radio) {
    const tq47::RadioImage original = radio.image;
    radio.fileLoaded = true;
    tq47::LoadAllFromImage(radio);
    if (!tq47::ApplyPlan(plan, radio).Ok()) qWarning("the plan was refused");
    return tq47::ExpectedRadioImage(radio.image, original);
}

std::string Serial(const tq47::RadioData& data) { return tq47::SerialNumberFromImage(data.image); }

QString Cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Answers the next question box with `button`, keeping its text.
struct Answer {
    QString text;
    QTimer timer;
    explicit Answer(QMessageBox::StandardButton button) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            timer.stop();
            text = box->text();
            box->button(button)->click();
        });
        timer.start();
    }
};

// The finished table as "serial|lead|result|message" lines, and the backups
// it names (each cell names the file, its tool tip holds the path).
QStringList FinishedRows(const FleetDialog* d, QStringList* backups = nullptr) {
    QStringList rows;
    const QTableWidget* t = d->Finished();
    for (int r = 0; r < t->rowCount(); ++r) {
        rows << QStringList{Cell(t, r, FleetDialog::kDoneSerial), Cell(t, r, FleetDialog::kDoneLead),
                            Cell(t, r, FleetDialog::kDoneResult), Cell(t, r, FleetDialog::kDoneMessage)}
                    .join('|');
        const QTableWidgetItem* backup = t->item(r, FleetDialog::kDoneBackup);
        if (backups && backup && !backup->text().isEmpty() && backup->toolTip().endsWith("/" + backup->text()))
            *backups << backup->toolTip();
    }
    return rows;
}

}  // namespace

class FleetTest : public QObject {
    Q_OBJECT
private slots:
    void threeLeadsProgramAndVerifyEachRadioKeepingItsOwn();
    void stopEndsTheLeadsCleanlyAndClosingDuringARunAsks();
};

void FleetTest::threeLeadsProgramAndVerifyEachRadioKeepingItsOwn() {
    Scratch s;
    tq47::test::TempDir dir;
    // The plan: a document of its own, with a channel the radios lack.
    tq47::RadioData planData = Radio(0x90, 2);
    planData.channels.channels[1].tag = "FLEET   ";
    tq47::StoreAllToImage(planData);
    const std::string plan = tq47::test::SaveDocument(dir, "plan.tqd", planData);
    CTQ47App& app = s.Start({QString::fromStdString(plan)});
    app.SetFleetBackupFolder(dir / "backups");

    const tq47::RadioData radios[3] = {Radio(0x91, 3), Radio(0x92, 4), Radio(0x93, 5)};
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        sims.push_back(std::make_unique<SimProcess>(
            std::vector<std::string>{"--image", tq47::test::SaveDocument(dir, "r" + n + ".tqd", radios[i]), "--save",
                                     dir / ("after" + n + ".tqd")}));
        app.Settings().portPaths[static_cast<std::size_t>(i)] = sims.back()->Device();
    }
    app.Settings().comPort = 2;

    QStringList offered, checkedAtFirst, leadNames, serials, phases, finished, backups;
    QList<int> bars;
    bool startedWithNoneChecked = true, ended = false;
    QString status;
    uitest::OnModal<FleetDialog> onDialog([&](FleetDialog* d) {
        QListWidget* list = d->LeadList();
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
            if (list->item(i)->checkState() == Qt::Checked) checkedAtFirst << list->item(i)->text();
        }
        // Nothing checked: nothing to start.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
        startedWithNoneChecked = d->StartButton()->isEnabled() || d->StartRun();
        for (int i = 0; i < 3; ++i) list->item(i)->setCheckState(Qt::Checked);
        d->VerifyBox()->setChecked(true);
        QSignalSpy runEnded(d, &FleetDialog::RunEnded);
        d->StartButton()->click();
        ended = runEnded.wait(120000);
        if (!ended) {
            d->StopRun();
            runEnded.wait(30000);
        }
        for (int r = 0; r < d->LeadRows()->rowCount(); ++r) {
            leadNames << Cell(d->LeadRows(), r, FleetDialog::kLeadName);
            serials << Cell(d->LeadRows(), r, FleetDialog::kLeadSerial);
            phases << Cell(d->LeadRows(), r, FleetDialog::kLeadPhase);
            bars << (d->LeadProgress(r) ? d->LeadProgress(r)->value() : -1);
        }
        finished = FinishedRows(d, &backups);
        status = d->Status()->text();
        d->reject();  // the run has ended: closes without asking
    });
    app.MainFrame()->OnCommand(cmd::kProgramFleet);
    QVERIFY(onDialog.Seen());
    QVERIFY(ended);

    // The COM numbers' devices first, the one in use checked.
    QVERIFY(offered.size() >= 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(offered[i], QString("COM%1: %2").arg(i + 1).arg(QString::fromStdString(sims[i]->Device())));
    }
    QCOMPARE(checkedAtFirst, QStringList{offered[1]});
    QVERIFY(!startedWithNoneChecked);

    // A row per lead: its radio's serial number, done, its bar full.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(leadNames[i], QString::fromStdString(sims[i]->Device()));
        QCOMPARE(serials[i], QString::fromStdString(Serial(radios[i])));
        QCOMPARE(phases[i], QString("done"));
        QCOMPARE(bars[i], 100);
    }
    // A finished row per radio, each verified, with its backup.
    QCOMPARE(finished.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString row = QString("%1|%2|verified|")
                                .arg(QString::fromStdString(Serial(radios[i])))
                                .arg(QString::fromStdString(sims[i]->Device()));
        QVERIFY2(finished.filter(row).size() == 1, qPrintable(finished.join('\n')));
    }
    // Each backup, in the folder given, holds what its radio held before.
    QCOMPARE(backups.size(), 3);
    for (const QString& backup : backups) {
        QVERIFY2(backup.startsWith(QString::fromStdString(dir / "backups/")), qPrintable(backup));
        const tq47::RadioData before = Load(backup.toStdString());
        const auto radio = std::find_if(std::begin(radios), std::end(radios),
                                        [&](const tq47::RadioData& r) { return Serial(r) == Serial(before); });
        QVERIFY(radio != std::end(radios));
        QVERIFY(before.image == radio->image);
    }
    QCOMPARE(status, QString("3 radios: 3 verified"));

    // Each radio holds the plan, with its own alignment and serial number.
    for (int i = 0; i < 3; ++i) {
        sims[static_cast<std::size_t>(i)]->Stop();
        const tq47::RadioData after = Load(dir / ("after" + std::to_string(i) + ".tqd"));
        QCOMPARE(Serial(after), Serial(radios[i]));
        QVERIFY(std::equal(after.image.begin(), after.image.begin() + 26, radios[i].image.begin()));
        QVERIFY(after.image == Expected(Load(plan), radios[i]));
        QCOMPARE(after.channels.channels[1].tag, std::string("FLEET   "));
    }
}

void FleetTest::stopEndsTheLeadsCleanlyAndClosingDuringARunAsks() {
    Scratch s;
    tq47::test::TempDir dir;
    CTQ47App& app = s.Start();
    app.SetFleetBackupFolder(dir / "backups");
    // A: a radio at its own pace; B: never switched on.
    SimProcess a({"--baud", "9600", "--image", tq47::test::SaveDocument(dir, "a.tqd", Radio(0x94, 5))});
    SimProcess b({"--power-on-delay", "3600"});
    app.Settings().portPaths[0] = a.Device();
    app.Settings().portPaths[1] = b.Device();

    QStringList afterStop, afterClose, phasesAfterStop;
    QString statusAfterStop, asked;
    bool stopLeftControls = false, stayedAfterNo = false, closedAfterYes = false, startedAgain = false,
         endedBeforeClosing = false;
    uitest::OnModal<FleetDialog> onDialog([&](FleetDialog* d) {
        d->LeadList()->item(0)->setCheckState(Qt::Checked);
        d->LeadList()->item(1)->setCheckState(Qt::Checked);
        const auto reading = [d] {
            return Cell(d->LeadRows(), 0, FleetDialog::kLeadPhase) == "reading" && d->LeadProgress(0) &&
                   d->LeadProgress(0)->value() > 0;
        };
        // Closing in the middle of the read asks; No keeps the run going.
        QSignalSpy runEnded(d, &FleetDialog::RunEnded);
        d->StartButton()->click();
        if (!QTest::qWaitFor(reading, 60000)) qWarning("the read did not begin");
        {
            Answer no(QMessageBox::No);
            d->close();
            asked = no.text;
        }
        stayedAfterNo = d->isVisible() && d->Running();
        // Stop ends every lead: the radio being read is reported stopped.
        d->StopButton()->click();
        runEnded.wait(30000);
        afterStop = FinishedRows(d);
        for (int r = 0; r < d->LeadRows()->rowCount(); ++r)
            phasesAfterStop << Cell(d->LeadRows(), r, FleetDialog::kLeadPhase);
        statusAfterStop = d->Status()->text();
        stopLeftControls = !d->Running() && d->StartButton()->isEnabled() && !d->StopButton()->isEnabled() &&
                           d->LeadList()->isEnabled();

        // Again; Yes to the question stops the leads and closes once they ended.
        d->StartButton()->click();
        QTest::qWait(200);
        startedAgain = d->Running();
        Answer yes(QMessageBox::Yes);
        d->close();
        closedAfterYes = QTest::qWaitFor([d] { return !d->isVisible(); }, 30000);
        endedBeforeClosing = !d->Running();
        afterClose = FinishedRows(d);
    });
    app.MainFrame()->OnCommand(cmd::kProgramFleet);
    QVERIFY(onDialog.Seen());

    // Stopped before it was read whole: no serial number yet.
    const QString stopped =
        "-|" + QString::fromStdString(a.Device()) + "|stopped|Stopped while the radio was read; nothing was written.";
    QCOMPARE(afterStop, QStringList{stopped});
    QCOMPARE(phasesAfterStop, (QStringList{"done", "done"}));
    QCOMPARE(statusAfterStop, QString("1 radio: 1 stopped"));
    QVERIFY(stopLeftControls);
    QVERIFY2(asked.contains("Stop every lead and close?"), qPrintable(asked));
    QVERIFY(stayedAfterNo);
    QVERIFY(startedAgain);
    QVERIFY(closedAfterYes);
    QVERIFY(endedBeforeClosing);
    QVERIFY(!afterClose.isEmpty());
    QCOMPARE(afterClose.first(), stopped);
}

QTEST_MAIN(FleetTest)
#include "tst_fleet.moc"
