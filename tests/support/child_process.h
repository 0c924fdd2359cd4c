// Programs the end-to-end tests start and talk to while they run: the
// virtual radio on its pseudo-terminal, and tq47 when a test has to
// interrupt it. Arguments go to the program as they are: no shell between.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/run_process.h"

namespace tq47::test {

class ChildProcess {
public:
    // Starts the program with its stdout on a pipe, and its stderr too
    // unless `keepStderr` leaves it with the test's own (a long log on an
    // unread pipe would stop the program).
    explicit ChildProcess(const std::vector<std::string>& argv, bool keepStderr = false);
    ~ChildProcess();  // kills a program still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Reads output until `text` has appeared on stdout (or stderr), at most
    // `timeoutMs`; true when it did. With `after`, only an appearance after
    // the last `after` so far counts.
    bool WaitFor(const std::string& text, int timeoutMs, bool onStderr = false, const std::string& after = {});
    // The first line of stdout, without its line break; empty on timeout.
    std::string FirstLine(int timeoutMs);
    void Signal(int signal);
    // Waits for the end; everything it printed and its exit code.
    ProcessResult Wait();

private:
    void ReadSome(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    ProcessResult result_;
};

#ifndef TQ47_SIM_BIN
#define TQ47_SIM_BIN "tr640-sim"
#endif

// tr640-sim on a fresh pseudo-terminal, stopped (SIGTERM) when it goes.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> options = {}, const std::string& binary = TQ47_SIM_BIN);
    // The device a programmer opens.
    const std::string& Device() const { return device_; }
    pid_t Pid() const { return process_.Pid(); }
    // SIGTERM and the end: the simulator saves its memory (--save) first.
    ProcessResult Stop();

private:
    static std::vector<std::string> Command(const std::string& binary, std::vector<std::string> options);
    ChildProcess process_;
    std::string device_;
};

}  // namespace tq47::test
