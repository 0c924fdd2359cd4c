// File > Print, Print Preview, Print Setup and Export as PDF. Each takes a
// snapshot of the document when it starts, so the pages drawn (now or when
// the preview pages back) are those of one report. The printer chosen in
// Print Setup or Print is kept for the next job, and its name goes to the
// form header once a job has printed.
#pragma once

#include <QObject>
#include <QPrinter>
#include <QString>
#include <memory>

#include "core/report/report.h"

class QPrintPreviewDialog;
class QWidget;

namespace tq47 {
class CTQ47Doc;
class Prompter;
}  // namespace tq47

class ReportPrinting : public QObject {
    Q_OBJECT
public:
    ReportPrinting(const tq47::CTQ47Doc& doc, const QString& printerName, tq47::Prompter& prompter, QWidget* parent);
    ~ReportPrinting() override;

    // The report of the document as it is now.
    tq47::Report MakeReport() const;

    // The commands.
    void Print();
    void Preview();
    void PrintSetup();
    void ExportPdf();

    // The report into `path` as a PDF; false when it cannot be written (the
    // user has been told through the prompter).
    bool ExportPdfTo(const QString& path);
    // The preview of the report as it is now, not yet shown; it deletes
    // itself when closed.
    QPrintPreviewDialog* MakePreview();
    // Prints the pages the printer's page ranges name (all without any).
    bool PrintTo(QPrinter& printer, const tq47::Report& report);

    QPrinter& Printer() { return *printer_; }

signals:
    // A job went to a printer: the name for the form header.
    void Printed(const QString& printerName);
    // The printer chosen in Print Setup.
    void PrinterChosen(const QString& printerName);
    // Raised while a job prints.
    void PrintingChanged(bool printing);

private:
    const tq47::CTQ47Doc& doc_;
    tq47::Prompter& prompter_;
    QWidget* parent_;
    std::unique_ptr<QPrinter> printer_;
};
