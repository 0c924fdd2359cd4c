/*
 * Runs a program as a child without a shell and collects its stdout, and its stderr unless
 * `keepStderr`, through pipes that the test polls. ChildProcess appends output to result_ only
 * when WaitFor, FirstLine or Wait read it. A descriptor is closed and set to -1 at its end of
 * file, and reading stops once both are -1. Wait reaps the child and records its exit code, and
 * the destructor kills and reaps a child still running. SimProcess starts the simulator and takes
 * its first stdout line as the device.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

// posix_spawn takes the environment explicitly, and the child gets the test's own.
extern char** environ;

namespace tq47::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool keepStderr) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads /dev/null, so a program that reads stdin sees end of file at once instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (!keepStderr) posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    const int rc = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    // With keepStderr the child writes to the test's own stderr, and -1 keeps the unused read end
    // out of poll.
    if (keepStderr) {
        ::close(err_);
        err_ = -1;
    }
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

void ChildProcess::ReadSome(int timeoutMs) {
    // poll skips a descriptor of -1, so a pipe already at its end is not read again.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        int& fd = i == 0 ? out_ : err_;
        // A read of 0 (end of file) or an error closes that side for good.
        if (n <= 0) {
            ::close(fd);
            fd = -1;
        } else {
            (i == 0 ? result_.out : result_.err).append(buf, static_cast<std::size_t>(n));
        }
    }
}

bool ChildProcess::WaitFor(const std::string& text, int timeoutMs, bool onStderr, const std::string& after) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::string& output = onStderr ? result_.err : result_.out;
        // An `after` not yet printed gives npos and counts as not found. With out
        // "ready\nok\nready\n" and after "ready", the search starts at 9.
        const std::size_t from = after.empty() ? 0 : output.rfind(after);
        if (from != std::string::npos && output.find(text, from) != std::string::npos) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // With both pipes closed nothing more can come, so the wait ends early.
        if (left <= 0 || (out_ < 0 && err_ < 0)) return false;
        ReadSome(static_cast<int>(left));
    }
}

std::string ChildProcess::FirstLine(int timeoutMs) {
    if (!WaitFor("\n", timeoutMs)) return {};
    return result_.out.substr(0, result_.out.find('\n'));
}

void ChildProcess::Signal(int signal) {
    // Once Wait has reaped the child, pid_ is -1 and no signal is sent.
    if (pid_ > 0) ::kill(pid_, signal);
}

ProcessResult ChildProcess::Wait() {
    while (out_ >= 0 || err_ >= 0) ReadSome(-1);
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A child ended by a signal gets 128 plus its number, so SIGTERM (15) gives 143.
        result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
    }
    return result_;
}

std::vector<std::string> SimProcess::Command(const std::string& binary, std::vector<std::string> options) {
    options.insert(options.begin(), binary);
    return options;
}

SimProcess::SimProcess(std::vector<std::string> options, const std::string& binary)
    : process_(Command(binary, std::move(options)), true) {
    // The simulator prints its device as its first stdout line, and it gets up to 10 s to do so.
    device_ = process_.FirstLine(10000);
    if (device_.empty()) throw std::runtime_error("tr640-sim did not start");
}

ProcessResult SimProcess::Stop() {
    process_.Signal(SIGTERM);
    return process_.Wait();
}

}  // namespace tq47::test
