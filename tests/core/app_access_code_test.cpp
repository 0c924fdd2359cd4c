// The maintenance access code: kept only as a salted hash, checked in
// constant time, changed by the command-line tool.
#include <gtest/gtest.h>

#include "core/app/access_code.h"
#include "core/app/ini_file.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

// The default stored hash accepts the code in any mix of capitals, but a trailing space, a missing
// letter or a dropped hyphen each fail, so letter case is the only difference the check overlooks.
TEST(AppAccessCode, DefaultHashAcceptsTheDealerCodeOnly) {
    // clang-format off
    const std::pair<const char*, bool> cases[] = {
        {"vesta-lumen", true},
        {"VESTA-LUMEN", true},  // the password field turns capitals into lowercase
        {"Vesta-Lumen", true},
        {"vesta-lumen ", false},
        {"vesta-lume", false},
        {"vestalumen", false},
        {"", false},
    };
    // clang-format on
    for (const auto& [code, ok] : cases) {
        EXPECT_EQ(VerifyAccessCode(code, kDefaultAccessCodeHash), ok) << code;
    }
}

// Each malformed entry alters one part of the colon-separated stored form (algorithm name,
// iteration count, hex salt, hash length or an extra field) while mostly reusing the good hash's
// last field, and every one must be refused for the right code.
TEST(AppAccessCode, MalformedStoredHashesMatchNothing) {
    const std::string good = kDefaultAccessCodeHash;
    // clang-format off
    const std::string cases[] = {
        "",
        "vesta-lumen",
        "pbkdf2-sha256",
        "pbkdf2-sha1:600000:04f97dc49186c80603fc192c772a3c99:" + good.substr(good.rfind(':') + 1),
        "pbkdf2-sha256:0:00:" + good.substr(good.rfind(':') + 1),
        "pbkdf2-sha256:99999999999:00:" + good.substr(good.rfind(':') + 1),
        "pbkdf2-sha256:600000:zz:" + good.substr(good.rfind(':') + 1),
        good.substr(0, good.size() - 2),  // hash too short
        good + "00",
        good + ":extra",
    };
    // clang-format on
    for (const auto& stored : cases) EXPECT_FALSE(VerifyAccessCode("vesta-lumen", stored)) << stored;
}

// The new code is written and flushed inside the inner scope, and the file is then opened again as
// a separate IniFile, so the checks below read only what was saved.
TEST(AppAccessCode, SettingANewCodeStoresASaltedHashOnly) {
    test::TempDir dir;
    const std::string path = dir / kSettingsFileName;
    {
        IniFile ini(path);
        EXPECT_EQ(StoredAccessCodeHash(ini), kDefaultAccessCodeHash);
        // An empty code is refused.
        EXPECT_FALSE(SetAccessCode(ini, ""));
        ASSERT_TRUE(SetAccessCode(ini, "Orbit-7"));
        ASSERT_TRUE(ini.Flush());
    }
    const IniFile ini(path);
    const std::string stored = StoredAccessCodeHash(ini);
    EXPECT_TRUE(VerifyAccessCode("orbit-7", stored));
    EXPECT_FALSE(VerifyAccessCode("vesta-lumen", stored));
    const std::string text = test::ReadFileBytes(path);
    // Neither case of the code's letters may appear anywhere in the saved file text.
    EXPECT_EQ(text.find("orbit"), std::string::npos);
    EXPECT_EQ(text.find("Orbit"), std::string::npos);
    EXPECT_NE(HashAccessCode("orbit-7"), HashAccessCode("orbit-7"));  // a fresh salt each time

    // The request passes only when the switch was given and the entered code matches the stored
    // hash, with case ignored; a cancelled dialog arrives as nullopt.
    EXPECT_TRUE(CheckMaintenanceRequest(true, std::string("ORBIT-7"), ini));
    EXPECT_FALSE(CheckMaintenanceRequest(false, std::string("orbit-7"), ini));  // no request
    EXPECT_FALSE(CheckMaintenanceRequest(true, std::nullopt, ini));             // dialog cancelled
    EXPECT_FALSE(CheckMaintenanceRequest(true, std::string("vesta-lumen"), ini));
}

// The salt sits between the second and third colons of the stored hash; rehashing the code with it
// and 600000 rounds must give the stored string exactly, and a salt that is not hex gives an empty
// string.
TEST(AppAccessCode, KnownSaltAndCountGiveAStableHash) {
    const std::string stored = kDefaultAccessCodeHash;
    const auto saltStart = stored.find(':', stored.find(':') + 1) + 1;
    const std::string salt = stored.substr(saltStart, stored.find(':', saltStart) - saltStart);
    EXPECT_EQ(HashAccessCode("vesta-lumen", salt, 600000), stored);
    EXPECT_EQ(HashAccessCode("x", "not hex", 1000), "");
}

}  // namespace
}  // namespace tq47
