/*
 * Removes the --lang option first, so it never counts against the single-argument maintenance
 * rule, then picks out the maintenance request and the file to open.
 */
#include "core/app/command_line.h"

namespace tq47 {
namespace {

bool IsMaintenanceSwitch(const std::string& arg) { return arg == "/m" || arg == "/M" || arg == "-m" || arg == "-M"; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& allArgs) {
    CommandLine result;
    std::vector<std::string> args;
    for (std::size_t i = 0; i < allArgs.size(); ++i) {
        const std::string& arg = allArgs[i];
        if (arg == "--lang") {
            // A trailing "--lang" with no value is dropped, and the language stays empty.
            if (i + 1 < allArgs.size()) result.language = allArgs[++i];
        } else if (arg.rfind("--lang=", 0) == 0) {
            result.language = arg.substr(7);
        } else {
            args.push_back(arg);
        }
    }
    // {"/m"} sets the request; {"/m", "a.dat"} does not, and a.dat is opened instead.
    result.maintenanceRequest = args.size() == 1 && IsMaintenanceSwitch(args[0]);
    for (const auto& arg : args) {
        // Empty arguments are skipped along with switches.
        if (arg.empty() || arg[0] == '-' || IsMaintenanceSwitch(arg)) continue;
        result.fileName = arg;
        break;
    }
    return result;
}

}  // namespace tq47
