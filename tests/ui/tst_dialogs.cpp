// The parameter dialogs on the real widgets, driven by keys: opened from
// their menus through the frame, an edit typed, clamped and escaped, combos
// stepped with the arrow keys, OK only from the OK button where the dialog
// says so, Cancel leaving the document as it was, the band question, the
// Key Function lists after every change, the Signalling dialogs taking the
// edit in progress at OK, the help bar and F1.
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

#include "core/base/translation.h"
#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/dialog_texts.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"
#include "core/image/data_file.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui/settings/field_edit.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/parameter_dialogs.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::OnModal;
using uitest::Scratch;

namespace {

// The maintenance access code every installation starts with.
const QString kStandardCode = "vesta-lumen";

// Starts the program with /m, the standard access code typed.
CTQ47App& StartInMaintenance(Scratch& s) {
    OnModal<PasswordDialog> password([](PasswordDialog* dialog) {
        QTest::keyClicks(dialog->Edit(), kStandardCode);
        dialog->accept();
    });
    return s.Start({"/m"});
}

// Runs `command` from the frame; `drive` works the dialog while it is open.
bool RunDialog(CMainFrame* frame, int command, std::function<void(CParamDialog*)> drive) {
    OnModal<CParamDialog> modal([&](CParamDialog* dialog) {
        QApplication::setActiveWindow(dialog);
        drive(dialog);
        if (dialog->isVisible()) dialog->reject();  // a failed check must not hang the test
    });
    frame->OnCommand(command);
    return modal.Seen();
}

void Focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Typed as key presses carrying their text, any character (QTest's key
// clicks take ASCII only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 0x80 ? QKeySequence(c)[0].key() : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void powerSavingEditsByKeysAndOkOnlyFromItsButton();
    void tagFieldTakesTheRadiosCharactersTypedPastedInCapitals();
    void cancelLeavesTheDocumentAsItWas();
    void optionUnitChangeIsStagedAndRefreshesTheMenus();
    void keyFunctionListsAreRebuiltAfterEveryChange();
    void bandChangeAsksAndReplacesTheDocument();
    void signallingOkTakesTheEditInProgress();
    void pagingModeFollowsTheCodeAsTyped();
    void comboWithoutItemShowsNothingAndKeepsItsBits();
    void userToneIsClampedAtOk();
    void helpBarFollowsTheFocusAndF1OpensTheTopic();
    void escapeOnAFieldNotBeingEditedCancels();
    void refXtalSaysItsRangeAndShowsTheValueKept();
    void anUnusableTxOffsetShowsAsInvalid();
    void tableDialogsShowTheirTextsInTheChosenLanguage();
};

void DialogsTest::cleanup() {
    if (HelpWindow* help = HelpWindow::Instance()) delete help;
}

void DialogsTest::powerSavingEditsByKeysAndOkOnlyFromItsButton() {
    Scratch s;
    CTQ47App& app = s.Start();
    auto& data = app.Doc().Data();
    QVERIFY(!app.Doc().IsModified());
    QVERIFY(RunDialog(app.MainFrame(), cmd::kPowerSaving, [&](CParamDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), "Power Saving");
        CFieldEdit* beep = dialog->Edit(2151);
        Focus(beep);
        QVERIFY(!beep->Editing());
        QTest::keyClicks(beep, "4x0");  // the first digit starts editing; x is dropped
        QVERIFY(beep->Editing());
        QCOMPARE(beep->text(), "40");
        QTest::keyClick(beep, Qt::Key_Return);
        QVERIFY(!beep->Editing());
        QCOMPARE(beep->text(), "32");  // clamped and printed again
        QVERIFY2(dialog->isVisible(), "Enter in a field never closes the dialog");

        QTest::keyClick(beep, Qt::Key_Return);  // editing again, then Escape puts the text back
        QTest::keyClicks(beep, "7");
        QTest::keyClick(beep, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(beep->text(), "32");

        auto* timer = dialog->Combo(2153);
        Focus(timer);
        QTest::keyClick(timer, Qt::Key_Down);
        QCOMPARE(timer->currentText(), "1   Mins");
        QCOMPARE(dialog->HelpDescription()->text(), "Maximum transmit time allowed when TOT is select for a channel");
        QCOMPARE(dialog->HelpHint()->text(), "0.5 .. 7 mins");

        dialog->accept();  // OK counts only from the OK button here
        QVERIFY(dialog->isVisible());
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
        QVERIFY(!dialog->isVisible());
    }));
    QCOMPARE(data.image[0x75], 32);
    QCOMPARE(data.image[0x61] >> 5, 1);
    QVERIFY(app.Doc().IsModified());
}

void DialogsTest::tagFieldTakesTheRadiosCharactersTypedPastedInCapitals() {
    Scratch s;
    CTQ47App& app = s.Start();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kPowerSaving, [&](CParamDialog* dialog) {
        CFieldEdit* tag = dialog->Edit(2150);
        Focus(tag);
        Type(tag, QString::fromUtf8("ab!c\xC3\xA9-1"));
        QCOMPARE(tag->text(), "ABC-1");
        QTest::keyClick(tag, Qt::Key_Return);
        QCOMPARE(tag->text(), "ABC-1   ");

        // Pasted text goes through the same filter and the same length.
        QApplication::clipboard()->setText(QString::fromUtf8("x,y\xE2\x82\xACz0123456789"));
        QTest::keyClick(tag, Qt::Key_Return);
        tag->selectAll();
        QTest::keyClick(tag, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(tag->text(), "XYZ01234");
        QTest::keyClick(tag, Qt::Key_Return);
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    }));
    QCOMPARE(tq47::Read(app.Doc().Data().image, tq47::CharRunField{0x200, 8, false}), "XYZ01234");
}

void DialogsTest::cancelLeavesTheDocumentAsItWas() {
    Scratch s;
    CTQ47App& app = s.Start();
    tq47::StoreAllToImage(app.Doc().Data());
    const tq47::RadioImage before = app.Doc().Data().image;
    const double offset = app.Doc().Data().txOffset;
    QVERIFY(RunDialog(app.MainFrame(), cmd::kMiscellaneous, [&](CParamDialog* dialog) {
        CFieldEdit* split = dialog->Edit(tq47::kDefaultSplitControl);
        Focus(split);
        QTest::keyClicks(split, "-4.5");
        Focus(dialog->Combo(2503));  // leaving the field commits it
        QCOMPARE(split->text(), "-4.5  MHz");
        QTest::keyClick(dialog->Combo(2503), Qt::Key_Down);
        QTest::keyClick(dialog->Combo(2503), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    }));
    QVERIFY(app.Doc().Data().image == before);
    QCOMPARE(app.Doc().Data().txOffset, offset);
    QVERIFY(!app.Doc().IsModified());
}

// Maintenance mode: Sub CPU is enabled. A change of unit empties the group
// codes, clears the channels' signalling codes and every group's PRI
// channel, but only on OK; the menus then follow the new unit at once.
void DialogsTest::optionUnitChangeIsStagedAndRefreshesTheMenus() {
    Scratch s;
    CTQ47App& app = StartInMaintenance(s);
    QVERIFY(app.Maintenance());
    auto& data = app.Doc().Data();
    data.channels.groups[0].count = 10;
    data.channels.groups[9].count = 5;
    data.channels.groups[0].priority = 2;
    data.channels.groups[9].priority = 1;
    for (int n = 0; n < 15; ++n) data.channels.channels[n].SetProgrammed(true);
    data.channels.channels[3].SetField(tq47::rec::kSignallingCode, 3);
    data.image[0x166] = 0x01;  // page 3: "123"
    data.image[0x167] = 0x23;
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
    const tq47::RadioImage before = data.image;
    CMainFrame* frame = app.MainFrame();
    QVERIFY(frame->Action(cmd::kPagingCode)->isEnabled());
    QVERIFY(!frame->Action(cmd::kTwoTone)->isEnabled());

    const auto chooseTwoTone = [](CParamDialog* dialog) {
        auto* cpu = dialog->Combo(tq47::kSubCpuControl);
        QVERIFY(cpu->isEnabled());
        Focus(cpu);
        QTest::keyClick(cpu, Qt::Key_Down);
        QCOMPARE(cpu->currentText(), "2Tone   ");
    };
    QVERIFY(RunDialog(frame, cmd::kOption, [&](CParamDialog* dialog) {
        chooseTwoTone(dialog);
        dialog->reject();
    }));
    QVERIFY(data.image == before);
    QCOMPARE(data.channels.channels[3].SignallingCode(), 3);
    QCOMPARE(data.channels.groups[9].priority, 1);
    QVERIFY(frame->Action(cmd::kPagingCode)->isEnabled());

    QVERIFY(RunDialog(frame, cmd::kOption, [&](CParamDialog* dialog) {
        chooseTwoTone(dialog);
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    }));
    QCOMPARE(data.option.type, tq47::kOption2Tone);
    QCOMPARE(data.channels.channels[3].SignallingCode(), 0);
    QCOMPARE(data.channels.groups[0].priority, 0);
    QCOMPARE(data.channels.groups[9].priority, 0);  // the tenth group too
    QCOMPARE(data.image[0x166], 0xFF);
    QVERIFY2(!frame->Action(cmd::kPagingCode)->isEnabled(), "no paging bytes into a 2-tone table");
    QVERIFY(frame->Action(cmd::kTwoTone)->isEnabled());
    QCOMPARE(data.cursor.group, 0);
}

// A function taken by one key is never offered by another, whatever key
// moves a closed combo.
void DialogsTest::keyFunctionListsAreRebuiltAfterEveryChange() {
    Scratch s;
    CTQ47App& app = s.Start();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kKeyFunction, [&](CParamDialog* dialog) {
        auto* lamp = dialog->Combo(2251);
        auto* monitor = dialog->Combo(2250);
        QVERIFY(!Items(lamp).contains("Emergency       "));
        QVERIFY(Items(dialog->Combo(2252)).contains("Emergency       "));
        Focus(lamp);
        QTest::keyClick(lamp, Qt::Key_Down);
        QCOMPARE(lamp->currentText(), "Monitor         ");
        QVERIFY(!Items(monitor).contains("Monitor         "));
        Focus(monitor);
        QStringList seen;
        for (int i = 0; i < 25; ++i) {
            QTest::keyClick(monitor, Qt::Key_Down);
            seen << monitor->currentText();
        }
        QVERIFY(!seen.contains("Monitor         "));
        QCOMPARE(monitor->currentText(), "ACC 2           ");  // the last it offers
        QVERIFY(!Items(lamp).contains("ACC 2           "));
        QVERIFY(!Items(lamp).contains("ACC 1           "));  // never on [Lamp] without TR-Trunk
        Focus(dialog->Combo(2258));                          // a toggle on Scan takes Scan from the keys
        QTest::keyClick(dialog->Combo(2258), Qt::Key_Down);
        QCOMPARE(dialog->Combo(2258)->currentText(), "Scan            ");
        QVERIFY(!Items(dialog->Combo(2254)).contains("Scan            "));
        dialog->accept();
    }));
    QCOMPARE(app.Doc().Data().image[0x64], 1);   // [Lamp] Monitor
    QCOMPARE(app.Doc().Data().image[0x65], 20);  // [Monitor] ACC 2
}

void DialogsTest::bandChangeAsksAndReplacesTheDocument() {
    Scratch s;
    // Someone's file of the default name: damaged, and never overwritten.
    Scratch::WriteFile(s.Work("defaultu.tqd"), "not a data file");
    CTQ47App& app = s.Start();
    auto& data = app.Doc().Data();
    data.channels.channels[5].SetProgrammed(true);
    QString question;
    QVERIFY(RunDialog(app.MainFrame(), cmd::kHardware, [&](CParamDialog* dialog) {
        auto* band = dialog->Combo(tq47::kHwBand);
        QCOMPARE(dialog->Combo(tq47::kHwChannelStep)->count(), 3);
        Focus(band);
        {
            OnModal<QMessageBox> no([&](QMessageBox* box) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            });
            QTest::keyClick(band, Qt::Key_Down);
            QVERIFY(no.Seen());
        }
        QCOMPARE(band->currentText(), "VHF");
        {
            OnModal<QMessageBox> yes([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            QTest::keyClick(band, Qt::Key_Down);
            QVERIFY(yes.Seen());
        }
        QCOMPARE(band->currentText(), "UHF");
        QCOMPARE(Items(dialog->Combo(tq47::kHwChannelStep)), QStringList{"5,6.25kHz     "});
        QVERIFY2(!dialog->Edit(tq47::kHwRefXtal)->isEnabled(), "outside maintenance mode only the band");
        dialog->accept();
    }));
    QCOMPARE(question,
             "Change frequency band?\nFrequencies will be invalid: all settings and channels are replaced by the UHF "
             "defaults.");
    QCOMPARE(data.hardware.band, tq47::kBandUhf);
    QVERIFY(!data.channels.channels[5].Programmed());
    QCOMPARE(data.txOffset, 5.0);
    QCOMPARE(app.Doc().FileName(), "<none>");
    QFile kept(s.Work("defaultu.tqd"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a data file"));
}

// DTMF Code takes its edits at OK: the one still being typed, and one that
// was committed, typed again and escaped.
void DialogsTest::signallingOkTakesTheEditInProgress() {
    Scratch s;
    CTQ47App& app = s.Start();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kDtmfCode, [&](CParamDialog* dialog) {
        CFieldEdit* first = dialog->Edit(3201);
        Focus(first);
        QTest::keyClicks(first, "45");
        QTest::keyClick(first, Qt::Key_Return);
        QTest::keyClicks(first, "6");
        QTest::keyClick(first, Qt::Key_Escape);
        QCOMPARE(first->text(), "45");
        CFieldEdit* third = dialog->Edit(3203);
        Focus(third);
        QTest::keyClicks(third, "12*#e");
        QVERIFY(third->Editing());
        dialog->accept();  // no focus condition here: Alt+O or a click
        QVERIFY(!dialog->isVisible());
    }));
    const auto& image = app.Doc().Data().image;
    QCOMPARE(tq47::ReadDigits(image, {0x112, 8}), "45");
    QCOMPARE(tq47::ReadDigits(image, {0x122, 8}), "12*#");
}

void DialogsTest::pagingModeFollowsTheCodeAsTyped() {
    Scratch s;
    CTQ47App& app = s.Start();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kPagingCode, [&](CParamDialog* dialog) {
        CFieldEdit* code = dialog->Edit(3302);
        auto* mode = dialog->Combo(3312);
        QVERIFY(!mode->isEnabled());
        Focus(code);
        QTest::keyClicks(code, "7");
        QVERIFY(mode->isEnabled());
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(code->text(), "700");  // shown as it will be stored
        Focus(mode);
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentText(), "ENC & DEC");
        Focus(code);
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClick(code, Qt::Key_Backspace);
        QVERIFY(!mode->isEnabled());
        QCOMPARE(mode->currentText(), "ENC Only");
        QTest::keyClick(code, Qt::Key_Escape);  // the code comes back, and its mode
        QVERIFY(mode->isEnabled());
        QCOMPARE(mode->currentText(), "ENC & DEC");
        dialog->accept();
    }));
    QCOMPARE(app.Doc().Data().image[0x164], 0x27);
    QCOMPARE(app.Doc().Data().image[0x165], 0x00);
}

// A value the list has no item for shows no selection, and OK keeps it.
void DialogsTest::comboWithoutItemShowsNothingAndKeepsItsBits() {
    Scratch s;
    CTQ47App& app = s.Start();
    auto& data = app.Doc().Data();
    data.image[0x1D] = 0xAF;  // squelch threshold 15: the list ends at 12
    QVERIFY(RunDialog(app.MainFrame(), cmd::kOption, [&](CParamDialog* dialog) {
        auto* threshold = dialog->Combo(2055);
        QCOMPARE(threshold->currentIndex(), -1);
        QCOMPARE(threshold->placeholderText(), "???");
        Focus(dialog->Combo(2054));
        QTest::keyClick(dialog->Combo(2054), Qt::Key_Down);  // key lock enabled
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    }));
    QCOMPARE(data.image[0x1D], 0xAF);
    QCOMPARE(data.image[0x1C] & 0x20, 0x20);
}

void DialogsTest::userToneIsClampedAtOk() {
    Scratch s;
    CTQ47App& app = s.Start();
    auto& data = app.Doc().Data();
    data.option.type = tq47::kOption2Tone;
    data.option.StoreToImage(data.image);
    data.image[0x162] = 0x05;  // tones of two groups: user defined
    data.image[0x163] = 0x0F;
    tq47::LoadAllFromImage(data);
    app.MainFrame()->UpdateCommandUI();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kTwoToneTable, [&](CParamDialog* dialog) {
        QVERIFY(dialog->Edit(tq47::TwoToneEditId(0, tq47::kToneFirstNumber))->isVisible());
        QVERIFY(!dialog->Combo(tq47::TwoToneEditId(0, tq47::kToneFirst))->isVisible());
        CFieldEdit* second = dialog->Edit(tq47::TwoToneEditId(0, tq47::kToneSecondNumber));
        Focus(second);
        QTest::keyClicks(second, "999");
        dialog->accept();
    }));
    QCOMPARE(data.image[0x162], 5);
    QCOMPARE(data.image[0x163], 240);
}

void DialogsTest::helpBarFollowsTheFocusAndF1OpensTheTopic() {
    Scratch s;
    CTQ47App& app = s.Start();
    QVERIFY(RunDialog(app.MainFrame(), cmd::kScanning, [&](CParamDialog* dialog) {
        QCOMPARE(dialog->HelpDescription()->text(), "Time interval to check carrier at PRI channel");
        QTest::keyClick(dialog->Control(2101), Qt::Key_Tab);  // tab order is the table's
        QVERIFY(dialog->Control(2102)->hasFocus());
        QCOMPARE(dialog->HelpHint()->text(), "0.25..14 Secs");
        QLabel* label = dialog->Label(2110);
        QCOMPARE(label->text(), "H&ome Channel");
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);  // its mnemonic
        QVERIFY(dialog->Control(2110)->hasFocus());
        QCOMPARE(dialog->HelpDescription()->text(), "Specify Home Channel");
        QTest::keyClick(dialog->Control(2110), Qt::Key_F1);
        QVERIFY(HelpWindow::Instance());
        QCOMPARE(HelpWindow::Instance()->CurrentLocation(), "dialogs.html#h131230");
    }));
}

// Escape in a field that is not being edited is the dialog's: Cancel.
// Marketing opens with the focus on a field; DTMF Code has only fields.
void DialogsTest::escapeOnAFieldNotBeingEditedCancels() {
    for (const int command : {cmd::kMarketing, cmd::kDtmfCode}) {
        Scratch s;
        CTQ47App& app = s.Start();
        const tq47::RadioImage before = app.Doc().Data().image;
        int result = -1;
        QVERIFY(RunDialog(app.MainFrame(), command, [&](CParamDialog* dialog) {
            auto* field = qobject_cast<CFieldEdit*>(QApplication::focusWidget());
            QVERIFY2(field, "the dialog opens on a field");
            // Editing: Escape puts the text back and the dialog stays.
            const QString shown = field->text();
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(field->Editing());
            QTest::keyClicks(field, "1");
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QVERIFY(!field->Editing());
            QCOMPARE(field->text(), shown);
            // Not editing: Escape cancels.
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
            result = dialog->result();
        }));
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(app.Doc().Data().image, before);
    }
}

void DialogsTest::refXtalSaysItsRangeAndShowsTheValueKept() {
    Scratch s;
    CTQ47App& app = StartInMaintenance(s);
    QVERIFY(app.Maintenance());
    QVERIFY(RunDialog(app.MainFrame(), cmd::kHardware, [&](CParamDialog* dialog) {
        CFieldEdit* xtal = dialog->Edit(tq47::kHwRefXtal);
        Focus(xtal);
        QCOMPARE(dialog->HelpDescription()->text(), "Master Oscillator Frequency");
        QCOMPARE(dialog->HelpHint()->text(), "0..40.92MHz");
        QTest::keyClicks(xtal, "55");
        QTest::keyClick(xtal, Qt::Key_Return);
        QCOMPARE(xtal->text(), "40.92MHz");
        QTest::keyClicks(xtal, "21.63");
        QTest::keyClick(xtal, Qt::Key_Return);
        QCOMPARE(xtal->text(), "21.60MHz");  // in steps of 0.04 MHz
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    }));
    QCOMPARE(app.Doc().Data().hardware.referenceOscillator, 21.6);
}

// A file's TX offset of 2.5e97 is named, not printed in 98 digits that
// would stretch the dialog; OK without touching it keeps it.
void DialogsTest::anUnusableTxOffsetShowsAsInvalid() {
    Scratch s;
    CTQ47App& app = s.Start();
    int usualWidth = 0;
    QVERIFY(RunDialog(app.MainFrame(), cmd::kMiscellaneous,
                      [&](CParamDialog* dialog) { usualWidth = dialog->sizeHint().width(); }));
    app.Doc().Data().txOffset = 2.5e97;
    QVERIFY(RunDialog(app.MainFrame(), cmd::kMiscellaneous, [&](CParamDialog* dialog) {
        QCOMPARE(dialog->Edit(tq47::kDefaultSplitControl)->text(), "invalid");
        QCOMPARE(dialog->sizeHint().width(), usualWidth);
        Focus(dialog->OkButton());
        QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    }));
    QCOMPARE(app.Doc().Data().txOffset, 2.5e97);
}

// Under the pseudo-language every table dialog shows its title, labels,
// help lines and list words translated, and its numbers, codes and the
// radio's own texts as they are; in English nothing changed.
void DialogsTest::tableDialogsShowTheirTextsInTheChosenLanguage() {
    Scratch s;
    CTQ47App& app = s.Start();
    const auto pseudo = [](const char* english) { return QString::fromStdString(tq47::PseudoTranslate(english)); };
    QVERIFY(tq47::SetLanguage(std::string(tq47::kPseudoLanguage), {}));
    auto english = qScopeGuard([] { tq47::SetLanguage("", ""); });
    for (const tq47::DialogTable* table : tq47::DialogTables()) {
        tq47::RadioData data = app.Doc().Data();
        const auto model = tq47::MakeDialogModel(table->templateId);
        model->Open(data);
        const auto dialog = MakeParamDialog(*model, data, app.Prompter());
        QCOMPARE(dialog->windowTitle(), pseudo(table->name));
        int words = 0;
        for (const auto& c : table->controls) {
            const QString where = QString("%1 %2").arg(table->name).arg(c.id);
            if (QLabel* label = dialog->Label(c.id); label && tq47::HasWords(c.label)) {
                QVERIFY2(label->text() == pseudo(c.label), qPrintable(where + ": " + label->text()));
            }
            if (c.help) {
                const QString description = dialog->Control(c.id)->accessibleDescription();
                QVERIFY2(!description.contains(QString(c.help).simplified()), qPrintable(where + ": " + description));
                QVERIFY2(description.startsWith(QString(pseudo(c.help)).simplified().left(8)),
                         qPrintable(where + ": " + description));
            }
            CDropCombo* combo = dialog->Combo(c.id);
            if (!combo) continue;
            const tq47::ValueList items = model->Items(c.id);
            for (int row = 0; row < combo->count(); ++row) {
                const int index = combo->itemData(row).toInt();
                const QString text = combo->itemText(row);
                const QString plain = QString::fromStdString(tq47::ValueText(items, index));
                if (index < items.Count() && !items.items.empty() &&
                    tq47::IsWordItem(items.items[static_cast<std::size_t>(index)])) {
                    QVERIFY2(text != plain && text.startsWith('['), qPrintable(where + ": " + text));
                    ++words;
                } else if (!items.format || !QString(items.format).contains(QRegularExpression("[a-z]{2}"))) {
                    QVERIFY2(text == plain, qPrintable(where + ": " + text));
                }
            }
        }
        // The help bar shows the first control's help line, translated.
        const QString help = dialog->HelpDescription()->text();
        QVERIFY2(help.isEmpty() || help.startsWith('['), qPrintable(help));
        if (table->templateId == tq47::kDlgPowerSaving) {
            QCOMPARE(help, pseudo("Edit Power-ON Alpha Tag display"));
            QVERIFY(words > 10);
        }
    }
    english.dismiss();
    tq47::SetLanguage("", "");
    tq47::RadioData data = app.Doc().Data();
    const auto model = tq47::MakeDialogModel(tq47::kDlgPowerSaving);
    model->Open(data);
    const auto dialog = MakeParamDialog(*model, data, app.Prompter());
    QCOMPARE(dialog->windowTitle(), "Power Saving");
    QCOMPARE(dialog->Label(2153)->text(), "&Transmit Timer");
    QCOMPARE(dialog->Combo(2153)->itemText(1), "1   Mins");
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
