/*
 * Loads and saves AppSettings through the settings store, and lists the serial devices a port can
 * be set to. LoadStartupSettings reads each key and corrects the COM port and column flags. It
 * then writes those values and the port paths back and flushes, so the file holds normalised
 * values from start-up on. SaveExitSettings later writes the window state and flushes again.
 * ListSerialDevices scans a device root directly and does not use the stored settings.
 */
#include "core/app/app_settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/editor/visible_columns.h"

namespace tq47 {

// Any value below 1 or above kComPortCount becomes 1: 0 gives 1, and 2 stays 2.
int ClampComPort(int port) { return port < 1 || port > kComPortCount ? 1 : port; }

AppSettings LoadStartupSettings(SettingsStore& store) {
    AppSettings s;
    s.comPort = ClampComPort(ReadInt(store, settings_key::ComPort()));
    for (int i = 0; i < kColumnFlagCount; ++i) {
        s.columnFlags[i] = NormalisedColumnFlag(i, ReadInt(store, settings_key::Item(i)));
    }
    s.width = ReadInt(store, settings_key::Width());
    s.height = ReadInt(store, settings_key::Height());
    s.maximized = ReadInt(store, settings_key::Maximized()) != 0;
    for (int port = 1; port <= kComPortCount; ++port) {
        s.portPaths[port - 1] = ReadString(store, settings_key::PortPath(port));
    }
    // Writing back right after reading replaces a bad stored port, e.g. 9, with 1 in the file as
    // well.
    WriteInt(store, settings_key::ComPort(), s.comPort);
    SaveColumnFlags(store, s);
    SavePortPaths(store, s);
    store.Flush();
    return s;
}

void SaveColumnFlags(SettingsStore& store, const AppSettings& settings) {
    for (int i = 0; i < kColumnFlagCount; ++i) WriteInt(store, settings_key::Item(i), settings.columnFlags[i]);
}

void SavePortPaths(SettingsStore& store, const AppSettings& settings) {
    for (int port = 1; port <= kComPortCount; ++port) {
        WriteString(store, settings_key::PortPath(port), settings.portPaths[port - 1]);
    }
}

void SaveExitSettings(SettingsStore& store, const AppSettings& settings) {
    // Clamped again because comPort may have changed since loading.
    WriteInt(store, settings_key::ComPort(), ClampComPort(settings.comPort));
    WriteInt(store, settings_key::Width(), settings.width);
    WriteInt(store, settings_key::Height(), settings.height);
    WriteInt(store, settings_key::Maximized(), settings.maximized ? 1 : 0);
    SaveColumnFlags(store, settings);
    store.Flush();
}

std::string DevicePathForPort(const AppSettings& settings, int port) {
    // Clamping keeps the index inside portPaths: port 0 reads the COM1 path.
    return settings.portPaths[ClampComPort(port) - 1];
}

namespace {

// "ttyUSB10" after "ttyUSB9": compare the stem, then the number.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Splits a name into its non-digit stem and its trailing number. No digits, or more than nine
    // (which could overflow stoi), give -1, so such names sort before numbered names with the same
    // stem.
    const auto split = [](const std::string& s) {
        std::size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
        const std::string number = s.substr(digits);
        return std::pair{s.substr(0, digits), number.empty() || number.size() > 9 ? -1 : std::stoi(number)};
    };
    const auto [stemA, numA] = split(a);
    const auto [stemB, numB] = split(b);
    if (stemA != stemB) return stemA < stemB;
    if (numA != numB) return numA < numB;
    // Names with equal stem and number, e.g. "ttyS01" and "ttyS1", fall back to plain string
    // order, which keeps the ordering strict.
    return a < b;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> result;
    std::error_code ec;
    std::vector<std::string> byId;
    // An error, such as a missing by-id directory, ends the loop quietly with nothing added. The
    // by-id entries are then sorted as plain strings.
    for (fs::directory_iterator it(devRoot + "/serial/by-id", ec), end; !ec && it != end; it.increment(ec)) {
        byId.push_back(it->path().string());
    }
    std::sort(byId.begin(), byId.end());
    result.insert(result.end(), byId.begin(), byId.end());
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        std::vector<std::string> names;
        // Reset so that an error from an earlier scan does not stop this one.
        ec.clear();
        for (fs::directory_iterator it(devRoot, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // Keeps only the prefix followed by one or more digits: "ttyUSB3" passes, while
            // "ttyUSB" and "ttySAC0" are skipped.
            if (name.rfind(prefix, 0) != 0 || name.size() == std::char_traits<char>::length(prefix)) continue;
            const std::string rest = name.substr(std::char_traits<char>::length(prefix));
            if (!std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end(), NaturalLess);
        for (const auto& n : names) result.push_back(devRoot + "/" + n);
    }
    return result;
}

}  // namespace tq47
