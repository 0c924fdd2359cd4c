// The process-wide settings of the settings file: COM port, column visibility
// flags, window placement and the device path behind each COM number, read at
// start-up and written back when the main window goes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/app/settings_store.h"

namespace tq47 {

struct AppSettings {
    int comPort = 1;  // 1-4
    std::array<int, kColumnFlagCount> columnFlags{};
    int width = 640;
    int height = 540;
    bool maximized = false;
    std::array<std::string, kComPortCount> portPaths;  // COM1..COM4
    // Download: read the radio first and keep a backup of it (Transfer/BACKUP_BEFORE_WRITE, 1).
    bool backupBeforeWrite = true;
    // Download: read the radio back afterwards and compare (Transfer/VERIFY_AFTER_WRITE, 0).
    bool verifyAfterWrite = false;
};

namespace settings_key {
const SettingKey& BackupBeforeWrite();
const SettingKey& VerifyAfterWrite();
}  // namespace settings_key

// The two transfer settings, written when the user changes them.
void SaveTransferSettings(SettingsStore& store, const AppSettings& settings);

// A COM port number outside 1-4 becomes 1.
int ClampComPort(int port);

// Start-up: reads every setting with its default, corrects the COM port and
// writes "COM_PORT" and the 16 ITEM keys back at once, so the file always
// holds them (a missing file is created). The device paths are written too,
// so a user can see and edit them.
AppSettings LoadStartupSettings(SettingsStore& store);

// Exit: COM port, window size, maximized state and the ITEM keys.
void SaveExitSettings(SettingsStore& store, const AppSettings& settings);
// The device paths, written when the Configuration dialog is confirmed.
void SavePortPaths(SettingsStore& store, const AppSettings& settings);
void SaveColumnFlags(SettingsStore& store, const AppSettings& settings);

// The device path the COM number stands for.
std::string DevicePathForPort(const AppSettings& settings, int port);

// The serial devices present under `devRoot` (normally "/dev"): the stable
// names in serial/by-id first, then ttyUSB*, ttyACM* and ttyS* in number order.
std::vector<std::string> ListSerialDevices(const std::string& devRoot = "/dev");

}  // namespace tq47
