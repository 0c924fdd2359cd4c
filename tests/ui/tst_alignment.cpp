// Radio > Alignment in the window program against tr640-sim on a
// pseudo-terminal: one item end to end by keys and slider moves, Cancel on a
// radio that stopped answering, and an upload for alignment that did not
// complete.
#include <signal.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <functional>

#include "core/alignment/alignment_state.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/menus/commands.h"
#include "support/alignment_fixture.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "support/temp_dir.h"
#include "ui/alignment/adjust_dialog.h"
#include "ui/alignment/alignment_dialog.h"
#include "ui/alignment/alignment_feature.h"
#include "ui/alignment/command_mode_link.h"
#include "ui/app/main_frame.h"
#include "ui/link/access_gauge.h"
#include "ui/link/radio_link.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::Scratch;

namespace {

QString Text(int id) { return QString::fromStdString(tq47::PlainText(tq47::StringText(id))); }

// Steps of a user, each taken once its condition holds, one after the other,
// while a modal flow runs. Message boxes are answered on the side: Yes or
// No for a question as `yes` says, OK otherwise; their texts are kept.
class User {
public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    explicit User(std::function<bool(const QString&)> yes = {}) : yes_(std::move(yes)), deadline_(60000) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    void Then(const char* what, Ready ready, Act act) { steps_.push_back({what, std::move(ready), std::move(act)}); }
    bool Done() const { return next_ == steps_.size(); }
    QString Waiting() const { return Done() ? QString() : QString(steps_[next_].what); }
    QStringList messages;
    // Looks at each box as it comes, before it is answered.
    std::function<void(const QString&)> seen;
    // The button to answer a box with; NoButton leaves it to `yes`.
    std::function<QMessageBox::StandardButton(const QString&)> choose;

private:
    struct Step {
        const char* what;
        Ready ready;
        Act act;
    };
    void Tick() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            messages << box->text();
            if (seen) seen(box->text());
            if (choose) {
                if (QAbstractButton* chosen = box->button(choose(box->text()))) {
                    chosen->click();
                    return;
                }
            }
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QAbstractButton* no = box->button(QMessageBox::No);
            if (yes && no) {
                (yes_ && yes_(box->text()) ? yes : no)->click();
            } else {
                box->button(QMessageBox::Ok)->click();
            }
            return;
        }
        if (next_ < steps_.size() && steps_[next_].ready()) {
            // The step may open a modal window of its own, and a timer does
            // not fire again while its own handler runs: the step runs on
            // its own, after this handler.
            const Act act = steps_[next_++].act;
            QTimer::singleShot(0, &timer_, act);
        } else if (deadline_.hasExpired()) {
            timer_.stop();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    }

    std::function<bool(const QString&)> yes_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

// tr640-sim holding the alignment test radio, its log (-v) kept; its memory
// saved when it stops.
struct Radio {
    tq47::test::TempDir dir;
    std::string saved = dir / "after.tqd";
    tq47::test::ChildProcess process;
    std::string device;

    explicit Radio(std::vector<std::string> options = {}, const tq47::RadioData& memory = aligntest::AlignDoc())
        : process(Command(std::move(options), memory)) {
        device = process.FirstLine(10000);
        if (device.empty()) qFatal("tr640-sim did not start");
    }
    std::vector<std::string> Command(std::vector<std::string> options, const tq47::RadioData& memory) {
        std::vector<std::string> all{TQ47_SIM_BIN, "-v", "--image", tq47::test::SaveDocument(dir, "radio.tqd", memory),
                                     "--save",     saved};
        all.insert(all.end(), options.begin(), options.end());
        return all;
    }
    // Stops it: its log; `memory` takes what it held.
    std::string Stop(tq47::RadioImage& memory) {
        process.Signal(SIGTERM);
        const auto r = process.Wait();
        double tx = 0;
        if (!tq47::ReadDataFile(saved, memory, tx).Ok()) memory = {};
        return r.err;
    }
};

CTQ47App& StartOn(Scratch& s, const Radio& radio, const QStringList& args = {}) {
    CTQ47App& app = s.Start(args);
    app.Settings().comPort = 2;
    app.Settings().portPaths[1] = radio.device;
    return app;
}

CAlignmentDlg* Dialog(const AlignmentFeature& feature) { return feature.Dialog(); }
CAlignmentDlg* Dialog(CTQ47App& app) { return Dialog(*app.Alignment()); }

bool DialogIdle(const AlignmentFeature& feature) {
    CAlignmentDlg* d = Dialog(feature);
    return d && d->isVisible() && d->Idle() && QApplication::activeModalWidget() == d;
}
bool DialogIdle(CTQ47App& app) { return DialogIdle(*app.Alignment()); }

CAdjustDlg* Adjust(const AlignmentFeature& feature) {
    CAlignmentDlg* d = Dialog(feature);
    return d ? qobject_cast<CAdjustDlg*>(d->AdjustDialog()) : nullptr;
}
CAdjustDlg* Adjust(CTQ47App& app) { return Adjust(*app.Alignment()); }

// The adjust dialog is up and no value is on its way.
bool AdjustSettled(const AlignmentFeature& feature) {
    CAdjustDlg* a = Adjust(feature);
    return a && a->isVisible() && !a->Model().Sending();
}
bool AdjustSettled(CTQ47App& app) { return AdjustSettled(*app.Alignment()); }

// The alignment's messages and questions answered from a script, with no
// message box: what it was told and asked is kept.
class ScriptedPrompter : public tq47::Prompter {
public:
    QList<int> told;
    QList<int> asked;
    QList<tq47::Answer> answers;
    void Message(int stringId, const std::string&) override { told << stringId; }
    tq47::Answer Ask(int stringId, const std::string&, tq47::Buttons) override {
        asked << stringId;
        return answers.isEmpty() ? tq47::Answer::kCancel : answers.takeFirst();
    }
    std::optional<std::string> ChooseFile(tq47::FileDialogKind) override { return std::nullopt; }
};

void Key(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

class AlignmentTest : public QObject {
    Q_OBJECT
private slots:
    void receiverTuningByKeysAndSliderIsWrittenIntoTheRadio();
    void noToSaveAndCancelLeaveTheRadioAsItWas();
    void cancelOnASilentRadioReturnsPromptly();
    void uploadThatDidNotCompleteSendsNothingMore_data();
    void uploadThatDidNotCompleteSendsNothingMore();
    void anItemThatCannotBeAdjustedSaysWhy_data();
    void anItemThatCannotBeAdjustedSaysWhy();
    void afterAnAlignmentTheDocumentIsKeptAndTheRadioAskedAboutFirst();
};

void AlignmentTest::receiverTuningByKeysAndSliderIsWrittenIntoTheRadio() {
    Scratch s;
    Radio radio({"--rssi-peak", "140"});
    CTQ47App& app = StartOn(s, radio);
    QCOMPARE(app.MainFrame()->Action(cmd::kAlignment)->text(), "&Alignment");
    const tq47::RadioImage documentBefore = app.Doc().Data().image;

    // Save the value (Yes), but no upload afterwards (No).
    User user([](const QString& text) { return text == Text(tq47::kMsgSaveAligned); });
    // The radio is restarted before the user is told the write is done: it
    // never waits in command mode on the message box.
    bool restartedWhenTold = false;
    user.seen = [&](const QString& text) {
        if (text == "Download is completed") {
            restartedWhenTold = radio.process.WaitFor("READY (restart command)", 5000, true, "write block");
        }
    };
    QString rssiAt148, rssiAt140;
    user.Then(
        "the ALIGNMENT dialog on channel 1", [&] { return DialogIdle(app); },
        [&] {
            CAlignmentDlg* d = Dialog(app);
            QCOMPARE(d->GroupList()->currentText(), "  1");
            QCOMPARE(d->ChannelList()->currentText(), "  1");
            QCOMPARE(d->ValueEdit(tq47::kItemRxTune)->text(), "128");
            QCOMPARE(d->ValueEdit(tq47::kItemHighPower)->text(), "150");
            QCOMPARE(d->ItemLabel(tq47::kItemLowPower)->text(), "Low3 (LH)");
            QVERIFY(!d->StartButton(tq47::kItemToneDeviation)->isEnabled());  // no sub-audio tone
            QCOMPARE(d->InfoLabel(5317)->text(), "Wide");
            Key(d->StartButton(tq47::kItemRxTune), Qt::Key_Return);
        });
    user.Then(
        "the adjust dialog", [&] { return AdjustSettled(app); },
        [&] {
            CAdjustDlg* a = Adjust(app);
            QCOMPARE(a->Slider()->value(), 128);
            QCOMPARE(a->MaxLabel()->text(), "255");
            QVERIFY(a->RssiValue()->isVisible());
            Key(a->Slider(), Qt::Key_PageUp);  // +20
        });
    user.Then(
        "148 taken", [&] { return AdjustSettled(app) && Adjust(app)->Model().Value() == 148; },
        [&] {
            CAdjustDlg* a = Adjust(app);
            QCOMPARE(a->ValueEdit()->text(), "148");
            rssiAt148 = a->RssiValue()->text();
            a->ValueEdit()->setFocus();
            a->ValueEdit()->selectAll();
            QTest::keyClicks(a->ValueEdit(), "139");
            QTest::keyClick(a->ValueEdit(), Qt::Key_Return);
        });
    user.Then(
        "139 taken", [&] { return AdjustSettled(app) && Adjust(app)->Model().Value() == 139; },
        [&] { Key(Adjust(app)->ValueEdit(), Qt::Key_Right); });
    user.Then(
        "140 taken by the arrow", [&] { return AdjustSettled(app) && Adjust(app)->Model().Value() == 140; },
        [&] {
            CAdjustDlg* a = Adjust(app);
            QCOMPARE(a->Slider()->value(), 140);
            rssiAt140 = a->RssiValue()->text();
            // Enter on OK asks "Save the Aligned Data?"; the user answers Yes.
            Key(a->OkButton(), Qt::Key_Return);
        });
    user.Then(
        "the value stored in the dialog",
        [&] { return DialogIdle(app) && Dialog(app)->ValueEdit(tq47::kItemRxTune)->text() == "140"; },
        [&] {
            CAlignmentDlg* d = Dialog(app);
            // Enter on a list does not close the dialog.
            Key(d->ChannelList(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            Key(d->OkButton(), Qt::Key_Return);
        });
    app.MainFrame()->OnCommand(cmd::kAlignment);
    QVERIFY2(user.Done(), qPrintable("still waiting for " + user.Waiting()));

    // The RSSI follows the slider: the radio's peak is at 140.
    QVERIFY2(rssiAt140.toInt() > rssiAt148.toInt(), qPrintable(rssiAt140 + " vs " + rssiAt148));
    QCOMPARE(user.messages, (QStringList{"Upload is completed", Text(tq47::kMsgSaveAligned), "Download is completed",
                                         Text(tq47::kMsgOfferUploadAfterAlignment)}));
    QVERIFY(restartedWhenTold);
    // The document is as it was; the radio holds the new tuning.
    QVERIFY(app.Doc().Data().image == documentBefore);
    QVERIFY(!app.Link().OpenPort());
    tq47::RadioImage memory{};
    const std::string log = radio.Stop(memory);
    tq47::RadioImage expected = aligntest::AlignDoc().image;
    expected[tq47::ChannelRecordOffset(0) + 18] = 140;
    QVERIFY(memory == expected);
    QCOMPARE(Count(log, "transmitter on"), Count(log, "transmitter off"));
    const auto lastCommandMode = log.rfind("COMMAND_MODE");
    QVERIFY(lastCommandMode != std::string::npos);
    QVERIFY2(log.find("READY (restart command)", lastCommandMode) != std::string::npos, log.c_str());
}

void AlignmentTest::noToSaveAndCancelLeaveTheRadioAsItWas() {
    // The D/A value goes to the radio live, but No to "Save the Aligned
    // Data?" keeps the value shown, and Cancel writes nothing: the radio is
    // restarted holding what it held. The question is answered through the
    // alignment's Prompter, not a message box.
    Scratch s;
    Radio radio;
    CTQ47App& app = StartOn(s, radio);
    ScriptedPrompter prompter;
    prompter.answers = {tq47::Answer::kNo};
    AlignmentFeature feature(app.Doc(), app.Link(), *app.Radio(), prompter, app.MainFrame());
    // An edit of the grid that only the working objects hold yet.
    app.Doc().Data().channels.channels[5].tag = "EDITED  ";
    User user;  // the message boxes: the gauge's only
    int sentToRadio = -1;
    user.Then(
        "the ALIGNMENT dialog", [&] { return DialogIdle(feature); },
        [&] {
            QCOMPARE(Dialog(feature)->ValueEdit(tq47::kItemDa)->text(), "77");
            QTest::mouseDClick(Dialog(feature)->ValueEdit(tq47::kItemDa), Qt::LeftButton);
        });
    user.Then(
        "the adjust dialog", [&] { return AdjustSettled(feature); },
        [&] {
            // Typing past the end stops at 255.
            CAdjustDlg* a = Adjust(feature);
            a->ValueEdit()->setFocus();
            a->ValueEdit()->selectAll();
            QTest::keyClicks(a->ValueEdit(), "300");
            QTest::keyClick(a->ValueEdit(), Qt::Key_Return);
        });
    user.Then(
        "255 taken", [&] { return AdjustSettled(feature) && Adjust(feature)->Model().Value() == 255; },
        [&] {
            CAdjustDlg* a = Adjust(feature);
            QCOMPARE(a->ValueEdit()->text(), "255");
            // Right at the top sends nothing.
            Key(a->ValueEdit(), Qt::Key_Right);
            QVERIFY(!a->Model().Sending());
            sentToRadio = a->Model().Value();
            Key(a->OkButton(), Qt::Key_Return);  // "Save the Aligned Data?" No
        });
    user.Then(
        "back, the value as it was",
        [&] { return DialogIdle(feature) && Dialog(feature)->ValueEdit(tq47::kItemDa)->text() == "77"; },
        [&] { Key(Dialog(feature)->CancelButton(), Qt::Key_Return); });
    feature.Run();
    QVERIFY2(user.Done(), qPrintable("still waiting for " + user.Waiting()));
    QCOMPARE(sentToRadio, 255);
    QCOMPARE(user.messages, QStringList{"Upload is completed"});
    QCOMPARE(prompter.asked, QList<int>{tq47::kMsgSaveAligned});
    QVERIFY(prompter.told.isEmpty());
    QCOMPARE(app.Doc().Data().channels.channels[5].tag, "EDITED  ");
    tq47::RadioData stored = app.Doc().Data();
    tq47::LoadAllFromImage(stored);
    QCOMPARE(stored.channels.channels[5].tag, "EDITED  ");
    tq47::RadioImage memory{};
    const std::string log = radio.Stop(memory);
    QVERIFY(memory == aligntest::AlignDoc().image);
    QVERIFY2(log.find("READY (restart command)", log.rfind("COMMAND_MODE")) != std::string::npos, log.c_str());
}

void AlignmentTest::cancelOnASilentRadioReturnsPromptly() {
    // The radio takes the channel, then says nothing more: START waits for
    // it behind the busy box, whose Cancel ends the dialog at once; the way
    // out tries to restart the radio behind a second one, and the user is
    // told to switch the radio off and on.
    Scratch s;
    Radio radio({"--silent-after-command", "0x30"});
    CTQ47App& app = StartOn(s, radio);
    const tq47::RadioImage documentBefore = app.Doc().Data().image;

    User user;
    QElapsedTimer sinceCancel;
    qint64 dialogGoneAfter = -1;
    auto busyBox = [&]() -> QDialog* {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return box && box->objectName() == "alignmentBusy" && box->isVisible() ? box : nullptr;
    };
    user.Then(
        "the ALIGNMENT dialog", [&] { return DialogIdle(app); },
        [&] { QTest::mouseClick(Dialog(app)->StartButton(tq47::kItemRxTune), Qt::LeftButton); });
    user.Then(
        "the busy box", [&] { return busyBox() != nullptr; },
        [&] {
            QVERIFY(!Dialog(app)->StartButton(tq47::kItemDa)->isEnabled());  // nothing else starts meanwhile
            sinceCancel.start();
            QTest::mouseClick(busyBox()->findChild<QPushButton*>("busyCancel"), Qt::LeftButton);
        });
    user.Then(
        "the dialog gone", [&] { return !Dialog(app) || !Dialog(app)->isVisible(); },
        [&] { dialogGoneAfter = sinceCancel.elapsed(); });
    user.Then(
        "the restart's busy box", [&] { return busyBox() != nullptr; },
        [&] { QTest::mouseClick(busyBox()->findChild<QPushButton*>("busyCancel"), Qt::LeftButton); });
    app.MainFrame()->OnCommand(cmd::kAlignment);
    QVERIFY2(user.Done(), qPrintable("still waiting for " + user.Waiting()));

    qInfo("the dialog ended %lld ms after Cancel", dialogGoneAfter);
    // Far below the radio's own timeouts (ten reads of 600 ms per answer).
    QVERIFY2(dialogGoneAfter >= 0 && dialogGoneAfter < 3000, qPrintable(QString::number(dialogGoneAfter)));
    QCOMPARE(user.messages, (QStringList{"Upload is completed", Text(tq47::kMsgRadioNotRestarted)}));
    QVERIFY(app.Doc().Data().image == documentBefore);
    QVERIFY(!app.Link().OpenPort());
    tq47::RadioImage memory{};
    radio.Stop(memory);
    QVERIFY(memory == aligntest::AlignDoc().image);
}

void AlignmentTest::uploadThatDidNotCompleteSendsNothingMore_data() {
    QTest::addColumn<bool>("cancelHalfWay");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("lead pulled") << false << QStringList{"--unplug-at", "20"}
                                 << QStringList{"Communication Error!\nThe lead's port "};
    QTest::newRow("cancelled half-way") << true << QStringList{"--silent-after", "30:60000"} << QStringList{};
}

void AlignmentTest::uploadThatDidNotCompleteSendsNothingMore() {
    QFETCH(bool, cancelHalfWay);
    QFETCH(QStringList, options);
    QFETCH(QStringList, messages);
    std::vector<std::string> args;
    for (const QString& o : options) args.push_back(o.toStdString());
    Scratch s;
    Radio radio(args);
    CTQ47App& app = StartOn(s, radio);
    const tq47::RadioImage documentBefore = app.Doc().Data().image;

    User user;
    if (cancelHalfWay) {
        user.Then(
            "the upload half-way",
            [&] {
                auto* gauge = app.Link().Gauge();
                return gauge->isVisible() && gauge->ProgressBar() && gauge->ProgressBar()->value() >= 31;
            },
            [&] { QTest::mouseClick(app.Link().Gauge()->CancelButton(), Qt::LeftButton); });
    }
    bool dialogSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { dialogSeen = dialogSeen || Dialog(app); });
    watch.start(10);
    app.MainFrame()->OnCommand(cmd::kAlignment);
    QVERIFY(user.Done());
    QVERIFY(!dialogSeen);
    QCOMPARE(user.messages.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(user.messages[i].startsWith(messages[i]), qPrintable(user.messages[i]));
    QVERIFY(app.Doc().Data().image == documentBefore);
    QVERIFY(!app.Link().OpenPort());
    tq47::RadioImage memory{};
    const std::string log = radio.Stop(memory);
    QVERIFY2(log.find("COMMAND_MODE") == std::string::npos, log.c_str());
}

void AlignmentTest::anItemThatCannotBeAdjustedSaysWhy_data() {
    QTest::addColumn<bool>("pseudo");
    QTest::newRow("English") << false;
    // The item labels and the help bar speak the chosen language.
    QTest::newRow("pseudo-language") << true;
}

void AlignmentTest::anItemThatCannotBeAdjustedSaysWhy() {
    QFETCH(bool, pseudo);
    // The next test starts in English whatever this one leaves.
    struct BackToEnglish {
        ~BackToEnglish() { tq47::SetLanguage("", {}); }
    } backToEnglish;
    // Channel 4 carries a CTCSS tone, but the radio's wide CTCSS base is
    // 192: no deviation of 0 to 51 is within the 127 its offset can hold.
    tq47::RadioData memory = aligntest::AlignDoc();
    memory.image[tq47::kBaseBytes[6]] = 192;
    tq47::StoreAdjustmentChecksum(memory.image);
    Scratch s;
    Radio radio({}, memory);
    CTQ47App& app = StartOn(s, radio, pseudo ? QStringList{"--lang", "pseudo"} : QStringList{});
    const auto shown = [pseudo](const char* english) {
        return QString::fromStdString(pseudo ? tq47::PseudoTranslate(english) : std::string(english));
    };

    User user;
    const QString unreachable =
        pseudo
            ? QString::fromStdString(tq47::PlainText(
                  tq47::FormatString(tq47::kStrItemWhyOutOfReach,
                                     tq47::JoinInserts({tq47::PseudoTranslate("CTCSS Dev"), "192", "0", "51"}))))
            : "CTCSS Dev cannot be adjusted: the radio's base for it is 192, and no value from 0 to 51 is within 127 "
              "of it.";
    user.Then(
        "the ALIGNMENT dialog on channel 1", [&] { return DialogIdle(app); },
        [&] {
            CAlignmentDlg* d = Dialog(app);
            QVERIFY(!d->StartButton(tq47::kItemToneDeviation)->isEnabled());
            QCOMPARE(d->StartButton(tq47::kItemToneDeviation)->toolTip(), Text(tq47::kStrItemWhyNoTone));
            QCOMPARE(d->HelpBar()->text(), Text(tq47::kStrItemWhyNoTone));
            QCOMPARE(d->StartButton(tq47::kItemRxTune)->toolTip(), QString());
            d->ChannelList()->setCurrentIndex(3);
            emit d->ChannelList()->activated(3);
        });
    user.Then(
        "channel 4",
        [&] {
            return DialogIdle(app) && Dialog(app)->Model().RadioOnChannel() &&
                   Dialog(app)->ChannelList()->currentText() == "  4";
        },
        [&] {
            CAlignmentDlg* d = Dialog(app);
            QCOMPARE(d->ItemLabel(tq47::kItemToneDeviation)->text(), shown("CTCSS Dev"));
            for (const int item : {tq47::kItemRxTune, tq47::kItemHighPower, tq47::kItemMaxDeviation, tq47::kItemDa}) {
                QCOMPARE(d->ItemLabel(item)->text(), shown(tq47::rec::kAlignmentItemNames[item]));
            }
            QVERIFY(!d->StartButton(tq47::kItemToneDeviation)->isEnabled());
            QVERIFY(!d->ValueEdit(tq47::kItemToneDeviation)->isEnabled());
            QCOMPARE(d->StartButton(tq47::kItemToneDeviation)->toolTip(), unreachable);
            QCOMPARE(d->ValueEdit(tq47::kItemToneDeviation)->toolTip(), unreachable);
            QCOMPARE(d->HelpBar()->text(), unreachable);
            QVERIFY(d->HelpBar()->isVisible());
            QVERIFY(d->StartButton(tq47::kItemMaxDeviation)->isEnabled());
            Key(d->CancelButton(), Qt::Key_Return);
        });
    app.MainFrame()->OnCommand(cmd::kAlignment);
    QVERIFY2(user.Done(), qPrintable("still waiting for " + user.Waiting()));
    QCOMPARE(user.messages, QStringList{Text(tq47::kMsgUploadCompleted)});
    tq47::RadioImage after{};
    radio.Stop(after);
}

void AlignmentTest::afterAnAlignmentTheDocumentIsKeptAndTheRadioAskedAboutFirst() {
    // The document open is another radio's file, with edits not saved. The
    // alignment writes into the radio on the lead; its offer to read that
    // radio would replace the document, so the save question comes first
    // and Cancel keeps it. A download of it then asks first about the
    // other radio, and about undoing the alignment only after Yes.
    tq47::RadioData other = aligntest::AlignDoc();
    other.image[tq47::ident::kSerialFirst] = static_cast<std::uint8_t>(other.image[tq47::ident::kSerialFirst] ^ 0x10);
    other.image[tq47::ChannelRecordOffset(0) + 18] = 99;  // its own RX tune
    Scratch s;
    Radio radio;
    const std::string file = tq47::test::SaveDocument(radio.dir, "other.tqd", other);
    CTQ47App& app = s.Start({QString::fromStdString(file)});
    app.Settings().comPort = 2;
    app.Settings().portPaths[1] = radio.device;
    app.Doc().Data().channels.channels[5].tag = "EDITED  ";
    app.Doc().SetModifiedFlag();

    const QString offer = Text(tq47::kMsgOfferUploadAfterAlignment);
    const QString save = QString::fromStdString(tq47::PlainText(tq47::FormatString(tq47::kMsgSaveChanges, file)));
    const QString otherRadio = QString::fromStdString(tq47::PlainText(
        tq47::FormatString(tq47::kMsgOtherRadioAsk, tq47::SerialNumberFromImage(aligntest::AlignDoc().image))));
    const QString undoes = Text(tq47::kMsgDownloadUndoesAlignment);
    User user;
    user.choose = [&](const QString& text) {
        if (text == offer || text == otherRadio) return QMessageBox::Yes;
        if (text == save) return QMessageBox::Cancel;
        return QMessageBox::No;
    };
    user.Then(
        "the ALIGNMENT dialog", [&] { return DialogIdle(app); }, [&] { Key(Dialog(app)->OkButton(), Qt::Key_Return); });
    app.MainFrame()->OnCommand(cmd::kAlignment);
    QVERIFY2(user.Done(), qPrintable("still waiting for " + user.Waiting()));
    QCOMPARE(user.messages, (QStringList{"Upload is completed", "Download is completed", offer, save}));
    // No upload: the document is the file with its edit, still modified.
    QCOMPARE(app.Doc().FileName(), file);
    QVERIFY(app.Doc().IsModified());
    QCOMPARE(app.Doc().Data().channels.channels[5].tag, "EDITED  ");
    QCOMPARE(tq47::SerialNumberFromImage(app.Doc().Data().image), tq47::SerialNumberFromImage(other.image));

    user.messages.clear();
    app.MainFrame()->OnCommand(cmd::kDownload);
    QCOMPARE(user.messages, (QStringList{otherRadio, undoes}));
    // Nothing was written: the radio holds what the alignment left.
    tq47::RadioImage memory{};
    radio.Stop(memory);
    QVERIFY(memory == aligntest::AlignDoc().image);
}

QTEST_MAIN(AlignmentTest)
#include "tst_alignment.moc"
