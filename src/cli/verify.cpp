// tq47 verify: does the radio hold what writing the file would put there?
#include <cstdio>

#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/document/image_compare.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 verify --port DEVICE [--maintenance] FILE.tqd",
    {
        N_("Reads the radio (Upload) and compares its memory with what 'tq47 write'\n"
           "would send from FILE.tqd. Each difference is a line\n"
           "  where: radio value -> file value\n"
           "for example \"channel 12 receive: 150.00000 -> 151.00000\".\n"
           "What the radio holds is kept as a backup (see tq47 read).\n"),
        N_("  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
           "  --maintenance  maintenance mode, as for read and write\n"),
        N_("Exit 0 when they match, 1 when they differ or after an error, 130 after\n"
           "Ctrl+C.\n")
    },
};
// clang-format on

}  // namespace

// A non-negative code from ParseLinkArgs ends the verb with that code (help or bad usage); a
// negative one means go on. The file is loaded as write loads it, then CompareRadioWith reads the
// radio and lists the differences, the same call `write --verify` makes with true as the last
// argument.
int RunVerify(int argc, char** argv) {
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kHelp, args); code >= 0) return code;
    RadioData expected;
    // Using the download's loader means the comparison is against exactly what a write would send.
    if (!LoadForDownload(args.file, expected)) return 1;
    return CompareRadioWith(args, expected, false);
}

}  // namespace tq47::cli
