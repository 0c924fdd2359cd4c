// Backups, the serial guard, apply-plan, write --verify and diff against two
// virtual radios with their own serial numbers and alignment, on ptys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ImageOf;
using test::Mentions;
using test::SimProcess;
using test::TempDir;
using test::Tq47;

// Every tq47 this binary starts keeps its backups in a folder of its own,
// never in the user's.
const std::string kDataHome = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq47-cli-data-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    ::setenv("XDG_DATA_HOME", made ? made : "/nonexistent", 1);
    return pattern;
}();

std::vector<std::string> Backups(const std::string& serial) {
    std::vector<std::string> found;
    const std::string folder = kDataHome + "/tq47/backups";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(serial + "-", 0) == 0) found.push_back(e.path().string());
    return found;
}

TEST(CliFleet, OnePlanTwoRadiosEachKeepsItsAlignmentAndIdentity) {
    TempDir dir;
    const RadioData first = test::RadioOfAFleet(0x92, 3), second = test::RadioOfAFleet(0x95, 5);
    const std::string firstSerial = SerialNumberFromImage(first.image);
    const std::string secondSerial = SerialNumberFromImage(second.image);
    ASSERT_NE(firstSerial, secondSerial);
    SimProcess radioA({"--image", test::SaveDocument(dir, "a0.tqd", first)});
    SimProcess radioB({"--image", test::SaveDocument(dir, "b0.tqd", second), "--save", dir / "b-after.tqd"});

    // Upload keeps a backup.
    const auto read = Tq47({"read", "--port", radioA.Device(), dir / "plan.tqd"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(Mentions(read.err, "the radio's memory is kept as " + kDataHome + "/tq47/backups/" + firstSerial))
        << read.err;
    ASSERT_EQ(Backups(firstSerial).size(), 1u);
    EXPECT_EQ(ImageOf(Backups(firstSerial)[0]), first.image);
    ASSERT_EQ(Tq47({"edit", dir / "plan.tqd", "--channel", "2", "Tag=plan", "Receive=151.5"}).exitCode, 0);

    // The first radio's file into the second radio: refused after the backup.
    const auto guarded = Tq47({"write", "--port", radioB.Device(), dir / "plan.tqd"});
    EXPECT_EQ(guarded.exitCode, 1);
    EXPECT_TRUE(Mentions(guarded.err, "came from the radio with serial number " + firstSerial)) << guarded.err;
    EXPECT_TRUE(Mentions(guarded.err, "tq47 apply-plan")) << guarded.err;
    EXPECT_EQ(guarded.out, "");
    ASSERT_EQ(Backups(secondSerial).size(), 1u);

    // The right way: the plan into the second radio's own document.
    const std::string own = Backups(secondSerial)[0];
    const auto applied = Tq47({"apply-plan", dir / "plan.tqd", own, "-o", dir / "b.tqd"});
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    const auto written = Tq47({"write", "--verify", "--port", radioB.Device(), dir / "b.tqd"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "Download is completed\nThe radio holds " + dir / "b.tqd" + "\n");
    EXPECT_EQ(Backups(secondSerial).size(), 3u);  // before the write, and the read back

    // Without the read first, the download's own look at the serial refuses it
    // before a channel is written. It says what to do on the command line,
    // and restarts the radio: the next read does not wait for a power cycle.
    const auto noBackup = Tq47({"write", "--no-backup", "--port", radioB.Device(), dir / "plan.tqd"});
    EXPECT_EQ(noBackup.exitCode, 1);
    EXPECT_TRUE(Mentions(noBackup.err, "is not the radio this document came from")) << noBackup.err;
    EXPECT_TRUE(Mentions(noBackup.err, "tq47 apply-plan FILE.tqd RADIO.tqd -o OUT.tqd")) << noBackup.err;
    EXPECT_FALSE(Mentions(noBackup.err, "File > Apply Plan")) << noBackup.err;
    const auto next = test::RunProcess(
        {"/usr/bin/timeout", "30", TQ47_BIN, "read", "--port", radioB.Device(), dir / "after-guard.tqd"});
    EXPECT_EQ(next.exitCode, 0) << next.err;

    radioB.Stop();
    RadioData after;
    after.image = ImageOf(dir / "b-after.tqd");
    after.fileLoaded = true;
    LoadAllFromImage(after);
    EXPECT_EQ(SerialNumberFromImage(after.image), secondSerial);
    EXPECT_TRUE(std::equal(after.image.begin(), after.image.begin() + 26, second.image.begin()));
    EXPECT_EQ(after.channels.channels[1].tag, "PLAN    ");
    EXPECT_EQ(after.channels.channels[1].rxFrequency, 15150000);

    // diff names what differs, by channel and field.
    const auto same = Tq47({"diff", dir / "b.tqd", dir / "b.tqd"});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");
    const auto differs = Tq47({"diff", own, dir / "b.tqd"});
    EXPECT_EQ(differs.exitCode, 1);
    EXPECT_TRUE(Mentions(differs.out, "channel 2 receive: 150.00000 -> 151.50000\n")) << differs.out;
    EXPECT_TRUE(Mentions(differs.out, "channel 2 tag: ")) << differs.out;
    EXPECT_EQ(Tq47({"diff", own, dir / "missing.tqd"}).exitCode, 2);
    EXPECT_EQ(Tq47({"diff", own}).exitCode, 2);
}

TEST(CliFleet, AnUnwritableBackupFolderIsSaidAndTheReadStands) {
    TempDir dir;
    SimProcess radio({"--image", test::SaveDocument(dir, "r.tqd", test::RadioOfAFleet(0x92, 3))});
    test::WriteFileBytes(dir / "blocked", "a file where the folder would be");
    const auto r = test::RunProcess({"/usr/bin/env", "XDG_DATA_HOME=" + dir / "blocked", TQ47_BIN, "read", "--port",
                                     radio.Device(), dir / "out.tqd"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Mentions(r.err, "warning: the radio's memory could not be kept as a backup: cannot create")) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.tqd"));
}

}  // namespace
}  // namespace tq47
