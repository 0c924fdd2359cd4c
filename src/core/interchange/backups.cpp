/*
 * Writes each kept backup as a data file named from the radio's serial and a local timestamp, then
 * prunes that radio's older files in the same folder. BackupFolder picks the folder from the
 * environment. BackupName builds the name from BackupSerial and the time. KeepBackup writes and
 * prunes, and KeepReadBackup only supplies a new document's TX offset.
 */
#include "core/interchange/backups.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"

namespace tq47 {

std::string BackupFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only absolute paths are taken; a relative XDG_DATA_HOME falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tq47/backups";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tq47/backups";
    return {};
}

std::string BackupSerial(const RadioImage& image) {
    std::string serial;
    for (const char c : SerialNumberFromImage(image)) {
        // Only ASCII letters and digits stay: a serial "AB-12 3" becomes "AB123".
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) serial += c;
    }
    return serial.empty() ? "unknown" : serial;
}

std::string BackupName(const RadioImage& image, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // The fixed-width fields let one radio's names sort by time as plain strings.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return BackupSerial(image) + "-" + stamp + ".tqd";
}

BackupResult KeepBackup(const RadioImage& image, double txOffset, const std::string& folder, std::time_t when,
                        std::size_t keep) {
    namespace fs = std::filesystem;
    BackupResult result;
    if (folder.empty()) {
        result.error = "no folder for backups (neither XDG_DATA_HOME nor HOME is set)";
        return result;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        result.error = "cannot create " + folder + " (" + (ec ? ec.message() : "not a folder") + ")";
        return result;
    }
    const std::string name = BackupName(image, when);
    std::string path = folder + "/" + name;
    // A taken name gets "-2", "-3" and so on inserted before ".tqd"; substr drops those four
    // characters first.
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n)
        path = folder + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".tqd";
    if (const int err = [&] {
            const FileResult w = WriteDataFile(path, image, txOffset);
            // errno gives the reason, and EIO is reported when errno is 0.
            return w.Ok() ? 0 : (errno ? errno : EIO);
        }()) {
        result.error = "cannot write " + path + " (" + std::strerror(err) + ")";
        return result;
    }
    result.path = path;

    // The newest `keep` of this radio stay; names sort by time.
    const std::string prefix = BackupSerial(image) + "-";
    std::vector<std::string> mine;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".tqd" &&
            entry.is_regular_file(ec))
            mine.push_back(file);
    }
    if (mine.size() > keep) {
        std::sort(mine.begin(), mine.end());
        // Removes the oldest mine.size() - keep names: with 52 files and keep 50, entries 0 and 1
        // go. Listing and removal errors go into ec and leave the result Ok.
        for (std::size_t i = 0; i + keep < mine.size(); ++i) fs::remove(folder + "/" + mine[i], ec);
    }
    return result;
}

BackupResult KeepReadBackup(const RadioImage& image, const std::string& folder, std::time_t when) {
    RadioData fresh;
    // txOffset is taken from a freshly reset document, so the backup carries its default offset.
    ResetImage(fresh);
    return KeepBackup(image, fresh.txOffset, folder, when);
}

}  // namespace tq47
