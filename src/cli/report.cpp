// tq47 report: the printed report as text, or as a PDF file.
#include <string>

#include "cli/common.h"
#include "cli/report_pdf.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/image/data_file.h"
#include "core/report/report.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 report FILE.tqd [--pdf OUT.pdf] [-o OUT.txt]",
    {
        N_("Prints the report that File > Print prints: the settings page, the channel\n"
           "pages (every channel in use, group by group, 32 to a page) and the\n"
           "signalling page, as text with a form feed between two pages. The lines are\n"
           "those the printer draws after its 5-character left margin.\n"),
        N_("  --pdf OUT.pdf     draw the pages into a PDF file (A4) as the window\n"
           "                    program does (--pdf - to stdout); the text is then\n"
           "                    written only with -o\n"
           "  -o, --output OUT  write the text to OUT (whole or not at all) instead\n"
           "                    of stdout\n"),
        N_("Either output replaces a regular file whole, and is written into a FIFO\n"
           "that has a reader or a character device (/dev/stdout, a terminal). Any\n"
           "other kind of file, a read-only file and FILE.tqd itself are refused.\n"),
        N_("Exit 0 when done, 1 when a file cannot be read or written, 2 for bad usage.\n")
    },
};
// clang-format on

}  // namespace

// Options are parsed first, then checked against each other, then each target is checked; only
// after all that is the document loaded and rendered.
int RunReport(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string pdf;
    bool missing = false;
    const bool wantsPdf = args.Value("--pdf", pdf, missing);
    // An empty value, as in "--pdf=", is refused like a missing one.
    if (missing || (wantsPdf && pdf.empty())) return UsageError(kHelp, Tr("--pdf needs a file name"));
    std::string file, output;
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;

    // The clash check runs only when both are given and both or neither name stdout; when exactly
    // one is "-" they cannot collide. E.g. "--pdf - -o -" or "--pdf a.pdf -o a.pdf" are usage
    // errors.
    if (wantsPdf && !output.empty() && (output == "-") == (pdf == "-")) {
        if (pdf == "-") return UsageError(kHelp, Tr("--pdf - and -o - would both write to stdout"));
        if (output == pdf || IsSameFile(output, pdf)) return UsageError(kHelp, Tr("--pdf and -o name the same file"));
    }
    // Nothing is drawn for a target that is refused anyway.
    if (wantsPdf && CheckOutput(pdf, {file})) return 1;
    if (CheckOutput(output, {file})) return 1;

    RadioData data;
    if (!LoadDocument(file, data)) return 1;
    const Report report(TakeReportSnapshot(data, file));
    // The PDF is written first; the text follows only when -o was given as well.
    if (wantsPdf) {
        std::string bytes, error;
        if (!RenderPdf(report, bytes, error)) {
            PrintError(Fill(Tr("cannot write %1: %2"), {pdf, error}));
            return 1;
        }
        if (const int code = EmitOutput(bytes, pdf, {file})) return code;
        if (output.empty()) return 0;
    }
    // Without --pdf this is the only output, written to stdout when no -o was given.
    return EmitOutput(report.Text(), output, {file});
}

}  // namespace tq47::cli
