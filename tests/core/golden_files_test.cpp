// Golden files: real inputs kept in tests/data (a data file, its JSON
// document, the upload stream a radio sent) and the outputs expected of them
// (the text report, the CHIRP export). An unintended change of what the
// program reads or writes shows here as a difference from a file; how the
// files were made and how to renew an expected output is in
// tests/data/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/editor/cell_text.h"
#include "core/image/data_file.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/json_document.h"
#include "core/link/clone.h"
#include "core/report/report.h"
#include "link_scripted_transport.h"
#include "scripted_prompter.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

std::string DataPath(const std::string& name) { return std::string(TQ47_TEST_DATA) + "/" + name; }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The golden data file, as File > Open reads it.
RadioData OpenGolden() {
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, ""};
    EXPECT_EQ(doc.OpenDocumentFile(DataPath("documents/demo.tqd")), OpenResult::kOpened);
    EXPECT_TRUE(prompter.messages.empty());
    return doc.Data();
}

// The line where two texts first differ: a failure names it instead of
// printing both files whole.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i]) {
            const auto end = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
            return "line " + std::to_string(line) + ":\n  written:  " + end(actual) + "\n  expected: " + end(expected);
        }
        if (actual[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return "lengths " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

// Opened, the data file gives the values a person sees; saved as another
// file, it is written back byte for byte.
TEST(GoldenFiles, DataFileOpensToKnownValuesAndSavesByteForByte) {
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, ""};
    ASSERT_EQ(doc.OpenDocumentFile(DataPath("documents/demo.tqd")), OpenResult::kOpened);
    const RadioData& data = doc.Data();

    EXPECT_EQ(data.identification.serial, "9D047128");
    EXPECT_EQ(FirmwareText(data.identification.firmware), "1.54");
    EXPECT_EQ(BandText(data.hardware), "VHF");
    EXPECT_DOUBLE_EQ(data.hardware.firstIf, 22.05);
    EXPECT_DOUBLE_EQ(data.hardware.referenceOscillator, 21.6);
    EXPECT_DOUBLE_EQ(data.txOffset, 0.0);
    const char* const tags[] = {"FIRE    ", "EMS     ", "PUBWORKS", "MARINE  ", "SCANLIST"};
    const int counts[] = {12, 8, 10, 6, 4};
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(data.channels.GroupChannelCount(g), g < 5 ? counts[g] : 0);
        if (g < 5) {
            EXPECT_EQ(data.channels.groups[static_cast<std::size_t>(g)].tag, tags[g]);
        }
    }
    EXPECT_EQ(LeftLine(data.channels), "160  Channels Left ");

    // Channels as the grid shows them: Pri, W/N, TAG, Receive, Transmit,
    // Type, Dec, Enc, and whether each is programmed.
    struct Row {
        int channel;  // 1-based
        bool programmed;
        std::vector<std::string> cells;  // columns 1 to 8
    };
    const Row rows[] = {
        {1, true, {"P", "W", "FIRE-01 ", "154.13000", "154.13000", "CTCSS", "100.0", "100.0"}},
        {2, true, {"-", "W", "FIRE-02 ", "154.14500", "154.14500", "CTCSS", "107.2", "103.5"}},
        {14, true, {"P", "W", "EMS-02  ", "155.18500", "155.18500", "DCS", "043", "036"}},
        {20, true, {"-", "W", "EMS-08  ", "155.31875", "155.31875", "DCS", "071", "065"}},
        {21, true, {"-", "W", "PUBWO-01", "151.01000", "156.01000", "CTCSS", "127.3", "127.3"}},
        {29, false, {"-", "N", "PUBWO-09", "151.07000", "156.07000", "CTCSS", "167.9", "167.9"}},
        {33, true, {"-", "N", "MARIN-03", "156.40000", "156.40000", "-----", "-----", "-----"}},
        {40, true, {"-", "W", "SCANL-04", "162.47500", "---.-----", "-----", "-----", "-----"}},
        {41, false, {"-", "W", "CHAN-041", "150.00000", "---.-----", "-----", "-----", "-----"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.channel);
        EXPECT_EQ(data.channels.channels[static_cast<std::size_t>(r.channel - 1)].Programmed(), r.programmed);
        for (int column = 1; column <= 8; ++column) {
            EXPECT_EQ(CellText(data, r.channel - 1, column), r.cells[static_cast<std::size_t>(column - 1)])
                << "column " << column;
        }
    }

    test::TempDir dir;
    prompter.files.push_back(dir / "copy.tqd");
    ASSERT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(ReadAll(dir / "copy.tqd"), ReadAll(DataPath("documents/demo.tqd")));
}

// The JSON document reads to exactly the golden data file, and the data file
// exports to exactly the golden JSON.
TEST(GoldenFiles, JsonDocumentAndDataFileGiveEachOther) {
    const std::string json = ReadAll(DataPath("documents/demo.json"));
    RadioData imported;
    test::ScriptedPrompter prompter;
    const JsonImportResult result = ImportJsonDocument(json, imported, prompter);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.notes.empty());
    test::TempDir dir;
    ASSERT_TRUE(WriteDataFile(dir / "imported.tqd", imported.image, imported.txOffset).Ok());
    EXPECT_EQ(ReadAll(dir / "imported.tqd"), ReadAll(DataPath("documents/demo.tqd")));

    const std::string exported = ExportJsonDocument(OpenGolden());
    EXPECT_TRUE(exported == json) << FirstDifference(exported, json);
}

// The text report and the CHIRP export of the golden data file.
TEST(GoldenFiles, ReportAndChirpExportMatchTheirExpectedFiles) {
    const RadioData data = OpenGolden();
    const std::string report = Report(TakeReportSnapshot(data, "demo.tqd")).Text();
    const std::string expectedReport = ReadAll(DataPath("documents/demo-report.txt"));
    EXPECT_TRUE(report == expectedReport) << FirstDifference(report, expectedReport);

    const std::string chirp = ExportChirpCsv(data);
    const std::string expectedChirp = ReadAll(DataPath("documents/demo-chirp.csv"));
    EXPECT_TRUE(chirp == expectedChirp) << FirstDifference(chirp, expectedChirp);
}

// What came down the lead while tq47 read a tr640-sim holding the golden
// data file (frames and the lead's echo, as they arrived) decodes to the
// golden image, every frame acknowledged once.
TEST(GoldenFiles, CapturedUploadStreamDecodesToTheGoldenImage) {
    const std::string stream = ReadAll(DataPath("upload/demo-upload.bin"));
    ASSERT_EQ(stream.size(), 1 + 57 * (132 + 1));  // echo of the request; each frame and its ACK's echo
    linktest::Rig rig;
    rig.script.echo = false;  // the echo is in the stream
    rig.script.Say(std::vector<std::uint8_t>(stream.begin(), stream.end()));

    RadioImage image{};
    EXPECT_EQ(UploadImage(rig.ctx, image), TransferResult::Completed);
    EXPECT_TRUE(rig.script.input.empty());
    RadioImage golden{};
    double txOffset = 0;
    ASSERT_TRUE(ReadDataFile(DataPath("documents/demo.tqd"), golden, txOffset).Ok());
    EXPECT_EQ(image, golden);
    linktest::Bytes expectedWritten{wire::kSendRequest};
    expectedWritten.insert(expectedWritten.end(), 57, wire::kAck);
    EXPECT_EQ(rig.script.Written(), expectedWritten);
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{kMsgUploadCompleted});
}

}  // namespace
}  // namespace tq47
