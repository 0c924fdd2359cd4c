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

// Writes the PDF whole or not at all; false with `error` set otherwise.
bool WritePdf(const Report& report, const std::string& path, std::string& error);

// What the module hands out: its WritePdf, under the C name below.
// It takes the pages' lines: the module carries no report logic.
using PdfPages = std::vector<std::vector<std::string>>;
using PdfWriter = bool (*)(const PdfPages& pages, const std::string& path, std::string& error);
inline constexpr const char* kPdfWriterSymbol = "tq47_pdf_writer";
inline constexpr const char* kPdfModuleName = "tq47-pdf.so";

}  // namespace tq47::cli
