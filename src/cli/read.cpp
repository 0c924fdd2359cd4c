// tq47 read: the radio's memory into a data file (Upload).
#include <cstdio>

#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/image/data_file.h"
#include "core/link/clone.h"
#include "core/string_table.h"

namespace tq47::cli {

int RunRead(int argc, char** argv) {
    static constexpr const char* kUsage =
        "usage: tq47 read --port DEVICE OUT.tqd\n\n"
        "Reads the radio's memory (Upload) and writes it to OUT.tqd with a new\n"
        "document's TX offset. OUT.tqd is written only after \"Upload is completed\".\n"
        "Exit 0 when completed, 1 after an error, 130 after Ctrl+C.\n";
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kUsage, args); code >= 0) return code;
    if (IsReadOnlyFile(args.file)) {
        PrintMessage(kMsgReadOnly, args.file);
        return 1;
    }

    RadioData data;
    ResetImage(data);
    const int code = RunLinkTransfer(args.port, [&](TransferContext& ctx) { return UploadImage(ctx, data.image); });
    if (code != 0) return code;
    const FileResult written = WriteDataFile(args.file, data.image, data.txOffset);
    if (!written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    return 0;
}

}  // namespace tq47::cli
