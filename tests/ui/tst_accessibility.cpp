// The window program as a screen reader finds it, through Qt's QAccessible
// interfaces: every control of the main window, the help window and every
// dialog (the list the screenshots tool renders) that takes the focus has a
// name, the parameter dialogs describe their controls with their help
// lines, every cell of the channel grid says its channel, its column's
// header and its text, and the grid's focus can be seen.
#include <QAccessible>
#include <QImage>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/dialogs/dialog_table.h"
#include "core/editor/grid_spoken.h"
#include "core/menus/help_contexts.h"
#include "ui/app/dialog_gallery.h"
#include "ui/app/main_frame.h"
#include "ui/editor/channel_grid_model.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui/settings/param_dialog.h"
#include "ui_test_util.h"

using uitest::Scratch;

namespace {

QString Describe(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    const QString what = object ? QString("%1 '%2'").arg(object->metaObject()->className(), object->objectName())
                                : QString("(no object)");
    return QString("%1 role %2").arg(what).arg(static_cast<int>(iface->role()));
}

// The name a screen reader says. A combo box on Linux gives its current
// text as its name and is named by the label that has it as buddy (the
// Labelled relation), so there the label or a name set on the combo counts.
QString SpokenName(QAccessibleInterface* iface) {
    if (iface->role() != QAccessible::ComboBox) return iface->text(QAccessible::Name).trimmed();
    if (auto* widget = qobject_cast<QWidget*>(iface->object()); widget && !widget->accessibleName().isEmpty()) {
        return widget->accessibleName();
    }
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        const QString name = label->text(QAccessible::Name).trimmed();
        if (!name.isEmpty()) return name;
    }
    return {};
}

// A control the keyboard or a click can put the focus on, on the screen now.
bool Focusable(QAccessibleInterface* iface) {
    auto* widget = qobject_cast<QWidget*>(iface->object());
    if (widget) return widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
    return iface->state().focusable && !iface->state().invisible;
}

// Walks the tree below `iface` and lists each focusable control without a
// name. A table's or list's children are its cells (the grid's own check
// reads those); a combo box's are its popup list and its editor, which its
// name stands for.
void Walk(QAccessibleInterface* iface, const QString& where, QStringList& unnamed, int& controls) {
    if (Focusable(iface)) {
        ++controls;
        if (SpokenName(iface).isEmpty()) unnamed << where + ": " + Describe(iface);
    }
    switch (iface->role()) {
    case QAccessible::ComboBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree: return;
    default: break;
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* child = iface->child(i)) Walk(child, where, unnamed, controls);
    }
}

QStringList Unnamed(QWidget* window, const QString& where, int* count = nullptr) {
    QStringList unnamed;
    int controls = 0;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    if (!iface) return {where + ": no accessible interface"};
    Walk(iface, where, unnamed, controls);
    if (count) *count = controls;
    return unnamed;
}

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The screen reader's view of the grid after a rebuild. The offscreen
// platform has no accessibility bridge, so the views send no change events
// and the table keeps the cells of the rows it had: it is asked anew, as a
// bridge's reset would have it.
QAccessibleInterface* Reread(QTableView* grid) {
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(grid)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    return QAccessible::queryAccessibleInterface(grid);
}

// The screen reader's view of the grid's cell (row, column).
QAccessibleInterface* Cell(QTableView* grid, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
}

QString Header(const QList<QAccessibleInterface*>& headers) {
    return headers.isEmpty() || !headers.first() ? QString() : headers.first()->text(QAccessible::Name);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void everyControlOfTheMainWindowAndTheHelpHasAName();
    void everyControlOfEveryDialogHasANameAndItsHelpLine();
    void gridCellsSayTheirChannelColumnAndText();
    void gridFocusIsVisible();
};

void AccessibilityTest::cleanup() {
    if (HelpWindow* help = HelpWindow::Instance()) delete help;
}

void AccessibilityTest::everyControlOfTheMainWindowAndTheHelpHasAName() {
    Scratch s;
    CTQ47App& app = s.Start();
    CMainFrame* frame = app.MainFrame();
    frame->show();
    Settle();
    int controls = 0;
    QStringList unnamed = Unnamed(frame, "main window", &controls);
    QVERIFY2(controls > 0, "the grid at least takes the focus");
    // The header panel's values name themselves by their labels.
    const QString serial = frame->View()->findChild<QLabel*>("headerValue0")->accessibleName();
    QVERIFY2(serial.startsWith("Serial No"), qPrintable(serial));

    HelpWindow* help = HelpWindow::ShowContext(tq47::help::kContents);
    Settle();
    unnamed += Unnamed(help, "help window");
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
}

void AccessibilityTest::everyControlOfEveryDialogHasANameAndItsHelpLine() {
    Scratch s;
    CTQ47App& app = s.Start();
    app.MainFrame()->show();
    QStringList unnamed;
    QStringList visited;
    QStringList undescribed;
    const bool built = VisitDialogs(app, [&](QDialog& dialog, const QString& name) {
        dialog.show();
        Settle();
        int controls = 0;
        unnamed += Unnamed(&dialog, name, &controls);
        if (controls == 0) unnamed << name + ": nothing takes the focus";
        visited << name;
        // A parameter dialog's control is named by its label and described
        // by the help line the help bar shows for it.
        if (auto* param = qobject_cast<CParamDialog*>(&dialog)) {
            for (const tq47::DialogControl& c : param->Model().Table().controls) {
                QWidget* control = param->Control(c.id);
                if (QLabel* label = param->Label(c.id)) {
                    if (label->buddy() != control) undescribed << name + ": " + label->text() + " is no buddy";
                    if (!control->accessibleName().startsWith(
                            QString::fromStdString(tq47::SpokenLabel(label->text().toStdString())))) {
                        undescribed << name + ": " + control->accessibleName() + " is not " + label->text();
                    }
                }
                if (c.help && !control->accessibleDescription().startsWith(QString::fromUtf8(c.help).simplified())) {
                    undescribed << name + ": " + control->accessibleName() + " is not described by its help line";
                }
            }
        }
        dialog.hide();
        return true;
    });
    QVERIFY2(built, "every dialog of the list was built");
    // The shell's four, the parameter dialogs and their variants, the
    // editor's, the file data viewer, import, compare and the fleet.
    QVERIFY2(visited.size() >= 30, qPrintable(visited.join(' ')));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join('\n')));
}

void AccessibilityTest::gridCellsSayTheirChannelColumnAndText() {
    Scratch s;
    CTQ47App& app = s.Start();
    tq47::RadioData& data = app.Doc().Data();
    for (auto& g : data.channels.groups) g.count = 0;
    data.channels.groups[0].count = 8;
    data.channels.groups[1].count = 6;
    for (int n = 0; n < 14; ++n) data.channels.channels[n].SetProgrammed(true);
    data.channels.channels[11].rxFrequency = 15429500;
    tq47::SelectGroup(data, 1);
    CMainFrame* frame = app.MainFrame();
    RID47Evuv* view = frame->View();
    view->Rebuild();
    frame->show();
    Settle();
    QTableView* grid = view->Grid();
    ChannelGridModel* model = view->Model();

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->tableInterface()->rowCount(), 6);
    QCOMPARE(table->tableInterface()->columnCount(), tq47::kGridColumnCount);

    // The sentence a screen reader says on channel 12's frequency.
    QAccessibleInterface* twelve = Cell(grid, 3, tq47::kColReceive);
    QVERIFY(twelve);
    QCOMPARE(twelve->text(QAccessible::Name), "Channel 12, Receive, 154.29500");

    // Every cell: its row header, its column header and its text.
    const QString blank = QString::fromStdString(tq47::StringText(tq47::kStrSpokenBlank));
    QStringList wrong;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            QAccessibleInterface* cell = Cell(grid, row, column);
            if (!cell || !cell->tableCellInterface()) {
                wrong << QString("no cell %1,%2").arg(row).arg(column);
                continue;
            }
            const QString rowName = Header(cell->tableCellInterface()->rowHeaderCells());
            const QString columnName = Header(cell->tableCellInterface()->columnHeaderCells());
            const QString text = model->index(row, column).data().toString().trimmed();
            const QString expected = QString::fromStdString(tq47::FormatString(
                tq47::kStrSpokenCell, tq47::JoinInserts({rowName.toStdString(), columnName.toStdString(),
                                                         (text.isEmpty() ? blank : text).toStdString()})));
            const QString channel = model->index(row, tq47::kColChn).data().toString().trimmed();
            if (rowName != "Channel " + channel || columnName.isEmpty() || cell->text(QAccessible::Name) != expected) {
                wrong << QString("%1,%2: '%3' (row '%4', column '%5', text '%6')")
                             .arg(row)
                             .arg(column)
                             .arg(cell->text(QAccessible::Name), rowName, columnName, text);
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

    // An edit is heard at once: the cell reads the new value.
    QVERIFY(model->setData(model->index(3, tq47::kColReceive), "155.5"));
    QCOMPARE(Cell(grid, 3, tq47::kColReceive)->text(QAccessible::Name), "Channel 12, Receive, 155.50000");
    // F2: the cells say the next group's channels.
    view->NextGroup();
    Settle();
    QCOMPARE(Reread(grid)->tableInterface()->rowCount(), 8);
    QCOMPARE(Cell(grid, 0, tq47::kColChn)->text(QAccessible::Name), "Channel 1, Chn, 1");
}

// The cursor's cell shows a focus frame while the grid has the focus, and
// none once it has gone; the frame is all that differs (no selection).
void AccessibilityTest::gridFocusIsVisible() {
    Scratch s;
    CTQ47App& app = s.Start();
    CMainFrame* frame = app.MainFrame();
    frame->show();
    QApplication::setActiveWindow(frame);
    QTableView* grid = frame->View()->Grid();
    grid->setCurrentIndex(grid->model()->index(1, tq47::kColReceive));
    grid->selectionModel()->clearSelection();
    grid->setFocus(Qt::TabFocusReason);
    Settle();
    QVERIFY(grid->hasFocus());
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QImage focused = grid->viewport()->grab(cell).toImage();
    grid->clearFocus();
    Settle();
    QVERIFY(!grid->hasFocus());
    const QImage unfocused = grid->viewport()->grab(cell).toImage();
    QVERIFY2(focused != unfocused, "the focused cell looks like any other");
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
