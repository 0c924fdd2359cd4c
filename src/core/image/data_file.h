// The 7304-byte data file: the radio image as 57 blocks of 128 bytes, then
// the TX offset as a little-endian IEEE 754 double (MHz).
#pragma once

#include <string>

#include "core/image/radio_image.h"

namespace tq47 {

constexpr long kDataFileSize = static_cast<long>(kImageSize) + 8;  // 7304

// A failed file operation: the message id of the string table and its insert.
struct FileResult {
    int messageId = 0;
    std::string insert;
    bool Ok() const { return messageId == 0; }
};

// 0: the file opens and holds at least one byte; 1: empty path or it does
// not open; 2: the file is empty.
int CheckFile(const std::string& path);
// 1: status cannot be read (or a directory); 3: size differs, for a file
// that is not empty; else CheckFile (2 for an empty file).
int CheckFileSize(const std::string& path, long size);

// Reads into `image` and `txOffset` only when the whole image arrived; a
// short TX offset leaves `txOffset` as it was. Messages 32 and 34.
FileResult ReadDataFile(const std::string& path, RadioImage& image, double& txOffset);

// Writes a temporary file beside the target, flushes it to disk and renames
// it over the target, so a failed or interrupted save never leaves a
// truncated file where a good one was. Messages 35 and 33.
FileResult WriteDataFile(const std::string& path, const RadioImage& image, double txOffset);

// Any file written in one piece the same way (reports, exports). Returns
// 0 on success, else errno of the failing step.
int WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// True when the file exists and this process may not write it.
bool IsReadOnlyFile(const std::string& path);

}  // namespace tq47
