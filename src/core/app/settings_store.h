// The settings file: every section and key the program keeps there, in one
// table, and the small store interface the window program (QSettings) and the
// command-line tool (IniFile) both implement. No key string appears anywhere
// else.
#pragma once

#include <optional>
#include <string>

namespace tq47 {

constexpr const char* kSettingsFileName = "TQ47Win.ini";

struct SettingKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace settings_key {
const SettingKey& ComPort();              // Initialize/COM_PORT, 1
const SettingKey& Width();                // Initialize/CX, 640
const SettingKey& Height();               // Initialize/CY, 540
const SettingKey& Maximized();            // Initialize/MAXIMIZED, 0
const SettingKey& Item(int index);        // ITEM/ITEM0..ITEM15
const SettingKey& PortPath(int port);     // Ports/COM1..COM4, /dev/ttyUSB0..3
const SettingKey& AccessCode();           // Security/ACCESS_CODE, salted hash
const SettingKey& RecentFile(int index);  // RecentFiles/File1..File4, index 0..3
}  // namespace settings_key

constexpr int kColumnFlagCount = 16;
constexpr int kComPortCount = 4;
constexpr int kRecentFileCount = 4;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key is absent.
    virtual std::optional<std::string> Get(const std::string& section, const std::string& key) const = 0;
    virtual void Set(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& section, const std::string& key) = 0;
    // Writes pending changes to disk; false when the file could not be written.
    virtual bool Flush() = 0;
};

// Typed access through the key table. An integer is read as decimal text;
// text that is not a number reads as the key's default.
std::string ReadString(const SettingsStore& store, const SettingKey& key);
int ReadInt(const SettingsStore& store, const SettingKey& key);
bool Contains(const SettingsStore& store, const SettingKey& key);
void WriteString(SettingsStore& store, const SettingKey& key, const std::string& value);
void WriteInt(SettingsStore& store, const SettingKey& key, int value);

}  // namespace tq47
