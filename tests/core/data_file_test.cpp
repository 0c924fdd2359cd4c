#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "core/base/string_table.h"
#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;
using test::WriteFileBytes;

RadioImage RandomImage(unsigned seed) {
    std::mt19937 rng(seed);
    RadioImage image;
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    return image;
}

TEST(DataFile, WritesAndReadsBackBitForBit) {
    test::TempDir dir;
    const RadioImage image = RandomImage(7);
    const double offset = -12.345678901234;
    ASSERT_TRUE(WriteDataFile(dir / "a.tqd", image, offset).Ok());
    const std::string bytes = ReadFileBytes(dir / "a.tqd");
    ASSERT_EQ(bytes.size(), 7304u);
    EXPECT_EQ(std::memcmp(bytes.data(), image.data(), kImageSize), 0);
    // The TX offset is a little-endian IEEE double.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &offset, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<std::uint8_t>(bytes[kImageSize + i]), (bits >> (8 * i)) & 0xFF);

    RadioImage back{};
    double backOffset = 0;
    ASSERT_TRUE(ReadDataFile(dir / "a.tqd", back, backOffset).Ok());
    EXPECT_EQ(back, image);
    EXPECT_EQ(std::memcmp(&backOffset, &offset, 8), 0);
}

TEST(DataFile, ChecksAndReadFailuresKeepTheImage) {
    test::TempDir dir;
    const RadioImage good = RandomImage(1);
    ASSERT_TRUE(WriteDataFile(dir / "good.tqd", good, 5.0).Ok());
    const std::string bytes = ReadFileBytes(dir / "good.tqd");
    WriteFileBytes(dir / "short.tqd", bytes.substr(0, 7303));
    WriteFileBytes(dir / "long.tqd", bytes + "z");
    WriteFileBytes(dir / "image-only.tqd", bytes.substr(0, 7296));
    WriteFileBytes(dir / "tiny.tqd", bytes.substr(0, 100));
    WriteFileBytes(dir / "empty.tqd", "");

    // Neither a FIFO nor a folder is a data file; neither may make a reader wait.
    ASSERT_EQ(::mkfifo((dir / "fifo.tqd").c_str(), 0600), 0);
    ::mkdir((dir / "folder.tqd").c_str(), 0700);

    using enum FileCheck;
    struct Case {
        const char* name;
        FileCheck check, checkSize;
        int readMessage;
    } cases[] = {
        {"good.tqd", kOk, kOk, 0},
        {"short.tqd", kOk, kWrongSize, 0},
        {"long.tqd", kOk, kWrongSize, 0},
        {"image-only.tqd", kOk, kWrongSize, 0},
        {"tiny.tqd", kOk, kWrongSize, 34},
        {"empty.tqd", kEmpty, kEmpty, 34},
        {"missing.tqd", kCannotOpen, kCannotOpen, 32},
        {"fifo.tqd", kCannotOpen, kCannotOpen, 32},
        {"folder.tqd", kCannotOpen, kCannotOpen, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFile(dir / c.name), c.check);
        EXPECT_EQ(CheckFileSize(dir / c.name, kDataFileSize), c.checkSize);
        RadioImage image = RandomImage(99);
        const RadioImage before = image;
        double offset = 1.5;
        const FileResult r = ReadDataFile(dir / c.name, image, offset);
        EXPECT_EQ(r.messageId, c.readMessage);
        if (r.messageId != 0) {
            EXPECT_EQ(image, before);
            EXPECT_EQ(r.insert, dir / c.name);
        }
    }
    // A file with the image but no TX offset reads, keeping the offset held.
    RadioImage image{};
    double offset = 1.5;
    EXPECT_TRUE(ReadDataFile(dir / "image-only.tqd", image, offset).Ok());
    EXPECT_EQ(offset, 1.5);
    EXPECT_EQ(CheckFile(""), FileCheck::kCannotOpen);
    EXPECT_EQ(FileCheckMessage(FileCheck::kWrongSize), 37);
}

// An output (a report, an export, a document written elsewhere) never goes
// over a file it is made from, under any of its names, nor over a
// read-only file.
TEST(DataFile, OutputTargetsRefuseTheInputsAndReadOnlyFiles) {
    test::TempDir dir;
    const std::string file = dir / "doc.tqd";
    ASSERT_TRUE(WriteDataFile(file, RandomImage(4), 0.0).Ok());
    fs::create_symlink(file, dir / "link.tqd");
    fs::create_hard_link(file, dir / "hard.tqd");
    for (const std::string& same : {file, dir / "link.tqd", dir / "hard.tqd"}) {
        const FileResult r = CheckOutputTarget(same, {dir / "plan.tqd", file});
        EXPECT_EQ(r.messageId, kMsgOutputIsInput) << same;
        EXPECT_EQ(PlainText(FormatString(r.messageId, r.insert)),
                  same + " is one of the files being read: it is not written over.\nChoose another file.");
    }
    EXPECT_TRUE(CheckOutputTarget(dir / "report.txt", {file}).Ok());
    EXPECT_TRUE(CheckOutputTarget(file, {}).Ok());
    WriteFileBytes(dir / "ro.txt", "old");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    EXPECT_EQ(CheckOutputTarget(dir / "ro.txt", {file}).messageId, kMsgReadOnly);
}

// A folder that is there but refuses a new file is named, with the reason,
// by the save and by the check before it: "Problem opening file" alone
// does not say what to change.
TEST(DataFile, AFolderThatRefusesWritingIsNamed) {
    test::TempDir dir;
    std::string folder = "/sys";  // refuses even root
    if (::geteuid() != 0) {
        folder = dir / "locked";
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0555);
    }
    const std::string path = folder + "/x.tqd";
    const int probe = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (probe >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) {
        if (probe >= 0) ::unlink(path.c_str());
        GTEST_SKIP() << folder << " takes new files here";
    }
    const std::string why = std::strerror(errno);
    for (const FileResult& r : {WriteDataFile(path, RandomImage(5), 0.0), CheckCanSave(path)}) {
        EXPECT_EQ(r.messageId, kMsgFolderNotWritable);
        EXPECT_EQ(PlainText(FormatString(r.messageId, r.insert)),
                  "Problem opening file\n" + path + "\nThe folder " + folder + " cannot be written into: " + why + ".");
    }
    // No such folder: the plain message, as before.
    EXPECT_EQ(CheckCanSave(dir / "nowhere/x.tqd").messageId, 35);
}

TEST(DataFile, FailedSaveLeavesTheOldFile) {
    test::TempDir dir;
    const RadioImage first = RandomImage(2), second = RandomImage(3);
    const std::string path = dir / "keep.tqd";
    ASSERT_TRUE(WriteDataFile(path, first, 0.0).Ok());
    const std::string before = ReadFileBytes(path);

    // Read-only file: refused with message 49, even for root.
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(WriteDataFile(path, second, 0.0).messageId, 49);
    EXPECT_EQ(ReadFileBytes(path), before);
    ::chmod(path.c_str(), 0644);

    // No folder to write in: message 35, nothing left behind.
    EXPECT_EQ(WriteDataFile(dir / "nowhere/x.tqd", second, 0.0).messageId, 35);
    EXPECT_EQ(WriteDataFile("", second, 0.0).messageId, 35);

    // A device is written into, never replaced by a file; /dev/full refuses
    // every write as a full disk would.
    if (fs::is_character_file("/dev/full")) {
        EXPECT_EQ(WriteFileAtomically("/dev/full", "x", 1), ENOSPC);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }

    ASSERT_TRUE(WriteDataFile(path, second, 0.0).Ok());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // permissions kept across the rename
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".tq47-save", 0), std::string::npos) << "left-over temp file";
    }
}

TEST(DataFile, ReplacedFileKeepsItsGroupAndStaleTemporariesOfOursGo) {
    test::TempDir dir;
    const std::string path = dir / "shared.tqd";
    ASSERT_TRUE(WriteDataFile(path, RandomImage(6), 0.0).Ok());
    // Root may give the file any group; anyone else one of their own.
    gid_t group = 4321;
    if (::geteuid() != 0) {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        group = n > 0 ? groups[n - 1] : ::getegid();
    }
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
    ::chmod(path.c_str(), 0640);

    // Left by saves that were killed (nobody holds their lock), old or just
    // made: they go. One a save running now holds locked stays, and so does
    // a file of someone else's name.
    const std::string stale = dir / ".tq47-save-AbC123", killed = dir / ".tq47-save-Kil9ed";
    const std::string running = dir / ".tq47-save-XyZ789", other = dir / ".tq47-save-notours";
    for (const auto& p : {stale, killed, running, other}) WriteFileBytes(p, "partial");
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, stale.c_str(), old, 0);
    ::utimensat(AT_FDCWD, other.c_str(), old, 0);
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteDataFile(path, RandomImage(7), 0.0).Ok());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    ::close(held);
}

TEST(DataFile, OutputIntoAPipeNobodyReadsIsRefusedAtOnce) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0);
    EXPECT_EQ(WriteFileAtomically(dir / "out", "x", 1), ENXIO);
    EXPECT_TRUE(fs::is_fifo(dir / "out"));
}

TEST(DataFile, SavingThroughASymlinkKeepsTheLink) {
    test::TempDir dir;
    ASSERT_TRUE(WriteDataFile(dir / "real.tqd", RandomImage(4), 0.0).Ok());
    fs::create_symlink(dir / "real.tqd", dir / "link.tqd");
    const RadioImage next = RandomImage(5);
    ASSERT_TRUE(WriteDataFile(dir / "link.tqd", next, 0.0).Ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.tqd"));
    RadioImage back{};
    double offset = 0;
    ASSERT_TRUE(ReadDataFile(dir / "real.tqd", back, offset).Ok());
    EXPECT_EQ(back, next);

    // A link whose file is not there yet (relative, through a second link):
    // the save makes that file, as writing through the link would, and the
    // links stay links.
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub/chain.tqd", dir / "new-link.tqd");
    fs::create_symlink("../later.tqd", dir / "sub/chain.tqd");
    ASSERT_TRUE(WriteDataFile(dir / "new-link.tqd", next, 0.0).Ok());
    EXPECT_TRUE(fs::is_symlink(dir / "new-link.tqd"));
    EXPECT_TRUE(fs::is_symlink(dir / "sub/chain.tqd"));
    ASSERT_TRUE(ReadDataFile(dir / "later.tqd", back, offset).Ok());
    EXPECT_EQ(back, next);
    // A loop of links is refused, never followed for ever.
    fs::create_symlink("loop-b.tqd", dir / "loop-a.tqd");
    fs::create_symlink("loop-a.tqd", dir / "loop-b.tqd");
    EXPECT_EQ(WriteDataFile(dir / "loop-a.tqd", next, 0.0).messageId, 35);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a.tqd"));
}

TEST(DataFile, DocumentThroughAFileKeepsEveryByte) {
    test::TempDir dir;
    RadioData data;
    ResetImage(data);
    data.txOffset = 5.0;
    ChangeBand(data, kBandUhf);
    StoreAllToImage(data);
    ASSERT_TRUE(WriteDataFile(dir / "u.tqd", data.image, data.txOffset).Ok());
    RadioData back;
    ResetImage(back);
    ASSERT_TRUE(ReadDataFile(dir / "u.tqd", back.image, back.txOffset).Ok());
    back.fileLoaded = true;
    LoadAllFromImage(back);
    StoreAllToImage(back);
    EXPECT_EQ(back.image, data.image);
    EXPECT_EQ(back.txOffset, 5.0);
}

}  // namespace
}  // namespace tq47
