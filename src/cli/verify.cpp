// tq47 verify: does the radio hold what writing the file would put there?
#include <cstdio>

#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/document/image_compare.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 verify --port DEVICE [--maintenance] FILE.tqd",
    "Reads the radio (Upload) and compares its memory with what 'tq47 write'\n"
    "would send from FILE.tqd. Each difference is a line\n"
    "  where: radio value -> file value\n"
    "for example \"channel 12 receive: 150.00000 -> 151.00000\".\n\n"
    "  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
    "  --maintenance  maintenance mode, as for read and write\n\n"
    "Exit 0 when they match, 1 when they differ or after an error, 130 after\n"
    "Ctrl+C.\n",
};
// clang-format on

}  // namespace

int RunVerify(int argc, char** argv) {
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kHelp, args); code >= 0) return code;
    RadioData expected;
    if (!LoadForDownload(args.file, expected)) return 1;
    // The radio holds what a download sends: the image with its
    // download-cleared bytes cleared, and its own block 56 in place of a
    // document's blank one.
    ClearDownloadClearedBytes(expected.image);
    const bool compareIdent = IsAcceptedProductCode(ProductCode(expected.image));

    RadioData radio;
    ResetImage(radio);
    const int code = RunLinkTransfer(args.port, [&](TransferContext& ctx) {
        ctx.maintenance = args.maintenance;
        return UploadImage(ctx, radio.image);
    });
    if (code != 0) return code;

    const auto differences = DescribeDifferences(radio.image, expected.image, compareIdent);
    if (differences.empty()) {
        std::printf("The radio holds %s\n", args.file.c_str());
        return 0;
    }
    std::printf("%zu difference%s (radio -> %s):\n", differences.size(), differences.size() == 1 ? "" : "s",
                args.file.c_str());
    for (const auto& line : differences) std::printf("  %s\n", line.c_str());
    return 1;
}

}  // namespace tq47::cli
