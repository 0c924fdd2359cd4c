// The window program's command line: a maintenance request, or a data file
// to open.
#pragma once

#include <string>
#include <vector>

namespace tq47 {

struct CommandLine {
    bool maintenanceRequest = false;
    std::string fileName;  // empty: start with a new document
    std::string language;  // --lang X or --lang=X; empty: the settings' or the desktop's
};

// `args` are the arguments after the program name. The request is on only
// when the whole command line is exactly "/m", "/M", "-m" or "-M"; with
// anything else beside it the switch is ignored and a file name still opens.
// Arguments starting with '-' are switches; "/m" and "/M" count as switches
// too (elsewhere a leading '/' starts an absolute path). The first other
// argument is the file name. "--lang X" (or "--lang=X") is taken out first;
// the rest follows those rules.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace tq47
