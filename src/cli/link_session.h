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
};
// `takesForce`: the verb accepts --force.
int ParseLinkArgs(int argc, char** argv, const VerbHelp& help, LinkArgs& args, bool takesForce = false);

// Progress bar and prompts on stderr; messages as lines (completions on
// stdout, errors on stderr). The bar is drawn only on a terminal.
class TerminalProgress : public TransferObserver {
public:
    explicit TerminalProgress(std::string device, const std::string* portError);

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
int RunLinkTransfer(const std::string& device, const std::function<TransferResult(TransferContext&)>& procedure);

}  // namespace tq47::cli
