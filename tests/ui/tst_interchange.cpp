// File > Import > Channels from CSV with its report before OK, Radio >
// Compare with Radio, and a download of another radio's document: asked
// first, after the radio was read and kept as a backup. Against tr640-sim on
// a pseudo-terminal, with the real widgets.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <map>

#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/menus/commands.h"
#include "support/child_process.h"
#include "ui/app/main_frame.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/form_view.h"
#include "ui/interchange/compare_dialog.h"
#include "ui/interchange/import_dialog.h"
#include "ui/interchange/interchange_commands.h"
#include "ui/link/radio_commands.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::OnModal;
using uitest::Scratch;

namespace {

// Builds the demo document, overwrites one image byte with serialByte and writes the result as a
// data file in the scratch folder, returning its path. The tests treat documents written with 0x04
// and 0x07 as coming from two different radios, so the default stands for the radio at hand.
QString WriteDemo(Scratch& s, const QString& name, std::uint8_t serialByte = 0x04) {
    tq47::RadioData data;
    tq47::MakeDemoDocument(data);
    data.image[0x1C7C] = serialByte;
    const QString path = s.Work(name);
    tq47::WriteDataFile(path.toStdString(), data.image, data.txOffset);
    return path;
}

// Selects COM2 and points it at the given device. comPort counts from 1 and portPaths from 0, so
// COM2 is entry 1 of portPaths.
void PointComPortAt(CTQ47App& app, const std::string& device) {
    app.Settings().comPort = 2;
    app.Settings().portPaths[1] = device;
}

// Reads a cell's display text from the main grid's model, exactly as shown: a tag comes back
// padded to eight characters, for example "CALL    ".
QString Cell(CTQ47App& app, int row, int column) {
    return app.MainFrame()->View()->Model()->index(row, column).data().toString();
}

// Keeps each message it is given instead of showing it.
class RecordingPrompter : public tq47::Prompter {
public:
    // Holds one entry per Message call, in call order, as a pair of string id and inserted text,
    // so a test can check both which messages came and their order.
    std::vector<std::pair<int, std::string>> messages;
    void Message(int stringId, const std::string& insert) override { messages.emplace_back(stringId, insert); }
    // Always answers No, so a command that asks a question goes down its No branch without a
    // window.
    tq47::Answer Ask(int, const std::string&, tq47::Buttons) override { return tq47::Answer::kNo; }
    // Returns no path, as a cancelled file dialog would.
    std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
};

}  // namespace

// Each private slot is one test case, run by QTEST_MAIN in the order declared.
class InterchangeTest : public QObject {
    Q_OBJECT
private slots:
    void importShowsItsReportBeforeOkAndIsOneUndoStep();
    void compareWithRadioListsTheDifferencesAndWritesNothing();
    void downloadOfAnotherRadiosDocumentIsAskedAfterABackup();
    void messagesGoToThePrompter();
    void applyPlanIsOneStepAndExportsWriteTheirFiles();
};

void InterchangeTest::importShowsItsReportBeforeOkAndIsOneUndoStep() {
    Scratch s;
    CTQ47App& app = s.Start({WriteDemo(s, "radio.tqd")});
    // Kept so the Undo at the end can be shown to restore row 0's tag.
    const QString before1 = Cell(app, 0, tq47::kColTag);
    Scratch::WriteFile(s.Work("list.csv"),
                       "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
                       "1,call,146.523,,,TSQL,,100.0,,,FM\n"
                       "2,AIR,127.5,,,,,,,,AM\n"
                       "3,net,147.000,,,DTCS,,,754,NN,NFM\n");
    // Answers only the import's file request. Any other kind gets no path, as if its dialog were
    // cancelled.
    app.Interchange()->SetFileChooser([&](InterchangeCommands::FileKind kind) -> std::optional<std::string> {
        if (kind != InterchangeCommands::FileKind::kImportCsv) return std::nullopt;
        return s.Work("list.csv").toStdString();
    });
    QStringList seen;
    bool okAtFirst = true;
    // The lambda runs while the import dialog is modal, and OnCommand returns only after it
    // closes. A failing QVERIFY inside the lambda only returns from the lambda, so results are
    // copied out and checked after the command.
    OnModal<ImportDialog> answer([&](ImportDialog* dialog) {
        QPushButton* ok = dialog->Buttons()->button(QDialogButtonBox::Ok);
        okAtFirst = ok->isEnabled();
        // Clicked before the table is read and before OK, because OK stays disabled while a
        // refused row is still to be taken.
        dialog->SkipRefused()->click();
        for (int r = 0; r < dialog->Table()->rowCount(); ++r) {
            QStringList row;
            // One report row becomes its cells joined with '|', the form the expected list below
            // uses.
            for (int c = 0; c < dialog->Table()->columnCount(); ++c) row << dialog->Table()->item(r, c)->text();
            seen << row.join('|');
        }
        QVERIFY(ok->isEnabled());
        ok->click();
    });
    app.MainFrame()->OnCommand(cmd::kImportCsv);
    QVERIFY(answer.Seen());
    QVERIFY(!okAtFirst);  // a refused row: OK only once it is skipped
    QCOMPARE(seen, QStringList({
                       "2|1|Name|call|CALL|the radio's tag: 8 of its characters, capitals",
                       "2|1|Frequency|146.523|146.52500|snapped to the channel step",
                       "3|2|Frequency|127.5|refused|outside the radio's band (VHF 134.00000 to 174.00000 MHz)",
                       "4|3|Name|net|NET|the radio's tag: 8 of its characters, capitals",
                   }));
    // 146.523 was snapped to 146.52500, and the tag "call" became capitals padded to eight
    // characters.
    QCOMPARE(Cell(app, 0, tq47::kColTag), "CALL    ");
    QCOMPARE(Cell(app, 0, tq47::kColReceive), "146.52500");
    // Location 3 lands on grid row 2 even though the refused row 2 was skipped, so rows follow the
    // CSV's Location and not the order of the accepted rows.
    QCOMPARE(Cell(app, 2, tq47::kColEncode), "754");
    QCOMPARE(Cell(app, 2, tq47::kColWideNarrow), "N");
    // The whole import is one step.
    app.MainFrame()->OnCommand(cmd::kEditUndo);
    QCOMPARE(Cell(app, 0, tq47::kColTag), before1);
    QVERIFY(Cell(app, 2, tq47::kColEncode) != "754");
}

// The radio is read and compared with the document, but nothing is sent: the simulator's memory,
// saved when it stops, must equal the file it started from.
void InterchangeTest::compareWithRadioListsTheDifferencesAndWritesNothing() {
    Scratch s;
    const QString file = WriteDemo(s, "radio.tqd");
    const QString saved = s.Work("after.tqd");
    // The simulator starts from the demo file and writes its memory to saved; that file is read
    // only after Stop.
    tq47::test::SimProcess radio({"--image", file.toStdString(), "--save", saved.toStdString()});
    CTQ47App& app = s.Start({file});
    PointComPortAt(app, radio.Device());
    app.Radio()->SetBackupFolder(s.Work("backups").toStdString());
    // The edit exists only in the working objects. It is channel index 1, so the compare reports
    // it as channel 2.
    app.Doc().Data().channels.channels[1].tag = "CHANGED ";
    QStringList rows;
    QString title;
    OnModal<CompareDialog> look([&](CompareDialog* dialog) {
        title = dialog->windowTitle();
        for (int r = 0; r < dialog->Table()->rowCount(); ++r) {
            rows << dialog->Table()->item(r, 0)->text() + "|" + dialog->Table()->item(r, 1)->text() + "|" +
                        dialog->Table()->item(r, 2)->text();
        }
        // Reject closes the dialog with no further action, so any write would have to come from
        // the compare itself.
        dialog->reject();
    });
    app.MainFrame()->OnCommand(cmd::kCompareRadio);
    QVERIFY(look.Seen());
    QCOMPARE(title, "Compare with Radio");
    // The columns are the item, the radio's value, then the document's value.
    QCOMPARE(rows, QStringList{"channel 2 tag|'FIRE-02 '|'CHANGED '"});
    // Comparing reads the radio, and that read leaves a backup file behind.
    QVERIFY(!app.Radio()->LastBackup().empty());
    QVERIFY(std::filesystem::exists(app.Radio()->LastBackup()));
    radio.Stop();
    tq47::RadioImage after{};
    // Filled by both reads; its value is never checked.
    double tx = 0;
    QVERIFY(tq47::ReadDataFile(saved.toStdString(), after, tx).Ok());
    tq47::RadioImage original{};
    QVERIFY(tq47::ReadDataFile(file.toStdString(), original, tx).Ok());
    // Equal images show that the compare wrote nothing to the radio.
    QVERIFY(after == original);
}

// The radio holds a document with serial byte 0x07 while the open plan has 0x04, so the download
// must first read the radio, keep that read as a backup, and only then ask. Answering No must
// leave the radio as it was.
void InterchangeTest::downloadOfAnotherRadiosDocumentIsAskedAfterABackup() {
    Scratch s;
    const QString plan = WriteDemo(s, "plan.tqd", 0x04);
    const QString other = WriteDemo(s, "other.tqd", 0x07);  // another radio's serial
    const QString saved = s.Work("after.tqd");
    tq47::test::SimProcess radio({"--image", other.toStdString(), "--save", saved.toStdString()});
    CTQ47App& app = s.Start({plan});
    PointComPortAt(app, radio.Device());
    app.Radio()->SetBackupFolder(s.Work("backups").toStdString());
    // An edit that would reach the radio if the download went ahead.
    app.Doc().Data().channels.channels[1].tag = "NOTSENT ";
    QString question;
    OnModal<QMessageBox> no([&](QMessageBox* box) {
        question = box->text();
        // No is also the default button, so pressing Enter on the question refuses the download.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    });
    app.MainFrame()->OnCommand(cmd::kDownload);
    QVERIFY(no.Seen());
    QVERIFY(question.contains("This document came from another radio"));
    tq47::RadioImage other_{};
    double tx = 0;
    QVERIFY(tq47::ReadDataFile(other.toStdString(), other_, tx).Ok());
    // The backup exists even though the answer was No, so it is made before the question is asked.
    QVERIFY(std::filesystem::exists(app.Radio()->LastBackup()));
    tq47::RadioImage backup{};
    QVERIFY(tq47::ReadDataFile(app.Radio()->LastBackup(), backup, tx).Ok());
    // The backup holds exactly the radio's memory, not the document's.
    QVERIFY(backup == other_);
    // The backup's file name carries the serial number read from the other radio's image.
    QVERIFY(app.Radio()->LastBackup().find(tq47::SerialNumberFromImage(other_)) != std::string::npos);
    radio.Stop();
    tq47::RadioImage after{};
    QVERIFY(tq47::ReadDataFile(saved.toStdString(), after, tx).Ok());
    QVERIFY(after == other_);  // nothing written
}

// The plan comes from another radio (serial byte 0x07) with its own byte 10 and a changed tag on
// channel index 1. Applying it must take the channel, keep this radio's serial and first 26 bytes,
// and form one undo step. Both exports then write from the applied document.
void InterchangeTest::applyPlanIsOneStepAndExportsWriteTheirFiles() {
    Scratch s;
    const QString radioFile = WriteDemo(s, "radio.tqd", 0x04);
    // The plan: another radio's document with a changed channel.
    tq47::RadioData plan;
    tq47::MakeDemoDocument(plan);
    plan.image[0x1C7C] = 0x07;
    plan.image[10] = 0x5A;  // its own alignment data
    // Recomputed after byte 10 changed, so the plan's adjustment checksum matches its new
    // contents.
    tq47::StoreAdjustmentChecksum(plan.image);
    plan.fileLoaded = true;
    // The plan's image is loaded into working objects, edited, and stored back, so the written
    // file carries the PLAN tag.
    tq47::LoadAllFromImage(plan);
    plan.channels.channels[1].tag = "PLAN    ";
    tq47::StoreAllToImage(plan);
    tq47::WriteDataFile(s.Work("plan.tqd").toStdString(), plan.image, plan.txOffset);

    CTQ47App& app = s.Start({radioFile});
    // A copy of the image before the plan is applied; it is compared with the result after Undo.
    const tq47::RadioImage before = app.Doc().Data().image;
    // files.at throws std::out_of_range for any kind not listed, so a command asking for some
    // other file would end the test.
    std::map<InterchangeCommands::FileKind, std::string> files = {
        {InterchangeCommands::FileKind::kPlanFile, s.Work("plan.tqd").toStdString()},
        {InterchangeCommands::FileKind::kExportCsv, s.Work("out.csv").toStdString()},
        {InterchangeCommands::FileKind::kExportJson, s.Work("out.json").toStdString()},
    };
    app.Interchange()->SetFileChooser(
        [&](InterchangeCommands::FileKind kind) -> std::optional<std::string> { return files.at(kind); });
    app.MainFrame()->OnCommand(cmd::kApplyPlan);
    QCOMPARE(Cell(app, 1, tq47::kColTag), "PLAN    ");
    // The apply changed the working objects; storing them into the image first lets the byte
    // comparisons below see the result.
    tq47::StoreAllToImage(app.Doc().Data());
    const tq47::RadioImage& applied = app.Doc().Data().image;
    QCOMPARE(tq47::SerialNumberFromImage(applied), tq47::SerialNumberFromImage(before));
    // Bytes 0 to 25, including byte 10 that the plan changed to 0x5A, stay this radio's own.
    QVERIFY(std::equal(applied.begin(), applied.begin() + 26, before.begin()));  // its own alignment

    app.MainFrame()->OnCommand(cmd::kExportCsv);
    app.MainFrame()->OnCommand(cmd::kExportJson);
    QFile csv(s.Work("out.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The export's header starts with the same columns the import in the first test reads.
    QVERIFY(csv.readLine().startsWith("Location,Name,Frequency,Duplex,Offset,Tone,"));
    QVERIFY(csv.readLine().startsWith("1,"));
    // The CSV holds the tag trimmed ("PLAN"), while the JSON below keeps it padded to eight
    // characters.
    QVERIFY(csv.readAll().contains(",PLAN,"));
    QFile json(s.Work("out.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QVERIFY(json.readAll().contains("\"TAG\": \"PLAN    \""));

    // One Undo takes back the whole apply: after storing, the image is byte for byte what it was
    // before.
    app.MainFrame()->OnCommand(cmd::kEditUndo);
    QVERIFY(Cell(app, 1, tq47::kColTag) != "PLAN    ");
    tq47::StoreAllToImage(app.Doc().Data());
    QVERIFY(app.Doc().Data().image == before);
}

// What the commands have to say goes to the prompter they were given, so
// it can be answered without a message box: a plan for another option unit
// warns what does not carry over, an export nobody can write says why.
void InterchangeTest::messagesGoToThePrompter() {
    Scratch s;
    CTQ47App& app = s.Start({WriteDemo(s, "radio.tqd", 0x04)});
    tq47::RadioData plan;
    tq47::MakeDemoDocument(plan);
    // The plan's option type is chosen to differ from the running document's: TrTrunk becomes
    // Subsig, and anything else becomes TrTrunk.
    plan.option.type =
        app.Doc().Data().option.type == tq47::kOptionTrTrunk ? tq47::kOptionSubsig : tq47::kOptionTrTrunk;
    tq47::StoreAllToImage(plan);
    // The changed option is written into the plan's image as well before the file is made.
    plan.option.StoreToImage(plan.image);
    tq47::WriteDataFile(s.Work("plan.tqd").toStdString(), plan.image, plan.txOffset);
    // The path lies in a folder that does not exist, so the export cannot create its file.
    const std::string unwritable = s.Work("no such folder/out.csv").toStdString();

    RecordingPrompter prompter;
    // A second set of commands on the application's own document, view, settings and store, given
    // the recording prompter in place of the application's.
    InterchangeCommands commands(app.Doc(), *app.MainFrame()->View(), app.Settings(), app.Store(), prompter,
                                 app.MainFrame());
    // Gives the plan file for the plan request and the unwritable path for any other request,
    // which here is the export.
    commands.SetFileChooser([&](InterchangeCommands::FileKind kind) -> std::optional<std::string> {
        return kind == InterchangeCommands::FileKind::kPlanFile ? s.Work("plan.tqd").toStdString() : unwritable;
    });
    // Rejects any message box so that a stray one cannot hang the test; Seen stays false if none
    // appears.
    OnModal<QMessageBox> none([](QMessageBox* box) { box->reject(); });
    commands.ApplyPlanFrom();
    commands.ExportChannels();
    QVERIFY(!none.Seen());
    // Exactly two messages, in the order the commands ran: the plan's warning first, then the
    // failed export.
    QCOMPARE(prompter.messages.size(), std::size_t{2});
    QCOMPARE(prompter.messages[0].first, int{tq47::kMsgPlanWarnings});
    QVERIFY2(prompter.messages[0].second.find("option unit") != std::string::npos, prompter.messages[0].second.c_str());
    QCOMPARE(prompter.messages[1].first, int{tq47::kMsgExportChannelsFailed});
    QVERIFY2(prompter.messages[1].second.find(unwritable) != std::string::npos, prompter.messages[1].second.c_str());
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(InterchangeTest)
#include "tst_interchange.moc"
