// tq47 write: a data file into the radio (Download).
#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/link/clone.h"

namespace tq47::cli {

int RunWrite(int argc, char** argv) {
    static constexpr const char* kUsage =
        "usage: tq47 write --port DEVICE FILE.tqd\n\n"
        "Writes FILE.tqd into the radio (Download), after checking the radio's\n"
        "product code. The file itself is not changed.\n"
        "Exit 0 when completed, 1 after an error, 130 after Ctrl+C.\n";
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kUsage, args); code >= 0) return code;
    RadioData data;
    if (!LoadForDownload(args.file, data)) return 1;
    return RunLinkTransfer(args.port,
                           [&](TransferContext& ctx) { return DownloadImage(ctx, data.image, data.hardware.band); });
}

}  // namespace tq47::cli
