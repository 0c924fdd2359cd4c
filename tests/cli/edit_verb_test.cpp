// tq47 edit: channel cells, group allocation and channel copy by the grid's
// own rules, all or nothing, and what it says about values kept otherwise.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/document/radio_data.h"
#include "core/editor/channel_rows.h"
#include "core/editor/column_actions.h"
#include "core/image/data_file.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Tq47;

// Group 1 holds channels 1-10 (priority 3), group 2 channels 11-20, all programmed.
std::string PlanFixture(const TempDir& dir, const std::string& name = "plan.tqd") {
    // Starts from 20 programmed channels and splits them 10 and 10 into groups 1 and 2, with
    // channel 3 as group 1's priority. StoreAllToImage writes these settings into the image before
    // it is saved. The 0.6 MHz offset is what later gives a TX of 151 + 0.6 = 151.6.
    RadioData data = test::RadioDocument(20);
    data.channels.groups[0].count = 10;
    data.channels.groups[0].priority = 3;
    data.channels.groups[1].count = 10;
    data.txOffset = 0.6;
    StoreAllToImage(data);
    return test::SaveDocument(dir, name, data);
}

// The channel's row of `tq47 channels --format csv`.
std::string CsvRow(const std::string& file, int channel) {
    // The CSV's first line is the header, so skipping `channel` CRLF-terminated lines lands on
    // that channel's row. Channel 2, for example, is the third line.
    const auto out = Tq47({"channels", "--format", "csv", file}).out;
    std::size_t at = 0;
    for (int line = 0; line < channel; ++line) at = out.find("\r\n", at) + 2;
    return out.substr(at, out.find("\r\n", at) - at);
}

TEST(CliEdit, ChannelAssignmentsApplyLeftToRightAndSayWhatWasKept) {
    TempDir dir;
    const std::string file = PlanFixture(dir);
    // The column names are matched whatever their case ("tag", "PWRSAVERX"). The assignments apply
    // left to right, so Dec=754 is set before Transmit turns TX off.
    const auto r = Tq47({"edit", file, "--channel", "2", "tag=road 1", "Receive=150.0031", "SQ=-3", "type=DCS",
                         "Dec=754", "PWRSAVERX=v", "Transmit=---.-----"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A value that the radio cannot hold exactly is changed to one it can, and stdout says so.
    // Here 150.0031 becomes 150.00500.
    EXPECT_EQ(r.out, "channel 2 Receive: 150.0031 kept as 150.00500\n");
    // The receive frequency kept, TX off; Enc followed Dec from Off.
    EXPECT_EQ(CsvRow(file, 2).rfind("  2,1,1,-,W,ROAD 1  ,150.00500,---.-----,DCS,754,754,v,", 0), 0u)
        << CsvRow(file, 2);
    EXPECT_NE(CsvRow(file, 2).find(",-3,"), std::string::npos);
    // TX came from the kept receive frequency plus the offset.
    ASSERT_EQ(Tq47({"edit", file, "--channel", "2", "Transmit=155"}).exitCode, 0);
    // Setting Receive after Transmit=155 recomputes TX from the new receive frequency plus the 0.6
    // MHz offset: 151 + 0.6 gives 151.60000.
    ASSERT_EQ(Tq47({"edit", file, "--channel", "2", "Receive=151"}).exitCode, 0);
    EXPECT_NE(CsvRow(file, 2).find("151.00000,151.60000"), std::string::npos);

    // Programmed=0 on the priority channel takes its priority with it.
    ASSERT_EQ(Tq47({"edit", file, "--channel", "3", "Programmed=0"}).exitCode, 0);
    // The first four cells are read. "0,-" shows channel 3 is no longer programmed and has lost
    // group 1's priority.
    EXPECT_EQ(CsvRow(file, 3).substr(0, 10), "  3,1,0,-,");
}

// The edit is all or nothing: even when an earlier assignment was valid, one refusal must leave
// every byte of the file as it was. Bad values exit with 1 and bad arguments with 2.
TEST(CliEdit, TheFirstRefusalLeavesTheFileByteForByte) {
    TempDir dir;
    const std::string file = PlanFixture(dir);
    const std::string before = ReadFileBytes(file);
    struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;  // a piece of what stderr says
    } cases[] = {
        {{"--channel", "1", "Tag=OK", "Tag=a!b"},
         1,
         "channel 1 TAG: 'a!b' refused: holds characters the radio cannot show"},
        {{"--channel", "1", "Receive=123456789012345678901234567890"}, 1, "refused: longer than 9 characters"},
        {{"--channel", "1", "Receive=1.2.3"}, 1, "refused: not a frequency"},
        {{"--channel", "1", "Receive="}, 1, "refused: not a frequency"},
        {{"--channel", "1", "SQ=8"}, 1, "channel 1 SQ: '8' refused"},
        {{"--channel", "1", "Sig=-1"}, 1, "refused"},
        {{"--channel", "1", "Encr=maybe"}, 1, "refused: not a text the Encr column shows"},
        {{"--channel", "1", "Tag=caf\xc3\xa9"}, 1, "refused"},
        {{"--channel", "1", "Tag=A\nB"}, 1, "'A\\x0aB' refused"},
        {{"--channel", "1", "Programmed=0"}, 1, "channel 1 is always programmed"},
        {{"--channel", "50", "W/N=N"}, 1, "the channel is not programmed"},
        {{"--channel", "1", "Chn=5"}, 1, "--copy"},
        {{"--group", "1", "Count=-1"}, 1, "group 1 Count: '-1' refused"},
        {{"--group", "2", "Count=195"}, 1, "too many channels"},
        {{"--group", "1", "Scan=QNS"}, 1, "not offered"},
        {{"--channel", "0", "Tag=X"}, 2, "--channel must be 1 to 200"},
        {{"--channel", "201", "Tag=X"}, 2, "--channel must be 1 to 200"},
        {{"--channel", "-1", "Tag=X"}, 2, "--channel must be 1 to 200"},
        {{"--channel", "abc", "Tag=X"}, 2, "--channel must be 1 to 200"},
        {{"--channel", "1", "Colour=red"}, 2, "unknown column 'Colour'"},
        {{"--channel", "1", "Group=2"}, 2, "unknown column 'Group'"},
        {{"--channel", "1", "Tag"}, 2, "not COLUMN=TEXT"},
        {{"--group", "11", "Count=1"}, 2, "--group must be 1 to 10"},
        {{"--group", "1", "Colour=red"}, 2, "a group takes Count, Tag and Scan"},
        {{"--copy", "3", "--to", "3"}, 2, "onto itself"},
        {{"--copy", "3"}, 2, "--copy needs --to"},
        {{"--copy", "3", "--to", "4", "--columns", "Frequency,Bogus"}, 2, "unknown column group 'Bogus'"},
        {{"--channel", "1", "--group", "1"}, 2, "give one of"},
        {{"Tag=X"}, 2, "give one of"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"edit", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Tq47(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << args[3] << " " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // The bytes are compared after every case, so a case that wrote part of an edit before
        // refusing would fail here.
        EXPECT_EQ(ReadFileBytes(file), before) << r.err;
    }
}

TEST(CliEdit, ValuesAreTrimmedAndWhatTheColumnShowsIsTaken) {
    TempDir dir;
    RadioData data = test::RadioDocument(20);
    data.channels.groups[0].count = 10;
    data.channels.groups[1].count = 10;
    // The trunk option type is stored into the image, so the signalling and scan choices below
    // follow that option's tables.
    data.option.type = kOptionTrTrunk;
    data.option.StoreToImage(data.image);
    // Index 12 is channel 13, the first channel of group 2, so the group's scan setting comes from
    // it.
    data.channels.channels[12].SetScanAttribute(2);  // group 2 scans
    // Code 10 shows as "0" though the paging table has no tenth entry.
    SetSignallingCode(data.channels.channels[2], 10, data.option.type);
    StoreAllToImage(data);
    const std::string file = test::SaveDocument(dir, "trunk.tqd", data);

    // Spaces around each value are trimmed. Empty stdout shows that every value was taken exactly
    // as given.
    auto r = Tq47({"edit", file, "--channel", "2", "Type=CTCSS", "Dec=67.0", "Enc= 100.0 ", "SQ= -3", "W/N=N "});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(CsvRow(file, 2).find(",N,"), std::string::npos) << CsvRow(file, 2);
    EXPECT_NE(CsvRow(file, 2).find(",CTCSS, 67.0,100.0,"), std::string::npos) << CsvRow(file, 2);
    EXPECT_NE(CsvRow(file, 2).find(",-3,"), std::string::npos) << CsvRow(file, 2);

    // What the Sig column shows is taken (and changes nothing); code 10
    // onto another channel is still refused: the table has no entry 10.
    const std::string before = ReadFileBytes(file);
    // Channel 3 already shows "0" in the Sig column, so giving that same text changes no byte.
    // Channel 4 has a different code, and "0" would mean entry 10, which the table lacks, so it is
    // refused.
    r = Tq47({"edit", file, "--channel", "3", "Sig=0"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(file), before);
    r = Tq47({"edit", file, "--channel", "4", "Sig=0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the radio has no signalling code 0"), std::string::npos) << r.err;

    // The allocation dialog offers QNS and SCAN for group 2, never both.
    r = Tq47({"edit", file, "--group", "2", "Scan=SCAN QNS"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("group 2 Scan: 'SCAN QNS' refused: not offered"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(file), before);
    // The scan choice is matched after trimming and whatever its case, so " qns" is taken.
    EXPECT_EQ(Tq47({"edit", file, "--group", "2", "Scan= qns"}).exitCode, 0);
}

TEST(CliEdit, GroupAllocationMovesBoundariesAndPriorities) {
    TempDir dir;
    const std::string file = PlanFixture(dir);
    // Growing group 1 to 12 channels moves group 2's first channel from 11 to 13. Channel 3 keeps
    // its priority, and the group tag is stored as NORTH.
    const auto r = Tq47({"edit", file, "--group", "1", "Count=12", "tag=north"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto info = Tq47({"channels", "--group", "2", "--format", "csv", file}).out;
    EXPECT_NE(info.find("\r\n 13,2,"), std::string::npos) << info;  // group 2 starts at 13
    EXPECT_EQ(CsvRow(file, 3).substr(0, 10), "  3,1,1,P,");
    const auto groups = Tq47({"info", file}).out;
    EXPECT_NE(groups.find("NORTH"), std::string::npos) << groups;

    // 0 into the only group with channels leaves it one.
    const std::string one = PlanFixture(dir, "one.tqd");
    // Once group 2 is emptied, group 1 is the only group with channels. Its Count=0 is then kept
    // as 1 and reported on stdout.
    ASSERT_EQ(Tq47({"edit", one, "--group", "2", "Count=0"}).exitCode, 0);
    const auto kept = Tq47({"edit", one, "--group", "1", "Count=0"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out, "group 1 Count: 0 kept as 1\n");
}

TEST(CliEdit, CopyTakesTheNamedColumnGroupsAndOutputLeavesTheInput) {
    TempDir dir;
    const std::string file = PlanFixture(dir);
    ASSERT_EQ(Tq47({"edit", file, "--channel", "4", "Receive=160", "Tag=SOURCE", "W/N=N"}).exitCode, 0);
    const std::string before = ReadFileBytes(file);
    const std::string out = dir / "out.tqd";
    // With -o the result goes to out.tqd and the input file is left byte for byte. The column
    // group names are matched whatever their case.
    const auto r = Tq47({"edit", file, "-o", out, "--copy", "4", "--to", "15", "--columns", "frequency,TAG"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(file), before);
    const std::string row = CsvRow(out, 15);
    // W/N not copied; TX off came with the frequency.
    EXPECT_NE(row.find(",W,SOURCE  ,160.00000,---.-----,"), std::string::npos) << row;
    // Once Transmit is given again, TX follows the copied receive frequency plus the 0.6 MHz
    // offset, giving 160.60000.
    ASSERT_EQ(Tq47({"edit", out, "--channel", "15", "Transmit=160.6"}).exitCode, 0);
    EXPECT_NE(CsvRow(out, 15).find(",160.00000,160.60000,"), std::string::npos) << CsvRow(out, 15);
}

TEST(CliEdit, ReadOnlyFileIsRefusedUntouched) {
    TempDir dir;
    const std::string file = PlanFixture(dir);
    ::chmod(file.c_str(), 0444);
    // A user who can write a 0444 file, such as root, would not see the refusal, so the test is
    // skipped.
    if (::access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anything";
    const auto r = Tq47({"edit", file, "--channel", "1", "Tag=X"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Read_Only"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tq47
