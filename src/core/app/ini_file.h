// A settings file in the INI dialect that QSettings writes, read and written
// without Qt, so the command-line tool and the window program share one file:
// "[Section]" lines, "key=value" lines, values escaped and quoted the way
// QSettings does it for plain text. Lines it does not understand are kept.
#pragma once

#include <string>
#include <vector>

#include "core/app/settings_store.h"

namespace tq47 {

class IniFile : public SettingsStore {
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }
    // False when the file exists but could not be read.
    bool Loaded() const { return loaded_; }

    std::optional<std::string> Get(const std::string& section, const std::string& key) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    void Remove(const std::string& section, const std::string& key) override;
    // Writes the whole file at once (temporary file and rename).
    bool Flush() override;

    // The text QSettings would write for a plain string value, and back.
    static std::string EscapeValue(const std::string& value);
    static std::string UnescapeValue(const std::string& raw);

private:
    struct Line {
        std::string section;  // the section the line belongs to
        std::string key;      // empty for headers, blank lines and comments
        std::string text;     // the whole line as it is written
    };
    std::vector<Line> lines_;
    std::string path_;
    bool loaded_ = true;

    std::vector<Line>::iterator Find(const std::string& section, const std::string& key);
};

}  // namespace tq47
