// Editing in the main window with real key events: the in-cell editor and
// its filter, Escape, the commit target, cell actions and a picker, F3,
// paste, undo and redo with the modified flag, hidden columns, and the
// Visible and Channel Allocation dialogs. The grid's model is watched by
// the model tester throughout.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "core/editor/column_actions.h"
#include "core/image/data_file.h"
#include "core/image/tones.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/editor/allocation_dialog.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/channel_grid_view.h"
#include "ui/editor/form_view.h"
#include "ui/editor/picker_dialog.h"
#include "ui/editor/visible_dialog.h"
#include "ui/link/file_data_dialog.h"
#include "ui_test_util.h"

using uitest::OnModal;
using uitest::Scratch;
namespace cmd = tq47::cmd;

namespace {

struct Editing {
    Scratch scratch;
    CTQ47App& app = scratch.Start();
    CMainFrame* frame = app.MainFrame();
    RID47Evuv* view = frame->View();
    ChannelGridModel* model = view->Model();
    QAbstractItemModelTester tester{model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QSignalSpy refused{view, &RID47Evuv::Refused};

    Editing() {
        tq47::MakeDemoDocument(app.Doc().Data());
        view->Rebuild();
        frame->show();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        Grid()->setFocus();
    }
    tq47::RadioData& Data() { return app.Doc().Data(); }
    ChannelGridView* Grid() const { return static_cast<ChannelGridView*>(view->Grid()); }
    QString Text(int row, int column) const { return model->index(row, column).data().toString(); }
    void Go(int row, int column) {
        Grid()->setFocus();
        Grid()->setCurrentIndex(model->index(row, column));
    }
    CCellEdit* Editor() const { return Grid()->Editor(); }
    // A key to the focused widget, and whatever it posted (the editor
    // commits and closes queued).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    void Type(const QString& text) {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
            QTest::keyClick(target, c.toLatin1());
        }
    }
};

// What a widget painted while it was watched.
struct PaintedRegion : QObject {
    QRegion region;
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

}  // namespace

class EditTest : public QObject {
    Q_OBJECT
private slots:
    void typingOpensTheEditorAndEnterCommits();
    void escapeCancelsAndUnchangedTextChangesNothing();
    void theEditorTakesOnlyTheRadiosCharacters();
    void f2AndMenuCommandsFinishTheEditOnItsCell();
    void spaceActsAndPicksAndRefusesWithABeep();
    void f3ComplementsAndMarksModified();
    void pasteUndoAndRedoFollowTheCleanState();
    void hiddenColumnsCannotBeActedOn();
    void visibleDialogEnterFlipsTheFocusedBox();
    void allocationDialogCommitsByKeysAndOkIsOneStep();
    void allocationClampsCountsAndLeavesOtherGroupsScan();
    void saveKeepsCursorSelectionAndScroll();
    void aValueKeptOtherThanPastedIsSaid();
    void dcsPickerShowsEveryCodeAtOnce();
};

void EditTest::typingOpensTheEditorAndEnterCommits() {
    Editing e;
    QSignalSpy changed(e.model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(e.model, &QAbstractItemModel::modelReset);
    e.Go(1, tq47::kColReceive);
    e.Type("1");
    QVERIFY(e.Editor());
    QCOMPARE(e.Editor()->text(), "1");
    QVERIFY(!e.Editor()->hasSelectedText());  // the next key appends
    e.Type("51.0031");
    e.Key(Qt::Key_Return);
    QVERIFY(!e.Editor());
    QCOMPARE(e.Text(1, tq47::kColReceive), "151.00500");
    QCOMPARE(e.Text(1, tq47::kColTransmit), "151.00500");  // TX follows with an offset of 0
    QVERIFY(e.app.Doc().IsModified());
    QVERIFY(e.frame->Action(cmd::kEditUndo)->isEnabled());
    // The cells that depend on Receive were redrawn, nothing was reset.
    QCOMPARE(reset.count(), 0);
    QSet<int> columns;
    for (const auto& args : changed) {
        const QModelIndex from = args.at(0).toModelIndex();
        QCOMPARE(from.row(), 1);
        columns.insert(from.column());
    }
    QCOMPARE(columns, (QSet<int>{4, 5, 21, 22, 23}));
    QCOMPARE(QApplication::focusWidget(), e.Grid());

    // A typed tag: the editor opens holding the character; "!" opens nothing.
    e.Go(0, tq47::kColTag);
    e.Type("!");
    QVERIFY(!e.Editor());
    e.Type("w");
    QVERIFY(e.Editor());
    QCOMPARE(e.Editor()->text(), "W");
}

void EditTest::escapeCancelsAndUnchangedTextChangesNothing() {
    Editing e;
    tq47::ChannelEntry& c = e.Data().channels.channels[0];
    c.txFrequency = 15900000;  // a split of its own
    e.view->Rebuild();
    e.Go(0, tq47::kColReceive);
    e.Key(Qt::Key_Return);
    QVERIFY(e.Editor());
    QCOMPARE(e.Editor()->selectedText(), "154.13000");
    e.Type("160");
    e.Key(Qt::Key_Escape);
    QVERIFY(!e.Editor());
    QCOMPARE(c.rxFrequency, 15413000);
    QCOMPARE(c.txFrequency, 15900000);
    QVERIFY(!e.app.Doc().IsModified());

    // Enter, Enter: the text was not changed, the split stays.
    e.Go(0, tq47::kColReceive);
    e.Key(Qt::Key_Return);
    e.Key(Qt::Key_Return);
    QCOMPARE(c.txFrequency, 15900000);
    QVERIFY(!e.app.Doc().IsModified());
    QVERIFY(!e.app.Doc().CanUndo());
}

void EditTest::theEditorTakesOnlyTheRadiosCharacters() {
    Editing e;
    e.Go(2, tq47::kColTag);
    e.Key(Qt::Key_Return);
    e.Type("ab.c~d");
    QCOMPARE(e.Editor()->text(), "ABCD");
    // Pasted text goes through the same filter: all of it or nothing.
    QApplication::clipboard()->setText("x.y");
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Editor()->text(), "ABCD");
    QApplication::clipboard()->setText("ef");
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Editor()->text(), "ABCDEF");
    e.Type("ghi");
    QCOMPARE(e.Editor()->text(), "ABCDEFGH");  // eight at most
    e.Key(Qt::Key_Return);
    QCOMPARE(e.Text(2, tq47::kColTag), "ABCDEFGH");

    // A frequency takes digits, "." and space only.
    e.Go(2, tq47::kColTransmit);
    e.Type("x");
    QVERIFY(!e.Editor());
    e.Type("1");
    e.Type("55-a.5");
    QCOMPARE(e.Editor()->text(), "155.5");
}

void EditTest::f2AndMenuCommandsFinishTheEditOnItsCell() {
    Editing e;
    e.Go(3, tq47::kColTag);
    e.Type("NORTH");
    QVERIFY(e.Editor());
    e.Key(Qt::Key_F2);
    QCOMPARE(e.Data().channels.channels[3].tag, "NORTH   ");
    QCOMPARE(e.Data().cursor.group, 1);
    QCOMPARE(e.Text(0, 0), " 13");

    // A menu command: the edit is committed to the cell it was opened on.
    e.Go(2, tq47::kColTag);
    e.Type("SOUTH");
    e.frame->OnCommand(cmd::kItemFirst + 14);  // show Clock Shift
    QVERIFY(!e.Editor());
    QCOMPARE(e.Data().channels.channels[14].tag, "SOUTH   ");
    QCOMPARE(e.app.Doc().UndoSteps().Count(), 2u);
}

void EditTest::spaceActsAndPicksAndRefusesWithABeep() {
    Editing e;
    e.Go(0, tq47::kColWideNarrow);
    e.Key(Qt::Key_Space);
    QCOMPARE(e.Text(0, tq47::kColWideNarrow), "N");
    e.Go(0, tq47::kColPowerL);
    e.Key(Qt::Key_Space);
    QCOMPARE(e.Text(0, tq47::kColPowerL), "2");

    // SC opens the scan picker on the present value; OK takes the choice.
    e.Go(0, tq47::kColScan);
    OnModal<PickerDialog> pick([](PickerDialog* d) {
        QCOMPARE(d->windowTitle(), "Scan Mode");
        QCOMPARE(d->List()->currentRow(), 0);
        d->List()->setCurrentRow(2);
        QTest::keyClick(d->List(), Qt::Key_Return);
    });
    e.Key(Qt::Key_Space);
    QVERIFY(pick.Seen());
    QCOMPARE(e.Text(0, tq47::kColScan), "U");

    // A tone code not in the table: nothing selected, and OK changes nothing.
    e.Data().channels.channels[1].attr[4] = 90;
    e.view->Rebuild();
    e.Go(1, tq47::kColEncode);
    QCOMPARE(e.Text(1, tq47::kColEncode), "???");
    OnModal<PickerDialog> none([](PickerDialog* d) {
        QVERIFY(d->List()->selectedItems().isEmpty());
        d->accept();
    });
    e.Key(Qt::Key_Space);
    QVERIFY(none.Seen());
    QCOMPARE(e.Data().channels.channels[1].attr[4], 90);

    // Opt without the SUBSIG unit: a beep and nothing else.
    e.frame->OnCommand(cmd::kItemFirst + 14);
    e.Go(0, tq47::kColOptionBit);
    const QString before = e.Text(0, tq47::kColOptionBit);
    e.Key(Qt::Key_Space);
    QCOMPARE(e.refused.count(), 1);
    QCOMPARE(e.Text(0, tq47::kColOptionBit), before);

    // Shift+F9 opens the file data viewer; cancelled, it changes nothing.
    const std::size_t steps = e.app.Doc().UndoSteps().Count();
    OnModal<CFileDataDlg> viewer([](CFileDataDlg* d) { d->reject(); });
    e.Key(Qt::Key_F9, Qt::ShiftModifier);
    QVERIFY(viewer.Seen());
    QCOMPARE(e.app.Doc().UndoSteps().Count(), steps);
    QVERIFY(!QApplication::activeModalWidget());
}

void EditTest::f3ComplementsAndMarksModified() {
    Editing e;
    e.view->NextGroup();  // EMS: DCS
    e.Go(0, tq47::kColDecode);
    QCOMPARE(e.Text(0, tq47::kColDecode), "032");
    e.Key(Qt::Key_F3);
    QCOMPARE(e.Text(0, tq47::kColDecode), "051");
    QVERIFY(e.app.Doc().IsModified());
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.Text(0, tq47::kColDecode), "032");
    QVERIFY(!e.app.Doc().IsModified());
}

void EditTest::pasteUndoAndRedoFollowTheCleanState() {
    Editing e;
    const QString file = e.scratch.Work("demo.tqd");
    e.Go(4, tq47::kColWideNarrow);
    QApplication::clipboard()->setText("N");
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Text(4, tq47::kColWideNarrow), "N");
    // An empty clipboard and a wrong text are refused; nothing changes.
    QApplication::clipboard()->clear();
    e.Go(4, tq47::kColTag);
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Text(4, tq47::kColTag), "FIRE-05 ");
    QApplication::clipboard()->setText(QString(100000, 'A'));
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.refused.count(), 2);
    QCOMPARE(e.app.Doc().UndoSteps().Count(), 1u);

    // Copy a cell, paste it on another row.
    e.Go(4, tq47::kColTag);
    e.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "FIRE-05 ");
    e.Go(6, tq47::kColTag);
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Text(6, tq47::kColTag), "FIRE-05 ");
    // A block of cells: tabs between cells, a return between rows.
    e.Go(0, tq47::kColWideNarrow);
    e.Key(Qt::Key_Right, Qt::ShiftModifier);
    e.Key(Qt::Key_Down, Qt::ShiftModifier);
    e.Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "W\tFIRE-01 \rW\tFIRE-02 ");

    // Saved: clean. Undo makes it modified, redo clean again.
    e.app.Doc().Data().fileLoaded = true;
    QVERIFY(tq47::WriteDataFile(file.toStdString(), e.Data().image, e.Data().txOffset).Ok());
    e.app.Doc().SetModifiedFlag(false);
    QCOMPARE(e.app.Doc().OpenDocumentFile(file.toStdString()), tq47::OpenResult::kOpened);
    e.Go(6, tq47::kColTag);
    QApplication::clipboard()->setText("SAVED");
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(e.app.Doc().OnFileSave());
    QVERIFY(!e.app.Doc().IsModified());
    QSignalSpy redrawn(e.model, &QAbstractItemModel::dataChanged);
    PaintedRegion painted(e.Grid()->viewport());
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.Text(6, tq47::kColTag), "FIRE-05 ");
    // Only the row of the channel the step changed is redrawn.
    QCOMPARE(redrawn.count(), 1);
    QCOMPARE(redrawn[0][0].toModelIndex().row(), 6);
    QCOMPARE(redrawn[0][1].toModelIndex().row(), 6);
    QVERIFY(painted.region.contains(e.Grid()->visualRect(e.model->index(6, tq47::kColTag))));
    QVERIFY(!painted.region.contains(e.Grid()->visualRect(e.model->index(12, tq47::kColTag))));
    QVERIFY(e.app.Doc().IsModified());
    e.Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e.Text(6, tq47::kColTag), "SAVED   ");
    QVERIFY(!e.app.Doc().IsModified());
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    e.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.Text(6, tq47::kColTag), "SAVED   ");
    // Undo from another group brings the grid back to the step's group.
    e.Go(6, tq47::kColTag);
    e.Key(Qt::Key_Delete);  // no edit
    e.view->NextGroup();
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.Data().cursor.group, 0);
    QCOMPARE(e.Grid()->currentIndex().row(), 6);
    QVERIFY(!e.frame->Action(cmd::kEditUndo)->isEnabled());
}

void EditTest::hiddenColumnsCannotBeActedOn() {
    Editing e;
    e.Go(0, tq47::kColReceive);
    e.frame->OnCommand(cmd::kItemFirst + 3);  // hide Frequency
    QVERIFY(e.Grid()->isColumnHidden(tq47::kColReceive));
    QCOMPARE(e.Grid()->currentIndex().column(), 0);
    // The keyboard steps over hidden columns.
    e.Go(0, tq47::kColTag);
    e.Key(Qt::Key_Right);
    QCOMPARE(e.Grid()->currentIndex().column(), int(tq47::kColToneType));
    // Even a cell made current by hand is not acted on.
    e.Grid()->setCurrentIndex(e.model->index(0, tq47::kColTransmit));
    QVERIFY(e.Grid()->currentIndex().column() != tq47::kColTransmit);
    QVERIFY(!(e.model->flags(e.model->index(0, tq47::kColReceive)) & Qt::ItemIsEditable));
    e.Key(Qt::Key_Space);
    QCOMPARE(e.Data().channels.channels[0].Field(tq47::rec::kTxOff), 0);
}

void EditTest::visibleDialogEnterFlipsTheFocusedBox() {
    Editing e;
    OnModal<CVisibleDlg> visible([](CVisibleDlg* d) {
        QVERIFY(d->Box(10)->isChecked());
        QVERIFY(!d->Box(14)->isChecked());
        d->Box(10)->setFocus();
        QTest::keyClick(d->Box(10), Qt::Key_Return);
        QVERIFY(!d->Box(10)->isChecked());
        QVERIFY(d->isVisible());
        d->Box(14)->setChecked(true);
        d->OkButton()->setFocus();
        QTest::keyClick(d->OkButton(), Qt::Key_Return);
    });
    e.frame->OnCommand(cmd::kItemVisible);
    QVERIFY(visible.Seen());
    QCOMPARE(e.app.Settings().columnFlags[10], 0);
    QCOMPARE(e.app.Settings().columnFlags[14], 1);
    QVERIFY(e.Grid()->isColumnHidden(tq47::kColAni));
    QVERIFY(!e.Grid()->isColumnHidden(tq47::kColClockShiftTx));
    QSettings ini(e.scratch.IniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("ITEM/ITEM10").toInt(), 0);
    QCOMPARE(ini.value("ITEM/ITEM14").toInt(), 1);
}

void EditTest::allocationDialogCommitsByKeysAndOkIsOneStep() {
    Editing e;
    bool tooMany = false;
    OnModal<CChannelAllocDlg> allocate([&](CChannelAllocDlg* d) {
        QCOMPARE(d->CountField(0)->text(), "012");
        QLineEdit* count = d->CountField(0);
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, "14");
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(count->text(), "014");
        QVERIFY(d->isVisible());  // Enter in a field never presses OK
        QCOMPARE(d->HelpDescription()->text(), "Edit Channel Number(1-200)");
        // Too many: message 6, the old count back.
        OnModal<QMessageBox> message([&](QMessageBox* box) {
            tooMany = box->text() == "Too many channels";
            box->accept();
        });
        QLineEdit* five = d->CountField(5);
        five->setFocus();
        five->selectAll();
        QTest::keyClicks(five, "199");
        QTest::keyClick(five, Qt::Key_Return);
        QCOMPARE(five->text(), "000");
        QLineEdit* tag = d->TagField(0);
        tag->setFocus();
        tag->selectAll();
        QTest::keyClicks(tag, "fire.x");
        QTest::keyClick(tag, Qt::Key_Return);
        QCOMPARE(tag->text(), "FIREX   ");
        d->OkButton()->setFocus();
        QTest::keyClick(d->OkButton(), Qt::Key_Return);
    });
    e.frame->OnCommand(cmd::kChannelAllocation);
    QVERIFY(allocate.Seen());
    QVERIFY(tooMany);
    QCOMPARE(e.model->rowCount(), 14);
    QCOMPARE(e.view->GroupLine(), " Group   1  TAG [FIREX   ]  (  14  Channels )");
    QCOMPARE(e.app.Doc().UndoSteps().Count(), 1u);
    // The window's own keys again, now that the dialog is gone.
    e.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.frame));
    e.Grid()->setFocus();
    e.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.model->rowCount(), 12);
    QCOMPARE(e.view->GroupLine(), " Group   1  TAG [FIRE    ]  (  12  Channels )");

    // Cancel leaves everything.
    OnModal<CChannelAllocDlg> cancel([](CChannelAllocDlg* d) {
        d->CountField(0)->setText("1");
        d->TagField(0)->setFocus();
        d->reject();
    });
    e.frame->OnCommand(cmd::kChannelAllocation);
    QVERIFY(cancel.Seen());
    QCOMPARE(e.model->rowCount(), 12);
    QVERIFY(!e.app.Doc().IsModified());
}

// A count above 200 or below 0 is clamped; 200 beside other groups is too
// many. A count moves only its own group's scan choice: group 2 keeps SCAN
// though its scanning channel went to group 1.
void EditTest::allocationClampsCountsAndLeavesOtherGroupsScan() {
    Editing e;
    tq47::RadioData& data = e.Data();
    for (auto& g : data.channels.groups) g.count = g.flag1 = g.flag2 = g.priority = 0;
    for (auto& c : data.channels.channels) c.SetScanAttribute(0);
    data.channels.groups[0].count = 10;
    data.channels.groups[1].count = 10;
    data.channels.groups[1].flag2 = 1;
    data.channels.channels[10].SetScanAttribute(1);
    for (int n = 0; n < 20; ++n) data.channels.channels[n].SetProgrammed(true);
    tq47::StoreAllToImage(data);
    e.view->Rebuild();
    QStringList messages;
    OnModal<CChannelAllocDlg> allocate([&](CChannelAllocDlg* d) {
        const auto type = [&](int group, const char* text) {
            QLineEdit* count = d->CountField(group);
            count->setFocus();
            count->selectAll();
            QTest::keyClicks(count, text);
            QTest::keyClick(count, Qt::Key_Return);
        };
        OnModal<QMessageBox> tooMany([&](QMessageBox* box) {
            messages << box->text();
            box->accept();
        });
        type(2, "300");  // 200 beside 20: too many, the old count back
        QCOMPARE(d->CountField(2)->text(), "000");
        QCOMPARE(messages, QStringList{"Too many channels"});
        type(2, "-4");
        QCOMPARE(d->CountField(2)->text(), "000");
        auto* scan2 = d->findChild<QComboBox*>("scan1");
        QCOMPARE(scan2->currentText(), "SCAN    ");
        type(0, "11");  // channel 11, the scanning one, joins group 1
        QCOMPARE(d->CountField(0)->text(), "011");
        QCOMPARE(scan2->currentText(), "SCAN    ");
        QVERIFY(d->findChild<QComboBox*>("scan0")->isEnabled());
        d->OkButton()->setFocus();
        QTest::keyClick(d->OkButton(), Qt::Key_Return);
    });
    e.frame->OnCommand(cmd::kChannelAllocation);
    QVERIFY(allocate.Seen());
    QCOMPARE(data.channels.groups[0].count, 11);
    QCOMPARE(data.channels.groups[1].count, 10);
    QCOMPARE(data.channels.groups[2].count, 0);
    QCOMPARE(data.channels.groups[1].flag2, 1);
}

// Save rebuilds nothing: the cursor, the selection and the scroll position
// stay, so a following Space acts on the cell the user was on.
void EditTest::saveKeepsCursorSelectionAndScroll() {
    Editing e;
    tq47::RadioData& data = e.Data();
    for (auto& g : data.channels.groups) g.count = 0;
    data.channels.groups[0].count = 150;
    for (int n = 0; n < 150; ++n) data.channels.channels[n].SetProgrammed(true);
    tq47::StoreAllToImage(data);
    const QString file = e.scratch.Work("kept.tqd");
    QVERIFY(tq47::WriteDataFile(file.toStdString(), data.image, data.txOffset).Ok());
    QCOMPARE(e.app.Doc().OpenDocumentFile(file.toStdString()), tq47::OpenResult::kOpened);
    QCOMPARE(e.model->rowCount(), 150);
    e.Go(120, tq47::kColWideNarrow);
    e.Key(Qt::Key_Space);  // W -> N: modified
    QVERIFY(e.app.Doc().IsModified());
    e.Key(Qt::Key_Down, Qt::ShiftModifier);
    e.Grid()->scrollTo(e.model->index(140, tq47::kColWideNarrow));
    const QModelIndex current = e.Grid()->currentIndex();
    const QModelIndexList selected = e.Grid()->selectionModel()->selectedIndexes();
    const int scroll = e.Grid()->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    QCOMPARE(selected.size(), 2);
    e.frame->OnCommand(cmd::kFileSave);
    QVERIFY(!e.app.Doc().IsModified());
    QCOMPARE(e.Grid()->currentIndex(), current);
    QCOMPARE(e.Grid()->selectionModel()->selectedIndexes(), selected);
    QCOMPARE(e.Grid()->verticalScrollBar()->value(), scroll);
}

// 450 MHz pasted into a VHF receive cell is kept as 174 MHz: the status bar
// says so.
void EditTest::aValueKeptOtherThanPastedIsSaid() {
    Editing e;
    e.Go(1, tq47::kColReceive);
    QApplication::clipboard()->setText("450.00000");
    e.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Text(1, tq47::kColReceive), "174.00000");
    QCOMPARE(e.frame->statusBar()->currentMessage(), "Kept 174.00000");
    // Typed the same way; a value taken as given says nothing.
    e.Type("120");
    e.Key(Qt::Key_Return);
    QCOMPARE(e.frame->statusBar()->currentMessage(), "Kept 134.00000");
    e.Go(1, tq47::kColReceive);
    e.Type("151");
    e.Key(Qt::Key_Return);
    QCOMPARE(e.frame->statusBar()->currentMessage(), "");
}

// The DCS picker's 107 codes in columns of 50 pixels, every column in view
// without a sideways scroll, also with a font twice as large.
void EditTest::dcsPickerShowsEveryCodeAtOnce() {
    for (const qreal scale : {1.0, 2.0}) {
        const tq47::Picker picker = tq47::TonePicker(tq47::kToneDcs, 0, tq47::kColDecode);
        QWidget parent;
        if (scale != 1.0) {
            QFont font = parent.font();
            font.setPointSizeF(font.pointSizeF() * scale);
            parent.setFont(font);
        }
        PickerDialog dialog(picker, &parent);
        dialog.setWindowFlag(Qt::Window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.List();
        if (scale == 1.0) QCOMPARE(list->gridSize().width(), 50);
        const QRect viewport = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row) {
            const QRect item = list->visualItemRect(list->item(row));
            QVERIFY2(viewport.contains(item), qPrintable(QString("%1 at scale %2").arg(row).arg(scale)));
        }
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
