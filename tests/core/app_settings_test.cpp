// The settings file: start-up reads and writes, the INI dialect shared with
// QSettings, COM port device paths and the recent-file list.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/app_settings.h"
#include "core/app/ini_file.h"
#include "core/app/recent_files.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

TEST(AppSettings, MissingFileIsCreatedWithComPortAndAllItemKeys) {
    test::TempDir dir;
    const std::string path = dir / kSettingsFileName;
    {
        // The block ends the IniFile's life before the file is read back as text.
        IniFile ini(path);
        const AppSettings s = LoadStartupSettings(ini);
        EXPECT_EQ(s.comPort, 1);
        EXPECT_EQ(s.width, 640);
        EXPECT_EQ(s.height, 540);
        EXPECT_FALSE(s.maximized);
        EXPECT_EQ(s.portPaths[0], "/dev/ttyUSB0");
        EXPECT_EQ(s.portPaths[3], "/dev/ttyUSB3");
        // The first 14 column flags default to 1 and the rest to 0.
        for (int i = 0; i < kColumnFlagCount; ++i) EXPECT_EQ(s.columnFlags[i], i < 14 ? 1 : 0) << i;
    }
    const std::string text = test::ReadFileBytes(path);
    EXPECT_NE(text.find("[Initialize]\nCOM_PORT=1\n"), std::string::npos) << text;
    for (int i = 0; i < kColumnFlagCount; ++i) {
        EXPECT_NE(text.find("ITEM" + std::to_string(i) + "=" + (i < 14 ? "1" : "0") + "\n"), std::string::npos) << i;
    }
    EXPECT_EQ(text.find("CX="), std::string::npos);  // the window size waits for the exit
}

TEST(AppSettings, ComPortOutOfRangeReadsAsOneAndIsWrittenBack) {
    // Only 1 to 4 are kept; anything else, including text or an empty value, reads as 1.
    const std::pair<const char*, int> cases[] = {{"7", 1}, {"0", 1},    {"-2", 1}, {"4", 4},
                                                 {"2", 2}, {"COM3", 1}, {"", 1}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        test::TempDir dir;
        const std::string path = dir / kSettingsFileName;
        std::string text = std::string("[Initialize]\nCOM_PORT=") + stored + "\nCX=800\n";
        test::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
        IniFile ini(path);
        EXPECT_EQ(LoadStartupSettings(ini).comPort, expected);
        // A fresh IniFile sees the corrected value, so loading itself writes it back to the file.
        EXPECT_EQ(IniFile(path).Get("Initialize", "COM_PORT"), std::to_string(expected));
        EXPECT_EQ(IniFile(path).Get("Initialize", "CX"), "800");  // other keys stay
    }
}

TEST(AppSettings, ItemFlagsOtherThanZeroOrOneReadAsTheirDefault) {
    test::TempDir dir;
    const std::string path = dir / kSettingsFileName;
    const std::string text =
        "[ITEM]\nITEM0=0\nITEM1=2\nITEM2=-1\nITEM3=yes\nITEM4=\nITEM5=99999999999\nITEM14=1\nITEM15=7\n";
    test::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    IniFile ini(path);
    const AppSettings s = LoadStartupSettings(ini);
    // Values other than 0 or 1 fall back to each item's default: 1 for ITEM1 to ITEM5, 0 for
    // ITEM15.
    const int expected[kColumnFlagCount] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < kColumnFlagCount; ++i) EXPECT_EQ(s.columnFlags[i], expected[i]) << i;
    // Written back as read.
    EXPECT_EQ(IniFile(path).Get("ITEM", "ITEM1"), "1");
    EXPECT_EQ(IniFile(path).Get("ITEM", "ITEM15"), "0");
}

TEST(AppSettings, ExitWritesPlacementComPortAndItems) {
    test::TempDir dir;
    const std::string path = dir / kSettingsFileName;
    IniFile ini(path);
    AppSettings s = LoadStartupSettings(ini);
    s.comPort = 3;
    s.width = 1024;
    s.height = 700;
    s.maximized = true;
    s.columnFlags[14] = 1;
    SaveExitSettings(ini, s);
    IniFile reread(path);
    const AppSettings back = LoadStartupSettings(reread);
    EXPECT_EQ(back.comPort, 3);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 700);
    EXPECT_TRUE(back.maximized);
    EXPECT_EQ(back.columnFlags[14], 1);
    // COM n maps to the n-th port path, so COM3 is the third default, ttyUSB2.
    EXPECT_EQ(DevicePathForPort(back, 3), "/dev/ttyUSB2");
    EXPECT_EQ(DevicePathForPort(back, 9), "/dev/ttyUSB0");  // out of range is COM1
}

TEST(AppIniFile, ValuesRoundTripInTheQSettingsDialect) {
    // What QSettings writes for these strings, and reads back.
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-FTDI,_Ltd-if00", "\"/dev/serial/by-id/usb-FTDI,_Ltd-if00\""},
        {"a=b;c", "\"a=b;c\""},
        {" lead ", "\" lead \""},
        {"back\\slash \"q\"", "back\\\\slash \\\"q\\\""},
        {"line\nbreak", "line\\nbreak"},
        {"@at", "@@at"},
        {"pbkdf2-sha256:1:ab:cd", "pbkdf2-sha256:1:ab:cd"},
        // A control character, then hex digits: each digit escaped, or the
        // escape would swallow them (found by the ini_file fuzz target).
        {"bell\adead!", "bell\\x07\\x64\\x65\\x61\\x64!"},
        {"\x01" "9z", "\\x01\\x39z"},
    };
    // clang-format on
    for (const auto& [value, written] : cases) {
        SCOPED_TRACE(value);
        // Each value must survive escaping followed by unescaping unchanged.
        EXPECT_EQ(IniFile::EscapeValue(value), written);
        EXPECT_EQ(IniFile::UnescapeValue(written), value);
    }
    // A \x escape is read as a code point and produced as its UTF-8 bytes.
    EXPECT_EQ(IniFile::UnescapeValue("caf\\xe9"), "caf\xc3\xa9");
}

TEST(AppIniFile, KeepsOtherSectionsAndSurvivesGarbage) {
    test::TempDir dir;
    const std::string path = dir / "x.ini";
    const std::string text =
        "[General]\nfoo=1\n\n[Recent%20Files]\nFile1=/a\n; comment\n\x01\xff garbage "
        "line\n=novalue\n[Initialize]\nCX=700\n";
    test::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    IniFile ini(path);
    EXPECT_EQ(ini.Get("Recent Files", "File1"), "/a");
    EXPECT_EQ(ini.Get("Initialize", "CX"), "700");
    // A key that is absent reads as empty, not as an empty string.
    EXPECT_FALSE(ini.Get("Initialize", "CY"));
    ini.Set("Initialize", "CY", "500");
    ini.Set("Security", "ACCESS_CODE", "h");
    ini.Remove("General", "foo");
    ASSERT_TRUE(ini.Flush());
    IniFile back(path);
    EXPECT_EQ(back.Get("Initialize", "CX"), "700");
    EXPECT_EQ(back.Get("Initialize", "CY"), "500");
    EXPECT_EQ(back.Get("Security", "ACCESS_CODE"), "h");
    EXPECT_EQ(back.Get("Recent Files", "File1"), "/a");
    EXPECT_FALSE(back.Get("General", "foo"));
    // The comment line survives the rewrite by Flush.
    EXPECT_NE(test::ReadFileBytes(path).find("; comment"), std::string::npos);
}

TEST(AppSettings, SerialDevicesAreListedStableNamesFirstInNumberOrder) {
    test::TempDir dev;
    std::filesystem::create_directories(dev / "serial/by-id");
    // ttySAC0, tty0 and ttyUSB have no place in the expected list, so only numbered ttyUSB, ttyACM
    // and ttyS devices count.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS1", "ttyS0", "ttySAC0", "tty0", "ttyUSB"}) {
        test::WriteBytes(dev / name, {});
    }
    test::WriteBytes(dev / "serial/by-id/usb-FTDI_lead-if00-port0", {});
    const std::string d = dev.Path();
    // The by-id name comes first, then USB devices by number (2 before 10), then ACM, then S
    // ports.
    EXPECT_EQ(ListSerialDevices(d),
              (std::vector<std::string>{d + "/serial/by-id/usb-FTDI_lead-if00-port0", d + "/ttyUSB2", d + "/ttyUSB10",
                                        d + "/ttyACM0", d + "/ttyS0", d + "/ttyS1"}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(ListSerialDevices(dev / "nowhere").empty());
}

TEST(AppRecentFiles, NewestFirstFourAtMostAndKeptInTheSettingsFile) {
    RecentFileList list;
    // Adding /c.tqd again moves it to the front, and the list is capped at four, so /a.tqd drops
    // out.
    for (const char* p : {"/a.tqd", "/b.tqd", "/c.tqd", "/d.tqd", "/e.tqd", "/c.tqd"}) list.Add(p);
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/c.tqd", "/e.tqd", "/d.tqd", "/b.tqd"}));

    test::TempDir dir;
    IniFile ini(dir / kSettingsFileName);
    list.Save(ini);
    // Index 0 is the newest file, /c.tqd.
    list.Remove(0);
    list.Remove(7);  // out of range: nothing
    list.Save(ini);
    ini.Flush();
    RecentFileList back;
    back.Load(IniFile(dir / kSettingsFileName));
    EXPECT_EQ(back.Files(), (std::vector<std::string>{"/e.tqd", "/d.tqd", "/b.tqd"}));
}

TEST(AppRecentFiles, MenuTexts) {
    // A file under the home folder is shown by its name alone, after an accelerator that counts
    // from 1.
    EXPECT_EQ(RecentFileMenuText(0, "/home/u/radio.tqd", "/home/u"), "&1 radio.tqd");
    // An '&' in the path is doubled so the menu shows it rather than treating it as a mark.
    EXPECT_EQ(RecentFileMenuText(1, "/srv/a&b.tqd", "/home/u"), "&2 /srv/a&&b.tqd");
    const std::string longPath = "/home/someone/with/a/very/long/folder/name/for/radios/fleet7.tqd";
    const std::string text = RecentFileMenuText(3, longPath, "/");
    EXPECT_EQ(text.rfind("&4 /home/", 0), 0u);
    EXPECT_NE(text.find(".../fleet7.tqd"), std::string::npos) << text;
    // A long path is shortened with ".../" so the text after the "&4 " prefix stays within 48
    // characters.
    EXPECT_LE(text.size(), 3u + 48u);
}

}  // namespace
}  // namespace tq47
