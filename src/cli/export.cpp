// tq47 export: a data file as a channel list other tools read (CHIRP CSV).
#include <string>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/json_document.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 export --format chirp-csv|json [-o OUT] FILE.tqd",
    {
        N_("Writes the document in a form other tools read.\n"),
        N_("  --format chirp-csv  one row per programmed channel in CHIRP's columns:\n"
           "                      Location is the channel number, Name its tag,\n"
           "                      frequencies in MHz, tones as CHIRP's tone modes,\n"
           "                      TStep the channel's step in kHz (1.25 kHz, which\n"
           "                      CHIRP lacks, as 2.50), Skip 'S' for a channel in no\n"
           "                      scan list, Power in watts as CHIRP reads it: 5.0W\n"
           "                      for the high level (H), 1.0W for the low (L),\n"
           "                      Comment the group's number and tag\n"
           "  --format json       the whole document: identification, hardware, every\n"
           "                      parameter dialog control under the keys of\n"
           "                      'tq47 settings', the groups, the channels under the\n"
           "                      names of 'tq47 channels', the TX offset, and the image\n"
           "                      as rows of hex. Keys sorted, one item per line, so a\n"
           "                      plan kept under version control compares cleanly;\n"
           "                      'tq47 import DOC.json -o FILE.tqd' gives the data file\n"
           "                      back byte for byte\n"
           "  -o, --output OUT    write to OUT (whole or not at all) instead of stdout\n")
    },
};
// clang-format on

}  // namespace

// Parses the options, loads the data file and writes it out in the chosen format. The return value
// is the exit code: 0 for help, UsageError's code for bad usage, 1 when the file cannot be loaded,
// otherwise whatever EmitOutput returns.
int RunExport(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string format, output;
    bool missing = false;
    args.Value("--format", format, missing);
    // `missing` is set when --format is given with no value after it. This is checked before the
    // file and output are taken.
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::string file;
    // A non-zero result is a usage exit code and is returned as it is. Zero means that `file` and
    // `output` were filled.
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;
    if (format.empty()) return UsageError(kHelp, Tr("--format is needed"));
    // Only the two names in the help text are accepted. For example, "--format csv" is refused
    // here, before any file is read.
    if (format != "chirp-csv" && format != "json") return UsageError(kHelp, Fill(Tr("unknown format %1"), {format}));
    RadioData data;
    if (!LoadDocument(file, data)) return 1;
    // The format picks which exporter turns the loaded data into text. EmitOutput writes that text
    // to `output`, or to stdout when no output was given.
    return EmitOutput(format == "json" ? ExportJsonDocument(data) : ExportChirpCsv(data), output, {file});
}

}  // namespace tq47::cli
