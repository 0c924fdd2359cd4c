// Reading a whole text file that a user names: a regular file only (never a
// FIFO or a device that would block), and no larger than the caller allows.
#pragma once

#include <cstddef>
#include <string>

namespace tq47 {

struct TextFileResult {
    std::string text;
    std::string error;  // empty when read: "cannot be opened (No such file ...)", "is larger than ..."
    bool Ok() const { return error.empty(); }
};

TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes);

}  // namespace tq47
