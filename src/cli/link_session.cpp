/*
 * Shared plumbing for the verbs that talk to the radio over the serial lead. ParseLinkArgs reads
 * the port, the mode flags and exactly one file, and returns -1 when the verb should go on.
 * RunLinkTransfer builds a link from a factory that opens the device, hooks interrupts to a
 * file-wide cancel token and runs the given procedure with a TerminalProgress as its observer. It
 * then closes the link and maps the result to an exit code. CompareRadioWith chains an upload, a
 * backup and a comparison against the image a download of the document would send.
 */
#include "cli/link_session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "cli/access_code_input.h"
#include "cli/common.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/document/image_compare.h"
#include "core/document/radio_on_lead.h"
#include "core/image/memory_map.h"
#include "core/interchange/backups.h"
#include "core/link/clone.h"
#include "core/link/serial_port.h"

namespace tq47::cli {
namespace {

// The token is file-wide because a signal handler receives only the signal number, so this is the
// one place it can reach; RunLinkTransfer resets it before each transfer so an earlier cancel does
// not carry over.
CancelToken gCancel;

// The handler only sets the token; stopping is left to the procedure's own cancel checks.
void OnInterrupt(int) { gCancel.Cancel(); }

// DrawBar prints the bar from two 30-character literals with %.*s, so this width must not exceed
// their length.
constexpr int kBarWidth = 30;

}  // namespace

// All options are scanned before Positionals, so whatever is left is either the file or an unknown
// option; the checks then run in a fixed order: missing port value, unknown option, empty port,
// file count.
int ParseLinkArgs(int argc, char** argv, const VerbHelp& help, LinkArgs& args, bool takesForce,
                  bool takesWriteOptions) {
    if (WantsHelp(argc, argv, help)) return 0;
    Args scan(argc, argv);
    bool missing = false;
    // `missing` is set when --port ends the line with no device after it; it is reported only
    // after the flags have been taken out.
    scan.Value("--port", args.port, missing);
    args.maintenance = scan.Flag("--maintenance");
    if (takesForce) args.force = scan.Flag("--force");
    if (takesWriteOptions) {
        args.noBackup = scan.Flag("--no-backup");
        args.verify = scan.Flag("--verify");
    }
    std::vector<std::string> files;
    std::string unknown;
    if (missing) return UsageError(help, Tr("--port needs a device"));
    if (!scan.Positionals(files, unknown)) return UsageError(help, Fill(Tr("unknown option %1"), {unknown}));
    if (args.port.empty()) return UsageError(help, Tr("--port DEVICE is needed, for example --port /dev/ttyUSB0"));
    if (files.size() != 1) return UsageError(help);
    args.file = files[0];
    // The access code is asked only once the usage is valid, so bad usage never prompts; a wrong
    // code gives exit 1.
    if (args.maintenance && !AskMaintenanceCode()) return 1;
    return -1;
}

// Whether stderr is a terminal is decided once, here; when it is not, lines are still printed but
// the bar is never drawn.
TerminalProgress::TerminalProgress(std::string device, const std::string* portError, bool quiet)
    : device_(std::move(device)), portError_(portError), tty_(::isatty(STDERR_FILENO) == 1), quiet_(quiet) {}

// A line above the bar: the bar is wiped, the line printed, the bar drawn
// again under it.
void TerminalProgress::Line(std::FILE* out, const std::string& text) {
    // "\r\033[K" returns to column 0 and clears the line, so the text overwrites the bar instead
    // of following it.
    if (barShown_) std::fputs("\r\033[K", stderr);
    barShown_ = false;
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
    // A redraw happens only while a range is set; EndBar zeroes range_, so no bar reappears after
    // a transfer has ended.
    if (tty_ && range_) DrawBar();
}

void TerminalProgress::Title(int stringId) { Line(stderr, FormatString(stringId)); }

void TerminalProgress::Prompt(int stringId) {
    // The gauge shows one prompt at a time; a repeat says nothing new.
    if (stringId == lastPrompt_) return;
    lastPrompt_ = stringId;
    Line(stderr, FormatString(stringId));
}

// The elapsed time shown in the bar counts from this call, and the position restarts at 0.
void TerminalProgress::ProgressRange(int range) {
    range_ = range;
    pos_ = 0;
    start_ = std::chrono::steady_clock::now();
}

void TerminalProgress::ProgressPos(int pos) {
    pos_ = pos;
    if (tty_ && range_) DrawBar();
}

void TerminalProgress::DrawBar() {
    // With range 64 and pos 20: done = 20*30/64 = 9 hashes and 21 dots, labelled "block 21 of 64";
    // at pos 64 the label is capped by min to "block 64 of 64" and the bar is full.
    const int shown = std::clamp(pos_, 0, range_);
    const int done = shown * kBarWidth / range_;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_).count();
    char elapsed[32];
    // Minutes and seconds, e.g. 125 s prints "2:05".
    std::snprintf(elapsed, sizeof elapsed, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    const std::string block =
        Fill(Tr("block %1 of %2"), {std::to_string(std::min(shown + 1, range_)), std::to_string(range_)});
    // The trailing "\033[K" clears whatever a longer earlier draw left at the end of the line.
    std::fprintf(stderr, "\r[%.*s%.*s] %s  %s\033[K", done, "##############################", kBarWidth - done,
                 "..............................", block.c_str(), elapsed);
    std::fflush(stderr);
    barShown_ = true;
}

// The bar stays where the transfer ended: full after a completion, where it
// stopped after an error.
void TerminalProgress::EndBar(bool complete) {
    // Nothing is printed when no bar is on screen; otherwise the newline leaves the bar as the
    // last line and later text starts below it.
    if (barShown_) {
        if (complete) {
            pos_ = range_;
            DrawBar();
        }
        std::fputs("\n", stderr);
        barShown_ = false;
    }
    // Clearing the range stops redraws until the next ProgressRange.
    range_ = 0;
}

// An Information message counts as a completion: the bar is filled and the line goes to stdout
// unless quiet. Every other icon leaves the bar where it stopped and prints on stderr.
void TerminalProgress::Message(int stringId, const std::string& insert, MessageIcon icon) {
    // The window's text points at its menu; here the way is apply-plan.
    if (stringId == kMsgOtherRadio) stringId = kMsgOtherRadioCommandLine;
    EndBar(icon == MessageIcon::Information);
    Line(icon == MessageIcon::Information && !quiet_ ? stdout : stderr, PlainText(FormatString(stringId, insert)));
    // portError_ points at RunLinkTransfer's openError, which the link's factory fills when the
    // device cannot be opened; here it is shown under the port message.
    if (stringId == kMsgComPortProblem && portError_ && !portError_->empty()) Line(stderr, *portError_);
    if (stringId == kMsgCheckLead) Line(stderr, Fill(Tr("(the lead's port: %1)"), {device_}));
}

// Used on cancel: the bar stays at the block where the transfer stopped.
void TerminalProgress::Finished() { EndBar(false); }

void TerminalProgress::Note(int stringId) { Line(stderr, FormatString(stringId)); }

bool LoadForDownload(const std::string& file, RadioData& data) {
    if (!LoadDocument(file, data)) return false;
    // Writing the working objects back into the image makes the image what a download sends, not
    // what the file stored.
    StoreAllToImage(data);
    return true;
}

int RunLinkTransfer(const std::string& device, const std::function<TransferResult(TransferContext&)>& procedure,
                    bool quiet) {
    // openError is declared before the link and the progress, so the pointer that TerminalProgress
    // keeps stays valid for their whole lifetime.
    std::string openError;
    LinkHolder link([&]() { return OpenSerialLink(device, openError); });
    TerminalProgress progress(device, &openError, quiet);

    // The first Ctrl+C asks the procedure to stop at its next cancel check
    // (within a read timeout); a second one ends the program at once.
    gCancel.Reset();
    TransferResult result;
    {
        InterruptGuard interrupts(OnInterrupt);
        TransferContext ctx{link, progress, gCancel};
        result = procedure(ctx);
        // The link is closed inside the block, before the interrupt guard goes out of scope.
        link.CloseLink();
    }
    switch (result) {
    case TransferResult::Completed: return 0;
    case TransferResult::Failed: return 1;
    case TransferResult::Cancelled:
        // Only a cancel closes the bar here; completions and errors have already printed their
        // message through Message.
        progress.Finished();
        PrintError(Tr("cancelled"));
        // 130 is the shell convention for an exit by SIGINT: 128 plus signal 2.
        return 130;
    }
    // Reached only for a result outside the three cases.
    return 1;
}

std::string KeepRadioBackup(const RadioImage& image) {
    // The backup is named from the current time; a failure only warns, and the empty return leaves
    // the transfer's outcome as it was.
    const BackupResult b = KeepReadBackup(image, BackupFolder(), std::time(nullptr));
    if (!b.Ok()) {
        PrintError(Fill(Tr("warning: the radio's memory could not be kept as a backup: %1"), {b.error}));
        return {};
    }
    PrintError(Fill(Tr("the radio's memory is kept as %1"), {b.path}));
    return b.path;
}

int CompareRadioWith(const LinkArgs& args, const RadioData& document, bool quiet) {
    RadioData radio;
    // The upload fills radio.image, starting from the reset image.
    ResetImage(radio);
    const int code = RunLinkTransfer(
        args.port,
        [&](TransferContext& ctx) {
            ctx.maintenance = args.maintenance;
            return UploadImage(ctx, radio.image);
        },
        quiet);
    // A failed or cancelled read returns before any backup or comparison.
    if (code != 0) return code;
    KeepRadioBackup(radio.image);

    // The expected image is built from both the document and what the radio holds, and the
    // differences are listed from the radio's side.
    const auto differences = DescribeDifferences(radio.image, ExpectedRadioImage(document.image, radio.image), true);
    if (differences.empty()) {
        std::printf("%s\n", Fill(Tr("The radio holds %1"), {args.file}).c_str());
        return 0;
    }
    const std::string count = std::to_string(differences.size());
    // Chooses singular or plural, e.g. 3 differences print "3 differences (radio -> FILE):"
    // followed by one indented line each.
    std::printf("%s\n",
                Fill(differences.size() == 1 ? Tr("%1 difference (radio -> %2):") : Tr("%1 differences (radio -> %2):"),
                     {count, args.file})
                    .c_str());
    for (const auto& line : differences) std::printf("  %s\n", line.c_str());
    return 1;
}

}  // namespace tq47::cli
