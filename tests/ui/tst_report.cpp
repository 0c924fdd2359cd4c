// The printed report in the window program: Export as PDF, the preview's
// pages, page ranges, the fitted font, and the printer named in the form
// header after printing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QtTest>
#include <atomic>
#include <string>
#include <thread>

#include "core/document/demo_document.h"
#include "core/image/data_file.h"
#include "core/menus/commands.h"
#include "ui/app/main_frame.h"
#include "ui/editor/form_view.h"
#include "ui/report/report_painter.h"
#include "ui/report/report_printing.h"
#include "ui_test_util.h"

namespace cmd = tq47::cmd;
using uitest::OnModal;
using uitest::Scratch;

// Each private slot is one test case, run in the order declared.
class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void exportAsPdfFromTheMenu();
    void exportIntoAFifoOrOverTheDocumentsFile();
    void previewShowsEveryPageAndPrintsTheRangeChosen();
    void pageRangeStartsAfterTheFirstPage();
    void fontFitsTheLongestPage();
    void printerNamedInTheHeaderAfterPrinting();
};

namespace {

// 45 channels in use: group 1 over two pages, group 2 on one.
void Fill(tq47::RadioData& data) {
    // The channels become 45 programmed channels with distinct frequencies: group 1 holds 40 and
    // group 2 holds 5.
    auto& t = data.channels;
    // Zeroing every group first means only the first two groups have channels.
    for (auto& g : t.groups) g.count = 0;
    t.groups[0].count = 40;
    t.groups[1].count = 5;
    for (int n = 0; n < 45; ++n) {
        auto& c = t.channels[static_cast<std::size_t>(n)];
        c.SetProgrammed(true);
        // Channel 0 gets 15000000 and each later channel 2500 more, so channel 44 gets 15110000.
        c.rxFrequency = 15000000 + 2500 * n;
    }
    // The working objects go through the image and back, so the report sees them as a loaded
    // document would.
    tq47::StoreAllToImage(data);
    tq47::LoadAllFromImage(data);
}

// Counts page objects by searching the raw PDF for "/Type /Page" followed by some character other
// than 's', which leaves out the "/Pages" tree nodes. Returns -1 when the file cannot be opened.
int PdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Latin-1 maps each byte to one character, so binary content cannot break the text search.
    const QString pdf = QString::fromLatin1(f.readAll());
    return static_cast<int>(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// Returns an empty string when the file cannot be opened.
std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

}  // namespace

// The menu item exists with its text, and exporting writes five pages to the chosen file without
// marking the document modified.
void ReportTest::exportAsPdfFromTheMenu() {
    Scratch s;
    CTQ47App& app = s.Start();
    Fill(app.Doc().Data());
    QVERIFY(app.MainFrame()->Action(cmd::kFileExportPdf));
    // The '&' makes D the item's mnemonic.
    QCOMPARE(app.MainFrame()->Action(cmd::kFileExportPdf)->text(), "Export as P&DF...");
    const QString path = s.Work("fleet.pdf");
    OnModal<QFileDialog> chooser([&](QFileDialog* dialog) {
        dialog->selectFile(path);
        // accept is a slot of the dialog, so it can be called by name through invokeMethod.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    app.MainFrame()->OnCommand(cmd::kFileExportPdf);
    QVERIFY(chooser.Seen());
    QCOMPARE(PdfPages(path), 5);
    // The document's own data is untouched by the snapshot.
    QVERIFY(!app.Doc().IsModified());
}

// Export as PDF takes its target as tq47 report --pdf does: a FIFO with a
// reader is written into and stays a FIFO; the document's own data file is
// refused.
void ReportTest::exportIntoAFifoOrOverTheDocumentsFile() {
    Scratch s;
    const QString file = s.Work("mine.tqd");
    tq47::RadioData data;
    tq47::MakeDemoDocument(data);
    QVERIFY(tq47::WriteDataFile(file.toStdString(), data.image, data.txOffset).Ok());
    CTQ47App& app = s.Start({file});
    // A separate ReportPrinting on the application's document and prompter, so ExportPdfTo can be
    // called directly with a target.
    ReportPrinting printing(app.Doc(), {}, app.Prompter(), app.MainFrame());
    // The file's bytes before the refused export, compared afterwards to show nothing was written
    // to it.
    const std::string before = ReadBytes(file);

    QString said;
    OnModal<QMessageBox> box([&](QMessageBox* b) {
        said = b->text();
        b->button(QMessageBox::Ok)->click();
    });
    // Exporting over the document's own data file is refused: it returns false, shows a message,
    // and leaves the file unchanged.
    QVERIFY(!printing.ExportPdfTo(file));
    QVERIFY(box.Seen());
    QVERIFY2(said.contains("is one of the files being read"), qPrintable(said));
    QCOMPARE(ReadBytes(file), before);

    const QString fifo = s.Work("fifo.pdf");
    QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Under POSIX, opening a FIFO for writing waits for (or, non-blocking, fails without) a
    // reader. Opening this read end first, with O_NONBLOCK so the open returns at once, lets the
    // export open it for writing.
    const int fd = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    std::atomic<bool> done{false};
    std::string got;
    // The thread drains the FIFO while the export writes, so the writer is not stuck on a full
    // pipe. It sleeps a millisecond whenever a read returns nothing.
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
            } else if (done) {
                return;
            } else {
                ::usleep(1000);
            }
        }
    });
    const bool written = printing.ExportPdfTo(fifo);
    done = true;
    reader.join();
    ::close(fd);
    QVERIFY(written);
    // The bytes received begin with the PDF header "%PDF-".
    QCOMPARE(QByteArray::fromStdString(got.substr(0, 5)), QByteArray("%PDF-"));
    // The target still exists and is not a regular file, so the export wrote into the FIFO and did
    // not replace it.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

// The preview shows all five pages, keeps five after paging back to page 2, and its Print writes
// only the two pages in the chosen range.
void ReportTest::previewShowsEveryPageAndPrintsTheRangeChosen() {
    Scratch s;
    CTQ47App& app = s.Start();
    Fill(app.Doc().Data());
    int pages = -1;
    int last = -1;
    int shown = -1;
    OnModal<QPrintPreviewDialog> preview([&](QPrintPreviewDialog* dialog) {
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        // Lets the preview lay out its pages before they are counted.
        QApplication::processEvents();
        pages = widget->pageCount();
        // Paging backwards: the preview redraws from the report's pages.
        widget->setCurrentPage(pages);
        widget->setCurrentPage(2);
        widget->updatePreview();
        QApplication::processEvents();
        last = widget->pageCount();
        // The preview's own Print, after a print dialog that chose pages
        // 2 to 3: the pages chosen, though the preview shows all five.
        QPageRanges ranges;
        // Pages 2 to 3 inclusive, so the PDF must hold two pages.
        ranges.addRange(2, 3);
        dialog->printer()->setPageRanges(ranges);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(s.Work("preview.pdf"));
        widget->print();
        shown = widget->pageCount();
        dialog->reject();
    });
    app.MainFrame()->OnCommand(cmd::kFilePrintPreview);
    QVERIFY(preview.Seen());
    QCOMPARE(pages, 5);
    QCOMPARE(last, 5);
    QCOMPARE(PdfPages(s.Work("preview.pdf")), 2);
    QCOMPARE(shown, 5);
    // No print is still marked as running once the preview has closed.
    QVERIFY(!app.Printing());
}

// Printing pages 3 to 4 of the five-page report gives a two-page PDF, so a range that starts past
// page 1 is honoured.
void ReportTest::pageRangeStartsAfterTheFirstPage() {
    Scratch s;
    CTQ47App& app = s.Start();
    Fill(app.Doc().Data());
    ReportPrinting& reports = *app.Reports();
    // The report is made once and then handed to PrintTo with the printer.
    const tq47::Report report = reports.MakeReport();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.Work("range.pdf"));
    QPageRanges ranges;
    ranges.addRange(3, 4);
    printer.setPageRanges(ranges);
    QVERIFY(reports.PrintTo(printer, report));
    QCOMPARE(PdfPages(s.Work("range.pdf")), 2);
    QVERIFY(!app.Printing());
}

// For A4, Letter and A5 at 300 dpi, the fitted monospaced font fits the report's line and column
// counts on the page, and at least one of the two fills more than 85% of its side.
void ReportTest::fontFitsTheLongestPage() {
    Scratch s;
    s.Start();
    for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter, QPageSize::A5}) {
        QPdfWriter writer(s.Work("fit.pdf"));
        writer.setResolution(300);
        writer.setPageSize(QPageSize(size));
        // Width and height come from the writer in its own device pixels, the same units the
        // metrics below use.
        const QFont font = ReportPainter::FitFont(writer, writer.width(), writer.height());
        QVERIFY(font.fixedPitch());
        const QFontMetricsF fm(font, &writer);
        QVERIFY2(fm.lineSpacing() * tq47::kReportPageLines <= writer.height(), qPrintable(QString::number(size)));
        // A row of the widest common letter, as long as a report line, must fit the page width.
        QVERIFY(fm.horizontalAdvance(QString(tq47::kReportPageColumns, 'M')) <= writer.width());
        // Not needlessly small: one of the two nearly fills the page.
        QVERIFY(fm.lineSpacing() * tq47::kReportPageLines > 0.85 * writer.height() ||
                fm.horizontalAdvance(QString(tq47::kReportPageColumns, 'M')) > 0.85 * writer.width());
        // Every character the same width.
        QCOMPARE(fm.horizontalAdvance('i'), fm.horizontalAdvance('W'));
    }
}

// Once Printed is emitted with a printer's name, the application keeps that name and the form's
// header field 5 shows it.
void ReportTest::printerNamedInTheHeaderAfterPrinting() {
    Scratch s;
    CTQ47App& app = s.Start();
    emit app.Reports()->Printed("Dispatch LaserJet");
    QCOMPARE(app.PrinterName(), "Dispatch LaserJet");
    QCOMPARE(app.MainFrame()->View()->HeaderValue(5), "Dispatch LaserJet");
}

QTEST_MAIN(ReportTest)
#include "tst_report.moc"
