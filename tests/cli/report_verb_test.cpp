// tq47 report: the report's text as the window program prints it, the PDF,
// and the error exits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/image/data_file.h"
#include "core/report/report.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Tq47;

// Two groups, one of them past a page, with tones and a priority channel.
RadioData Fixture() {
    RadioData data = test::RadioDocument(0);
    auto& t = data.channels;
    t.groups[0].count = 40;
    t.groups[0].priority = 3;
    t.groups[1].count = 5;
    for (int n = 0; n < 45; ++n) {
        auto& c = t.channels[static_cast<std::size_t>(n)];
        c.SetProgrammed(true);
        c.rxFrequency = 15000000 + 2500 * n;
        c.txFrequency = c.rxFrequency;
        c.attr[0] = 0;
        c.toneKind = static_cast<std::uint8_t>(n % 3);
        c.attr[5] = static_cast<std::uint8_t>(1 + n % 40);
        c.attr[4] = static_cast<std::uint8_t>(2 + n % 40);
    }
    StoreAllToImage(data);
    LoadAllFromImage(data);
    return data;
}

int PdfPages(const std::string& pdf) {
    static const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(CliReport, TextIsTheReportThePrinterDraws) {
    TempDir dir;
    const RadioData data = Fixture();
    const std::string file = test::SaveDocument(dir, "fleet.tqd", data);
    const auto run = Tq47({"report", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    RadioData loaded;
    ASSERT_TRUE(ReadDataFile(file, loaded.image, loaded.txOffset).Ok());
    loaded.fileLoaded = true;
    LoadAllFromImage(loaded);
    const Report report(TakeReportSnapshot(loaded, file));
    EXPECT_EQ(report.PageCount(), 5);
    EXPECT_EQ(run.out, report.Text());
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\f'), 4);
    EXPECT_NE(run.out.find("\n                                                   File Name: fleet.tqd\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("\n  3 P W "), std::string::npos);
    EXPECT_NE(run.out.find("\fGROUP 1:  ---   \n"), std::string::npos);  // the group's second page
    EXPECT_NE(run.out.find("\fGROUP 2:  ---   \n"), std::string::npos);

    // -o: the same text in the file, nothing on stdout.
    const auto out = Tq47({"report", "-o", dir / "report.txt", file});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(ReadFileBytes(dir / "report.txt"), run.out);
}

TEST(CliReport, PdfHoldsEveryPage) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "fleet.tqd", Fixture());
    const auto run = Tq47({"report", file, "--pdf", dir / "fleet.pdf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");  // the text only with -o
    EXPECT_EQ(run.err, "");
    const std::string pdf = ReadFileBytes(dir / "fleet.pdf");
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPages(pdf), 5);

    // Both at once.
    const auto both = Tq47({"report", "--pdf=" + (dir / "both.pdf"), "-o", dir / "both.txt", file});
    ASSERT_EQ(both.exitCode, 0) << both.err;
    EXPECT_FALSE(ReadFileBytes(dir / "both.pdf").empty());
    EXPECT_FALSE(ReadFileBytes(dir / "both.txt").empty());
}

TEST(CliReport, Failures) {
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "fleet.tqd", Fixture());

    const auto noDir = Tq47({"report", file, "--pdf", dir / "missing/out.pdf"});
    EXPECT_EQ(noDir.exitCode, 1);
    EXPECT_NE(noDir.err.find("cannot write"), std::string::npos) << noDir.err;
    EXPECT_EQ(noDir.out, "");

    const auto missingFile = Tq47({"report", dir / "nothing.tqd"});
    EXPECT_EQ(missingFile.exitCode, 1);
    EXPECT_EQ(missingFile.out, "");

    EXPECT_EQ(Tq47({"report"}).exitCode, 2);
    EXPECT_EQ(Tq47({"report", file, "--pdf"}).exitCode, 2);
    EXPECT_EQ(Tq47({"report", file, "--pages", "2"}).exitCode, 2);
    const auto help = Tq47({"report", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tq47 report FILE.tqd"), std::string::npos);
}

// What a FIFO gets while a program writes into it: the test holds the
// reading end open from the start (a writer that does not wait finds a
// reader) and drains it until told the writer is done.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
        thread_ = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    bytes_.append(buffer, static_cast<std::size_t>(n));
                } else if (done_) {
                    return;
                } else {
                    ::usleep(1000);
                }
            }
        });
    }
    ~FifoReader() {
        if (thread_.joinable()) Bytes();
    }
    std::string Bytes() {
        done_ = true;
        thread_.join();
        ::close(fd_);
        return bytes_;
    }

private:
    int fd_;
    std::atomic<bool> done_{false};
    std::string bytes_;
    std::thread thread_;
};

// A PDF target is taken as the text output is: a FIFO with a reader and a
// character device are written into and stay what they are, anything else
// that is not a regular file, a read-only file and the data file itself are
// refused; "-" is stdout.
TEST(CliReport, PdfTargetsAreTakenAsTheTextOutputIs) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string file = test::SaveDocument(dir, "fleet.tqd", Fixture());
    const std::string data = ReadFileBytes(file);

    const auto out = Tq47({"report", file, "--pdf", "-"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    ASSERT_EQ(out.out.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPages(out.out), 5);
    EXPECT_EQ(Tq47({"report", file, "--pdf", "-", "-o", "-"}).exitCode, 2);

    const std::string fifo = dir / "fifo.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        FifoReader reader(fifo);
        const auto r = Tq47({"report", file, "--pdf", fifo});
        const std::string got = reader.Bytes();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(got.substr(0, 5), "%PDF-");
        EXPECT_EQ(PdfPages(got), 5);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Nobody reads it: refused at once instead of waited on, or replaced.
    const auto unread = Tq47({"report", file, "--pdf", fifo});
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_NE(unread.err.find("cannot write " + fifo), std::string::npos) << unread.err;
    EXPECT_TRUE(fs::is_fifo(fifo));

    if (fs::is_character_file("/dev/full")) {
        const auto full = Tq47({"report", file, "--pdf", "/dev/full"});
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }

    struct Refusal {
        std::string target;
        const char* text;
    };
    test::WriteFileBytes(dir / "ro.pdf", "old");
    ::chmod((dir / "ro.pdf").c_str(), 0444);
    fs::create_symlink(file, dir / "link.pdf");
    fs::create_hard_link(file, dir / "hard.pdf");
    fs::create_directory(dir / "folder.pdf");
    const Refusal refusals[] = {
        {dir / "ro.pdf", "Read_Only"},
        {file, "is one of the files being read"},
        {dir / "link.pdf", "is one of the files being read"},
        {dir / "hard.pdf", "is one of the files being read"},
        {dir / "folder.pdf", "cannot write"},
    };
    for (const auto& refusal : refusals) {
        for (const char* option : {"--pdf", "-o"}) {
            SCOPED_TRACE(refusal.target + " " + option);
            const auto r = Tq47({"report", file, option, refusal.target});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.err.find(refusal.text), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_EQ(ReadFileBytes(file), data);
    EXPECT_EQ(ReadFileBytes(dir / "ro.pdf"), "old");
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.pdf"));
}

}  // namespace
}  // namespace tq47
