// tq47 set-access-code and the --maintenance gate of the link verbs, on a
// real settings file in a working directory of their own.
#include <gtest/gtest.h>

#include "core/app/access_code.h"
#include "core/app/ini_file.h"
#include "support/run_process.h"

namespace tq47 {
namespace {

using test::RunProcess;
using test::TempDir;

// tq47 started in `dir`, with `input` on its standard input.
test::ProcessResult Tq47In(const TempDir& dir, std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"/usr/bin/env", "-C", dir.Path(), TQ47_BIN});
    return RunProcess(args, input);
}

std::string StoredHash(const TempDir& dir) { return StoredAccessCodeHash(IniFile(dir / "TQ47Win.ini")); }

TEST(CliAccessCode, SetStoresASaltedHashThatTheCheckAccepts) {
    TempDir dir;
    test::WriteFileBytes(dir / "TQ47Win.ini", "[Initialize]\nCOM_PORT=2\n");
    const auto r = Tq47In(dir, {"set-access-code"}, "Orbit-7\norbit-7\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Access code changed"), std::string::npos);
    const std::string text = test::ReadFileBytes(dir / "TQ47Win.ini");
    EXPECT_EQ(text.find("rbit"), std::string::npos) << text;
    EXPECT_NE(text.find("COM_PORT=2"), std::string::npos);  // the rest stays
    EXPECT_TRUE(VerifyAccessCode("orbit-7", StoredHash(dir)));
    EXPECT_FALSE(VerifyAccessCode("vesta-lumen", StoredHash(dir)));

    const auto back = Tq47In(dir, {"set-access-code", "--default"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(VerifyAccessCode("vesta-lumen", StoredHash(dir)));
}

TEST(CliAccessCode, RefusedEntriesChangeNothing) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"first\nsecond\n", "differ"},
        {"\n\n", "no access code"},
        {"", "no access code"},
        {"only-once\n", "differ"},
    };
    // clang-format on
    for (const auto& [input, why] : cases) {
        TempDir dir;
        const auto r = Tq47In(dir, {"set-access-code"}, input);
        EXPECT_EQ(r.exitCode, 1) << input;
        EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        EXPECT_EQ(test::ReadFileBytes(dir / "TQ47Win.ini"), "") << input;
    }
    TempDir dir;
    EXPECT_EQ(Tq47In(dir, {"set-access-code", "extra"}).exitCode, 2);
}

TEST(CliAccessCode, MaintenanceTransfersAskForTheCodeFirst) {
    TempDir dir;
    // A wrong code ends the verb before the port is touched.
    for (const char* verb : {"read", "write"}) {
        const auto wrong =
            Tq47In(dir, {verb, "--port", dir / "no-such-lead", "--maintenance", dir / "x.tqd"}, "guess\n");
        EXPECT_EQ(wrong.exitCode, 1) << verb;
        EXPECT_NE(wrong.err.find("wrong access code"), std::string::npos) << wrong.err;
    }
    // The right one (typed in capitals) gets as far as the missing lead.
    const auto right =
        Tq47In(dir, {"read", "--port", dir / "no-such-lead", "--maintenance", dir / "x.tqd"}, "VESTA-LUMEN\n");
    EXPECT_EQ(right.exitCode, 1);
    EXPECT_EQ(right.err.find("wrong access code"), std::string::npos) << right.err;
    EXPECT_NE(right.err.find("COM port"), std::string::npos) << right.err;
}

}  // namespace
}  // namespace tq47
