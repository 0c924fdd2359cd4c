// Saves killed with SIGKILL at random moments, each in a child process of
// its own: whatever moment the kill strikes, the target holds the old file or
// the new one byte for byte, and the next save leaves no temporary file of
// ours behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/image/data_file.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

namespace fs = std::filesystem;

// What WriteDataFile puts on disk for `image` and `txOffset`.
std::vector<unsigned char> FileBytes(const RadioImage& image, double txOffset) {
    std::vector<unsigned char> bytes(image.begin(), image.end());
    std::uint64_t bits = 0;
    std::memcpy(&bits, &txOffset, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    return bytes;
}

RadioImage ImageFrom(std::mt19937& rng) {
    RadioImage image{};
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    return image;
}

// A save in a child process; the child's pid.
pid_t SaveInChild(const std::string& path, const RadioImage& image, double txOffset) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(WriteDataFile(path, image, txOffset).Ok() ? 0 : 1);
    return pid;
}

int LeftOverTemporaries(const std::string& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(".tq47-save-", 0) == 0) ++n;
    }
    return n;
}

void SleepNanos(long ns) {
    const timespec t{ns / 1'000'000'000, ns % 1'000'000'000};
    ::nanosleep(&t, nullptr);
}

TEST(SaveKill, TargetIsTheOldFileOrTheNewOneAndLeftOversGoWithTheNextSave) {
    struct Case {
        const char* name;
        bool throughSymlink;  // saved through a link: the link's target is what must stay whole
    };
    const Case cases[] = {{"plain file", false}, {"through a symbolic link", true}};
    constexpr int kSaves = 120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string target = dir / "radio.tqd";
        const std::string saveAs = c.throughSymlink ? dir / "link.tqd" : target;
        // The link is made before its file: the first save creates the file.
        if (c.throughSymlink) fs::create_symlink("radio.tqd", saveAs);
        std::mt19937 rng(c.throughSymlink ? 2 : 1);

        RadioImage image = ImageFrom(rng);
        ASSERT_TRUE(WriteDataFile(saveAs, image, 5.0).Ok());
        std::vector<unsigned char> current = FileBytes(image, 5.0);

        // How long one whole save takes here, so the kills spread over it.
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        ::waitpid(SaveInChild(saveAs, image, 5.0), &status, 0);
        const long saveNanos = std::max<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count(),
            200'000);

        int keptOld = 0, tookNew = 0, leftOvers = 0;
        for (int i = 0; i < kSaves; ++i) {
            const RadioImage next = ImageFrom(rng);
            const double txOffset = static_cast<double>(i) / 8.0;
            const std::vector<unsigned char> wanted = FileBytes(next, txOffset);
            const pid_t pid = SaveInChild(saveAs, next, txOffset);
            ASSERT_GT(pid, 0);
            SleepNanos(std::uniform_int_distribution<long>(0, saveNanos * 3 / 2)(rng));
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);

            ASSERT_FALSE(fs::is_symlink(target));
            if (c.throughSymlink) {
                ASSERT_TRUE(fs::is_symlink(saveAs));
            }
            const std::vector<unsigned char> found = test::ReadBytes(target);
            if (found == wanted) {
                ++tookNew;
                current = wanted;
            } else {
                ASSERT_EQ(found, current) << "save " << i << ": neither the old file nor the new one";
                ++keptOld;
            }
            leftOvers += LeftOverTemporaries(dir.Path());

            // Every few kills a save that runs to its end: it finds the
            // debris of the killed ones and clears it away.
            if (i % 8 == 7) {
                ASSERT_TRUE(WriteDataFile(saveAs, next, txOffset).Ok());
                current = wanted;
                EXPECT_EQ(LeftOverTemporaries(dir.Path()), 0) << "after save " << i;
            }
        }
        // The kills struck before, during and after the rename.
        EXPECT_GT(keptOld, 0);
        EXPECT_GT(tookNew, 0);
        std::printf("[ %s ] %d saves killed: old file kept %d, new file in place %d, temporary files seen %d\n", c.name,
                    kSaves, keptOld, tookNew, leftOvers);
        ASSERT_TRUE(WriteDataFile(saveAs, image, 1.0).Ok());
        EXPECT_EQ(LeftOverTemporaries(dir.Path()), 0);
        EXPECT_EQ(test::ReadBytes(target), FileBytes(image, 1.0));
    }
}

}  // namespace
}  // namespace tq47
