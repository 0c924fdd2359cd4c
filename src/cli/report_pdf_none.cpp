/*
 * RenderPdf for a build without Qt GUI: it always fails, with a message saying why.
 */
#include "cli/report_pdf.h"
#include "core/base/translation.h"

namespace tq47::cli {

bool RenderPdf(const Report&, std::string&, std::string& error) {
    error = Tr("this tq47 was built without Qt GUI and cannot write PDF files");
    return false;
}

}  // namespace tq47::cli
