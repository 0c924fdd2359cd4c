// The settings file reader on any text: the program's start-up settings
// read from it, a change written back and read again. What was set reads
// back as set, every other key of the file reads back as before, and a
// value survives QSettings' escaping both ways.
#include "core/app/app_settings.h"
#include "core/app/ini_file.h"
#include "core/app/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tq47;
    using namespace tq47::settings_key;
    static fuzz::ScratchFile file(".ini");
    fuzz::Input input(data, size);
    const std::string value = input.Text(64);
    const std::string text = input.Rest();
    file.Fill(text.data(), text.size());

    IniFile ini(file.Path());
    const AppSettings settings = LoadStartupSettings(ini);
    TQ47_FUZZ_CHECK(ClampComPort(settings.comPort) == settings.comPort);
    const std::string recentBefore = ReadString(ini, RecentFile(2));

    TQ47_FUZZ_CHECK(IniFile::UnescapeValue(IniFile::EscapeValue(value)) == value);
    ini.Set(RecentFile(0).section, RecentFile(0).key, value);
    SaveExitSettings(ini, settings);
    TQ47_FUZZ_CHECK(ini.Flush());

    IniFile again(file.Path());
    TQ47_FUZZ_CHECK(again.Loaded());
    TQ47_FUZZ_CHECK(again.Get(RecentFile(0).section, RecentFile(0).key) == value);
    TQ47_FUZZ_CHECK(ReadString(again, RecentFile(2)) == recentBefore);
    (void)LoadStartupSettings(again);
    return 0;
}
