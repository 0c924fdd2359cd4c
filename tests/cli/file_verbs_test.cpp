// tq47 on data files: new, info, channels, hexdump and their error exits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <limits>

#include "core/document/radio_data.h"
#include "core/image/data_file.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Tq47;

// A document with two groups, a priority channel, tones and a TX offset.
std::string MakeFixture(const TempDir& dir) {
    // The document is built from a reset image with fileLoaded set. Channels 1 to 3 go to group 1,
    // with channel 2 as its priority, and channels 4 and 5 go to group 3. All five are programmed
    // except channel 5. The frequencies are whole numbers that the CSV shows in MHz: 15212500
    // appears as 152.12500. The signalling and squelch settings are raw attribute bytes, described
    // in the comments beside them.
    RadioData data;
    ResetImage(data);
    data.fileLoaded = true;
    LoadAllFromImage(data);
    auto& t = data.channels;
    t.groups[0].count = 3;
    t.groups[0].priority = 2;
    t.groups[2].count = 2;
    t.groups[2].tag = "REPEATER";
    for (int n = 0; n < 5; ++n) t.channels[n].SetProgrammed(n != 4);
    auto& c = t.channels[1];
    c.rxFrequency = 15212500;
    c.txFrequency = 15712500;
    c.attr[0] = 0x08;  // narrow, transmits
    c.attr[2] = 0x50;  // step code 1 both ways
    c.toneKind = 2;    // DCS
    c.attr[5] = 0x81;  // decode 023 with RX power save
    c.attr[4] = 0x02;  // encode 025
    c.tag = "DISPATCH";
    c.extra[1] = 0x0B;  // squelch -3
    data.txOffset = 5.0;
    StoreAllToImage(data);
    const std::string path = dir / "fixture.tqd";
    // The file is written directly with WriteDataFile, not through tq47, so the verbs under test
    // read a file that none of them wrote.
    EXPECT_TRUE(WriteDataFile(path, data.image, data.txOffset).Ok());
    return path;
}

TEST(CliFiles, NewWritesADocumentOfEachBand) {
    TempDir dir;
    ASSERT_EQ(Tq47({"new", dir / "v.tqd"}).exitCode, 0);
    ASSERT_EQ(Tq47({"new", "--band", "uhf", dir / "u.tqd"}).exitCode, 0);
    // Both bands give a file of exactly 7304 bytes. BadFilesAndBadUsage shows that one byte fewer
    // or one byte more is refused.
    for (const char* name : {"v.tqd", "u.tqd"}) EXPECT_EQ(ReadFileBytes(dir / name).size(), 7304u) << name;

    auto info = Tq47({"info", dir / "u.tqd"});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.out.find("Freq Band: UHF\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("TX Offset: 5.00000 MHz"), std::string::npos);
    auto channels = Tq47({"channels", "--format", "csv", dir / "u.tqd"});
    EXPECT_NE(channels.out.find(",450.00000,"), std::string::npos);

    // The same bytes as the library makes: new is ResetImage and nothing else.
    RadioData data;
    ResetImage(data);
    const std::string v = ReadFileBytes(dir / "v.tqd");
    // Only the image part of the file is compared with a fresh ResetImage. The bytes after
    // kImageSize hold the TX offset.
    EXPECT_EQ(v.substr(0, kImageSize), std::string(data.image.begin(), data.image.end()));

    // An existing file is not replaced without --force.
    auto again = Tq47({"new", dir / "v.tqd"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("exists"), std::string::npos);
    EXPECT_EQ(Tq47({"new", "--force", "--band", "uhf", dir / "v.tqd"}).exitCode, 0);
    // --force replaces the existing VHF file, and the result is then byte for byte the same as the
    // UHF file.
    EXPECT_EQ(ReadFileBytes(dir / "v.tqd"), ReadFileBytes(dir / "u.tqd"));
}

TEST(CliFiles, InfoShowsTheHeaderAndGroups) {
    TempDir dir;
    const auto r = Tq47({"info", MakeFixture(dir)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "Channels Left: 195" is the 200 channels less the 3 + 2 allocated to groups 1 and 3.
    for (const char* line : {"Serial No: 0B000000\n", "Freq Band: VHF\n", "ProductType: TR-640\n", "FW Version: 0.00\n",
                             "Option Unit: No\n", "Channel Step: 5,6.25kHz\n", "TX Offset: 5.00000 MHz\n",
                             "Group  1:   3 channels  TAG [GROUP-01]\n", "Group  3:   2 channels  TAG [REPEATER]\n",
                             "Channels Left: 195\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(CliFiles, ChannelsInEveryFormat) {
    TempDir dir;
    const std::string file = MakeFixture(dir);
    const auto csv = Tq47({"channels", "--format", "csv", file});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
              "Chn,Group,Programmed,Pri,W/N,TAG,Receive,Transmit,Type,Dec,Enc,PwrSaveRX,PwrSaveTX,PowerH,PowerL,SC,"
              "TOT,SQ,ANI,Encr,Lockout,Sig,Duty,ClockShiftTX,ClockShiftRX,Opt,LCHK");
    // This is channel 2 as the fixture set it: narrow, the frequencies, DCS decode 023 and encode
    // 025 with RX power save, and squelch -3.
    EXPECT_NE(
        csv.out.find("\r\n  2,1,1,P,N,DISPATCH,152.12500,157.12500,DCS,023,025,v,-,H,3,-,-,-3,-,-,--,-,-,-,-,-,-\r\n"),
        std::string::npos)
        << csv.out.substr(0, 600);
    EXPECT_NE(csv.out.find("\r\n  5,3,0,"), std::string::npos);  // group 3, not programmed
    EXPECT_NE(csv.out.find("\r\n  6,,0,"), std::string::npos);   // in no group
    // 201 line ends: the header plus one row for each of the 200 channels, whether programmed or
    // not.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 201);

    const auto group = Tq47({"channels", "--group", "3", "--format", "json", file});
    ASSERT_EQ(group.exitCode, 0);
    // Group 3 holds channels 4 and 5, so its JSON has two objects. "Chn" stays the padded text,
    // while Group and Programmed are typed values.
    EXPECT_EQ(std::count(group.out.begin(), group.out.end(), '{'), 2);
    EXPECT_NE(group.out.find("\"Chn\": \"  4\", \"Group\": 3, \"Programmed\": true"), std::string::npos) << group.out;

    const auto text = Tq47({"channels", "--group", "1", file});
    ASSERT_EQ(text.exitCode, 0);
    // The header plus group 1's three channels make four lines.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 4);
    // Aligned: every column starts where its header starts.
    const auto header = text.out.substr(0, text.out.find('\n'));
    // A slice of row 2 as wide as the header is taken, so a column in the right place starts at
    // the same index as its header label.
    const auto row2 = text.out.substr(text.out.find("  2 "), header.size());
    EXPECT_EQ(row2.find("DISPATCH"), header.find("TAG"));
}

TEST(CliFiles, HexdumpLabelsRadioAddresses) {
    TempDir dir;
    const auto r = Tq47({"hexdump", MakeFixture(dir)});
    ASSERT_EQ(r.exitCode, 0);
    // Addresses are radio addresses, not offsets in the file: the lines run up to 00070h and jump
    // to 1dc00h, and 00080h never appears.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 456);
    // This checks that the first "00070h" is followed by a space, which makes it a line label
    // rather than part of a longer address.
    EXPECT_EQ(r.out.rfind("00070h ", 0 + r.out.find("00070h")), r.out.find("00070h"));
    EXPECT_NE(r.out.find("\n1dc00h "), std::string::npos);
    EXPECT_NE(r.out.find("\n1f7f0h "), std::string::npos);
    EXPECT_EQ(r.out.find("00080h"), std::string::npos);
}

TEST(CliFiles, OutputReachesAFileOnlyWhole) {
    TempDir dir;
    const std::string file = MakeFixture(dir);
    ASSERT_EQ(Tq47({"channels", "--format", "csv", "-o", dir / "out.csv", file}).exitCode, 0);
    // The -o file holds exactly what stdout would have.
    EXPECT_EQ(ReadFileBytes(dir / "out.csv"), Tq47({"channels", "--format", "csv", file}).out);
    // A failing run leaves an existing output alone.
    test::WriteFileBytes(dir / "keep.csv", "precious");
    // The input is missing, so the run fails, and keep.csv must not be truncated or replaced.
    EXPECT_EQ(Tq47({"channels", "-o", dir / "keep.csv", dir / "missing.tqd"}).exitCode, 1);
    EXPECT_EQ(ReadFileBytes(dir / "keep.csv"), "precious");
}

TEST(CliFiles, MessagesFollowTheChosenLanguageButJsonStaysEnglish) {
    TempDir dir;
    const std::string missing = dir / "missing.tqd";
    const auto english = Tq47({"info", missing});
    EXPECT_NE(english.err.find("Problem opening file\nFile Name = " + missing), std::string::npos) << english.err;
    // --lang works before the verb, after it, and in its = form.
    const auto german = Tq47({"--lang", "de", "info", missing});
    EXPECT_EQ(german.exitCode, 1);
    EXPECT_NE(german.err.find("Problem beim Öffnen der Datei\nDateiname = " + missing), std::string::npos)
        << german.err;
    const auto pseudo = Tq47({"info", "--lang=pseudo", missing});
    EXPECT_EQ(pseudo.exitCode, 1);
    EXPECT_NE(pseudo.err.find("Þŕöƀļéɱ öþéñîñĝ ƒîļé\nƑîļé Ñåɱé = " + missing), std::string::npos) << pseudo.err;
    // Scripts read JSON and CSV: whatever the language, they and their
    // messages stay English.
    const auto json = Tq47({"channels", missing, "--format", "json", "--lang", "de"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_NE(json.err.find("Problem opening file"), std::string::npos) << json.err;
}

// An empty file fails while it is read. Short and long files fail the format check, and a
// directory fails to open. Each message names the file.
TEST(CliFiles, BadFilesAndBadUsage) {
    TempDir dir;
    const std::string fixture = MakeFixture(dir);
    const std::string good = ReadFileBytes(fixture);
    test::WriteFileBytes(dir / "empty.tqd", "");
    test::WriteFileBytes(dir / "short.tqd", good.substr(0, 7303));
    test::WriteFileBytes(dir / "long.tqd", good + "x");
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {dir / "missing.tqd", "Problem opening file\nFile Name = "},
        {dir / "empty.tqd", "Problem reading from file\nFile Name = "},
        {dir / "short.tqd", "The File cannot be Opened.\nThe File's format is invalid or not Supported"},
        {dir / "long.tqd", "The File cannot be Opened."},
        {dir.Path(), "Problem opening file"},
    };
    for (const auto& c : cases) {
        for (const char* verb : {"info", "channels", "hexdump"}) {
            const auto r = Tq47({verb, c.file});
            EXPECT_EQ(r.exitCode, 1) << verb << " " << c.file;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
        // diff reads two files: the message names the one that is wrong.
        const auto r = Tq47({"diff", fixture, c.file});
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(fixture), std::string::npos) << r.err;
    }
    // Each of these argument lists is a usage error: exit 2 with a usage line. None of the file
    // names is ever opened.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"info"},
                                               {"info", "a", "b"},
                                               {"channels", "--format", "xml", "f"},
                                               {"channels", "--group", "11", "f"},
                                               {"new", "--band", "hf", "x"},
                                               {"hexdump", "--bogus", "f"},
                                               {"channels", "--group"}}) {
        const auto r = Tq47(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    // --help goes to stdout and exits with 0, beginning with the verb's usage line.
    for (const char* verb : {"new", "info", "channels", "hexdump"}) {
        const auto r = Tq47({verb, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.rfind("usage: tq47 ", 0), 0u) << verb;
    }
}

// A file full of bad values still prints one whole line each.
TEST(CliFiles, InfoPrintsAnUnusableTxOffsetAsWhatItIs) {
    // Only the eight offset bytes change in each case. -99.9 prints as an offset, while 100, -0,
    // infinity, NaN and 1e308 print as invalid with the value shown.
    TempDir dir;
    const std::string good = ReadFileBytes(MakeFixture(dir));
    struct Case {
        double offset;
        const char* line;
    } cases[] = {
        {1e308, "TX Offset: invalid (1e+308)\n"},
        {std::numeric_limits<double>::quiet_NaN(), "TX Offset: invalid (nan)\n"},
        {-std::numeric_limits<double>::infinity(), "TX Offset: invalid (-inf)\n"},
        {-0.0, "TX Offset: invalid (-0)\n"},
        {100.0, "TX Offset: invalid (100)\n"},
        {-99.9, "TX Offset: -99.90000 MHz\n"},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        std::memcpy(bytes.data() + kImageSize, &c.offset, 8);  // little-endian, as the file holds it
        test::WriteFileBytes(dir / "odd.tqd", bytes);
        const auto r = Tq47({"info", dir / "odd.tqd"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The offset line must sit whole between the Channel Step line and the first group line,
        // so a bad value cannot cut the output short.
        EXPECT_NE(r.out.find(std::string("Channel Step: 5,6.25kHz\n") + c.line + "Group  1:"), std::string::npos)
            << r.out;
    }
}

// A full disk, a FIFO given as a data file, an option-looking file name:
// the run says what is wrong and never hangs or claims success.
TEST(CliFiles, OutputErrorsFifosAndDoubleDash) {
    TempDir dir;
    const std::string file = MakeFixture(dir);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"channels", file}, {"hexdump", file}, {"info", file}, {"info", "--help"}}) {
        // The shell sends stdout to /dev/full, where every write fails with ENOSPC. Even --help
        // has to report that and exit with 1.
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", TQ47_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto r = test::RunProcess(argv);
        EXPECT_EQ(r.exitCode, 1) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("cannot write output: No space left on device"), std::string::npos) << r.err;
    }

    // Opening a FIFO that has no writer blocks under POSIX, so tq47 and the simulator must refuse
    // the FIFO rather than hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.tqd").c_str(), 0600), 0);
    for (const char* verb : {"info", "channels", "hexdump"}) {
        const auto r = Tq47({verb, dir / "fifo.tqd"});
        EXPECT_EQ(r.exitCode, 1) << verb;
        EXPECT_NE(r.err.find("Problem opening file\nFile Name = " + dir / "fifo.tqd"), std::string::npos) << r.err;
    }
    const auto sim = test::RunProcess({TQ47_SIM_BIN, "--image", dir / "fifo.tqd"});
    EXPECT_EQ(sim.exitCode, 1);
    EXPECT_NE(sim.err.find("Problem opening file"), std::string::npos) << sim.err;

    // After "--" a name is a file, even when it looks like an option.
    const auto named = Tq47({"info", "--", "--help"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("File Name = --help"), std::string::npos) << named.err;
    EXPECT_TRUE(named.out.empty());
}

TEST(CliFiles, ReadOnlyTargetIsRefused) {
    TempDir dir;
    const std::string file = MakeFixture(dir);
    test::WriteFileBytes(dir / "ro.csv", "old");
    ::chmod((dir / "ro.csv").c_str(), 0444);
    const auto r = Tq47({"channels", "--format", "csv", "-o", dir / "ro.csv", file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Read_Only"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "ro.csv"), "old");
    ::chmod(file.c_str(), 0444);
    // --force does not override a read-only file.
    EXPECT_EQ(Tq47({"new", "--force", file}).exitCode, 1);
}

}  // namespace
}  // namespace tq47
