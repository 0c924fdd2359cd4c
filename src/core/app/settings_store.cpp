/*
 * Holds every settings key with its default in one ordered table and hands out entries by
 * position, using index constants derived from the table's layout. Typed helpers read through a
 * SettingsStore and fall back to the table default when a key is absent or, for integers, does not
 * parse. Adding or moving a key means keeping the position constants in step with the table; the
 * static_assert checks only the total count.
 */
#include "core/app/settings_store.h"

#include <charconv>

#include "core/app/access_code.h"

namespace tq47 {
namespace {

// Every key of the settings file. Column visibility flags 14 and 15 (Clock
// Shift, LCHK) start hidden; the rest start shown.
// clang-format off
const SettingKey kKeys[] = {
    {"Initialize", "COM_PORT", "1"},
    {"Initialize", "CX", "640"},
    {"Initialize", "CY", "540"},
    {"Initialize", "MAXIMIZED", "0"},
    {"ITEM", "ITEM0", "1"},
    {"ITEM", "ITEM1", "1"},
    {"ITEM", "ITEM2", "1"},
    {"ITEM", "ITEM3", "1"},
    {"ITEM", "ITEM4", "1"},
    {"ITEM", "ITEM5", "1"},
    {"ITEM", "ITEM6", "1"},
    {"ITEM", "ITEM7", "1"},
    {"ITEM", "ITEM8", "1"},
    {"ITEM", "ITEM9", "1"},
    {"ITEM", "ITEM10", "1"},
    {"ITEM", "ITEM11", "1"},
    {"ITEM", "ITEM12", "1"},
    {"ITEM", "ITEM13", "1"},
    {"ITEM", "ITEM14", "0"},
    {"ITEM", "ITEM15", "0"},
    {"Ports", "COM1", "/dev/ttyUSB0"},
    {"Ports", "COM2", "/dev/ttyUSB1"},
    {"Ports", "COM3", "/dev/ttyUSB2"},
    {"Ports", "COM4", "/dev/ttyUSB3"},
    {"Security", "ACCESS_CODE", kDefaultAccessCodeHash},
    {"RecentFiles", "File1", ""},
    {"RecentFiles", "File2", ""},
    {"RecentFiles", "File3", ""},
    {"RecentFiles", "File4", ""},
};
// clang-format on

constexpr int kFirstItem = 4;
// Layout: 4 Initialize keys, then 16 ITEM flags from index 4, 4 ports from 20, the access code at
// 24 and 4 recent files from 25, 29 entries in all.
constexpr int kFirstPort = kFirstItem + kColumnFlagCount;
constexpr int kAccessCodeKey = kFirstPort + kComPortCount;
constexpr int kFirstRecent = kAccessCodeKey + 1;
static_assert(kFirstRecent + kRecentFileCount == sizeof kKeys / sizeof kKeys[0]);

// Out-of-range indexes clamp to the group's first or last key instead of reading past it:
// RecentFile(7) gives File4 and Item(-1) gives ITEM0.
const SettingKey& Clamped(int first, int count, int index) {
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    return kKeys[first + index];
}

}  // namespace

namespace settings_key {
const SettingKey& ComPort() { return kKeys[0]; }
const SettingKey& Width() { return kKeys[1]; }
const SettingKey& Height() { return kKeys[2]; }
const SettingKey& Maximized() { return kKeys[3]; }
const SettingKey& Item(int index) { return Clamped(kFirstItem, kColumnFlagCount, index); }
// Ports are numbered from 1, so PortPath(1) is COM1, and PortPath(0) also clamps to COM1.
const SettingKey& PortPath(int port) { return Clamped(kFirstPort, kComPortCount, port - 1); }
const SettingKey& AccessCode() { return kKeys[kAccessCodeKey]; }
const SettingKey& RecentFile(int index) { return Clamped(kFirstRecent, kRecentFileCount, index); }
}  // namespace settings_key

namespace {

// Accepts surrounding spaces or tabs and a leading '+', but rejects anything after the digits: "
// +42 " gives 42 and "42x" gives nothing. A value beyond int's range fails from_chars and also
// gives nothing.
std::optional<int> ParseInt(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    const std::size_t end = text.find_last_not_of(" \t") + 1;
    if (text[begin] == '+') ++begin;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc{} || ptr != text.data() + end) return std::nullopt;
    return value;
}

}  // namespace

std::string ReadString(const SettingsStore& store, const SettingKey& key) {
    return store.Get(key.section, key.key).value_or(key.defaultValue);
}

int ReadInt(const SettingsStore& store, const SettingKey& key) {
    if (auto text = store.Get(key.section, key.key)) {
        if (auto value = ParseInt(*text)) return *value;
    }
    // The default is parsed the same way, so a key with an empty default reads as 0.
    return ParseInt(key.defaultValue).value_or(0);
}

// True also for a key that is present with an empty value.
bool Contains(const SettingsStore& store, const SettingKey& key) { return store.Get(key.section, key.key).has_value(); }

void WriteString(SettingsStore& store, const SettingKey& key, const std::string& value) {
    store.Set(key.section, key.key, value);
}

void WriteInt(SettingsStore& store, const SettingKey& key, int value) {
    store.Set(key.section, key.key, std::to_string(value));
}

}  // namespace tq47
