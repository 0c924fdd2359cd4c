/*
 * Reads the maintenance access code from stdin and checks it. AskMaintenanceCode loads the
 * settings file, gets a line from ReadSecret and passes it to VerifyAccessCode with the stored
 * hash. ReadSecret switches off echo only on a terminal and always restores the saved terminal
 * mode.
 */
#include "cli/access_code_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "cli/common.h"
#include "core/app/access_code.h"
#include "core/app/ini_file.h"
#include "core/base/translation.h"

namespace tq47::cli {

std::optional<std::string> ReadSecret(const std::string& prompt) {
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    termios saved{};
    // If tcgetattr fails, stdin is treated as not a terminal, and its settings are never changed.
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        // With ECHO off the typing stays hidden. ECHONL still echoes the Enter key, so later
        // output starts on a fresh line.
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    } else {
        // Input that does not come from a terminal is not echoed, so this newline ends the
        // prompt's line.
        std::fprintf(stderr, "\n");
    }
    if (!got) return std::nullopt;
    // Drops a trailing carriage return, so a code piped with CRLF line endings still matches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool AskMaintenanceCode() {
    const IniFile settings(kSettingsFileName);
    const auto code = ReadSecret(Tr("Access code: "));
    if (!code) {
        PrintError(Tr("no access code given"));
        return false;
    }
    if (!VerifyAccessCode(*code, StoredAccessCodeHash(settings))) {
        PrintError(Tr("wrong access code"));
        return false;
    }
    return true;
}

}  // namespace tq47::cli
