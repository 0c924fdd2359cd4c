// Renders the main window, the application shell's dialogs, the fifteen
// parameter dialogs, the print preview and the file data viewer to PNG files,
// so a person can look at them: tq47win-screenshots OUTDIR [FILE.tqd
// [RADIO]], the main window with FILE.tqd open when one is given. With
// RADIO, the device of a (virtual) radio, it also uploads from it through the
// access gauge and renders the gauge during the transfer and the main window
// after it: the first group, the next group after F2, and the group after
// that, which has channels that are not programmed; then Radio > Alignment:
// the ALIGNMENT dialog and the adjust dialog; then Radio > Program Several
// Radios writing the document back into it. Last, the main window, a
// parameter dialog and the access gauge on a dark desktop.
// Runs in a scratch working directory so no settings file is touched.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/base/string_table.h"
#include "core/dialogs/dialog_model.h"
#include "core/editor/cell_text.h"
#include "core/editor/column_actions.h"
#include "core/image/tones.h"
#include "core/menus/commands.h"
#include "core/settings/two_tone.h"

#include "core/app/app_settings.h"
#include "core/app/fleet_leads.h"
#include "core/app/port_choices.h"
#include "core/menus/help_contexts.h"
#include "ui/alignment/adjust_dialog.h"
#include "ui/alignment/alignment_dialog.h"
#include "ui/alignment/alignment_feature.h"
#include "ui/app/dialog_gallery.h"
#include "ui/app/icons.h"
#include "ui/app/main_frame.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/tq47_app.h"
#include "ui/base/qt_colours.h"
#include "ui/editor/allocation_dialog.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/channel_grid_view.h"
#include "ui/editor/form_view.h"
#include "ui/editor/picker_dialog.h"
#include "ui/editor/visible_dialog.h"
#include "ui/help/help_window.h"
#include "ui/interchange/compare_dialog.h"
#include "ui/interchange/import_dialog.h"
#include "ui/link/access_gauge.h"
#include "ui/link/file_data_dialog.h"
#include "ui/link/fleet_dialog.h"
#include "ui/link/serial_ports.h"
#include "ui/report/report_printing.h"
#include "ui/settings/field_edit.h"
#include "ui/settings/param_dialog.h"
#include "ui/settings/parameter_dialogs.h"

namespace {

// A widget as it is on the screen now.
bool Grab(QWidget* widget, const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name + ".png");
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Shown, laid out and painted first.
bool Save(QWidget* widget, const QString& dir, const QString& name) {
    widget->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return Grab(widget, dir, name);
}

bool AlignmentShots(CTQ47App& app, const QString& out);

// Radio > Upload from `device` into a new document, with the shots along the way.
bool RadioShots(CTQ47App& app, const QString& device, const QString& out) {
    CMainFrame* frame = app.MainFrame();
    app.Doc().OnFileNew();
    app.Settings().comPort = 1;
    app.Settings().portPaths[0] = device.toStdString();
    // Wide enough for every column shown.
    auto* grid = static_cast<ChannelGridView*>(frame->View()->Grid());
    int columns = 0;
    for (int c = 0; c < tq47::kGridColumnCount; ++c) columns += grid->isColumnHidden(c) ? 0 : grid->ColumnWidth(c);
    frame->resize(std::max(frame->width(), columns + frame->width() - grid->viewport()->width() + 4), 600);

    bool gaugeShot = false;
    bool ok = true;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* gauge = qobject_cast<CAccessGaugeDlg*>(modal)) {
            if (!gaugeShot && gauge->ProgressBar() && gauge->ProgressBar()->value() >= 20) {
                gaugeShot = true;
                ok = Grab(gauge, out, "access_gauge") && ok;
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->text() != "Upload is completed") ok = false;
            std::printf("%s\n", qPrintable(box->text()));
            box->accept();
        }
    });
    watch.start();
    frame->OnCommand(tq47::cmd::kUpload);
    watch.stop();
    ok = gaugeShot && ok;
    ok = Save(frame, out, "main_uploaded") && ok;
    frame->View()->NextGroup();
    ok = Save(frame, out, "main_next_group") && ok;
    frame->View()->NextGroup();
    ok = Save(frame, out, "main_not_programmed") && ok;
    ok = AlignmentShots(app, out) && ok;
    return ok;
}

// Keys as a user types them: to the cell's editor once it is open.
void Type(ChannelGridView* grid, Qt::Key key, const QString& text = {}) {
    QWidget* target = grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// The grid's editor open on a Receive cell with a frequency half typed.
bool EditorShots(CTQ47App& app, const QString& out) {
    CMainFrame* frame = app.MainFrame();
    auto* grid = static_cast<ChannelGridView*>(frame->View()->Grid());
    frame->show();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, tq47::kColReceive));
    for (const QChar c : QString("146.5")) Type(grid, c == '.' ? Qt::Key_Period : Qt::Key(c.unicode()), c);
    bool ok = grid->Editor() != nullptr;
    ok = Save(frame, out, "edit_cell_editor") && ok;
    Type(grid, Qt::Key_Escape);
    return ok;
}

// The help window at a dialog's topic and at a grid column's, in the
// language in use (its pages, its buttons).
bool HelpShots(const QString& out) {
    bool ok = Save(HelpWindow::ShowContext(tq47::help::kDialogBase + 102), out, "help_hardware");
    ok = Save(HelpWindow::ShowContext(315), out, "help_grid_squelch") && ok;
    delete HelpWindow::Instance();
    return ok;
}

// Radio > Alignment on the radio: the ALIGNMENT dialog on its first channel,
// the adjust dialog of the receiver tuning after a slider move (with the
// RSSI), and of the D/A value; everything cancelled, nothing written.
bool AlignmentShots(CTQ47App& app, const QString& out) {
    bool ok = true;
    int step = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        CAlignmentDlg* dialog = app.Alignment()->Dialog();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::printf("%s\n", qPrintable(box->text()));
            if (QAbstractButton* no = box->button(QMessageBox::No)) {
                no->click();
            } else {
                box->accept();
            }
            return;
        }
        if (!dialog) return;
        auto* adjust = qobject_cast<CAdjustDlg*>(dialog->AdjustDialog());
        if (step == 0 && modal == dialog && dialog->Idle()) {
            ok = Grab(dialog, out, "alignment") && ok;
            ++step;
            // Not from this handler: a timer does not fire while its own
            // handler runs, and the item opens a modal dialog.
            QTimer::singleShot(0, dialog, [dialog] { dialog->StartItem(tq47::kItemRxTune); });
        } else if (step == 1 && adjust && adjust->isVisible() && !adjust->Model().Sending()) {
            adjust->Slider()->setValue(adjust->Slider()->value() + 10);
            ++step;
        } else if (step == 2 && adjust && !adjust->Model().Sending()) {
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            ok = Grab(adjust, out, "adjust_rx_tune") && ok;
            ++step;
            adjust->reject();
        } else if (step == 3 && modal == dialog && dialog->Idle()) {
            ++step;
            QTimer::singleShot(0, dialog, [dialog] { dialog->StartItem(tq47::kItemDa); });
        } else if (step == 4 && adjust && adjust->isVisible() && !adjust->Model().Sending()) {
            ok = Grab(adjust, out, "adjust_da") && ok;
            ++step;
            adjust->reject();
        } else if (step == 5 && modal == dialog && dialog->Idle()) {
            ++step;
            dialog->reject();
        }
    });
    watch.start();
    app.MainFrame()->OnCommand(tq47::cmd::kAlignment);
    watch.stop();
    return ok && step == 6;
}

// Radio > Program Several Radios: the dialog as it opens and, with a radio on
// `device`, during the run and after it (the document written back into it,
// verified).
bool FleetShots(CTQ47App& app, const QString& device, const QString& out) {
    tq47::RadioData plan = app.Doc().Data();
    tq47::StoreAllToImage(plan);
    tq47::AppSettings settings = app.Settings();
    if (!device.isEmpty()) {
        settings.comPort = 1;
        settings.portPaths[0] = device.toStdString();
    }
    return VisitFleetDialog(app, plan, settings, app.MainFrame(), [&](FleetDialog& dialog) {
        bool ok = Save(&dialog, out, "dialog_program_several_radios");
        if (device.isEmpty()) return ok;
        if (!dialog.StartRun()) return false;
        bool running = false;
        QEventLoop loop;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QProgressBar* bar = dialog.LeadProgress(0);
            if (!running && bar && bar->value() >= 40 && dialog.Running()) {
                running = true;
                ok = Grab(&dialog, out, "dialog_program_several_radios_running") && ok;
            }
        });
        QObject::connect(&dialog, &FleetDialog::RunEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        watch.start();
        loop.exec();
        watch.stop();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ok = Grab(&dialog, out, "dialog_program_several_radios_finished") && ok;
        std::printf("%s\n", qPrintable(dialog.Status()->text()));
        return ok && running && !dialog.Running() && dialog.Run()->ExitCode() == 0;
    });
}

// The print preview of the open document, on its first page and on its
// last.
bool ReportShots(CTQ47App& app, const QString& out) {
    bool ok = true;
    QPrintPreviewDialog* preview = app.Reports()->MakePreview();
    preview->resize(900, 1000);
    preview->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ok = Grab(preview, out, "print_preview") && ok;
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
        widget->setCurrentPage(widget->pageCount());
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ok = Grab(preview, out, "print_preview_last_page") && ok;
    }
    preview->close();
    return ok;
}

// The main window on the group with channels that are not programmed, a
// few cells selected; the Miscellaneous dialog with a field being edited;
// the access gauge. Fusion with the dark palette; the desktop's look after.
bool DarkShots(CTQ47App& app, const QString& out) {
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    QApplication::setStyle("Fusion");
    QApplication::setPalette(DarkPalette());
    CMainFrame* frame = app.MainFrame();
    tq47::SelectGroup(app.Doc().Data(), 2);
    frame->View()->Rebuild();
    auto* grid = static_cast<ChannelGridView*>(frame->View()->Grid());
    frame->show();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, tq47::kColReceive));
    grid->selectionModel()->select(
        QItemSelection(grid->model()->index(1, tq47::kColReceive), grid->model()->index(2, tq47::kColTransmit)),
        QItemSelectionModel::ClearAndSelect);
    bool ok = Save(frame, out, "dark_main");

    tq47::RadioData data = app.Doc().Data();
    tq47::StoreAllToImage(data);
    const auto model = tq47::MakeDialogModel(tq47::kDlgMiscellaneous);
    model->Open(data);
    QtPrompter prompter;
    const auto dialog = MakeParamDialog(*model, data, prompter);
    dialog->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const auto fields = dialog->findChildren<CFieldEdit*>();
    const auto editable = std::find_if(fields.begin(), fields.end(), [](CFieldEdit* f) { return f->isEnabled(); });
    if (editable != fields.end()) {
        (*editable)->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(*editable, &enter);
        (*editable)->deselect();
    }
    ok = Save(dialog.get(), out, "dark_dialog_miscellaneous_editing") && ok;
    dialog->close();

    CAccessGaugeDlg gauge(frame);
    gauge.OnPrompt(tq47::kMsgPleaseWait);
    gauge.OnRange(100);
    gauge.OnPos(40);
    ok = Save(&gauge, out, "dark_access_gauge") && ok;
    gauge.hide();

    QApplication::setPalette(palette);
    QApplication::setStyle(style);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(AppIcon());
    const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screenshots")).absolutePath();
    QDir().mkpath(out);

    QStringList args;
    if (argc > 2) args << QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    CTQ47App app({scratch.path(), "tq47win-screenshots-" + QString::number(QCoreApplication::applicationPid())});
    if (!app.InitInstance(args)) return 1;

    bool ok = Save(app.MainFrame(), out, "main");
    // Every dialog that stands on its own, as the accessibility test walks them.
    ok = VisitDialogs(app, [&](QDialog& dialog, const QString& name) { return Save(&dialog, out, name); }) && ok;
    ok = EditorShots(app, out) && ok;
    ok = HelpShots(out) && ok;
    ok = ReportShots(app, out) && ok;
    tq47::StoreAllToImage(app.Doc().Data());
    if (argc > 3) {
        ok = RadioShots(app, QString::fromLocal8Bit(argv[3]), out) && ok;
        ok = FleetShots(app, QString::fromLocal8Bit(argv[3]), out) && ok;
    }
    ok = DarkShots(app, out) && ok;
    return ok ? 0 : 1;
}
