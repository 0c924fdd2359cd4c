// tq47 write: a data file into the radio (Download).
#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/link/clone.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 write --port DEVICE [--maintenance] [--force] FILE.tqd",
    "Writes FILE.tqd into the radio (Download) after checking the radio's\n"
    "product code. The file itself is not changed. When the file holds no\n"
    "identification block (a new document), the radio keeps its own. A file\n"
    "without alignment data (one that never came from a radio) is refused:\n"
    "writing it would replace the radio's alignment with zeros. So is a file whose\n"
    "alignment data does not add up to its checksum.\n\n"
    "  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
    "  --maintenance  maintenance mode: the block frames carry the maintenance\n"
    "                 header; asks for the access code (see set-access-code)\n"
    "  --force        write such a file all the same\n\n"
    "Exit 0 when completed, 1 after an error, 130 after Ctrl+C.\n",
};
// clang-format on

}  // namespace

int RunWrite(int argc, char** argv) {
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kHelp, args, true); code >= 0) return code;
    RadioData data;
    if (!LoadForDownload(args.file, data)) return 1;
    if (!args.force && !HasAlignmentData(data.image)) {
        PrintError(args.file +
                   " holds no alignment data: it never came from a radio.\n"
                   "Writing it replaces the radio's alignment with zeros. Read the radio first\n"
                   "(tq47 read) and edit what it holds, or pass --force to write it all the same.");
        return 1;
    }
    if (!args.force && !AdjustmentChecksumMatches(data.image)) {
        PrintError(args.file +
                   ": its alignment data is damaged (the checksum does not match): it did not\n"
                   "come from a radio as it is, and writing it would replace the radio's alignment.\n"
                   "Pass --force to write it all the same.");
        return 1;
    }
    return RunLinkTransfer(args.port, [&](TransferContext& ctx) {
        ctx.maintenance = args.maintenance;
        return DownloadImage(ctx, data.image, data.hardware.band);
    });
}

}  // namespace tq47::cli
