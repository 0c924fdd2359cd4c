// Runs a program to completion for the end-to-end tests and collects what it
// printed. Arguments go to the program as they are: no shell in between.
#pragma once

#include <string>
#include <vector>

namespace tq47::test {

struct ProcessResult {
    int exitCode = -1;  // 128 + signal when it was killed
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

// A fresh directory under the system's temp folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace tq47::test
