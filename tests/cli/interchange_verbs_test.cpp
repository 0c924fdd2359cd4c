// tq47 export and import end to end: CHIRP CSV out and back, a hand-made
// list with every tone mode as the report says, refusals that write
// nothing, lists that are no channel list, and the JSON document back byte
// for byte.
#include <gtest/gtest.h>

#include "core/document/radio_data.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Tq47;

// Builds a VHF document whose channels differ in every field a channel list carries, so a lost or
// shifted column shows up in a comparison. Receive starts at 14600000 (146.00000 MHz in 10 Hz
// units) and steps 25 kHz per channel. Channel 4, for example, receives on 146.10000, transmits
// 600 kHz higher (4 % 3 = 1), has tone kind 1, decode tone 0 (4 % 4 = 0), encode tone 5, and scan
// attribute 0.
std::string Fixture(const TempDir& dir, const std::string& name, int channels = 12) {
    RadioData data = test::RadioDocument(channels);
    for (int n = 0; n < channels; ++n) {
        ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(n)];
        c.rxFrequency = 14600000 + 2500 * n;
        c.txFrequency = c.rxFrequency + (n % 3) * 60000;
        c.toneKind = static_cast<std::uint8_t>(n % 3);
        c.SetField(rec::kDecodeTone, static_cast<unsigned>(n % 4 ? n : 0));
        c.SetField(rec::kEncodeTone, static_cast<unsigned>(n % 5 ? n + 1 : 0));
        c.tag = "CH " + std::to_string(n) + "    ";
        c.SetScanAttribute(n % 2 ? 3 : 0);
    }
    // The channel edits live in the document's fields, so they go into the image before saving;
    // otherwise the file holds the untouched image.
    StoreAllToImage(data);
    return test::SaveDocument(dir, name, data);
}

// The columns a CHIRP list carries, from tq47 channels.
std::string Carried(const std::string& file) {
    // Keeps only the first 11 columns of each CRLF-ended row, so two files compare only on what a
    // CHIRP list can carry across.
    const auto r = Tq47({"channels", "--format", "csv", file});
    std::string out;
    std::size_t at = 0;
    while (at < r.out.size()) {
        const std::size_t end = r.out.find("\r\n", at);
        const std::string line = r.out.substr(at, end - at);
        at = end + 2;
        // Chn, Group, Programmed, Pri, W/N, TAG, Receive, Transmit, Type, Dec, Enc
        std::size_t cut = 0;
        // Each pass finds the next comma, so cut ends on the 11th; a row with fewer commas ends
        // with cut at npos, and substr then keeps the whole row.
        for (int i = 0; i < 11 && cut != std::string::npos; ++i) cut = line.find(',', cut + 1);
        out += line.substr(0, cut) + "\n";
    }
    return out;
}

TEST(CliInterchange, ChirpCsvOutAndBackGivesTheSameChannels) {
    TempDir dir;
    const std::string source = Fixture(dir, "source.tqd");
    const auto exported = Tq47({"export", "--format", "chirp-csv", source, "-o", dir / "list.csv"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string csv = ReadFileBytes(dir / "list.csv");
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
              "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE");
    // A one-channel target means the import has to grow group 1 to take the other eleven rows,
    // which the first report line says.
    const std::string target = Fixture(dir, "target.tqd", 1);
    const auto imported = Tq47({"import", target, dir / "list.csv"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "group 1 grows to 12 channels to hold channels 2 to 12, which were in no group\n"
              "12 of 12 row(s) imported\n");
    // Compares only the carried columns, because fields CHIRP has no column for stay as the
    // one-channel target had them.
    EXPECT_EQ(Carried(target), Carried(source));
}

// CHIRP reads power only as watts and drops a row with anything else; its
// TStep goes back as it came out; a list's every refusal is listed at once.
TEST(CliInterchange, ChirpListsInWattsStepsKeptAndEveryRefusalAtOnce) {
    TempDir dir;
    const std::string source = Fixture(dir, "source.tqd");
    // Channel 2 set to low power, so the export holds both power levels, in watts.
    ASSERT_EQ(Tq47({"edit", source, "--channel", "2", "PowerH=L"}).exitCode, 0);
    const auto exported = Tq47({"export", "--format", "chirp-csv", source});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find(",1.0W,"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find(",5.0W,"), std::string::npos) << exported.out;
    EXPECT_EQ(exported.out.find("High"), std::string::npos);
    EXPECT_EQ(exported.out.find("Low"), std::string::npos);
    const std::string help = Tq47({"export", "--help"}).out;
    EXPECT_NE(help.find("5.0W"), std::string::npos) << help;
    EXPECT_NE(help.find("1.0W"), std::string::npos) << help;
    // Back into a copy of its own file: the same list comes out, TStep and all.
    test::WriteFileBytes(dir / "list.csv", exported.out);
    // Imports into its own source and writes to back.tqd, so a second export must come out byte
    // for byte the same as the first, TStep included.
    const auto back = Tq47({"import", source, dir / "list.csv", "-o", dir / "back.tqd"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, "12 of 12 row(s) imported\n");
    EXPECT_EQ(Tq47({"export", "--format", "chirp-csv", dir / "back.tqd"}).out, exported.out);

    // Four rows, each probing one rule: a frequency below the band, an unlisted wattage that is
    // mapped with a note rather than refused, an AM row, and a second row for channel 2.
    test::WriteFileBytes(dir / "bad.csv",
                         "Location,Name,Frequency,Mode,Power\r\n"
                         "1,A,127.5,FM,5.0W\r\n"
                         "2,B,146.52,FM,2.0W\r\n"
                         "3,C,146.52,AM,1W\r\n"
                         "2,D,146.55,FM,High\r\n");
    const std::string before = ReadFileBytes(source);
    const auto r = Tq47({"import", source, dir / "bad.csv"});
    // The whole list is checked before anything is stored: all three refusals are reported in one
    // run, and with any refusal the source stays byte for byte as it was.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "line 2, channel 1: refused: Frequency '127.5': outside the radio's band (VHF 134.00000 to 174.00000 "
              "MHz)\n"
              "line 3, channel 2: Power '2.0W' stored as 'L' (mapped to the radio's L level)\n"
              "line 4, channel 3: refused: Mode 'AM': the radio has FM and NFM only\n"
              "line 5, channel 2: refused: Location '2': line 3 names channel 2 too: one row per channel (--group "
              "fills a group's channels in order)\n");
    EXPECT_NE(r.err.find("3 row(s) refused; nothing imported"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(source), before);
}

TEST(CliInterchange, ImportSaysWhatItStoredOtherwiseAndRefusalsWriteNothing) {
    TempDir dir;
    const std::string file = Fixture(dir, "radio.tqd");
    const std::string before = ReadFileBytes(file);
    test::WriteFileBytes(dir / "hand.csv",
                         "\xEF\xBB\xBFLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                         "DtcsPolarity,Mode\r\n"
                         "# a note\r\n"
                         "1,call channel,146.523,,,TSQL,,100.0,,,FM\r\n"
                         "2,AIR,127.500,,,,,,,,AM\r\n"
                         "3,\"RPT, west\",147.000,+,0.6,Tone,100.1,,,,NFM\r\n");
    auto r = Tq47({"import", file, dir / "hand.csv"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("line 4, channel 2: refused: Frequency '127.500'"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("1 row(s) refused; nothing imported"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(file), before);

    // With --skip-refused the good rows go in, each change made to fit the radio is reported, and
    // the refused row is left out; -o keeps the source unchanged.
    r = Tq47({"import", file, dir / "hand.csv", "--skip-refused", "-o", dir / "out.tqd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "line 3, channel 1: Name 'call channel' stored as 'CALL CHA' (the radio's tag: 8 of its characters, "
              "capitals)\n"
              "line 3, channel 1: Frequency '146.523' stored as '146.52500' (snapped to the channel step)\n"
              "line 4, channel 2: refused: Frequency '127.500': outside the radio's band (VHF 134.00000 to "
              "174.00000 MHz)\n"
              "line 5, channel 3: Name 'RPT, west' stored as 'RPT  WES' (the radio's tag: 8 of its characters, "
              "capitals)\n"
              "line 5, channel 3: Tone 'Tone 100.1' stored as 'CTCSS Off/100.0' (the nearest tone of the radio's "
              "table)\n"
              "2 of 3 row(s) imported, 1 refused and left out\n");
    EXPECT_EQ(ReadFileBytes(file), before);
    const auto list = Tq47({"channels", "--format", "csv", dir / "out.tqd"}).out;
    // The repeater row's +0.6 offset gives a transmit of 147.60000, and the comma in its name
    // became a space in the tag.
    EXPECT_NE(list.find("  3,1,1,-,N,RPT  WES,147.00000,147.60000,CTCSS,Off,100.0,"), std::string::npos) << list;

    // Files that are no channel list, and usage.
    test::WriteFileBytes(dir / "junk.csv", std::string("\x7f"
                                                       "ELF\x02\x01\x01\0\0\0",
                                                       10));
    // 17 << 20 is 17,825,792 bytes, just over the 16 MB limit, so the file is refused for its
    // size.
    test::WriteFileBytes(dir / "huge.csv", "Location,Frequency\n" + std::string(17u << 20, ','));
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"import", file, dir / "junk.csv"}, 1, "not a CSV file: line 1: holds a NUL byte"},
        {{"import", file, dir / "huge.csv"}, 1, "huge.csv is larger than 16 MB"},
        {{"import", file, dir / "missing.csv"}, 1, "missing.csv cannot be opened"},
        {{"import", file, dir / "hand.csv", "--group", "11"}, 2, "--group must be 1 to 10"},
        {{"import", file}, 2, "a JSON document needs -o FILE.tqd"},
        {{"export", file}, 2, "--format is needed"},
        {{"export", "--format", "xml", file}, 2, "unknown format xml"},
    };
    // Every refusal and usage error must leave radio.tqd untouched, so it is compared again after
    // each case.
    for (const auto& c : cases) {
        const auto p = Tq47(c.args);
        EXPECT_EQ(p.exitCode, c.exitCode) << c.args.back();
        EXPECT_NE(p.err.find(c.err), std::string::npos) << p.err;
        EXPECT_EQ(ReadFileBytes(file), before);
    }
}

// The JSON export read back gives the same data file, so it carries the whole image and not just
// the channels.
TEST(CliInterchange, JsonDocumentGivesTheDataFileBackByteForByte) {
    TempDir dir;
    const std::string file = Fixture(dir, "radio.tqd");
    ASSERT_EQ(Tq47({"export", "--format", "json", file, "-o", dir / "doc.json"}).exitCode, 0);
    const auto r = Tq47({"import", dir / "doc.json", "-o", dir / "back.tqd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "back.tqd"), ReadFileBytes(file));

    // A changed value goes in; a broken one is named by its path.
    std::string json = ReadFileBytes(dir / "doc.json");
    // Channel 0's tag as Fixture set it, padded to eight characters.
    const std::string tag = "\"TAG\": \"CH 0    \"";
    ASSERT_NE(json.find(tag), std::string::npos);
    json.replace(json.find(tag), tag.size(), "\"TAG\": \"first\"");
    test::WriteFileBytes(dir / "edited.json", json);
    ASSERT_EQ(Tq47({"import", dir / "edited.json", "-o", dir / "edited.tqd"}).exitCode, 0);
    // The lower-case tag comes out of the channel listing in capitals.
    EXPECT_NE(Tq47({"channels", dir / "edited.tqd"}).out.find("FIRST"), std::string::npos);
    const std::string receive = "\"Receive\": \"146.00000\"";
    ASSERT_NE(json.find(receive), std::string::npos);
    // A bare number where the document has a quoted string must be refused, naming the field by
    // its path, and no output file may be made.
    json.replace(json.find(receive), receive.size(), "\"Receive\": 5");
    test::WriteFileBytes(dir / "broken.json", json);
    const auto broken = Tq47({"import", dir / "broken.json", "-o", dir / "broken.tqd"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("channels[0].Receive: should be a string"), std::string::npos) << broken.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.tqd"));
}

TEST(CliInterchange, JsonImportNotesClampedValuesTakesAByteOrderMarkAndRefusesABandChange) {
    TempDir dir;
    const std::string file = Fixture(dir, "radio.tqd");
    ASSERT_EQ(Tq47({"export", "--format", "json", file, "-o", dir / "doc.json"}).exitCode, 0);
    const std::string json = ReadFileBytes(dir / "doc.json");
    // Each call edits a fresh copy of the exported text at the first match. A missing match is
    // counted as a failure, but the test goes on with the text unchanged.
    const auto replaced = [&json](const std::string& from, const std::string& to) {
        std::string out = json;
        const std::size_t at = out.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) out.replace(at, from.size(), to);
        return out;
    };
    const std::string beep = "\"Power Saving/Beep Level\": \"";
    const std::size_t at = json.find(beep);
    ASSERT_NE(at, std::string::npos);
    // Cuts from the key to the closing quote of its value, whatever the value is, so that value
    // can be swapped for an out-of-range one.
    const std::string beepLine = json.substr(at, json.find('"', at + beep.size()) + 1 - at);
    // The byte order mark in front must be accepted, and 999 is clamped to 32 with a note on
    // standard output.
    test::WriteFileBytes(dir / "loud.json", "\xEF\xBB\xBF" + replaced(beepLine, beep + "999\""));
    const auto loud = Tq47({"import", dir / "loud.json", "-o", dir / "loud.tqd"});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_EQ(loud.out, "settings.Power Saving/Beep Level: '999' stored as '32'\n");

    const std::string band = "\"Hardware/Freq Band\": \"VHF\"";
    // The band belongs to the image, so a document claiming UHF over a VHF image is refused rather
    // than converted.
    test::WriteFileBytes(dir / "uhf.json", replaced(band, "\"Hardware/Freq Band\": \"UHF\""));
    const auto uhf = Tq47({"import", dir / "uhf.json", "-o", dir / "uhf.tqd"});
    EXPECT_EQ(uhf.exitCode, 1);
    EXPECT_NE(uhf.err.find("hardware.Hardware/Freq Band: the band is the image's (VHF)"), std::string::npos) << uhf.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "uhf.tqd"));
}

TEST(CliInterchange, ApplyPlanWarnsOfAnotherOptionUnitAndNamesWhatDoesNotCarryOver) {
    TempDir dir;
    RadioData plan = test::RadioDocument(4);
    // The option unit is set directly in the image as well, and StoreAllToImage then writes the
    // channel change, here duty on channel 2 (index 1).
    plan.option.type = kOption2Tone;
    plan.option.StoreToImage(plan.image);
    plan.channels.channels[1].duty = 1;
    StoreAllToImage(plan);
    test::SaveDocument(dir, "plan.tqd", plan);
    const std::string radio = Fixture(dir, "radio.tqd");
    const auto r = Tq47({"apply-plan", dir / "plan.tqd", radio, "-o", dir / "out.tqd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The option warning is checked as the very first line of stderr, before the notes on fields
    // that do not carry over.
    EXPECT_EQ(r.err.rfind("tq47: warning: the plan is for the 2Tone option unit; this radio has No and keeps it\n", 0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("warning: Duty of channel(s) 2 does not carry over\n"), std::string::npos) << r.err;
    // The same unit: no warning.
    const auto quiet = Tq47({"apply-plan", radio, dir / "out.tqd"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
}  // namespace tq47
