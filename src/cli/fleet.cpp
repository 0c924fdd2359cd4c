// tq47 fleet: one plan into many radios, on many leads at once.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/access_code_input.h"
#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/fleet/fleet_run.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 fleet PLAN.tqd --port DEVICE [--port DEVICE ...] [--verify] [--repeat]\n"
    "                    [--maintenance] [--log FLEET.csv]",
    {
        N_("Programs radios with one plan, on several leads at once. Each lead works\n"
           "on its own: it waits for its radio to be switched on, reads it (kept as a\n"
           "backup, as tq47 read does), applies PLAN.tqd to it as tq47 apply-plan does\n"
           "(the radio keeps its alignment, serial number, identification and option\n"
           "unit; a radio of another band than the plan's, or with another product\n"
           "code, is refused), writes it and, with --verify, reads it back and compares\n"
           "it byte for byte with what the write should have left. A fault on one lead\n"
           "(the radio switched off, the lead pulled, another radio put on the lead\n"
           "during the write) ends that radio with its message; the other leads go on.\n"),
        N_("On a terminal each lead has a line (its device, the radio's serial number,\n"
           "the phase and how far it is) that is redrawn in place; otherwise each event\n"
           "is a line. At the end (or after Ctrl+C) a table lists every radio: serial\n"
           "number, lead, result (verified, programmed, failed, skipped, stopped),\n"
           "seconds, the backup of what it held before, and the message.\n"),
        N_("  --port DEVICE     a programming lead's serial device; give one per lead\n"
           "  --verify          read each radio back after writing and compare\n"
           "  --repeat          after a radio, the lead waits for the next one to be\n"
           "                    switched on, until Ctrl+C. A radio already done in this\n"
           "                    run (the same serial number) is skipped with a note, so\n"
           "                    none is programmed twice by accident\n"
           "  --maintenance     maintenance mode: the block frames carry the maintenance\n"
           "                    header; asks for the access code (see set-access-code)\n"
           "  --log FLEET.csv   append each radio's row to FLEET.csv (serial, lead,\n"
           "                    result, backup, seconds, message, finished), with a\n"
           "                    header line when the file is new\n"),
        N_("Ctrl+C stops every lead cleanly: a radio being written in command mode is\n"
           "restarted, one that took blocks is reported as partly written (write it\n"
           "again), and every radio on a lead is listed. A second Ctrl+C ends tq47 at\n"
           "once.\n"),
        N_("Exit 0 when every radio that was started ended programmed (and verified,\n"
           "with --verify) and, without --repeat, every lead had its radio; 1 when a\n"
           "radio failed or a lead could not be used; 2 for bad usage; 130 after\n"
           "Ctrl+C stopped a radio, or a lead still waiting without --repeat.\n")
    },
};
// clang-format on

volatile std::sig_atomic_t gInterrupted = 0;
// The handler only stores a flag in a volatile sig_atomic_t. RunFleet's loop reads the flag at
// least once a second, because its poll times out after 1000 ms.
void OnInterrupt(int) { gInterrupted = 1; }

// Filled by ParseFleetArgs. `ports` holds one entry per --port, in the order given, and the list's
// index is the lead number. `log` stays empty when --log is not given.
struct FleetArgs {
    std::string plan;
    std::vector<std::string> ports;
    std::string log;
    FleetOptions options;
};

// Returns -1 when the arguments are usable, because 0 and up are exit codes that the caller
// returns at once. Any other result comes from UsageError.
int ParseFleetArgs(int argc, char** argv, FleetArgs& args) {
    Args scan(argc, argv);
    bool missing = false;
    std::string port;
    // Each call finds the next --port, so the loop gathers every lead. A repeated device is
    // refused: "--port /dev/ttyUSB0 --port /dev/ttyUSB0" stops with "given twice".
    while (scan.Value("--port", port, missing)) {
        if (std::find(args.ports.begin(), args.ports.end(), port) != args.ports.end())
            return UsageError(kHelp, Fill(Tr("--port %1 is given twice"), {port}));
        args.ports.push_back(port);
    }
    // `missing` is set when a --port has no device after it.
    if (missing) return UsageError(kHelp, Tr("--port needs a device"));
    scan.Value("--log", args.log, missing);
    if (missing) return UsageError(kHelp, Tr("--log needs a file"));
    args.options.verify = scan.Flag("--verify");
    args.options.repeat = scan.Flag("--repeat");
    args.options.maintenance = scan.Flag("--maintenance");
    std::vector<std::string> files;
    std::string unknown;
    // This runs after every option and flag has been taken, so anything left that starts like an
    // option is reported as unknown.
    if (!scan.Positionals(files, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    // This is checked after the unknown-option check, so a mistyped option is reported before the
    // missing --port.
    if (args.ports.empty()) return UsageError(kHelp, Tr("--port DEVICE is needed, for example --port /dev/ttyUSB0"));
    if (files.size() != 1) return UsageError(kHelp, Tr("give one plan"));
    args.plan = files[0];
    return -1;
}

// The CSV log, appended to as each radio ends.
class CsvLog {
public:
    // False (said why) when the file cannot be appended to.
    bool Open(const std::string& path) {
        // With no --log, Open succeeds and `file_` stays null, so Add and Close do nothing.
        if (path.empty()) return true;
        path_ = path;
        // Append mode creates the file when it does not exist and keeps the rows of earlier runs
        // when it does.
        file_ = std::fopen(path.c_str(), "a");
        if (!file_) {
            PrintError(Fill(Tr("cannot append to %1: %2"), {path, std::strerror(errno)}));
            return false;
        }
        struct stat st {};
        // A size of 0 means the file is new or empty, so the header is written once, above the
        // first row. An existing log gets no second header.
        if (::fstat(::fileno(file_), &st) == 0 && st.st_size == 0) Put(FleetCsvHeader());
        // This returns `ok_` because writing the header may already have failed.
        return ok_;
    }
    void Add(const FleetRadio& radio) {
        // Each row is flushed by Put, so the rows of radios that have already ended stay in the
        // file even if the run is cut short.
        if (file_) Put(FleetCsvRow(radio));
    }
    // False (said why) when a row could not be written.
    bool Close() {
        // A failing fclose counts as a write failure. Setting `file_` to null makes a second Close
        // do nothing.
        if (file_ && std::fclose(file_) != 0) Failed();
        file_ = nullptr;
        return ok_;
    }

private:
    void Put(const std::string& text) {
        // Flushing after every row makes a full disk show up on the row that fails, not only at
        // Close.
        if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) Failed();
    }
    void Failed() {
        // Only the first failure is printed. When errno is 0, EIO is used so that the message
        // still gives a reason.
        if (ok_) PrintError(Fill(Tr("cannot write the log %1: %2"), {path_, std::strerror(errno ? errno : EIO)}));
        ok_ = false;
    }
    std::string path_;
    std::FILE* file_ = nullptr;
    bool ok_ = true;
};

// What the user sees while the run goes: a line per lead redrawn in place
// on a terminal, a line per event otherwise.
class FleetDisplay {
public:
    // Whether stdout is a terminal is decided once. `portWidth_` grows from 4 to the longest
    // device name: "/dev/ttyUSB0" makes it 12.
    explicit FleetDisplay(const std::vector<std::string>& ports)
        : tty_(::isatty(STDOUT_FILENO) == 1), leads_(ports.size()) {
        for (std::size_t i = 0; i < ports.size(); ++i) leads_[i].port = ports[i];
        for (const auto& port : ports) portWidth_ = std::max(portWidth_, port.size());
    }

    void Take(const FleetEvent& e) {
        // RunEnded carries no lead, and an event whose lead index is outside the port list is
        // ignored.
        if (e.kind == FleetEvent::Kind::RunEnded || e.lead >= leads_.size()) return;
        Lead& lead = leads_[e.lead];
        // An ended lead's line keeps its last radio.
        if (e.kind != FleetEvent::Kind::LeadEnded) lead.serial = e.serial;
        lead.phase = e.phase;
        lead.percent = e.percent;
        switch (e.kind) {
        case FleetEvent::Kind::Phase:
            lead.message = e.message;
            // Progress quarters start again at each phase, so the next phase reports 25% again.
            lead.shownQuarter = 0;
            Event(e, FleetPhaseName(e.phase) + Tail(e.message));
            break;
        case FleetEvent::Kind::Progress:
            // Off a terminal every quarter is an event.
            if (!tty_ && e.percent / 25 > lead.shownQuarter) {
                // `shownQuarter` holds the quarter last shown. A jump from 10% to 80% gives 80/25
                // = 3 and prints one event at 75%, skipping 25% and 50%.
                lead.shownQuarter = e.percent / 25;
                Event(e, FleetPhaseName(e.phase) + " " + std::to_string(lead.shownQuarter * 25) + "%");
            }
            break;
        case FleetEvent::Kind::Note: Event(e, Fill(Tr("note: %1"), {e.message})); break;
        case FleetEvent::Kind::Radio:
            lead.message = FleetResultName(e.radio.result) + Tail(e.radio.message);
            Event(e, lead.message);
            break;
        case FleetEvent::Kind::LeadEnded:
            // The line keeps the last radio's result unless the lead ends with its own message, or
            // has never had a radio.
            if (!e.message.empty() || lead.serial.empty()) lead.message = e.message.empty() ? Tr("ended") : e.message;
            Event(e, e.message.empty() ? Tr("ended") : Fill(Tr("ended: %1"), {e.message}));
            break;
        case FleetEvent::Kind::RunEnded: break;
        }
        // Note and Radio events have already drawn through Event with their line above the block.
        // Every other kind redraws the block here with nothing above it.
        if (tty_ && e.kind != FleetEvent::Kind::Note && e.kind != FleetEvent::Kind::Radio) Draw({});
    }

    // On a terminal, the text is printed above the live block, so the block is not overwritten.
    void Said(const std::string& text) {
        if (tty_) {
            Draw({text});
        } else {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
        }
    }

private:
    // The state of one lead's live line, at the same index as FleetEvent::lead.
    struct Lead {
        std::string port;
        std::string serial;
        FleetPhase phase = FleetPhase::Waiting;
        int percent = 0;
        int shownQuarter = 0;
        std::string message;
    };

    // Puts two spaces between the text before it and a non-empty message.
    static std::string Tail(const std::string& message) { return message.empty() ? "" : "  " + message; }

    // "DEVICE  SERIAL  ": in columns on a terminal, as it is in a log.
    std::string Prefix(const std::string& port, const std::string& serial) const {
        std::string text = port;
        std::string shownSerial = serial.empty() ? "-" : serial;
        if (tty_) {
            // On a terminal the device is padded to the longest port name and the serial to at
            // least 8 characters. "1234" becomes "1234" followed by four spaces, so the columns
            // line up.
            text.resize(portWidth_, ' ');
            shownSerial.resize(std::max<std::size_t>(shownSerial.size(), 8), ' ');
        }
        return text + "  " + shownSerial + "  ";
    }

    void Event(const FleetEvent& e, const std::string& text) {
        // This uses the event's port and serial, so a line printed above the block names the radio
        // the event was about.
        const std::string line = Prefix(e.port, e.serial) + text;
        if (tty_) {
            // Notes and ended radios stay, above the live lines.
            if (e.kind == FleetEvent::Kind::Note || e.kind == FleetEvent::Kind::Radio) Draw({line});
            return;
        }
        // Off a terminal, every event is its own line, flushed at once so that piped output
        // follows the run.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    // Lines `above` printed over the live block, then the block again.
    void Draw(const std::vector<std::string>& above) {
        winsize ws{};
        // The line width is one less than the terminal's column count. It is 79 when the size
        // cannot be read or the terminal has 1 column or fewer.
        const std::size_t width = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 ? ws.ws_col - 1 : 79;
        std::string out;
        // Moves the cursor up one line per lead, to the top of the block drawn last. The first
        // draw has nothing to go over. This only lands right while the block is exactly one line
        // per lead and nothing else has been printed to stdout since.
        if (drawn_) out += "\033[" + std::to_string(leads_.size()) + "A";
        // The carriage return and "\033[K" clear the whole line first, so a shorter text leaves
        // nothing of the old one behind.
        for (const auto& line : above) out += "\r\033[K" + line + "\n";
        for (const Lead& lead : leads_) {
            std::string text = Prefix(lead.port, lead.serial) + FleetPhaseName(lead.phase);
            // The prefix takes portWidth_ + 12 columns: two spaces, an 8-character serial and two
            // more spaces. The +22 leaves 10 more columns for the phase name, so the percentages
            // line up.
            text = PadTo(text, portWidth_ + 22);
            if (lead.phase != FleetPhase::Waiting && lead.phase != FleetPhase::Done)
                text += std::to_string(lead.percent) + "%  ";
            text += lead.message;
            // The width is measured in display columns, and a longer line is cut so that it does
            // not wrap and push the block out of step with the cursor-up count.
            if (DisplayWidth(text) > width) text = CutTo(text, width);
            out += "\r\033[K" + text + "\n";
        }
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
        drawn_ = true;
    }

    bool tty_;
    std::vector<Lead> leads_;
    std::size_t portWidth_ = 4;
    // Whether a block is on screen for the next Draw to move up over.
    bool drawn_ = false;
};

// Prints the final table from the results.
void PrintTable(const std::vector<FleetRadio>& radios) {
    std::printf("\n");
    if (radios.empty()) {
        std::printf("%s\n", Tr("No radio was read.").c_str());
        return;
    }
    // The headings are for people (the CSV log keeps its English header);
    // columns are as wide as their widest text in characters.
    const std::string serialHeading = Tr("serial"), leadHeading = Tr("lead"), resultHeading = Tr("result"),
                      secondsHeading = Tr("seconds"), backupHeading = Tr("backup");
    std::size_t serialWidth = DisplayWidth(serialHeading), leadWidth = DisplayWidth(leadHeading),
                resultWidth = DisplayWidth(resultHeading), backupWidth = DisplayWidth(backupHeading);
    // The seconds column is at least 7 wide and right-aligned, so values such as "1234.5" line up
    // under the heading.
    const std::size_t secondsWidth = std::max<std::size_t>(7, DisplayWidth(secondsHeading));
    for (const FleetRadio& r : radios) {
        serialWidth = std::max(serialWidth, DisplayWidth(r.serial));
        leadWidth = std::max(leadWidth, DisplayWidth(r.lead));
        resultWidth = std::max(resultWidth, DisplayWidth(FleetResultName(r.result)));
        backupWidth = std::max(backupWidth, DisplayWidth(r.backup));
    }
    // Pads on the left by display width. A text already wider than the column is printed unpadded.
    const auto right = [](const std::string& text, std::size_t width) {
        const std::size_t shown = DisplayWidth(text);
        return std::string(shown < width ? width - shown : 0, ' ') + text;
    };
    std::printf("%s  %s  %s  %s  %s  %s\n", PadTo(serialHeading, serialWidth).c_str(),
                PadTo(leadHeading, leadWidth).c_str(), PadTo(resultHeading, resultWidth).c_str(),
                right(secondsHeading, secondsWidth).c_str(), PadTo(backupHeading, backupWidth).c_str(),
                Tr("message").c_str());
    for (const FleetRadio& r : radios) {
        char seconds[32];
        // Shown with one decimal, so 42.37 becomes "42.4".
        std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
        std::printf("%s  %s  %s  %s  %s  %s\n", PadTo(r.serial.empty() ? "-" : r.serial, serialWidth).c_str(),
                    PadTo(r.lead, leadWidth).c_str(), PadTo(FleetResultName(r.result), resultWidth).c_str(),
                    right(seconds, secondsWidth).c_str(), PadTo(r.backup.empty() ? "-" : r.backup, backupWidth).c_str(),
                    r.message.c_str());
    }
    std::printf("\n%s\n", FleetSummary(radios).c_str());
}

}  // namespace

int RunFleet(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    FleetArgs args;
    // A code of 0 or more is an exit code from parsing; -1 means go on.
    if (const int code = ParseFleetArgs(argc, argv, args); code >= 0) return code;
    RadioData plan;
    if (!LoadDocument(args.plan, plan)) return 1;
    CsvLog log;
    // The log is opened before any lead starts, so a log that cannot be appended to stops the run
    // before any radio is touched.
    if (!log.Open(args.log)) return 1;
    // The access code is asked for before Ctrl+C handling is installed and before any lead starts.
    if (args.options.maintenance && !AskMaintenanceCode()) return 1;

    // The first Ctrl+C stops every lead cleanly; a second one ends the
    // program at once.
    gInterrupted = 0;
    // Held in an optional so that it can be released once the run has been waited for, before the
    // table is printed.
    std::optional<InterruptGuard> interrupts(std::in_place, OnInterrupt);

    FleetDisplay display(args.ports);
    FleetRun run(plan, args.ports, args.options);
    // The leads' threads are started with the two signals blocked, so that
    // they come to this thread and end its wait at once.
    sigset_t signals, before;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &signals, &before);
    // New threads inherit the calling thread's signal mask. Starting them with SIGINT and SIGTERM
    // blocked leaves this thread as the one that takes those signals, and the old mask is restored
    // right after.
    run.Start();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // Ensures that Stop is called only once, however many passes see the flag.
    bool stopping = false;
    for (bool ended = false; !ended;) {
        if (gInterrupted && !stopping) {
            stopping = true;
            display.Said("tq47: " + Tr("stopping every lead..."));
            run.Stop();
        }
        // This thread waits on the run's wake descriptor for at most a second. A signal arriving
        // here also ends the wait early, because these signals are not blocked in this thread.
        pollfd p{run.WakeFd(), POLLIN, 0};
        ::poll(&p, 1, 1000);
        // Every queued event is taken on each wake, so a burst of progress does not fall behind.
        while (const auto event = run.Next()) {
            display.Take(*event);
            // Each radio's row is logged as soon as that radio ends.
            if (event->kind == FleetEvent::Kind::Radio) log.Add(event->radio);
            // The loop ends only after RunEnded. Events queued before RunEnded are still taken in
            // this pass.
            if (event->kind == FleetEvent::Kind::RunEnded) ended = true;
        }
    }
    run.Wait();
    interrupts.reset();

    PrintTable(run.Results());
    const bool logged = log.Close();
    const int code = run.ExitCode();
    if (code == 130) PrintError(Tr("stopped"));
    // A log that failed to write turns success (0) into 1. Other codes, such as 130, are kept.
    return code == 0 && !logged ? 1 : code;
}

}  // namespace tq47::cli
