/*
 * Checks how ParseCommandLine turns an argument list into a maintenance flag, a file name and a
 * language. The /m or -m switch, in either case, counts only when it is the sole argument.
 * Otherwise the file name is the first argument that is not a switch, and a --lang option,
 * separate or written with =, is taken out before these rules apply.
 */
#include <gtest/gtest.h>

#include "core/app/command_line.h"

namespace tq47 {
namespace {

// Beside a file name the switch is ignored in either order, and a single empty argument gives no
// file and no maintenance.
TEST(AppCommandLine, MaintenanceOnlyWhenTheSwitchIsTheWholeLine) {
    struct Case {
        std::vector<std::string> args;
        bool maintenance;
        const char* file;
    };
    // clang-format off
    const Case cases[] = {
        {{}, false, ""},
        {{"/m"}, true, ""},
        {{"/M"}, true, ""},
        {{"-m"}, true, ""},
        {{"-M"}, true, ""},
        {{"/m", "file.tqd"}, false, "file.tqd"},
        {{"file.tqd", "-m"}, false, "file.tqd"},
        {{"/mm"}, false, "/mm"},
        {{"m"}, false, "m"},
        {{"/home/u/radio.tqd"}, false, "/home/u/radio.tqd"},
        {{"--verbose", "a.tqd", "b.tqd"}, false, "a.tqd"},
        {{""}, false, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.maintenanceRequest, c.maintenance) << testing::PrintToString(c.args);
        EXPECT_EQ(parsed.fileName, c.file) << testing::PrintToString(c.args);
    }
}

// In the case with --lang, de, /m and b.tqd, removing the language pair leaves two arguments, so
// maintenance stays off; a final --lang with no value leaves the language empty.
TEST(AppCommandLine, LanguageOptionIsTakenOutBeforeTheOtherRules) {
    struct Case {
        std::vector<std::string> args;
        bool maintenance;
        const char* file;
        const char* language;
    };
    // clang-format off
    const Case cases[] = {
        {{"--lang", "de"}, false, "", "de"},
        {{"--lang=es", "a.tqd"}, false, "a.tqd", "es"},
        {{"a.tqd", "--lang", "pseudo"}, false, "a.tqd", "pseudo"},
        {{"-m", "--lang", "de"}, true, "", "de"},
        {{"--lang", "de", "/m", "b.tqd"}, false, "b.tqd", "de"},
        {{"--lang"}, false, "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.maintenanceRequest, c.maintenance) << testing::PrintToString(c.args);
        EXPECT_EQ(parsed.fileName, c.file) << testing::PrintToString(c.args);
        EXPECT_EQ(parsed.language, c.language) << testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace tq47
