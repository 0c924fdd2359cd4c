/*
 * Builds a report from a snapshot of the document and sends it to a printer, a print preview or a
 * PDF file, always through ReportPainter. The one QPrinter made here serves every command, so a
 * printer or page range chosen in one dialog stays for the next. PrintTo turns the printer's page
 * ranges into a list of pages and brackets the drawing with PrintingChanged. Print and Preview
 * emit Printed only for a native printer that has a name. ExportPdfTo checks the target, renders
 * the PDF in memory, then writes the file atomically.
 */
#include "ui/report/report_printing.h"

#include <QFileDialog>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <cstring>

#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/image/data_file.h"
#include "ui/base/qt_tr.h"
#include "ui/report/report_painter.h"

ReportPrinting::ReportPrinting(const tq47::CTQ47Doc& doc, const QString& printerName, tq47::Prompter& prompter,
                               QWidget* parent)
    : doc_(doc), prompter_(prompter), parent_(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // An empty name leaves the printer that Qt picked.
    if (!printerName.isEmpty()) printer_->setPrinterName(printerName);
    printer_->setDocName(QStringLiteral("TQ47Win report"));
}

ReportPrinting::~ReportPrinting() = default;

tq47::Report ReportPrinting::MakeReport() const {
    // Each call takes a fresh snapshot, so later edits to the document do not change a report
    // already made.
    return tq47::Report(tq47::TakeReportSnapshot(doc_.Data(), doc_.FileName()));
}

bool ReportPrinting::PrintTo(QPrinter& printer, const tq47::Report& report) {
    std::vector<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    for (int p = 1; p <= report.PageCount(); ++p) {
        // With no ranges, every page is printed; otherwise only the listed ones. For example, a
        // range of 2-3 on a 5-page report gives pages 2 and 3.
        if (ranges.isEmpty() || ranges.contains(p)) pages.push_back(p);
    }
    // A range that lies wholly beyond the report selects nothing. That counts as success, and
    // PrintingChanged is not emitted.
    if (pages.empty()) return true;
    emit PrintingChanged(true);
    const bool ok = ReportPainter(report).Print(printer, pages);
    emit PrintingChanged(false);
    return ok;
}

void ReportPrinting::Print() {
    const tq47::Report report = MakeReport();
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setWindowTitle(QTr("Print"));
    // Limits the pages the user can enter to those of the report.
    dialog.setMinMax(1, report.PageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A cancelled dialog prints nothing and emits nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintTo(*printer_, report)) {
        prompter_.Message(tq47::kMsgReportNotPrinted, {});
        return;
    }
    // Output to a file format, or to a printer with no name, emits no Printed.
    if (printer_->outputFormat() == QPrinter::NativeFormat && !printer_->printerName().isEmpty()) {
        emit Printed(printer_->printerName());
    }
}

QPrintPreviewDialog* ReportPrinting::MakePreview() {
    // The lambda holds the shared pointer, so the one snapshot outlives every repaint the preview
    // asks for.
    auto report = std::make_shared<const tq47::Report>(MakeReport());
    auto* dialog = new QPrintPreviewDialog(printer_.get(), parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QTr("Print Preview"));
    // The preview shows every page. Its own Print button asks for the
    // printer and the pages, then draws onto the printer itself: only then
    // the range counts. Qt draws the preview into pictures (QPrinter has no
    // public preview mode), so that is how it is told apart.
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, [this, report](QPrinter* printer) {
        // Any paint engine other than Picture means the Print button is drawing onto the printer,
        // so the user's ranges apply there.
        if (printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture) {
            PrintTo(*printer, *report);
            return;
        }
        // The ranges are cleared for the preview pass and put back afterwards, so the user's
        // choice survives for the real print.
        const QPageRanges kept = printer->pageRanges();
        printer->setPageRanges({});
        ReportPainter(*report).Print(*printer);
        printer->setPageRanges(kept);
    });
    return dialog;
}

void ReportPrinting::Preview() {
    QPrintPreviewDialog* dialog = MakePreview();
    dialog->resize(900, 1000);
    // The preview ends accepted when its own Print button printed.
    if (dialog->exec() == QDialog::Accepted && printer_->outputFormat() == QPrinter::NativeFormat &&
        !printer_->printerName().isEmpty()) {
        emit Printed(printer_->printerName());
    }
}

void ReportPrinting::PrintSetup() {
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setWindowTitle(QTr("Print Setup"));
    // Only the name is passed on; printer_ itself already holds the choice for later jobs.
    if (dialog.exec() == QDialog::Accepted) emit PrinterChosen(printer_->printerName());
}

void ReportPrinting::ExportPdf() {
    QString name = QString::fromStdString(doc_.FileName());
    // A document with no file gets report.pdf. Otherwise the last suffix is dropped: radio.v2.dat
    // becomes radio.v2.pdf.
    name = name == tq47::kNoFileName ? QStringLiteral("report.pdf") : QFileInfo(name).completeBaseName() + ".pdf";
    const QString path =
        QFileDialog::getSaveFileName(parent_, QTr("Export as PDF"), name, QTr("PDF files") + " (*.pdf)");
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty()) ExportPdfTo(path);
}

bool ReportPrinting::ExportPdfTo(const QString& path) {
    // The same rules as tq47 report --pdf: a FIFO or a device is written
    // into, never replaced; a read-only file and the document's own data
    // file are refused.
    const std::string target = path.toStdString();
    if (const tq47::FileResult check = tq47::CheckOutputTarget(target, {doc_.FileName()}); !check.Ok()) {
        prompter_.Message(check.messageId, check.insert);
        return false;
    }
    QByteArray pdf;
    QString error;
    if (RenderReportPdf(MakeReport(), pdf, error)) {
        // 0 means written; any other value is an errno number, turned into text below.
        const int failed = tq47::WriteFileAtomically(target, pdf.constData(), static_cast<std::size_t>(pdf.size()));
        if (failed == 0) return true;
        error = QString::fromLocal8Bit(std::strerror(failed));
    }
    // A drawing failure and a write failure both end here, naming the target and the reason.
    prompter_.Message(tq47::kMsgCannotWrite, tq47::JoinInserts({target, error.toStdString()}));
    return false;
}
