/*
 * Scans a directory of LED entries and, for each name ending in "::capslock", "::numlock" or
 * "::scrolllock", reads its brightness file. The results are OR-ed, so one lit LED on any keyboard
 * turns that lock on.
 */
#include "core/app/lock_keys.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tq47 {
namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Lit(const std::filesystem::path& led) {
    std::ifstream in(led / "brightness");
    int brightness = 0;
    // A missing file or non-numeric content fails the read and counts as off.
    return in >> brightness && brightness > 0;
}

}  // namespace

LockKeys ReadLockKeys(const std::string& ledsDir) {
    LockKeys keys;
    std::error_code ec;
    // An error opening or advancing the directory ends the loop and keeps whatever was read so
    // far.
    for (std::filesystem::directory_iterator it(ledsDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EndsWith(name, "::capslock")) keys.caps = keys.caps || Lit(it->path());
        if (EndsWith(name, "::numlock")) keys.num = keys.num || Lit(it->path());
        if (EndsWith(name, "::scrolllock")) keys.scroll = keys.scroll || Lit(it->path());
    }
    return keys;
}

}  // namespace tq47
