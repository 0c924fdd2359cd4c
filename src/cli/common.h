// Helpers the verbs of tq47 share: argument scanning, loading a data file
// with the program's messages, and output that reaches a file only whole.
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47::cli {

// A verb's usage line and help text. The usage line is syntax (verb,
// options, placeholders) and stays as it is; the help's paragraphs are
// marked N_ and translated one by one where they are printed.
struct VerbHelp {
    const char* usage;              // "tq47 info FILE.tqd"
    std::vector<const char*> help;  // what it does, its options: paragraphs ending "\n"
};

// `text` (translated) with "%1".."%9" replaced by `inserts`.
std::string Fill(std::string text, const std::vector<std::string>& inserts);
// Columns `text` takes on a terminal: UTF-8 characters, not bytes.
std::size_t DisplayWidth(const std::string& text);
// `text` padded with spaces to `width` columns.
std::string PadTo(std::string text, std::size_t width);
// The first `width` characters of `text` (never half a character).
std::string CutTo(const std::string& text, std::size_t width);

// Prints "usage: ..." on stderr and returns 2. `problem` is shown as it is
// (translated by the caller).
int UsageError(const VerbHelp& help, const std::string& problem = {});
// True when argv holds --help or -h before any "--"; prints the help on stdout.
bool WantsHelp(int argc, char** argv, const VerbHelp& help);

// Prints a string-table message on stderr as "tq47: <text>".
void PrintMessage(int stringId, const std::string& insert = {});
void PrintError(const std::string& text);

// Loads a 7304-byte data file into `data` as the window program opens one:
// size check, read, LoadAllFromImage. Prints message 32, 34 or 37 and
// returns false when the file cannot be used.
bool LoadDocument(const std::string& path, RadioData& data);

// Writes `text` to stdout ("" or "-"), or to `path`: a FIFO with a reader
// or a character device is written into, a regular file replaced whole;
// anything else, a read-only file (message 49) and one of `inputs`, the
// files the output is made from (kMsgOutputIsInput), are refused.
// Returns 0 or 1 (message printed).
int EmitOutput(const std::string& text, const std::string& path, const std::vector<std::string>& inputs = {});
// The same check alone, before the work: 0, or 1 with the message printed.
int CheckOutput(const std::string& path, const std::vector<std::string>& inputs);

// Exit code of a verb that wrote its file but could not print what it did
// on stdout (a full device, a closed pipe): the file stands.
inline constexpr int kExitWrittenNotPrinted = 3;
// Prints `text` on stdout after `written` was written. Returns 0, or
// kExitWrittenNotPrinted with the reason on stderr.
int PrintAfterWriting(const std::string& text, const std::string& written);

// Simple scanner over a verb's arguments: options with a value
// ("--format csv" or "--format=csv"), flags, and positionals. After "--"
// everything is a positional.
class Args {
public:
    Args(int argc, char** argv) : args_(argv + 1, argv + argc) {}
    // Takes the value of option `name`; false when absent. Sets `missing`
    // when the option is present without a value.
    bool Value(const std::string& name, std::string& value, bool& missing);
    bool Flag(const std::string& name);
    // What is left after options were taken; unknown options are errors.
    bool Positionals(std::vector<std::string>& out, std::string& unknown) const;

private:
    std::vector<std::string> args_;
};

// Takes "[-o OUT] FILE" from what is left of the arguments after the verb's
// own options. Returns 0 when they are well formed, else prints the usage
// and returns 2.
int TakeFileAndOutput(Args& args, const VerbHelp& help, std::string& file, std::string& output);

// Ctrl+C and SIGTERM go to `handler` while the guard lives (once: the
// handler is reset after the first, so a second one ends the program at
// once); the handlers before it come back after it.
class InterruptGuard {
public:
    explicit InterruptGuard(void (*handler)(int)) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(SIGINT, &sa, &oldInt_);
        ::sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~InterruptGuard() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace tq47::cli
