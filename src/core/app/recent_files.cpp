/*
 * Keeps recent paths newest first, with no duplicates or empty entries. It loads and saves them
 * through the RecentFiles keys and builds each entry's File menu text. OpenRecentFile ties the
 * list to the document and drops an entry that fails to open.
 */
#include "core/app/recent_files.h"

#include <algorithm>

#include "core/document/document.h"

namespace tq47 {

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Any earlier copy is removed first, so each path appears once and reopening a listed file
    // only moves it to the front.
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (files_.size() > static_cast<std::size_t>(kRecentFileCount)) files_.resize(kRecentFileCount);
}

void RecentFileList::Remove(std::size_t index) {
    if (index < files_.size()) files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::Load(const SettingsStore& store) {
    files_.clear();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string path = ReadString(store, settings_key::RecentFile(i));
        // Empty keys and repeated paths are skipped, so the list may come back shorter than four.
        if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end()) files_.push_back(path);
    }
}

void RecentFileList::Save(SettingsStore& store) const {
    for (int i = 0; i < kRecentFileCount; ++i) {
        const auto& key = settings_key::RecentFile(i);
        if (static_cast<std::size_t>(i) < files_.size()) {
            WriteString(store, key, files_[i]);
        } else {
            // Keys beyond the list's length are removed, so entries dropped since the last save do
            // not return on Load.
            store.Remove(key.section, key.key);
        }
    }
}

OpenResult OpenRecentFile(CTQ47Doc& doc, RecentFileList& recent, std::size_t index) {
    if (index >= recent.Files().size()) return OpenResult::kFailed;
    const std::string path = recent.Files()[index];
    const OpenResult result = doc.OpenDocumentFile(path);
    // Only kFailed drops the entry; any other result leaves the list unchanged.
    if (result == OpenResult::kFailed) recent.Remove(index);
    return result;
}

std::string RecentFileMenuText(std::size_t index, const std::string& path, const std::string& currentDir) {
    constexpr std::size_t kMaxShown = 48;
    std::string shown = path;
    const auto slash = path.find_last_of('/');
    // clang-format off
    const std::string dir = slash == std::string::npos ? std::string{} : path.substr(0, slash);
    // A file whose directory is currentDir shows by its name alone; "/x" with currentDir "/"
    // counts too, since its directory part is empty.
    if (slash != std::string::npos && (dir == currentDir || (dir.empty() && currentDir == "/"))) {
        shown = path.substr(slash + 1);
    } else if (shown.size() > kMaxShown && slash != std::string::npos) {
        // Keep the start of the path and the whole file name.
        const std::string name = path.substr(slash);
        // The name includes its slash: for "/data.dat" (9 characters) keep is 36, giving 36 + 3 +
        // 9 = 48 characters; a name of 45 or more keeps no prefix.
        const std::size_t keep = name.size() + 3 < kMaxShown ? kMaxShown - name.size() - 3 : 0;
        shown = path.substr(0, keep) + "..." + name;
    }
    // clang-format on
    std::string escaped;
    for (char c : shown) {
        escaped += c;
        // '&' marks a menu mnemonic, so a literal one is doubled; the leading "&1" makes the digit
        // the mnemonic.
        if (c == '&') escaped += '&';
    }
    return "&" + std::to_string(index + 1) + " " + escaped;
}

}  // namespace tq47
