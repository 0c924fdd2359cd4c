// tq47 read: the radio's memory into a data file (Upload).
#include <sys/stat.h>

#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/data_file.h"
#include "core/link/clone.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 read --port DEVICE [--maintenance] [--force] OUT.tqd",
    {
        N_("Reads the radio's memory (Upload) and writes it to OUT.tqd with a new\n"
           "document's TX offset. OUT.tqd is written, whole, only after \"Upload is\n"
           "completed\". Ctrl+C cancels; nothing is written then. An existing\n"
           "OUT.tqd is refused unless --force, before the radio is asked.\n"),
        N_("Every read also keeps the radio's memory as a backup,\n"
           "<serial>-<date>-<time>.tqd in $XDG_DATA_HOME/tq47/backups (or\n"
           "~/.local/share/tq47/backups); the newest 50 of each radio are kept. A\n"
           "backup that cannot be kept is said, and the read stands.\n"),
        N_("  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
           "  --maintenance  maintenance mode: the block frames carry the maintenance\n"
           "                 header; asks for the access code (see set-access-code)\n"
           "  --force        replace OUT.tqd when it exists\n"),
        N_("Exit 0 when completed, 1 after an error, 130 after a cancel.\n")
    },
};
// clang-format on

}  // namespace

// The read verb takes --force but not the write options; a non-negative code from parsing ends the
// verb.
int RunRead(int argc, char** argv) {
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kHelp, args, true); code >= 0) return code;
    // Found out now rather than after the transfer.
    struct stat st {};
    // Only a regular file is refused, so a FIFO or a character device such as /dev/stdout can be
    // named as OUT without --force.
    if (!args.force && ::stat(args.file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        PrintError(Fill(Tr("%1 exists; use --force to replace it"), {args.file}));
        return 1;
    }
    // Whether the path can be saved is also checked before the transfer, so an unusable OUT never
    // costs a read of the radio.
    if (const FileResult can = CheckCanSave(args.file); !can.Ok()) {
        PrintMessage(can.messageId, can.insert);
        return 1;
    }

    RadioData data;
    // The upload fills only data.image; the TX offset written below is whatever ResetImage leaves
    // in data.
    ResetImage(data);
    const int code = RunLinkTransfer(args.port, [&](TransferContext& ctx) {
        ctx.maintenance = args.maintenance;
        return UploadImage(ctx, data.image);
    });
    // A failed read (1) or a cancel (130) returns here, so neither a backup nor OUT is written
    // then.
    if (code != 0) return code;
    // The backup's outcome does not change the exit code; a failure only prints a warning.
    KeepRadioBackup(data.image);
    const FileResult written = WriteDataFile(args.file, data.image, data.txOffset);
    if (!written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    return 0;
}

}  // namespace tq47::cli
