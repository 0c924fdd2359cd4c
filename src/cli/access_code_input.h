// The maintenance access code on the terminal: read without echo, checked
// against the hash in the working directory's TQ47Win.ini, as the window
// program's Password dialog does.
#pragma once

#include <optional>
#include <string>

namespace tq47::cli {

// Prompts on stderr and reads one line; the typing is not shown when stdin
// is a terminal. From a pipe the line is read as it comes. Nothing at end of
// input.
std::optional<std::string> ReadSecret(const std::string& prompt);

// Asks for the access code and checks it. Prints why not and returns false
// when it does not match.
bool AskMaintenanceCode();

}  // namespace tq47::cli
