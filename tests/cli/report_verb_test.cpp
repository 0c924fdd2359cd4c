// tq47 report: the report's text as the window program prints it, the PDF,
// and the error exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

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

}  // namespace
}  // namespace tq47
