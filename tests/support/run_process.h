// Runs a program to completion for the end-to-end tests and collects what it
// printed. Arguments go to the program as they are: no shell in between.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tq47::test {

struct ProcessResult {
    int exitCode = -1;  // 128 + signal when it was killed
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace tq47::test
