// The 7304-byte data file: the radio image as 57 blocks of 128 bytes, then
// the TX offset as a little-endian IEEE 754 double (MHz).
#pragma once

#include <string>
#include <vector>

#include "core/image/radio_image.h"

namespace tq47 {

constexpr long kDataFileSize = static_cast<long>(kImageSize) + 8;  // 7304

// The TX offset of a data file as the program can use it: finite and within
// the -99.9 to +99.9 MHz that Default Split takes. A file may hold anything
// in its last 8 bytes; negative zero is not a value the program writes.
bool IsUsableTxOffset(double mhz);
// "5.00000 MHz", or "invalid (1e+308)" for an offset that is not usable.
std::string TxOffsetText(double mhz);

// A failed file operation: the message id of the string table and its insert.
struct FileResult {
    int messageId = 0;
    std::string insert;
    bool Ok() const { return messageId == 0; }
};

// What a look at a data file before it is read found.
enum class FileCheck {
    kOk,
    kCannotOpen,  // no path, does not open, or not a regular file (a folder, a FIFO, a device)
    kEmpty,
    kWrongSize,  // not empty, but not the size asked for
};

// The file opens as a regular file and holds at least one byte.
FileCheck CheckFile(const std::string& path);
// As CheckFile, and the file has `size` bytes.
FileCheck CheckFileSize(const std::string& path, long size);
// The message that tells the user about a failed check (the file name is its
// insert), 0 for kOk: 32 cannot be opened, 34 empty, 37 wrong size.
int FileCheckMessage(FileCheck check);

// Opens a regular file for reading without ever blocking: a FIFO or a
// device named as a data file is refused instead of waited on. Returns the
// descriptor (the caller closes it), or -1.
int OpenRegularFile(const std::string& path);

// Reads into `image` and `txOffset` only when the whole image arrived; a
// short TX offset leaves `txOffset` as it was. Messages 32 and 34.
FileResult ReadDataFile(const std::string& path, RadioImage& image, double& txOffset);

// Writes a temporary file beside the target, flushes it to disk and renames
// it over the target, so a failed or interrupted save never leaves a
// truncated file where a good one was. Messages 35 (or kMsgFolderNotWritable), 33 and 49.
FileResult WriteDataFile(const std::string& path, const RadioImage& image, double txOffset);

// Any file written in one piece the same way (reports, exports). Returns
// 0 on success, else errno of the failing step.
int WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// Whether a save to `path` could go ahead, found out before the work that
// produces the data: message 49 (read-only) or 35 (the file cannot be
// created there, e.g. no such folder), kMsgFolderNotWritable (its folder
// refuses a new file: named, with the reason), or none.
FileResult CheckCanSave(const std::string& path);

// True when the file exists and this process may not write it.
bool IsReadOnlyFile(const std::string& path);

// True when both names lead to one existing file (through links too).
bool IsSameFile(const std::string& a, const std::string& b);

// Whether an output (a report, an export, a document written elsewhere) may
// go to `path`: kMsgOutputIsInput when it is one of `inputs`, the files it
// is made from (writing it would destroy them); 49 when it is read-only, as
// a save refuses it even where root's rights would allow it.
FileResult CheckOutputTarget(const std::string& path, const std::vector<std::string>& inputs);

}  // namespace tq47
