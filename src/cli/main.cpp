// tq47: the command-line tool. main only dispatches to the verbs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"

namespace {

// One verb: its name is matched exactly against argv[1], and run gets the arguments shifted by
// one, so its argv[0] is the verb name.
struct Verb {
    const char* name;
    int (*run)(int, char**);
    const char* summary;
};

// clang-format off
constexpr Verb kVerbs[] = {
    {"new", tq47::cli::RunNew, N_("write a new document")},
    {"info", tq47::cli::RunInfo, N_("show the radio's identification and groups")},
    {"channels", tq47::cli::RunChannels, N_("list the channels as the grid shows them")},
    {"edit", tq47::cli::RunEdit, N_("change channels and groups as the grid does")},
    {"hexdump", tq47::cli::RunHexdump, N_("dump the radio image with radio addresses")},
    {"ports", tq47::cli::RunPorts, N_("list the serial devices: which one is the lead, can you open it")},
    {"read", tq47::cli::RunRead, N_("read the radio into a data file (Upload)")},
    {"write", tq47::cli::RunWrite, N_("write a data file into the radio (Download)")},
    {"verify", tq47::cli::RunVerify, N_("compare the radio with a data file")},
    {"align", tq47::cli::RunAlign, N_("align one item of a channel live (Radio > Alignment)")},
    {"settings", tq47::cli::RunSettings, N_("list or set the parameter dialogs' controls")},
    {"report", tq47::cli::RunReport, N_("print the report as text or PDF")},
    {"export", tq47::cli::RunExport, N_("write a document as a channel list other tools read")},
    {"import", tq47::cli::RunImport, N_("read a channel list into a document")},
    {"diff", tq47::cli::RunDiff, N_("name the differences between two data files")},
    {"apply-plan", tq47::cli::RunApplyPlan, N_("take a plan into a radio's own document")},
    {"fleet", tq47::cli::RunFleet, N_("program many radios with one plan, on many leads")},
    {"set-access-code", tq47::cli::RunSetAccessCode, N_("change the maintenance access code")},
};
// clang-format on

void PrintUsage(std::FILE* out) {
    std::string text = tq47::Tr("usage: tq47 <verb> [options] ...") + "\n\n" + tq47::Tr("verbs:") + "\n";
    // Summaries are only marked with N_ in the table and translated here, at print time, after the
    // language is set; PadTo 18 lines them up in a column.
    for (const auto& v : kVerbs) text += "  " + tq47::cli::PadTo(v.name, 18) + " " + tq47::Tr(v.summary) + "\n";
    text += "\n" + tq47::Tr("'tq47 <verb> --help' describes a verb.\n");
    text += "\n" + tq47::Tr(
                       "--lang LANG (de, es, en, pseudo), anywhere on the line, chooses the language of the\n"
                       "messages; without it they follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG. JSON and\n"
                       "CSV output stays English.\n");
    std::fputs(text.c_str(), out);
}

// Whatever reached stdout must have been written: a full disk or a closed
// pipe makes the run fail, even when the verb itself succeeded.
int FinishOutput(int code) {
    // errno is cleared so that a stale value is not reported; when no call sets it, EIO is named
    // instead.
    errno = 0;
    // ferror catches a write that already failed, fflush a buffered write that fails now, and
    // fclose a failure on closing.
    const bool failed = std::ferror(stdout) || std::fflush(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed) {
        // Only a verb that succeeded is turned into a failure with a message; a verb that already
        // failed keeps its own code.
        if (code == 0) {
            tq47::cli::PrintError(
                tq47::cli::Fill(tq47::Tr("cannot write output: %1"), {std::strerror(errno ? errno : EIO)}));
            return 1;
        }
    }
    return code;
}

// Takes "--lang X" and "--lang=X" out of the arguments, wherever they are,
// and sets the language of the messages: the locale's unless one is given.
// JSON and CSV output stays English whatever the choice (scripts read it).
void SetLanguageFromArguments(int& argc, char** argv) {
    // Compacts argv in place: kept is the next free slot. E.g. "tq47 --lang de channels x" becomes
    // "tq47 channels x" with argc 3, and a later --lang wins over an earlier one.
    std::string language;
    bool machineFormat = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A "--lang" with nothing after it is not taken out and is left for the verb.
        if (arg == "--lang" && i + 1 < argc) {
            language = argv[++i];
            continue;
        }
        if (arg.rfind("--lang=", 0) == 0) {
            language = arg.substr(7);
            continue;
        }
        std::string format;
        // --format and its value are only peeked at; both stay in argv for the verb to parse.
        if (arg == "--format" && i + 1 < argc) format = argv[i + 1];
        if (arg.rfind("--format=", 0) == 0) format = arg.substr(9);
        if (format == "json" || format == "csv" || format == "chirp-csv") machineFormat = true;
        argv[kept++] = argv[i];
    }
    // argv stays null-terminated after the compaction, as a program's argv is.
    argv[kept] = nullptr;
    argc = kept;
    // With a machine format on the line, no language is set at all for the run.
    if (!machineFormat) tq47::SetLanguageFromSources(language);
}

}  // namespace

int main(int argc, char** argv) {
    // The language is set before anything is printed, so usage and errors come out translated.
    SetLanguageFromArguments(argc, argv);
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        PrintUsage(stdout);
        return FinishOutput(0);
    }
    for (const auto& v : kVerbs) {
        // The verb's exit code still goes through FinishOutput, which turns a success into 1 when
        // stdout could not be written.
        if (!std::strcmp(argv[1], v.name)) return FinishOutput(v.run(argc - 1, argv + 1));
    }
    tq47::cli::PrintError(tq47::cli::Fill(tq47::Tr("unknown verb '%1'"), {argv[1]}));
    PrintUsage(stderr);
    // Exit 2 means bad usage, both for a missing verb and for an unknown one.
    return 2;
}
