// What the read, write and verify verbs share: their arguments, the terminal
// progress that stands in for the access gauge, Ctrl+C as the cancel
// request, and the exit code of a transfer.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "cli/common.h"
#include "core/document/radio_data.h"
#include "core/link/transfer.h"

namespace tq47::cli {

// "--port DEVICE [--maintenance] FILE". Returns -1 when the verb should go
// on, else the exit code (0 after --help, 2 after bad usage, 1 when the
// maintenance access code asked for does not match).
struct LinkArgs {
    std::string port;  // device path
    std::string file;
    bool maintenance = false;  // the block frames carry the maintenance header
    bool force = false;        // read: replace OUT; write: also a document without (sound) alignment data
    bool noBackup = false;     // write: no read of the radio before writing
    bool verify = false;       // write: read the radio back after writing and compare
};
// `takesForce`: the verb accepts --force; `takesWriteOptions`: --no-backup
// and --verify.
int ParseLinkArgs(int argc, char** argv, const VerbHelp& help, LinkArgs& args, bool takesForce = false,
                  bool takesWriteOptions = false);

// Progress bar and prompts on stderr; messages as lines (completions on
// stdout, errors on stderr). The bar is drawn only on a terminal.
class TerminalProgress : public TransferObserver {
public:
    // `quiet`: completions go to stderr with the rest (a read that only
    // prepares another transfer).
    explicit TerminalProgress(std::string device, const std::string* portError, bool quiet = false);

    void Title(int stringId) override;
    void Prompt(int stringId) override;
    void ProgressRange(int range) override;
    void ProgressPos(int pos) override;
    void Message(int stringId, const std::string& insert, MessageIcon icon) override;
    void Finished() override;
    void Note(int stringId) override;

private:
    void Line(std::FILE* out, const std::string& text);
    void DrawBar();
    void EndBar(bool complete);

    std::string device_;
    const std::string* portError_;
    bool tty_;
    bool quiet_;
    bool barShown_ = false;
    int range_ = 0;
    int pos_ = 0;
    int lastPrompt_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// Loads a data file the way a download sends it: the document's working
// objects stored back into its image. Prints the file message and returns
// false when the file cannot be used.
bool LoadForDownload(const std::string& file, RadioData& data);

// Runs one transfer procedure on the port with Ctrl+C (and SIGTERM) as the
// cancel request. Returns 0 when it completed, 1 after an error, 130 after
// a cancel.
int RunLinkTransfer(const std::string& device, const std::function<TransferResult(TransferContext&)>& procedure,
                    bool quiet = false);

// Keeps what the radio holds as a backup in the user's data folder and says
// where on stderr; when it cannot be kept, says why (the transfer stands).
// The backup's path, or "".
std::string KeepRadioBackup(const RadioImage& image);

// Reads the radio (keeping a backup) and compares it with `expected`, the
// document as a download sends it. Prints the differences; returns 0 when
// the radio holds it, 1 when it differs or after an error, 130 on cancel.
int CompareRadioWith(const LinkArgs& args, const RadioData& expected, bool quiet);

}  // namespace tq47::cli
