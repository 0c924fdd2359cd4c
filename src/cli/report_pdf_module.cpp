#include <dlfcn.h>

#include <filesystem>

#include "cli/common.h"
#include "cli/report_pdf.h"
#include "core/base/translation.h"

namespace tq47::cli {

bool RenderPdf(const Report& report, std::string& pdf, std::string& error) {
    // Next to tq47 in the build, in ../libexec/tq47 where it is installed (a
    // private module: not on the library path, so nothing for ldconfig).
    std::error_code ec;
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::filesystem::path places[] = {bin / kPdfModuleName, bin / ".." / "libexec" / "tq47" / kPdfModuleName};
    std::string why;
    for (const auto& place : places) {
        if (!std::filesystem::exists(place, ec)) continue;
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            why = ::dlerror();
            continue;
        }
        using Entry = PdfWriter (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, kPdfWriterSymbol));
        if (!entry) {
            why = Fill(Tr("%1 is not tq47's PDF module"), {place.string()});
            continue;
        }
        PdfPages pages;
        for (int page = 1; page <= report.PageCount(); ++page) pages.push_back(report.PageLines(page));
        return entry()(pages, pdf, error);  // the module stays loaded until exit
    }
    error = why.empty() ? Fill(Tr("the PDF module %1 is not installed next to tq47"), {kPdfModuleName}) : why;
    return false;
}

}  // namespace tq47::cli
