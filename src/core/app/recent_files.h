// The recent-file list of the File menu: the four most recently opened or
// saved data files, newest first, kept in the settings file.
#pragma once

#include <string>
#include <vector>

#include "core/app/settings_store.h"

namespace tq47 {

class CTQ47Doc;
enum class OpenResult;

class RecentFileList {
public:
    const std::vector<std::string>& Files() const { return files_; }
    // Moves the path to the front; the oldest falls off beyond four.
    void Add(const std::string& path);
    void Remove(std::size_t index);

    void Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;

private:
    std::vector<std::string> files_;
};

// Opens entry `index` as the document, which asks to save changes first and
// reports a file it cannot open; such an entry is dropped from the list.
OpenResult OpenRecentFile(CTQ47Doc& doc, RecentFileList& recent, std::size_t index);

// The menu text of entry `index`: "&1 name" for a file in `currentDir`, else
// the full path, long ones shortened in the middle; '&' in names doubled.
std::string RecentFileMenuText(std::size_t index, const std::string& path, const std::string& currentDir);

}  // namespace tq47
