// Runs the tq47 binary under test with its arguments.
#pragma once

#include <string>
#include <vector>

#include "support/run_process.h"

namespace tq47::test {

inline ProcessResult Tq47(std::vector<std::string> args) {
    args.insert(args.begin(), TQ47_BIN);
    return RunProcess(args);
}

}  // namespace tq47::test
