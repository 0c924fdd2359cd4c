// The verbs that write a data file and then print what they did: a file
// written stands even when stdout fails, and says so with its own exit code;
// an output never goes over a file it is made from; a folder that refuses
// the file is named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/image/data_file.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::Mentions;
using test::ReadFileBytes;
using test::TempDir;
using test::Tq47;

// tq47 with its stdout on a full device.
test::ProcessResult Tq47ToFullDevice(const std::vector<std::string>& args) {
    // The shell runs exec "$@" with stdout sent to /dev/full. "sh" fills $0, so "$@" is the binary
    // followed by the arguments, and exec lets the exit code be tq47's own. Every write to stdout
    // then fails with "No space left on device".
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", TQ47_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProcess(argv);
}

TEST(CliWrittenOutput, AFileWrittenStandsWhenItsReportCannotBePrinted) {
    // The test needs the full device, so it is skipped on systems that lack it.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument(12));
    // The CSV uses CRLF line ends: a header row and one channel for the import case.
    test::WriteFileBytes(dir / "list.csv",
                         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\r\n"
                         "1,call channel,146.523,,,,,,,,FM\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string written;
    };
    // Each case writes to its own -o target, so one verb's output cannot satisfy another's check.
    const Case cases[] = {
        {"settings", {"settings", file, "-o", dir / "set.tqd", "--set", "Power Saving/Beep Level=5"}, dir / "set.tqd"},
        {"import", {"import", file, dir / "list.csv", "-o", dir / "imported.tqd"}, dir / "imported.tqd"},
        {"edit", {"edit", file, "--channel", "2", "Receive=150.0031", "-o", dir / "edited.tqd"}, dir / "edited.tqd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Tq47ToFullDevice(c.args);
        // Exit 3 means the data file was written, but printing what was done failed.
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_TRUE(
            Mentions(r.err, c.written + " was written, but the report could not be printed: No space left on device"))
            << r.err;
        // The written file must be complete, the full data-file size, despite the failed stdout.
        EXPECT_EQ(ReadFileBytes(c.written).size(), static_cast<std::size_t>(kDataFileSize));
        // The exit code is the verb's help's.
        const auto help = Tq47({c.args[0], "--help"});
        EXPECT_TRUE(Mentions(help.out, "3 when the")) << help.out;
    }
    // Printing that works: exit 0 as ever.
    const auto fine = Tq47({"settings", file, "-o", dir / "set2.tqd", "--set", "Power Saving/Beep Level=5"});
    EXPECT_EQ(fine.exitCode, 0) << fine.err;
    EXPECT_TRUE(Mentions(fine.out, "Power Saving/Beep Level = 5")) << fine.out;
}

TEST(CliWrittenOutput, ApplyPlanNeverWritesOverItsPlanOrRadioFile) {
    TempDir dir;
    const std::string plan = test::SaveDocument(dir, "plan.tqd", test::RadioDocument(6));
    const std::string radio = test::SaveDocument(dir, "radio.tqd", test::RadioDocument(3));
    const std::string planBytes = ReadFileBytes(plan), radioBytes = ReadFileBytes(radio);
    // The link points to the plan, so the check must resolve links and not just compare path
    // strings.
    std::filesystem::create_symlink(plan, dir / "link.tqd");
    for (const std::string& target : {plan, radio, dir / "link.tqd"}) {
        SCOPED_TRACE(target);
        const auto r = Tq47({"apply-plan", plan, radio, "-o", target});
        EXPECT_EQ(r.exitCode, 1);
        // Each target is an input, or resolves to one, and is refused with exit 1 before anything
        // is written; the byte checks after the loop confirm this.
        EXPECT_TRUE(Mentions(r.err, target + " is one of the files being read: it is not written over.")) << r.err;
    }
    EXPECT_EQ(ReadFileBytes(plan), planBytes);
    EXPECT_EQ(ReadFileBytes(radio), radioBytes);
    // Without -o, the radio's document is the one it changes.
    EXPECT_EQ(Tq47({"apply-plan", plan, radio}).exitCode, 0);
}

TEST(CliWrittenOutput, AFolderThatRefusesTheFileIsNamedWithTheReason) {
    TempDir dir;
    // Non-root runs use a folder made read-only with mode 0555; root can write there, so root runs
    // use /sys instead.
    std::string folder = "/sys";  // refuses even root
    if (::geteuid() != 0) {
        folder = dir / "locked";
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0555);
    }
    const std::string path = folder + "/out.tqd";
    // The probe tries to create the file exclusively. If that works, or fails for a reason other
    // than EACCES, the folder does not refuse as needed: a created probe file is removed and the
    // test is skipped.
    const int probe = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (probe >= 0 || errno != EACCES) {
        if (probe >= 0) ::unlink(path.c_str());
        GTEST_SKIP() << folder << " takes new files here";
    }
    const std::string file = test::SaveDocument(dir, "radio.tqd", test::RadioDocument(3));
    // Both a verb that writes to -o and one that creates a new document must report the refusal
    // the same way.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"settings", file, "-o", path, "--set", "Power Saving/Beep Level=5"},
             {"new", path},
         }) {
        SCOPED_TRACE(args[0]);
        const auto r = Tq47(args);
        EXPECT_EQ(r.exitCode, 1);
        // The message gives the path on its own line, then the folder and the system's reason.
        EXPECT_TRUE(Mentions(r.err, "Problem opening file\n" + path + "\nThe folder " + folder +
                                        " cannot be written into: Permission denied."))
            << r.err;
    }
}

}  // namespace
}  // namespace tq47
