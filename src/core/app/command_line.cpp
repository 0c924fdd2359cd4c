#include "core/app/command_line.h"

namespace tq47 {
namespace {

bool IsMaintenanceSwitch(const std::string& arg) { return arg == "/m" || arg == "/M" || arg == "-m" || arg == "-M"; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    result.maintenanceRequest = args.size() == 1 && IsMaintenanceSwitch(args[0]);
    for (const auto& arg : args) {
        if (arg.empty() || arg[0] == '-' || IsMaintenanceSwitch(arg)) continue;
        result.fileName = arg;
        break;
    }
    return result;
}

}  // namespace tq47
