// tq47 report --pdf: the report drawn into a PDF file, where the build has
// Qt GUI (report_pdf_qt.cpp), or a refusal where it has not.
#pragma once

#include <string>

#include "core/report/report.h"

namespace tq47::cli {

// Writes the PDF whole or not at all; false with `error` set otherwise.
bool WritePdf(const Report& report, const std::string& path, std::string& error);

}  // namespace tq47::cli
