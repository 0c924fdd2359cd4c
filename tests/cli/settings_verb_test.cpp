// tq47 settings on real files: the listing as text and JSON, changes
// written whole, refusals that leave the file untouched, unknown keys with
// the nearest ones, and the maintenance-only controls behind the access code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/image/data_file.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::Mentions;
using test::ReadFileBytes;
using test::RunProcess;
using test::TempDir;
using test::Tq47;

// Runs tq47 from the given directory and feeds input to its stdin. The tests that answer the
// access-code prompt, or check that it is never shown, use this instead of Tq47.
test::ProcessResult Tq47In(const TempDir& dir, std::vector<std::string> args, const std::string& input = {}) {
    // env -C changes into the directory before starting the binary, and the caller's arguments
    // follow the binary unchanged.
    args.insert(args.begin(), {"/usr/bin/env", "-C", dir.Path(), TQ47_BIN});
    return RunProcess(args, input);
}

// A snapshot of a file's bytes and modification time. Two equal stamps show that a run neither
// changed the file nor rewrote it with the same bytes.
struct FileStamp {
    std::string bytes;
    long long mtimeNs = 0;
    explicit FileStamp(const std::string& path) : bytes(ReadFileBytes(path)) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // Seconds and nanoseconds are folded into one count; for example, 2 s and 5 ns give
        // 2000000005.
        mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    // The defaulted comparison checks both the bytes and the time.
    bool operator==(const FileStamp&) const = default;
};

TEST(CliSettings, ListsAsTextAndJson) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument());
    const auto text = Tq47({"settings", file});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The trailing newline in each pattern makes sure the value ends the line and is not a prefix
    // of a longer one.
    EXPECT_TRUE(Mentions(text.out, "Power Saving/Beep Level = 16\n")) << text.out;
    EXPECT_TRUE(Mentions(text.out, "Power Saving/MIC Gain = +3db\n"));
    EXPECT_TRUE(Mentions(text.out, "MIscellaneous/Default Split = 5.0   MHz\n"));
    EXPECT_TRUE(Mentions(text.out, "Paging Code/PAGE  1 mode = ENC Only\n"));
    // The document has no 2Tone unit, so that page's keys must not be listed at all.
    EXPECT_FALSE(Mentions(text.out, "2Tone/")) << "not offered without the 2Tone unit";

    const auto json = Tq47({"settings", "--format", "json", file});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, 2), "{\n");
    EXPECT_TRUE(Mentions(json.out, "  \"Power Saving/Beep Level\": \"16\",\n"));
    EXPECT_TRUE(Mentions(json.out, "\"Key Function/Toggle SW [|]\": \"None\""));
    // The object's last pair ends with a closing quote and a newline before the brace, with no
    // trailing comma.
    EXPECT_TRUE(json.out.ends_with("\"\n}\n")) << "no comma after the last";
    EXPECT_EQ(Tq47({"settings", "--format", "xml", file}).exitCode, 2);
}

TEST(CliSettings, SetsAreWrittenWholeOrNotAtAll) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument(30));
    // Keys match regardless of case, and each value is brought to what its control takes. A beep
    // level of 40 is printed as 32, the stray x is dropped from the DTMF code, and a home channel
    // of -5 becomes 1.
    const auto set = Tq47({"settings", file, "--set", "power saving/beep level=40", "--set", "DTMF Code/Code 3=12ab#x",
                           "--set", "Scanning/Home Channel=-5"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // Stdout echoes each change under its canonical key name, which can differ from the one typed
    // (Code 3 is shown as DTMF  3).
    EXPECT_EQ(set.out,
              "Power Saving/Beep Level = 32\nDTMF Code/DTMF  3 = 12ab#\nScanning/Home Channel = 1   (Group 1 )\n");
    RadioImage image{};
    double offset = 0;
    ASSERT_TRUE(ReadDataFile(file, image, offset).Ok());
    EXPECT_EQ(image[0x75], 32);
    // The DTMF code is stored in upper case in the image, though the echo kept the typed lower
    // case.
    EXPECT_EQ(ReadDigits(image, {0x122, 8}), "12AB#");

    // -o: the changed document goes elsewhere, the file stays.
    const FileStamp before(file);
    // With -o the result goes to a new file; the stamp check shows that the source's bytes and
    // time are untouched.
    const auto out = Tq47({"settings", file, "-o", dir / "out.tqd", "--set", "Power Saving/Beep Level=5"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_TRUE(FileStamp(file) == before);
    ASSERT_TRUE(ReadDataFile(dir / "out.tqd", image, offset).Ok());
    EXPECT_EQ(image[0x75], 5);

    // A refusal after a good set: nothing is written, and the reason is given.
    const auto refused =
        Tq47({"settings", file, "--set", "Power Saving/Beep Level=7", "--set", "Marketing/Serial Number=12345678"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "tq47: Marketing/Serial Number is read-only here: the serial number is programmed by the manufacturer\n");
    EXPECT_TRUE(refused.out.empty());
    EXPECT_TRUE(FileStamp(file) == before);
}

TEST(CliSettings, UnknownKeysNameTheNearestAndAskNothing) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument());
    const FileStamp before(file);
    // The misspelt key is checked before any access code is asked for, so the input line is never
    // read as a code and the run ends with usage code 2.
    const auto unknown = Tq47In(dir, {"settings", file, "--maintenance", "--set", "Power Savng/Bep Level=3"}, "x\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(
        Mentions(unknown.err, "unknown key 'Power Savng/Bep Level'; the nearest keys are\n  Power Saving/Beep Level\n"))
        << unknown.err;
    EXPECT_FALSE(Mentions(unknown.err, "Access code")) << "asked nothing";
    EXPECT_TRUE(FileStamp(file) == before);
    // A --set without an equals sign is a usage error, exit 2.
    EXPECT_EQ(Tq47({"settings", file, "--set", "no equals sign"}).exitCode, 2);
}

TEST(CliSettings, MaintenanceControlsNeedTheAccessCode) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument());
    const FileStamp before(file);
    // Without --maintenance, a maintenance-only control is read-only and the run exits 1.
    const auto without = Tq47In(dir, {"settings", file, "--set", "Hardware/Scan PLL B Register=300"});
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_TRUE(Mentions(without.err, "Hardware/Scan PLL B Register is read-only here: only in maintenance mode"));
    // A wrong code read from stdin refuses the run, and the stamp proves the file was not
    // rewritten.
    const auto wrong =
        Tq47In(dir, {"settings", file, "--maintenance", "--set", "Hardware/Scan PLL B Register=300"}, "guess\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(Mentions(wrong.err, "wrong access code"));
    EXPECT_TRUE(FileStamp(file) == before);

    const auto right = Tq47In(dir,
                              {"settings", file, "--maintenance", "--set", "Hardware/Scan PLL B Register=300", "--set",
                               "Hardware/Ref XTAL=99"},
                              "vesta-lumen\n");
    ASSERT_EQ(right.exitCode, 0) << right.err;
    // With the right code both sets are applied and brought into range as printed; 300 becomes 255
    // for the PLL register, and that byte is what the file holds.
    EXPECT_EQ(right.out, "Hardware/Scan PLL B Register = 255\nHardware/Ref XTAL = 40.92MHz\n");
    RadioImage image{};
    double offset = 0;
    ASSERT_TRUE(ReadDataFile(file, image, offset).Ok());
    EXPECT_EQ(image[0xF7], 255);
}

TEST(CliSettings, BadFilesAndReadOnlyTargetsAreRefused) {
    TempDir dir;
    EXPECT_EQ(Tq47({"settings", dir / "missing.tqd"}).exitCode, 1);
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument());
    ::chmod(file.c_str(), 0444);
    const FileStamp before(file);
    const auto readOnly = Tq47({"settings", file, "--set", "Power Saving/Beep Level=5"});
    EXPECT_EQ(readOnly.exitCode, 1);
    // The refusal names the read-only condition, and the stamp shows the file was left as it was.
    EXPECT_TRUE(Mentions(readOnly.err, "Read_Only")) << readOnly.err;
    EXPECT_TRUE(FileStamp(file) == before);
}

}  // namespace
}  // namespace tq47
