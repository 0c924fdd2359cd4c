// tq47 write: a data file into the radio (Download).
#include <cstdio>

#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/document/radio_on_lead.h"
#include "core/image/identification.h"
#include "core/link/clone.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 write --port DEVICE [--maintenance] [--force] [--no-backup] [--verify] FILE.tqd",
    {
        N_("Writes FILE.tqd into the radio (Download) after checking the radio's\n"
           "product code. The file itself is not changed. When the file holds no\n"
           "identification block (a new document), the radio keeps its own. A file\n"
           "without alignment data (one that never came from a radio) is refused:\n"
           "writing it would replace the radio's alignment with zeros. So is a file whose\n"
           "alignment data does not add up to its checksum.\n"),
        N_("First the radio is read and what it holds kept as a backup (see tq47\n"
           "read). A file that came from another radio (its serial number is not\n"
           "the radio's) is refused: writing it would give this radio the other\n"
           "one's alignment and identity. Take it into this radio's own document\n"
           "with 'tq47 apply-plan FILE.tqd BACKUP.tqd -o OUT.tqd' and write that.\n"),
        N_("  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
           "  --maintenance  maintenance mode: the block frames carry the maintenance\n"
           "                 header; asks for the access code (see set-access-code)\n"
           "  --force        write such a file all the same\n"
           "  --no-backup    no read first; another radio is still refused, when the\n"
           "                 download reads its serial number\n"
           "  --verify       read the radio back afterwards and list any difference\n"
           "                 (a difference is an error: exit 1)\n"),
        N_("An error or Ctrl+C after the radio took blocks leaves it with a partly\n"
           "written memory, as it says: write the file again. Whatever the end, the\n"
           "radio is restarted, or tq47 says to switch it off and on.\n"),
        N_("Exit 0 when completed, 1 after an error, 130 after Ctrl+C.\n")
    },
};
// clang-format on

}  // namespace

// Order: checks on the file alone, then unless --no-backup a read of the radio kept as a backup
// with an identity check, then the download, then with --verify a read back. Nothing is sent to
// the radio before the file checks pass.
int RunWrite(int argc, char** argv) {
    LinkArgs args;
    if (const int code = ParseLinkArgs(argc, argv, kHelp, args, true, true); code >= 0) return code;
    RadioData data;
    if (!LoadForDownload(args.file, data)) return 1;
    // --force skips both alignment checks and the serial check below.
    if (!args.force && !HasAlignmentData(data.image)) {
        PrintError(Fill(Tr("%1 holds no alignment data: it never came from a radio.\n"
                           "Writing it replaces the radio's alignment with zeros. Read the radio first\n"
                           "(tq47 read) and edit what it holds, or pass --force to write it all the same."),
                        {args.file}));
        return 1;
    }
    if (!args.force && !AdjustmentChecksumMatches(data.image)) {
        PrintError(Fill(Tr("%1: its alignment data is damaged (the checksum does not match): it did not\n"
                           "come from a radio as it is, and writing it would replace the radio's alignment.\n"
                           "Pass --force to write it all the same."),
                        {args.file}));
        return 1;
    }
    // With --force no serial is required. Otherwise the document's serial goes to the download so
    // it can refuse another radio when no backup read took place.
    std::string requiredSerial = args.force ? std::string() : DocumentSerial(data.image);
    if (!args.noBackup) {
        PrintError(Tr("reading the radio first, to keep what it holds"));
        RadioData radio;
        ResetImage(radio);
        // The backup read is an upload into radio.image; any non-zero result (1 after an error,
        // 130 after Ctrl+C) is the verb's exit code, and nothing has been written.
        const int read = RunLinkTransfer(
            args.port,
            [&](TransferContext& ctx) {
                ctx.maintenance = args.maintenance;
                return UploadImage(ctx, radio.image);
            },
            true);
        if (read != 0) return read;
        // The backup is kept before the identity check, so even a refused write leaves a copy of
        // the radio; its name goes into the apply-plan hint, or "RADIO.tqd" when none was kept.
        const std::string backup = KeepRadioBackup(radio.image);
        // CheckRadioOnLead compares the document's and the radio's images; `go` false refuses the
        // write unless --force.
        const RadioOnLead onLead = CheckRadioOnLead(data.image, radio.image, nullptr);
        if (!args.force && !onLead.go) {
            PrintError(
                Fill(Tr("%1 came from the radio with serial number %2; the radio on the lead is %3.\n"
                        "Writing it would replace this radio's alignment and identity with the other one's. "
                        "Nothing was written.\n"
                        "Take the plan into this radio's own document and write that:\n"
                        "  tq47 apply-plan %1 %4 -o OUT.tqd\n"
                        "or pass --force to write it all the same."),
                     {args.file, onLead.documentSerial, onLead.radioSerial, backup.empty() ? "RADIO.tqd" : backup}));
            return 1;
        }
        // The radio on the lead was just compared, so the download needs no serial check of its
        // own.
        requiredSerial.clear();  // checked
    }
    // DownloadImage sets `partly` when the radio took some blocks but not all; the warning is
    // printed whatever the transfer's result.
    bool partly = false;
    const int written = RunLinkTransfer(args.port, [&](TransferContext& ctx) {
        ctx.maintenance = args.maintenance;
        ctx.requiredSerial = requiredSerial;
        return DownloadImage(ctx, data.image, data.hardware.band, &partly);
    });
    if (partly) PrintMessage(kMsgPartlyWritten);
    // After an error, or without --verify, the download's code is the exit code; otherwise the
    // radio is read back and compared with the document.
    if (written != 0 || !args.verify) return written;
    PrintError(Tr("reading the radio back"));
    return CompareRadioWith(args, data, true);
}

}  // namespace tq47::cli
