// tq47 report --pdf: the report drawn into a PDF file. The drawing needs
// Qt GUI, which takes tens of milliseconds to load; so it lives in a module
// of its own (tq47-pdf.so, report_pdf_qt.cpp) that tq47 loads only for
// --pdf (report_pdf_module.cpp), and every other verb starts without Qt.
// A build without Qt GUI refuses (report_pdf_none.cpp).
#pragma once

#include <string>
#include <vector>

#include "core/report/report.h"

namespace tq47::cli {

// Draws the report as a PDF document into `pdf`; false with `error` set
// otherwise. The verb writes the bytes as it writes its text.
bool RenderPdf(const Report& report, std::string& pdf, std::string& error);

// What the module hands out: its RenderPdf, under the C name below.
// It takes the pages' lines: the module carries no report logic.
using PdfPages = std::vector<std::vector<std::string>>;
using PdfWriter = bool (*)(const PdfPages& pages, std::string& pdf, std::string& error);
// Named for what it hands out: a module of another build, whose entry
// wrote a file, is not taken for this one.
inline constexpr const char* kPdfWriterSymbol = "tq47_pdf_renderer";
inline constexpr const char* kPdfModuleName = "tq47-pdf.so";

}  // namespace tq47::cli
