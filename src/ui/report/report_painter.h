// Draws the report's pages with QPainter: every line in one fixed-pitch
// font, sized for the device so that the longest page (72 lines of up to 86
// columns, the left margin included) fits its paintable area. The printer,
// the print preview and PDF files (the window program's and tq47's) all
// draw through here, so what they show is the same text that tq47 report
// prints. It draws the pages' lines alone, so the PDF module of tq47 that
// links it carries no report logic of its own.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "core/report/report.h"

// Every page's lines, page 1 first.
using ReportPages = std::vector<std::vector<std::string>>;

inline ReportPages PagesOf(const tq47::Report& report) {
    ReportPages pages;
    for (int page = 1; page <= report.PageCount(); ++page) pages.push_back(report.PageLines(page));
    return pages;
}

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

class ReportPainter {
public:
    explicit ReportPainter(ReportPages pages) : pages_(std::move(pages)) {}
    explicit ReportPainter(const tq47::Report& report) : pages_(PagesOf(report)) {}

    // The fixed-pitch font that fits 72 lines x 86 columns in `width` x
    // `height` device pixels of `device`.
    static QFont FitFont(const QPaintDevice& device, int width, int height);

    // Page `number` (1-based) in the area (0, 0, width, height) of the
    // painter's device, in the painter's current font.
    void PaintPage(QPainter& painter, int number) const;

    // Pages `from` to `to` (1-based; clamped to the report's pages, 0 for
    // "to the end"), a new page between two. False when the device cannot
    // be painted on (a file that cannot be written, a printer not ready).
    bool Print(QPagedPaintDevice& device, int from = 1, int to = 0) const;
    // The pages listed (1-based, in the order given).
    bool Print(QPagedPaintDevice& device, const std::vector<int>& pages) const;

private:
    ReportPages pages_;
};

// Draws the whole report as a PDF document (A4, 300 dpi) in memory; false
// with `error` set when it cannot be drawn. Needs a QGuiApplication. The
// bytes go out as any other output does (tq47::WriteFileAtomically): a
// FIFO or a device is written into, never replaced by a file.
bool RenderReportPdf(const ReportPages& pages, QByteArray& pdf, QString& error);
inline bool RenderReportPdf(const tq47::Report& report, QByteArray& pdf, QString& error) {
    return RenderReportPdf(PagesOf(report), pdf, error);
}
