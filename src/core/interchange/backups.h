// Backups of what a radio held, kept without asking: every upload, and the
// read before a download of a document that did not come from that radio.
// One data file per read, "<serial>-<YYYYMMDD>-<HHMMSS>.tqd", in the
// user's data folder; the newest ones of each radio are kept.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "core/image/radio_image.h"

namespace tq47 {

constexpr std::size_t kBackupsKept = 50;

// $XDG_DATA_HOME/tq47/backups when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tq47/backups; empty when neither can be found.
std::string BackupFolder();

// The serial number as a file name takes it: letters and digits only,
// "unknown" when none is left.
std::string BackupSerial(const RadioImage& image);
// "<serial>-<YYYYMMDD>-<HHMMSS>.tqd" in local time.
std::string BackupName(const RadioImage& image, std::time_t when);

struct BackupResult {
    std::string path;   // the backup written
    std::string error;  // why it could not be kept: "cannot create FOLDER (Permission denied)"
    bool Ok() const { return error.empty(); }
};

// Writes the image (with `txOffset`) into `folder` (made when missing), then
// removes the oldest backups of the same radio beyond `keep`. A second
// backup in the same second gets "-2", "-3"... before ".tqd".
BackupResult KeepBackup(const RadioImage& image, double txOffset, const std::string& folder, std::time_t when,
                        std::size_t keep = kBackupsKept);

// The backup every read of a radio keeps (tq47 read, write, verify, fleet,
// and the window's Upload): the image with a new document's TX offset, as
// KeepBackup keeps it.
BackupResult KeepReadBackup(const RadioImage& image, const std::string& folder, std::time_t when);

}  // namespace tq47
