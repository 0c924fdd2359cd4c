/*
 * Fits one fixed-pitch font to a device, then draws each requested page's lines from top to
 * bottom, starting at a left margin measured in widths of 'M'. FitFont measures the font at a
 * probe size, scales it, then steps down until the page fits. Print opens a painter, sets that
 * font once and calls PaintPage for each page, asking the device for a new page between two.
 * RenderReportPdf runs the same path on an A4 PDF writer that writes into an in-memory buffer.
 */
#include "ui/report/report_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// Asks for a typewriter match with kerning off, so that every character advances by the same
// width; the column fitting relies on this.
QFont BaseFont() {
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

}  // namespace

QFont ReportPainter::FitFont(const QPaintDevice& device, int width, int height) {
    QFont font = BaseFont();
    const double lineRoom = static_cast<double>(height) / tq47::kReportPageLines;
    const double columnRoom = static_cast<double>(width) / tq47::kReportPageColumns;
    // Measure at one size, then scale: line spacing and advance grow in
    // step with the pixel size.
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const QFontMetricsF probe(font, &device);
    // The tighter of the two ratios wins. For example, height 7200 gives a lineRoom of 100; with a
    // probe line spacing of 120 that is 0.833. Width 5160 gives a columnRoom of 60; with an
    // advance of 60 that is 1.0. The scale is then 0.833 and the size is 83.
    const double scale =
        std::min(lineRoom / probe.lineSpacing(), columnRoom / probe.horizontalAdvance(QLatin1Char('M')));
    // At least 1, even on a device too small for any size.
    int size = std::max(1, static_cast<int>(std::floor(kProbe * scale)));
    // Rounding in the font engine may still overshoot by a pixel: step down
    // until both fit.
    for (; size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetricsF fm(font, &device);
        if (fm.lineSpacing() * tq47::kReportPageLines <= height &&
            fm.horizontalAdvance(QLatin1Char('M')) * tq47::kReportPageColumns <= width) {
            break;
        }
    }
    font.setPixelSize(size);
    return font;
}

void ReportPainter::PaintPage(QPainter& painter, int number) const {
    const QFontMetricsF fm(painter.font(), painter.device());
    // The margin is counted in character cells of the painter's current font, so it scales with
    // the fitted size.
    const double x = tq47::kReportLeftMargin * fm.horizontalAdvance(QLatin1Char('M'));
    // The first baseline is one ascent down, so the first line's tops start at the top edge.
    double y = fm.ascent();
    // An out-of-range page number draws nothing.
    if (number < 1 || number > static_cast<int>(pages_.size())) return;
    for (const std::string& line : pages_[static_cast<std::size_t>(number - 1)]) {
        // Empty lines still move y down, so blank lines keep their place on the page.
        if (!line.empty()) painter.drawText(QPointF(x, y), QString::fromStdString(line));
        y += fm.lineSpacing();
    }
}

bool ReportPainter::Print(QPagedPaintDevice& device, int from, int to) const {
    const int count = static_cast<int>(pages_.size());
    // With 5 pages: a from of 0 becomes 1; a to of 0 means 5 and a to of 9 becomes 5; a to of 2
    // with a from of 3 becomes 3.
    from = std::clamp(from, 1, count);
    to = to <= 0 ? count : std::clamp(to, from, count);
    std::vector<int> pages;
    for (int page = from; page <= to; ++page) pages.push_back(page);
    return Print(device, pages);
}

bool ReportPainter::Print(QPagedPaintDevice& device, const std::vector<int>& pages) const {
    QPainter painter;
    // When begin fails, nothing is drawn and no page is started.
    if (!painter.begin(&device)) return false;
    painter.setFont(FitFont(device, device.width(), device.height()));
    painter.setPen(Qt::black);
    bool first = true;
    for (const int page : pages) {
        // newPage is asked for only between pages, so a single page never leaves a blank sheet
        // after it.
        if (!first && !device.newPage()) return false;
        first = false;
        PaintPage(painter, page);
    }
    // The result of end is passed on, so a failure to finish the output counts as a failure.
    return painter.end();
}

bool RenderReportPdf(const ReportPages& pages, QByteArray& pdf, QString& error) {
    // Cleared first, so a failure never leaves earlier bytes in the output.
    pdf.clear();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        // 15 mm margins on every side; FitFont then fits the page inside what remains.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("TQ47Win report"));
        writer.setCreator(QStringLiteral("TQ47Win"));
        if (!ReportPainter(pages).Print(writer)) {
            error = QStringLiteral("cannot draw the report");
            pdf.clear();
            return false;
        }
    }
    return true;
}
