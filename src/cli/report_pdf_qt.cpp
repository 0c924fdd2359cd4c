#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "cli/report_pdf.h"
#include "ui/report/report_painter.h"

namespace tq47::cli {

namespace {

// Qt's own chatter (no runtime directory, font substitutions) is not the
// tool's output; only what fails reaches stderr, through the verb.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "tq47: %s\n", qPrintable(message));
}

bool RenderPdfWithQt(const PdfPages& pages, std::string& pdf, std::string& error) {
    qInstallMessageHandler(QuietQt);
    // Fonts need a GUI application; without a display it runs on the
    // offscreen platform, which needs nothing from the machine.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "tq47";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QString message;
    QByteArray bytes;
    if (!RenderReportPdf(pages, bytes, message)) {
        error = message.toStdString();
        return false;
    }
    pdf.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

}  // namespace

}  // namespace tq47::cli

extern "C" __attribute__((visibility("default"))) tq47::cli::PdfWriter tq47_pdf_renderer() {
    return &tq47::cli::RenderPdfWithQt;
}
