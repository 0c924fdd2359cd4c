// tq47 read, write and verify against tr640-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "core/base/string_table.h"
#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "core/image/memory_map.h"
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

using test::RadioDocument;

// Returns the path of the saved document, which serves both as the sim's starting image and as
// tq47's input.
std::string Save(const TempDir& dir, const std::string& name, const RadioData& data) {
    return test::SaveDocument(dir, name, data);
}

TEST(CliLink, ReadWritesTheRadiosMemoryWithANewDocumentsTxOffset) {
    TempDir dir;
    const RadioData radio = RadioDocument();
    // The sim serves the saved document's image as the radio's memory.
    SimProcess sim({"--image", Save(dir, "radio.tqd", radio)});

    const auto r = Tq47({"read", "--port", sim.Device(), dir / "out.tqd"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Upload is completed\n");
    EXPECT_TRUE(Mentions(r.err, "Upload Function")) << r.err;
    RadioImage image{};
    // Starting at -1 shows that ReadDataFile set the tx offset, since the check below expects 0.0.
    double tx = -1;
    ASSERT_TRUE(ReadDataFile(dir / "out.tqd", image, tx).Ok());
    EXPECT_EQ(image, radio.image);
    EXPECT_EQ(tx, 0.0);
    // 7304 bytes is the size a read writes; the 7303-byte short.tqd further down is refused as an
    // invalid format.
    EXPECT_EQ(std::filesystem::file_size(dir / "out.tqd"), 7304u);
}

TEST(CliLink, FailedReadLeavesTheOutputAsItWas) {
    TempDir dir;
    const std::string radio = Save(dir, "radio.tqd", RadioDocument());
    // Two sim faults, a bad checksum and a radio whose product code is 0x1269 instead of the
    // 0x1268 the other tests expect.
    const std::vector<std::string> faults[] = {{"--bad-checksum", "5:10"}, {"--product-code", "0x1269"}};
    for (const auto& fault : faults) {
        std::vector<std::string> options{"--image", radio};
        options.insert(options.end(), fault.begin(), fault.end());
        SimProcess sim(options);
        // The file is rewritten on each pass, so each fault is checked against known contents.
        test::WriteFileBytes(dir / "old.tqd", "old contents");

        // --force is needed because old.tqd exists; without it the run stops on the existing file
        // before the port is opened, and the fault is never reached.
        const auto r = Tq47({"read", "--force", "--port", sim.Device(), dir / "old.tqd"});
        EXPECT_EQ(r.exitCode, 1) << fault[0];
        EXPECT_TRUE(Mentions(r.err, "Upload Error!")) << r.err;
        if (fault[0] == "--product-code") {
            // 1269h is the sim's 0x1269 written the way tq47 reports it.
            EXPECT_TRUE(Mentions(r.err, "product code is 1269h")) << r.err;
        }
        EXPECT_EQ(test::ReadFileBytes(dir / "old.tqd"), "old contents");
        EXPECT_FALSE(std::filesystem::exists(dir / "new.tqd"));
    }
}

TEST(CliLink, WriteSendsWhatTheFileHoldsAndVerifyAgrees) {
    TempDir dir;
    SimProcess sim({"--image", Save(dir, "radio.tqd", RadioDocument()), "--save", dir / "after.tqd"});
    RadioData doc = RadioDocument();
    // Index 11 is channel 12. verify shows 15100000 as 151.00000, against the radio's 150.00000.
    doc.channels.channels[11].rxFrequency = 15100000;
    doc.channels.channels[11].txFrequency = 15100000;
    // The image is rebuilt after the field changes because the saved file and the comparisons
    // below use doc.image.
    StoreAllToImage(doc);
    // A value the download must clear. The file keeps it, but after.tqd must not, which proves the
    // radio got the cleared version.
    doc.image[kDownloadClearedBytes.first] = 0x99;  // a download clears it
    const std::string file = Save(dir, "doc.tqd", doc);

    const auto w = Tq47({"write", "--port", sim.Device(), file});
    EXPECT_EQ(w.exitCode, 0) << w.err;
    EXPECT_EQ(w.out, "Download is completed\n");
    EXPECT_EQ(ImageOf(file), doc.image);  // the file itself is not changed

    const auto v = Tq47({"verify", "--port", sim.Device(), file});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_TRUE(Mentions(v.out, "The radio holds")) << v.out;

    // The sim is stopped before after.tqd is read, so the file holds the radio's memory as the
    // transfers left it.
    sim.Stop();
    RadioImage expected = doc.image;
    ClearDownloadClearedBytes(expected);
    EXPECT_EQ(ImageOf(dir / "after.tqd"), expected);
}

TEST(CliLink, VerifyNamesEachDifferenceByChannelAndField) {
    TempDir dir;
    SimProcess sim({"--image", Save(dir, "radio.tqd", RadioDocument())});
    RadioData doc = RadioDocument();
    doc.channels.channels[11].rxFrequency = 15100000;
    // Tags are eight characters, padded with spaces, as "FIRE    " shows. Indices are zero-based
    // while the report counts from 1, so channels[2] is channel 3 and groups[0] is group 1.
    doc.channels.channels[2].tag = "REPEATER";
    doc.channels.groups[0].tag = "FIRE    ";
    StoreAllToImage(doc);

    const auto v = Tq47({"verify", "--port", sim.Device(), Save(dir, "doc.tqd", doc)});
    // Differences make verify exit with 1. The three changes give the count of "3 differences".
    EXPECT_EQ(v.exitCode, 1) << v.err;
    for (const char* line :
         {"3 differences", "  group 1 tag: 'GROUP-01' -> 'FIRE    '", "  channel 3 tag: 'CHAN-003' -> 'REPEATER'",
          "  channel 12 receive: 150.00000 -> 151.00000"}) {
        EXPECT_TRUE(Mentions(v.out, line)) << line << "\n" << v.out;
    }
}

TEST(CliLink, WriteOfANewDocumentLeavesTheRadioItsIdentity) {
    TempDir dir;
    const RadioData radio = RadioDocument();
    SimProcess sim({"--image", Save(dir, "radio.tqd", radio), "--save", dir / "after.tqd"});
    RadioData fresh;
    // A reset image holds no alignment data, so a plain write refuses the file.
    ResetImage(fresh);
    const std::string file = Save(dir, "new.tqd", fresh);
    // It holds no alignment data: refused unless forced, the radio untouched.
    const auto refused = Tq47({"write", "--port", sim.Device(), file});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Mentions(refused.err, "holds no alignment data")) << refused.err;
    EXPECT_TRUE(Mentions(refused.err, "--force")) << refused.err;
    // With --force the write goes ahead but keeps the radio's own identity.
    const auto w = Tq47({"write", "--force", "--port", sim.Device(), file});
    EXPECT_EQ(w.exitCode, 0) << w.err;
    EXPECT_TRUE(Mentions(w.err, StringText(kMsgKeepRadioIdent))) << w.err;
    sim.Stop();
    const RadioImage after = ImageOf(dir / "after.tqd");
    // Every byte from kIdentBlock to the end must still equal the radio's earlier memory, and the
    // product code must stay 0x1268.
    EXPECT_TRUE(std::equal(after.begin() + kIdentBlock, after.end(), radio.image.begin() + kIdentBlock));
    EXPECT_EQ(ProductCode(after), 0x1268);
}

TEST(CliLink, WriteToARadioOfAnotherProductChangesNothing) {
    TempDir dir;
    const std::string radio = Save(dir, "radio.tqd", RadioDocument());
    // The sim reports product code 0x1269 and saves its memory to after.tqd when it stops.
    SimProcess sim({"--image", radio, "--product-code", "0x1269", "--save", dir / "after.tqd"});
    RadioData doc = RadioDocument();
    doc.channels.channels[0].tag = "CHANGED ";
    StoreAllToImage(doc);
    // The read before the download refuses the radio first...
    const auto read = Tq47({"write", "--port", sim.Device(), Save(dir, "doc.tqd", doc)});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_TRUE(Mentions(read.err, "product code is 1269h")) << read.err;
    // ...and so does the download's own check, without the read.
    const auto w = Tq47({"write", "--no-backup", "--port", sim.Device(), dir / "doc.tqd"});
    EXPECT_EQ(w.exitCode, 1);
    EXPECT_TRUE(Mentions(w.err, "Product Code was detected.")) << w.err;
    // That check runs in command mode: the radio was restarted, and the next
    // transfer finds it at once instead of waiting for a power cycle.
    EXPECT_FALSE(Mentions(w.err, StringText(kMsgRadioNotRestarted))) << w.err;
    // timeout caps the run at 30 seconds. A read that waited for a power cycle would be killed and
    // would not report the product code.
    const auto next = test::RunProcess(
        {"/usr/bin/timeout", "30", TQ47_BIN, "read", "--force", "--port", sim.Device(), dir / "next.tqd"});
    EXPECT_EQ(next.exitCode, 1) << next.err;
    EXPECT_TRUE(Mentions(next.err, "product code is 1269h")) << next.err;
    sim.Stop();
    RadioImage expected = ImageOf(radio);
    // The only expected change is byte kProductCodeOffset + 1 set to 0x69, from the sim's own
    // product code. The "CHANGED " tag must not reach the radio.
    expected[kProductCodeOffset + 1] = 0x69;
    EXPECT_EQ(ImageOf(dir / "after.tqd"), expected);
}

// Faults of the radio and the lead end a transfer with the message that
// says what happened, never with a completion, and never wait for ever.
TEST(CliLink, LinkFaultsEndTheTransferTruly) {
    TempDir dir;
    const std::string radio = Save(dir, "radio.tqd", RadioDocument());
    struct Case {
        std::vector<std::string> fault;
        const char* verb;
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {{"--power-cycle-at", "11"}, "write", "The radio restarted during the download; write again."},
        {{"--power-cycle-at", "11:132"}, "write", "The radio restarted during the download; write again."},
        {{"--nak", "5:1000000"}, "write", "Download Error!"},
        {{"--unplug-at", "20"}, "read", " was disconnected."},
        {{"--unplug-at", "20"}, "verify", " was disconnected."},
        {{"--unplug-at", "20"}, "write", " was disconnected."},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Labels each failure with its fault and verb, because the cases run in one loop.
        SCOPED_TRACE(c.fault[0] + " " + c.verb);
        std::vector<std::string> options{"--image", radio};
        options.insert(options.end(), c.fault.begin(), c.fault.end());
        SimProcess sim(options);
        const auto start = std::chrono::steady_clock::now();
        // read needs an output path. write and verify take the radio's document as input.
        const auto r = Tq47({c.verb, "--port", sim.Device(), c.verb == std::string("read") ? dir / "out.tqd" : radio});
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_TRUE(Mentions(r.err, c.text)) << r.err;
        if (c.fault[0] == "--unplug-at") {
            EXPECT_TRUE(Mentions(r.err, "The lead's port " + sim.Device())) << r.err;
        }
        EXPECT_FALSE(Mentions(r.out, "completed")) << r.out;
        // The download's faults come after the radio took blocks; the pulled
        // lead ends the write in the read before it.
        const bool partly = c.verb == std::string("write") && c.fault[0] != "--unplug-at";
        EXPECT_EQ(Mentions(r.err, "The radio now holds a partly written memory"), partly) << r.err;
        // Elapsed wall time must stay under 30 seconds, so a fault may not leave tq47 waiting.
        EXPECT_LT(seconds.count(), 30);
        // None of the failing runs may leave out.tqd behind, including the read that was given it
        // as output.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.tqd"));
    }
}

TEST(CliLink, CtrlCWhileWaitingForTheRadioCancelsAndWritesNothing) {
    TempDir dir;
    // The power-on delay keeps the sim from answering, so tq47 stays at the prompt to switch the
    // radio to upload.
    SimProcess sim({"--power-on-delay", "600"});
    test::ChildProcess read({TQ47_BIN, "read", "--port", sim.Device(), dir / "out.tqd"});
    ASSERT_TRUE(read.WaitFor(StringText(kMsgSwitchToUpload), 10000, true));
    // The signal is sent only once the prompt has appeared, so it lands while tq47 waits for the
    // radio.
    read.Signal(SIGINT);
    const auto r = read.Wait();
    // 130 is 128 plus SIGINT's number 2, the usual exit status for a run stopped by Ctrl-C.
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_TRUE(Mentions(r.err, "cancelled")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tqd"));
}

TEST(CliLink, PortErrorsNameTheDeviceAndTheReason) {
    TempDir dir;
    // A device path that does not exist must be reported with the path and "no such device".
    const auto missing = Tq47({"read", "--port", dir / "ttyUSB7", dir / "out.tqd"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Mentions(missing.err, "Problem with COM port")) << missing.err;
    EXPECT_TRUE(Mentions(missing.err, dir / "ttyUSB7" + ": no such device")) << missing.err;

    SimProcess sim;
    // Holding an exclusive non-blocking flock on the pty makes the port look taken, so tq47 must
    // report it as busy.
    const int other = ::open(sim.Device().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto busy = Tq47({"write", "--port", sim.Device(), Save(dir, "doc.tqd", RadioDocument())});
    ::close(other);
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(Mentions(busy.err, sim.Device() + ": busy")) << busy.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tqd"));
}

TEST(CliLink, UsageAndFileErrorsComeBeforeThePortIsTouched) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* text;
    };
    // 7303 bytes is one short of a real document's 7304.
    test::WriteFileBytes(dir / "short.tqd", std::string(7303, '\0'));
    test::WriteFileBytes(dir / "taken.tqd", "someone's work");
    RadioData damaged = RadioDocument();
    // Flipping one bit of byte 6 breaks the alignment data's consistency, so write refuses the
    // file before the port is used.
    damaged.image[6] ^= 0x40;  // alignment data that no longer adds up
    const std::string damagedFile = Save(dir, "damaged.tqd", damaged);
    // clang-format off
    const Case cases[] = {
        {{"read", "--port", "/dev/null", dir / "nowhere/out.tqd"}, 1, "Problem opening file"},
        {{"read", "--port", "/dev/null", dir / "taken.tqd"}, 1, "taken.tqd exists; use --force"},
        {{"write", "--port", "/dev/null", damagedFile}, 1, "alignment data is damaged"},
        {{"read", dir / "out.tqd"}, 2, "--port DEVICE"},
        {{"read", "--port"}, 2, "--port needs a device"},
        {{"write", "--port", "/dev/null", "a.tqd", "b.tqd"}, 2, "usage: tq47 write"},
        {{"verify", "--port", "/dev/null", "--fast", "a.tqd"}, 2, "unknown option --fast"},
        {{"write", "--port", "/dev/null", dir / "short.tqd"}, 1, "The File's format is invalid"},
        {{"verify", "--port", "/dev/null", dir / "none.tqd"}, 1, "Problem opening file"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The port is /dev/null or absent in these cases. Exit 2 marks usage errors and exit 1
        // marks file errors.
        const auto r = Tq47(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
        EXPECT_TRUE(Mentions(r.err, c.text)) << r.err;
        // A transfer's messages mention "Function", so its absence shows no transfer began.
        EXPECT_FALSE(Mentions(r.err, "Function")) << r.err;  // no transfer started
    }
    // The refused read without --force left the existing file as it was.
    EXPECT_EQ(test::ReadFileBytes(dir / "taken.tqd"), "someone's work");
    // Help is not an error: it goes to stdout with exit 0, unlike usage errors, which go to stderr
    // with exit 2.
    const auto help = Tq47({"read", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Mentions(help.out, "usage: tq47 read --port DEVICE"));
}

}  // namespace
}  // namespace tq47
