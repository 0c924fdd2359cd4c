// The file data viewer on Shift+F9: view only outside maintenance mode; in
// it, bytes edited in place by the hex rules, Escape cancelling one cell,
// the owner of the byte on the status line, F1, and OK alone handing the
// copy back to the document.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/image/radio_image.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui/link/file_data_dialog.h"
#include "ui_test_util.h"

using uitest::OnModal;
using uitest::Scratch;

class FileDataTest : public QObject {
    Q_OBJECT
private slots:
    void viewOnlyOutsideMaintenanceMode();
    void editsByteByByteInMaintenanceMode();
    void escapeAfterEditsLeavesTheDocument();
    void keepsItsSizeWhileEditing();
};

namespace {

const QString kStandardCode = "vesta-lumen";

CTQ47App& StartMaintenance(Scratch& s) {
    OnModal<PasswordDialog> password([](PasswordDialog* dialog) {
        QTest::keyClicks(dialog->Edit(), kStandardCode);
        dialog->accept();
    });
    return s.Start({"/m"});
}

// Shift+F9 on the grid; `drive` works the viewer while it is open.
bool RunViewer(CTQ47App& app, std::function<void(CFileDataDlg*)> drive) {
    OnModal<CFileDataDlg> modal([&](CFileDataDlg* dialog) {
        QApplication::setActiveWindow(dialog);
        dialog->Table()->setFocus();
        QApplication::processEvents();
        drive(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    QWidget* grid = app.MainFrame()->View()->Grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F9, Qt::ShiftModifier);
    return modal.Seen();
}

QLineEdit* OpenEditor(CFileDataDlg* dialog) {
    // An editor closed a moment ago may still wait for its deletion.
    for (auto* edit : dialog->Table()->findChildren<QLineEdit*>("byteEdit")) {
        if (edit->isVisible()) return edit;
    }
    return nullptr;
}

void Select(CFileDataDlg* dialog, std::size_t offset) {
    QTableView* table = dialog->Table();
    table->setCurrentIndex(table->model()->index(static_cast<int>(offset / 16), static_cast<int>(offset % 16)));
    table->setFocus();
    QApplication::processEvents();
}

QString Cell(CFileDataDlg* dialog, std::size_t offset) {
    return dialog->Table()
        ->model()
        ->index(static_cast<int>(offset / 16), static_cast<int>(offset % 16))
        .data()
        .toString();
}

}  // namespace

void FileDataTest::viewOnlyOutsideMaintenanceMode() {
    Scratch s;
    CTQ47App& app = s.Start();
    const tq47::RadioImage before = app.Doc().Data().image;
    const bool seen = RunViewer(app, [&](CFileDataDlg* dialog) {
        QAbstractItemModel* model = dialog->Table()->model();
        QCOMPARE(model->rowCount(), 456);
        QCOMPARE(model->columnCount(), 16);
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), "00000h");
        QCOMPARE(model->headerData(8, Qt::Vertical).toString(), "1dc00h");
        QCOMPARE(model->headerData(455, Qt::Vertical).toString(), "1f7f0h");
        QCOMPARE(model->headerData(15, Qt::Horizontal).toString(), "0f");
        QVERIFY(!dialog->Warning());
        Select(dialog, 0x5E);
        QVERIFY(dialog->StatusLine()->text().contains("scan: talk back"));
        // Enter, a hex digit and a double click open nothing.
        QTest::keyClick(dialog->Table(), Qt::Key_Return);
        QTest::keyClick(dialog->Table(), Qt::Key_A);
        const QRect cell = dialog->Table()->visualRect(dialog->Table()->currentIndex());
        QTest::mouseDClick(dialog->Table()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!OpenEditor(dialog));
        QVERIFY(dialog->isVisible());  // Enter did not close it either
        // F1: the viewer's topic.
        QTest::keyClick(dialog->Table(), Qt::Key_F1);
        QVERIFY(HelpWindow::Instance());
        QCOMPARE(HelpWindow::Instance()->CurrentLocation(), "dialogs.html#h131242");
        delete HelpWindow::Instance();
        QApplication::setActiveWindow(dialog);
        dialog->OkButton()->click();
    });
    QVERIFY(seen);
    QCOMPARE(app.Doc().Data().image, before);
    QVERIFY(!app.Doc().IsModified());
}

void FileDataTest::editsByteByByteInMaintenanceMode() {
    Scratch s;
    CTQ47App& app = StartMaintenance(s);
    QVERIFY(app.Maintenance());
    const std::uint8_t talkBackOn = static_cast<std::uint8_t>(app.Doc().Data().image[0x5E] | 0x10);
    const QString typed = QString("%1").arg(talkBackOn, 2, 16, QLatin1Char('0')).toUpper();
    const bool seen = RunViewer(app, [&](CFileDataDlg* dialog) {
        QVERIFY(dialog->Warning() && dialog->Warning()->isVisible());
        Select(dialog, 0x5E);
        const QString old = Cell(dialog, 0x5E);

        // "g" starts nothing; "a" opens the editor holding "A".
        QTest::keyClick(dialog->Table(), Qt::Key_G);
        QVERIFY(!OpenEditor(dialog));
        QTest::keyClicks(dialog->Table(), "a");
        QLineEdit* edit = OpenEditor(dialog);
        QVERIFY(edit);
        QCOMPARE(edit->text(), "A");
        // Escape cancels this cell only.
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(dialog->isVisible());
        QVERIFY(!OpenEditor(dialog));
        QCOMPARE(Cell(dialog, 0x5E), old);

        // Two characters that are no hex number restore the cell.
        Select(dialog, 0x5E);
        QTest::keyClick(dialog->Table(), Qt::Key_Return);
        edit = OpenEditor(dialog);
        QVERIFY(edit);
        QCOMPARE(edit->text(), old);
        edit->selectAll();
        QTest::keyClicks(edit, "zz");
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(Cell(dialog, 0x5E), old);
        QVERIFY(dialog->isVisible());

        // A byte typed whole.
        Select(dialog, 0x5E);

        QTest::keyClicks(dialog->Table(), typed.left(1));
        edit = OpenEditor(dialog);
        QVERIFY(edit);
        QCOMPARE(edit->text(), typed.left(1));
        QTest::keyClicks(edit, typed.mid(1));

        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(Cell(dialog, 0x5E), typed.toLower());
        // With no editor open, Escape is the dialog's: Cancel.
        QTest::keyClick(dialog->Table(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    QVERIFY(seen);
    // Escape closed it: nothing reached the document.
    QVERIFY(app.Doc().Data().image[0x5E] != talkBackOn);
    QVERIFY(!app.Doc().IsModified());

    const bool again = RunViewer(app, [&](CFileDataDlg* dialog) {
        Select(dialog, 0x5E);
        QTest::keyClicks(dialog->Table(), typed.left(1));
        QTest::keyClicks(OpenEditor(dialog), typed.mid(1));
        QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(dialog->Table(), Qt::Key_Return);  // opens the editor again, does not close
        QVERIFY(dialog->isVisible());
        QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
        dialog->OkButton()->setFocus();
        QTest::keyClick(dialog->OkButton(), Qt::Key_Return);
    });
    QVERIFY(again);
    QCOMPARE(app.Doc().Data().image[0x5E], talkBackOn);
    QVERIFY(app.Doc().IsModified());
    QVERIFY(app.Doc().CanUndo());
}

void FileDataTest::escapeAfterEditsLeavesTheDocument() {
    Scratch s;
    CTQ47App& app = StartMaintenance(s);
    const tq47::RadioImage before = app.Doc().Data().image;
    const bool seen = RunViewer(app, [&](CFileDataDlg* dialog) {
        Select(dialog, 0x300);
        QTest::keyClicks(dialog->Table(), "7");
        QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(Cell(dialog, 0x300), "07");
        QTest::keyClick(dialog->Table(), Qt::Key_Escape);
    });
    QVERIFY(seen);
    QCOMPARE(app.Doc().Data().image, before);
    QVERIFY(!app.Doc().IsModified());
}

// Cells whose owner text is long (a channel record's fields) and an edit
// leave the dialog as wide as it opened.
void FileDataTest::keepsItsSizeWhileEditing() {
    Scratch s;
    CTQ47App& app = StartMaintenance(s);
    const bool seen = RunViewer(app, [&](CFileDataDlg* dialog) {
        QApplication::processEvents();
        const QSize opened = dialog->size();
        for (const std::size_t offset : {std::size_t{0x5E}, std::size_t{0x300}, std::size_t{0x1000}}) {
            Select(dialog, offset);
            QTest::keyClicks(dialog->Table(), "7");
            QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
            QApplication::processEvents();
            QCOMPARE(dialog->size(), opened);
        }
        QVERIFY(!dialog->StatusLine()->text().isEmpty());
        QVERIFY(dialog->Table()->horizontalHeader()->length() <= dialog->Table()->viewport()->width());
    });
    QVERIFY(seen);
}

QTEST_MAIN(FileDataTest)
#include "tst_file_data.moc"
