// Runs the tq47 binary under test with its arguments.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image/data_file.h"
#include "core/image/radio_image.h"
#include "support/run_process.h"

namespace tq47::test {

inline ProcessResult Tq47(std::vector<std::string> args) {
    args.insert(args.begin(), TQ47_BIN);
    return RunProcess(args);
}

inline bool Mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The radio memory a data file holds (a failed read is the test's failure).
inline RadioImage ImageOf(const std::string& path) {
    RadioImage image{};
    double tx = 0;
    EXPECT_TRUE(ReadDataFile(path, image, tx).Ok()) << path;
    return image;
}

}  // namespace tq47::test
