// tq47 new: write a new document, as File New makes it.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/document/demo_document.h"
#include "core/image/data_file.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 new [--band vhf|uhf | --demo] [--force] OUT.tqd",
    {
        N_("Writes a new document: the reset radio image and a TX offset of 0.0.\n"
           "With --band uhf the document is switched to UHF as the Hardware dialog\n"
           "does it: UHF defaults, TX offset 5.0 MHz, channels cleared and every\n"
           "frequency at 450.00000 MHz.\n"),
        N_("  --band vhf|uhf   the frequency band (default vhf)\n"
           "  --demo           a VHF document that looks like a radio in service:\n"
           "                   five named groups, tones, tags, priority channels\n"
           "  --force          replace OUT.tqd when it exists\n")
    },
};
// clang-format on

}  // namespace

// The checks run in order: missing --band value, unknown option, file count, band value, existing
// OUT, then the --demo/band clash. Every usage error happens before anything is written.
int RunNew(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string band = "vhf";
    bool missing = false;
    args.Value("--band", band, missing);
    const bool force = args.Flag("--force");
    const bool demo = args.Flag("--demo");
    std::vector<std::string> files;
    std::string unknown;
    if (missing) return UsageError(kHelp, Tr("--band needs a value"));
    if (!args.Positionals(files, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (files.size() != 1) return UsageError(kHelp);
    if (band != "vhf" && band != "uhf") return UsageError(kHelp, Tr("--band must be vhf or uhf"));
    const std::string& out = files[0];
    struct stat st {};
    // Anything at the path, even a directory, is refused without --force.
    if (!force && ::stat(out.c_str(), &st) == 0) {
        PrintError(Fill(Tr("%1 exists; use --force to replace it"), {out}));
        return 1;
    }

    // The band defaults to vhf, so --demo alone passes; only --demo with --band uhf is refused.
    if (demo && band != "vhf") return UsageError(kHelp, Tr("--demo is a VHF document"));
    RadioData data;
    ResetImage(data);
    // A new document's TX offset is 0.0; the UHF switch may change it before the file is written.
    data.txOffset = 0.0;
    if (demo) {
        MakeDemoDocument(data);
    } else if (band == "uhf") {
        ChangeBand(data, kBandUhf);
        // ChangeBand works on the document's objects; storing them back puts the switch into the
        // image that WriteDataFile saves.
        StoreAllToImage(data);
    }
    // Only the image and the TX offset are written; any other state in data is not part of the
    // file.
    const FileResult result = WriteDataFile(out, data.image, data.txOffset);
    if (!result.Ok()) {
        PrintMessage(result.messageId, result.insert);
        return 1;
    }
    return 0;
}

}  // namespace tq47::cli
