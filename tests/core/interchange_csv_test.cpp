// Channel lists as CSV: the reader (quotes, line ends, comments), CHIRP rows
// written from the channels and read back through the editor's rules, every
// tone mode, what an import says about values stored otherwise and rows it
// refuses, all or nothing, and the group a list can fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "core/scripted_prompter.h"
#include "support/documents.h"

#include "core/base/translation.h"
#include "core/document/demo_document.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_rows.h"
#include "core/editor/channel_script.h"
#include "core/image/frequency.h"
#include "core/image/tones.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/csv_reader.h"

namespace tq47 {
namespace {

using test::RadioDocument;

// The reader skips the UTF-8 byte order mark, a '#' comment line and the blank line, and joins a
// quoted field across a newline. A record's line is the physical line it starts on: "a,..." is 2
// after the comment, and "multi" starts on 4 and runs into 5, so "x" is on 6. A doubled quote
// inside quotes yields one quote.
TEST(CsvReader, QuotesLineEndsCommentsAndBrokenText) {
    const CsvTable t =
        ReadCsv("\xEF\xBB\xBF# comment, \"not a record\"\r\na,\"b,c\",\"d\"\"e\"\r\n\r\n\"multi\nline\",,\nx");
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].fields, (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(t.records[0].line, 2);
    // The two trailing commas give two empty fields, so the field count follows the commas and not
    // the text.
    EXPECT_EQ(t.records[1].fields, (std::vector<std::string>{"multi\nline", "", ""}));
    EXPECT_EQ(t.records[1].line, 4);
    EXPECT_EQ(t.records[2].fields, (std::vector<std::string>{"x"}));
    EXPECT_EQ(t.records[2].line, 6);

    const struct {
        const char* text;
        const char* error;
    } broken[] = {
        {"a,\"open\nb", "line 1: a quoted field is never closed"},
        {"a,b\"c", "line 1: a quote inside an unquoted field"},
        {"ok\n\"a\"b", "line 2: text after a closing quote"},
    };
    // Each malformed text yields an error naming its line and no records at all, so a caller never
    // sees part of a broken file.
    for (const auto& b : broken) {
        const CsvTable r = ReadCsv(b.text);
        EXPECT_EQ(r.error, b.error) << b.text;
        EXPECT_TRUE(r.records.empty());
    }
    // The length is passed so the NUL byte stays in the string; built from a C string, the text
    // would end at it.
    EXPECT_EQ(ReadCsv(std::string("a\0b", 3)).error, "line 1: holds a NUL byte");
}

// A radio with channels of every tone mode the radio has, set as a user
// would set them.
RadioData ToneRadio() {
    // Every value is set through AssignCell, so the editor's own rules decide the stored fields,
    // and each edit must be accepted. This is the source document for the export and round-trip
    // tests.
    RadioData data = RadioDocument(8);
    test::ScriptedPrompter prompter;
    const auto set = [&](int n, const char* column, const char* text) {
        const EditResult r = AssignCell(data, n, ColumnByName(column), text, prompter);
        EXPECT_TRUE(r.accepted) << n << " " << column << " " << text << ": " << r.why;
    };
    const auto tone = [&](int n, const char* type, const char* dec, const char* enc) {
        set(n, "Type", type);
        set(n, "Dec", dec);
        set(n, "Enc", enc);
    };
    // Every channel receives on 150 and transmits on 155, a +5 MHz duplex, and is in scan list B.
    // Channel index 5 is the exception: it is marked '-' and exports with Skip "S".
    for (int n = 0; n < 8; ++n) {
        set(n, "Receive", "150.00000");
        set(n, "Transmit", "155.00000");
        set(n, "SC", n == 5 ? "-" : "B");
    }
    tone(1, "CTCSS", "100.0", "100.0");  // TSQL
    tone(2, "CTCSS", "Off", " 88.5");    // Tone
    tone(3, "CTCSS", "Off", " 71.9");    // Tone
    tone(4, "CTCSS", "100.0", "123.0");  // Tone->Tone
    tone(5, "DCS", "754", "754");        // DTCS
    tone(6, "DCS", "Off", "023");        // DTCS->
    tone(7, "DCS", "025", "026");        // DTCS->DTCS
    set(1, "W/N", "N");
    set(1, "TAG", "call 1");
    set(2, "Transmit", "---.-----");
    set(3, "Transmit", "150.60000");
    set(4, "PowerH", "L");
    // The group tag carries trailing spaces; the exported Comment shows it as "Group 1 FIRE",
    // without them.
    data.channels.groups[0].tag = "FIRE    ";
    // The store-and-load round trip makes the returned document hold exactly what its image holds,
    // not only what the editor set in the working objects.
    StoreAllToImage(data);
    LoadAllFromImage(data);
    return data;
}

// Splits the text at each "\r\n" and drops the separators. Because export ends every line with
// CRLF, no empty line follows the last row.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(ChirpCsv, ExportWritesEveryToneModeAsChirpDoes) {
    const RadioData data = ToneRadio();
    const auto lines = Lines(ExportChirpCsv(data));
    // One header line plus one line per channel of the eight-channel radio.
    ASSERT_EQ(lines.size(), 9u);
    // In the rows that follow, a "---.-----" transmit gives Duplex off with offset 0, and a 150.6
    // transmit gives + 0.600000. TSQL puts 100.0 in cToneFreq and leaves rToneFreq at 88.5. Dec
    // 100.0 with Enc 123.0 becomes Cross with rToneFreq 123.0 and cToneFreq 100.0. The L power
    // level exports as 1.0W.
    EXPECT_EQ(lines[0], kChirpHeader);
    // clang-format off
    const char* rows[] = {
        "1,CHAN-001,150.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W,Group 1 FIRE,,,,",
        "2,CALL 1,150.000000,+,5.000000,TSQL,88.5,100.0,023,NN,023,Tone->Tone,NFM,6.25,,5.0W,Group 1 FIRE,,,,",
        "3,CHAN-003,150.000000,off,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W,Group 1 FIRE,,,,",
        "4,CHAN-004,150.000000,+,0.600000,Tone,71.9,88.5,023,NN,023,Tone->Tone,FM,6.25,,5.0W,Group 1 FIRE,,,,",
        "5,CHAN-005,150.000000,+,5.000000,Cross,123.0,100.0,023,NN,023,Tone->Tone,FM,6.25,,1.0W,Group 1 FIRE,,,,",
        "6,CHAN-006,150.000000,+,5.000000,DTCS,88.5,88.5,754,NN,023,Tone->Tone,FM,6.25,S,5.0W,Group 1 FIRE,,,,",
        "7,CHAN-007,150.000000,+,5.000000,Cross,88.5,88.5,023,NN,023,DTCS->,FM,6.25,,5.0W,Group 1 FIRE,,,,",
        "8,CHAN-008,150.000000,+,5.000000,Cross,88.5,88.5,026,NN,025,DTCS->DTCS,FM,6.25,,5.0W,Group 1 FIRE,,,,",
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(lines[i + 1], rows[i]) << i;
}

// Cuts only leading spaces, because tone cells are right-aligned, as in " 88.5", and must compare
// equal to the same value written by another path.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// The columns an exchange through CHIRP keeps (leading spaces cut).
std::vector<std::string> Kept(const RadioData& data, int channel) {
    // Only these columns survive an exchange through CHIRP. The scan cell is reduced to skip or
    // scan because CHIRP's Skip column carries no scan-list letter, so a 'B' cannot come back.
    std::vector<std::string> out;
    for (int col :
         {kColWideNarrow, kColTag, kColReceive, kColTransmit, kColToneType, kColDecode, kColEncode, kColPowerH})
        out.push_back(Trimmed(CellText(data, channel, col)));
    out.push_back(CellText(data, channel, kColScan) == "-" ? "skip" : "scan");
    return out;
}

TEST(ChirpCsv, WhatExportWritesImportGivesBack) {
    // The target has one channel, so every exported row beyond the first must make the group grow,
    // which the import reports in a note.
    const RadioData source = ToneRadio();
    RadioData target = RadioDocument(1);
    test::ScriptedPrompter prompter;
    // Empty options mean no target group, and any refused row stops the whole import.
    const ImportResult r = ImportChannelCsv(target, ExportChirpCsv(source), {}, prompter);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.Applied());
    EXPECT_EQ(r.imported, 8);
    // Channels 2 to 8 were in no group: the grid would never show them.
    EXPECT_EQ(ImportNoteLines(r),
              std::vector<std::string>{"group 1 grows to 8 channels to hold channels 2 to 8, which were in no group"});
    // After the import, group 0 covers all eight imported channels.
    EXPECT_EQ(target.channels.GroupChannelCount(0), 8);
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(target.channels.channels[static_cast<std::size_t>(n)].Programmed()) << n;
        EXPECT_EQ(Kept(target, n), Kept(source, n)) << n;
    }
    // The image holds what the working objects say.
    RadioData reloaded = target;
    // Reloading the target from its own image and comparing the rows proves the import wrote the
    // image, not only the working channel objects.
    LoadAllFromImage(reloaded);
    EXPECT_EQ(ChannelRows(reloaded), ChannelRows(target));
}

// Same columns as kChirpHeader, ending in CRLF, so a single data row can be appended to form a
// whole file.
constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
    "TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

TEST(ChirpCsv, HandMadeRowsImportAsTheReportSays) {
    // clang-format off
    const struct {
        // Location 2 lands on channel index 1, the channel that Kept reads in the loop below.
        const char* row;   // after the header
        const char* note;  // the report's line, "" when the row goes in as given
        // The order matches Kept: width, tag, receive, transmit, tone type, decode, encode, power,
        // then scan or skip.
        std::vector<std::string> kept;  // W/N TAG Receive Transmit Type Dec Enc PowerH scan
    } cases[] = {
        {"2,Simplex,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
         "line 2, channel 2: Name 'Simplex' stored as 'SIMPLEX' (the radio's tag: 8 of its characters, capitals)",
         {"W", "SIMPLEX ", "146.52000", "146.52000", "-----", "-----", "-----", "H", "scan"}},
        {"2,RPT,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,Low,,,,,", "",
         {"N", "RPT     ", "146.94000", "146.34000", "CTCSS", "Off", "100.0", "L", "skip"}},
        {"2,TSQL,147.000000,+,0.600000,TSQL,88.5,123.0,023,NN,023,Tone->Tone,FM,5.00,,,,,,,", "",
         {"W", "TSQL    ", "147.00000", "147.60000", "CTCSS", "123.0", "123.0", "H", "scan"}},
        {"2,DCS,147.000000,,0.000000,DTCS,88.5,88.5,754,NN,023,Tone->Tone,FM,5.00,,,,,,,", "",
         {"W", "DCS     ", "147.00000", "147.00000", "DCS", "754", "754", "H", "scan"}},
        {"2,X,147.000000,,0,Cross,88.5,88.5,023,NN,025,->DTCS,FM,5.00,,,,,,,",
         "line 2, channel 2: refused: CrossMode '->DTCS': a receive-only tone: the radio's channels have none", {}},
        {"2,X,147.000000,,0,Cross,88.5,88.5,047,NN,025,DTCS->,FM,5.00,,,,,,,", "",
         {"W", "X       ", "147.00000", "147.00000", "DCS", "Off", "047", "H", "scan"}},
        {"2,X,147.000000,,0,Cross,67.0,71.9,047,NN,025,Tone->Tone,FM,5.00,,,,,,,", "",
         {"W", "X       ", "147.00000", "147.00000", "CTCSS", "71.9", "67.0", "H", "scan"}},
        {"2,X,147.000000,off,0,Cross,67.0,71.9,047,NN,025,Tone->,FM,5.00,,,,,,,", "",
         {"W", "X       ", "147.00000", "---.-----", "CTCSS", "Off", "67.0", "H", "scan"}},
        // Stored otherwise, and said so.
        {"2,X,146.523000,,,,,,,,,,FM,,,,,,,,",
         "line 2, channel 2: Frequency '146.523000' stored as '146.52500' (snapped to the channel step)",
         {"W", "X       ", "146.52500", "146.52500", "-----", "-----", "-----", "H", "scan"}},
        {"2,Cross Town \xC3\xA9x,146.520000,,,,,,,,,,FM,,,,,,,,",
         "line 2, channel 2: Name 'Cross Town \xC3\xA9x' stored as 'CROSS TO' (the radio's tag: 8 of its characters, capitals)",
         {"W", "CROSS TO", "146.52000", "146.52000", "-----", "-----", "-----", "H", "scan"}},
        {"2,X,146.520000,,,Tone,100.1,88.5,,,,,FM,,,,,,,,",
         "line 2, channel 2: Tone 'Tone 100.1' stored as 'CTCSS Off/100.0' (the nearest tone of the radio's table)",
         {"W", "X       ", "146.52000", "146.52000", "CTCSS", "Off", "100.0", "H", "scan"}},
        // Watts: the figures export writes go in silently, others are mapped.
        {"2,X,146.520000,,,,,,,,,,FM,,,5.0W,,,,,", "",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "H", "scan"}},
        {"2,X,146.520000,,,,,,,,,,FM,,,1W,,,,,", "",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "L", "scan"}},
        {"2,X,146.520000,,,,,,,,,,FM,,,2.0W,,,,,",
         "line 2, channel 2: Power '2.0W' stored as 'L' (mapped to the radio's L level)",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "L", "scan"}},
        {"2,X,146.520000,,,,,,,,,,FM,,,2.5,,,,,",
         "line 2, channel 2: Power '2.5' stored as 'H' (mapped to the radio's H level)",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "H", "scan"}},
        {"2,X,146.520000,,,,,,,,,,FM,,,Low,,,,,", "",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "L", "scan"}},
        // Refused: nothing of the row is taken.
        {"2,X,146.520000,,,,,,,,,,AM,,,,,,,,", "line 2, channel 2: refused: Mode 'AM': the radio has FM and NFM only", {}},
        {"2,X,146.520000,,,,,,,,,,WFM,,,,,,,,", "line 2, channel 2: refused: Mode 'WFM': the radio has FM and NFM only", {}},
        {"2,X,446.000000,,,,,,,,,,FM,,,,,,,,",
         "line 2, channel 2: refused: Frequency '446.000000': outside the radio's band (VHF 134.00000 to 174.00000 MHz)", {}},
        {"2,X,173.000000,+,5.000000,,,,,,,,FM,,,,,,,,",
         "line 2, channel 2: refused: Duplex '+ 5.000000': the transmit frequency is outside the radio's band (VHF 134.00000 to 174.00000 MHz)", {}},
        {"2,X,1e400,,,,,,,,,,FM,,,,,,,,", "line 2, channel 2: refused: Frequency '1e400': not a frequency", {}},
        {"2,X,146.52,,,DTCS,,,023,RN,023,,FM,,,,,,,,",
         "line 2, channel 2: refused: DtcsPolarity 'RN': reversed DCS polarity: the radio has none", {}},
        {"2,X,146.52,,,Cross,88.5,88.5,023,NN,023,Tone->DTCS,FM,,,,,,,,",
         "line 2, channel 2: refused: CrossMode 'Tone->DTCS': CTCSS one way and DCS the other: a channel holds one tone kind", {}},
        {"2,X,146.52,,,DTCS,,,017,NN,023,,FM,,,,,,,,",
         "line 2, channel 2: refused: DtcsCode '017': not a DCS code of the radio's table", {}},
        {"2,X,146.52,,,TSQL-R,,,,,,,FM,,,,,,,,",
         "line 2, channel 2: refused: Tone 'TSQL-R': reversed squelch: the radio has none", {}},
        {"0,X,146.52,,,,,,,,,,FM,,,,,,,,",
         "line 2: refused: Location '0': no channel of the radio (1 to 200); --group puts rows into a group's channels", {}},
        {"2,X", "line 2, channel 2: refused: Frequency '': no frequency", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case starts from a fresh four-channel document, so one case's import cannot affect
        // the next.
        RadioData data = RadioDocument(4);
        // The image and the kept columns are captured before the import so a refused row can be
        // shown to change nothing.
        const RadioImage before = data.image;
        const std::vector<std::string> untouched = Kept(data, 1);
        test::ScriptedPrompter prompter;
        const ImportResult r = ImportChannelCsv(data, std::string(kHeader) + c.row + "\r\n", {}, prompter);
        // A refused row is not a file error: refusals go to the notes, and error stays empty
        // unless the whole file is unreadable.
        ASSERT_EQ(r.error, "") << c.row;
        const auto notes = ImportNoteLines(r);
        // Each case expects at most one note. For example, power 5.0W and 1W map silently to H and
        // L, while 2.0W and 2.5 get a note saying which level they were mapped to.
        EXPECT_EQ(notes.empty() ? "" : notes[0], c.note) << c.row;
        EXPECT_LE(notes.size(), 1u) << c.row;
        // An empty kept list marks a refused case: nothing is applied, and the image and channel
        // stay exactly as they were.
        if (c.kept.empty()) {
            EXPECT_FALSE(r.Applied()) << c.row;
            EXPECT_EQ(data.image, before) << c.row;
            EXPECT_EQ(Kept(data, 1), untouched) << c.row;
        } else {
            EXPECT_TRUE(r.Applied()) << c.row;
            // Taken rows show the tone mapping. TSQL uses cToneFreq 123.0 both ways, while Cross
            // Tone->Tone with rToneFreq 67.0 and cToneFreq 71.9 gives Enc 67.0 and Dec 71.9.
            EXPECT_EQ(Kept(data, 1), c.kept) << c.row;
        }
    }
}

TEST(ChirpCsv, RefusedRowsAbortUnlessSkippedAndOlderExportsAreRead) {
    // An older export: no RxDtcsCode, CrossMode or Power; columns in another
    // order; extra columns; a quoted name with a comma.
    const std::string list =
        "# exported long ago\n"
        "Name,Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Extra\n"
        "\"A,B\",3,150.500000,,0,DTCS,88.5,88.5,065,NN,FM,5.00,,junk\n"
        "BAD,4,150.500000,,0,,88.5,88.5,065,NN,AM,5.00,,\n"
        "C,5,151.000000,,0,,88.5,88.5,065,NN,NFM,5.00,\n";
    // Columns are found by their header names, so the reordered, shortened and extra columns of
    // this list are still read.
    RadioData data = RadioDocument(10);
    const RadioImage before = data.image;
    test::ScriptedPrompter prompter;
    // The BAD row's Mode AM is refused, and with default options one refusal blocks every row.
    ImportResult r = ImportChannelCsv(data, list, {}, prompter);
    EXPECT_FALSE(r.Applied());
    EXPECT_EQ(data.image, before);
    EXPECT_EQ(r.refusedRows, 1);

    ImportOptions skip;
    skip.skipRefused = true;
    // With skipRefused the other two rows go in, and the refused one is still counted.
    r = ImportChannelCsv(data, list, skip, prompter);
    EXPECT_TRUE(r.Applied());
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.refusedRows, 1);
    // Location 3 is channel index 2. The comma in "A,B" is not a radio character and comes out as
    // a space.
    EXPECT_EQ(CellText(data, 2, kColTag), "A B     ");  // the comma is no radio character
    EXPECT_EQ(CellText(data, 2, kColDecode), "065");
    EXPECT_EQ(CellText(data, 2, kColEncode), "065");
    // The BAD row named Location 4, so channel index 3 must match a freshly made document.
    EXPECT_EQ(Kept(data, 3), Kept(RadioDocument(10), 3));  // the refused row's channel
    // The row for Location 5 had Mode NFM, which shows as narrow.
    EXPECT_EQ(CellText(data, 4, kColWideNarrow), "N");
    // The image holds what was imported.
    RadioData reloaded = data;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(ChannelRows(reloaded), ChannelRows(data));

    // A million rows passes the size limit but exceeds the row limit of 10000 reported in the
    // error.
    std::string million = "Location,Frequency\n";
    for (int i = 0; i < 1000000; ++i) million += "1,146.52\n";
    const struct {
        std::string text;
        const char* error;
    } refusedFiles[] = {
        {million, "the file holds 1000000 rows; a channel list is read only up to 10000 (the radio has 200 channels)"},
        {"Location,Frequency\n1," + std::string(17u << 20, '9'),
         "the file is larger than a channel list can be (16 MB)"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0",
                     8),
         "not a CSV file: line 1: holds a NUL byte"},
        {"", "the file holds no header line"},
        {"a,b,c\n1,2,3\n",
         "not a channel list: the header has neither CHIRP's columns (Location, Frequency, ...) nor "
         "those of tq47 channels (Chn, Group, Programmed, ...)"},
        {"Location,Frequency\n\"1,146.52\n", "not a CSV file: line 2: a quoted field is never closed"},
    };
    // Each of these texts fails as a whole file. The error is set, nothing is applied and the
    // image is unchanged, whether the cause is size, row count, a NUL byte, an empty text, an
    // unknown header or an unclosed quote.
    for (const auto& f : refusedFiles) {
        RadioData d = RadioDocument(4);
        const RadioImage b = d.image;
        const ImportResult e = ImportChannelCsv(d, f.text, {}, prompter);
        EXPECT_EQ(e.error, f.error);
        EXPECT_FALSE(e.Applied());
        EXPECT_EQ(d.image, b);
    }
}

TEST(ChirpCsv, GroupRowsFillTheGroupInOrderAndItGrowsIntoFreeChannels) {
    std::string list = kHeader;
    std::string rows;
    // Every row says Location 99, which names no channel. With a target group, rows fill the
    // group's channels in file order and Location is not used.
    for (int i = 0; i < 5; ++i)
        rows += "99,G" + std::to_string(i) + ",150.0" + std::to_string(i) + "0000,,,,,,,,,,FM,,,,,,,,\r\n";
    list += rows;
    RadioData data = RadioDocument(10);
    // Group 0 holds channel indices 0 to 5 and group 1 holds indices 6 to 8, leaving the rest
    // free.
    data.channels.groups[0].count = 6;
    data.channels.groups[1].count = 3;  // channels 7 to 9; 190 left
    StoreAllToImage(data);
    ImportOptions options;
    // Group index 1 is the second group, with channels starting at index 6.
    options.group = 1;
    test::ScriptedPrompter prompter;
    const ImportResult r = ImportChannelCsv(data, list, options, prompter);
    ASSERT_TRUE(r.Applied()) << (ImportNoteLines(r).empty() ? "" : ImportNoteLines(r)[0]);
    // Nothing follows group 1, so it grows from 3 to 5 channels into the free channels after it.
    EXPECT_EQ(data.channels.GroupChannelCount(1), 5);
    // Rows G0 to G4 occupy indices 6 to 10 in order, and tags are padded to 8 characters.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CellText(data, 6 + i, kColTag), "G" + std::to_string(i) + "      ") << i;
    EXPECT_EQ(CellText(data, 6, kColReceive), "150.00000");

    // A group with groups after it keeps its size: the rest is refused,
    // every row of it.
    options.group = 0;
    const ImportResult full = ImportChannelCsv(data, list + rows, options, prompter);
    EXPECT_FALSE(full.Applied());
    EXPECT_EQ(full.refusedRows, 4);
    EXPECT_EQ(ImportNoteLines(full), (std::vector<std::string>{
                                         "line 8: refused: group 1 has no room for more channels (6 at most)",
                                         "line 9: refused: group 1 has no room for more channels (6 at most)",
                                         "line 10: refused: group 1 has no room for more channels (6 at most)",
                                         "line 11: refused: group 1 has no room for more channels (6 at most)",
                                     }));
}

// tq47's own column set carries fields CHIRP has none for, here a TOT value, a squelch byte and a
// group priority, and all of them must come back.
TEST(ChannelListCsv, Tq47sOwnListGoesBackWhole) {
    RadioData source = ToneRadio();
    source.channels.channels[2].SetField(rec::kTot, 1);
    source.channels.channels[3].extra[1] = 0x0B;  // squelch -3
    source.channels.groups[0].priority = 2;
    StoreAllToImage(source);
    LoadAllFromImage(source);
    RadioData target = RadioDocument(8);
    test::ScriptedPrompter prompter;
    // The list is the editor's header and rows written as CSV, which the import recognises by its
    // columns as the kTq47 format.
    const ImportResult r = ImportChannelCsv(target, RowsAsCsv(ChannelRowHeader(), ChannelRows(source)), {}, prompter);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.format, ChannelCsvFormat::kTq47);
    EXPECT_EQ(ImportNoteLines(r), std::vector<std::string>{});
    // The own list holds a row for every one of the radio's 200 channels, programmed or not.
    EXPECT_EQ(r.imported, 200);
    EXPECT_EQ(ChannelRows(target), ChannelRows(source));
}

// A list this program wrote, read back into the document it came from,
// refuses nothing and reads as it did. CHIRP's rows set the frequencies
// again, and with them the flags the editor gives them, but every step code
// stays (TStep, and the transmit step of an unchanged transmit frequency).
TEST(ChannelListCsv, ListsReadBackIntoTheirOwnDocumentUnchanged) {
    RadioData demo;
    MakeDemoDocument(demo);
    // Programmed channels as a new document leaves them: no transmit
    // frequency, and option bits their receive frequency would not set.
    RadioData defaults = RadioDocument(8);
    // Group index 1 gets four channels, indices 8 to 11, marked programmed with nothing else set,
    // as a new document leaves them.
    defaults.channels.groups[1].count = 4;
    for (std::size_t n = 8; n < 12; ++n) defaults.channels.channels[n].SetProgrammed(true);
    StoreAllToImage(defaults);
    for (const RadioData* doc : {&demo, &defaults}) {
        for (const bool chirp : {false, true}) {
            SCOPED_TRACE(chirp ? "CHIRP" : "tq47");
            RadioData target = *doc;
            const std::string text =
                chirp ? ExportChirpCsv(target) : RowsAsCsv(ChannelRowHeader(), ChannelRows(target));
            test::ScriptedPrompter prompter;
            const ImportResult r = ImportChannelCsv(target, text, {}, prompter);
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(ImportNoteLines(r), std::vector<std::string>{});
            // The own format must give back identical rows. The CHIRP path resets frequencies and
            // their flags, so it is checked instead by re-exporting and by step codes.
            if (!chirp) {
                EXPECT_EQ(ChannelRows(target), ChannelRows(*doc));
                continue;
            }
            EXPECT_EQ(ExportChirpCsv(target), text);
            for (std::size_t n = 0; n < kChannelCount; ++n) {
                const ChannelEntry& was = doc->channels.channels[n];
                const ChannelEntry& now = target.channels.channels[n];
                EXPECT_EQ(now.Field(rec::kRxStepCode), was.Field(rec::kRxStepCode)) << n;
                // The transmit step is compared only where transmit is on; a channel with TxOff
                // has no transmit frequency whose step could be kept.
                if (!was.Field(rec::kTxOff)) {
                    EXPECT_EQ(now.Field(rec::kTxStepCode), was.Field(rec::kTxStepCode)) << n;
                }
            }
        }
    }
}

// The document's channel records: what an import must leave as it was.
std::vector<std::uint8_t> ChannelBytes(RadioData data) {
    // Takes the document by value, so storing to the image here leaves the caller's copy
    // untouched. The whole image is returned as bytes for exact comparison.
    StoreAllToImage(data);
    return std::vector<std::uint8_t>(data.image.begin(), data.image.end());
}

// Channels set as a user would, in every channel step set, with steps the
// editor would not pick for their frequencies (as another program or the
// radio itself may have stored them) and both power levels.
RadioData StepRadio(int set) {
    RadioData data = RadioDocument(8);
    // Selects the step set, 0 to 3, that decides which step sizes the step codes stand for.
    data.hardware.channelStepSet = static_cast<std::uint8_t>(set);
    test::ScriptedPrompter prompter;
    const auto set_ = [&](int n, const char* column, const char* text) {
        const EditResult r = AssignCell(data, n, ColumnByName(column), text, prompter);
        EXPECT_TRUE(r.accepted) << n << " " << column << " " << text << ": " << r.why;
    };
    // The pairs cover simplex, splits, 2.5 and 1.25 kHz offsets, +0.6 MHz repeaters and a
    // receive-only channel with no transmit frequency. The transmit values line up with these
    // receive values by index.
    const char* rx[] = {"155.47500", "146.52000", "146.52000", "151.00250",
                        "151.00125", "150.00000", "147.00000", "162.55000"};
    const char* tx[] = {"155.47500", "150.00000", "146.52000", "151.00250",
                        "151.00125", "150.60000", "147.60000", "---.-----"};
    for (int n = 0; n < 8; ++n) {
        set_(n, "Receive", rx[n]);
        set_(n, "Transmit", tx[n]);
    }
    set_(2, "PowerH", "L");
    set_(6, "PowerH", "L");
    // 5 kHz on frequencies the 6.25 kHz step holds too (the editor's pick;
    // the set of 10 and 12.5 kHz has no 5 kHz).
    for (const int n : {0, 5}) {
        // Set 3 has no 5 kHz step, so step code 0 would mean something else there and the override
        // is skipped.
        if (set == 3) break;
        ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(n)];
        c.SetField(rec::kRxStepCode, 0);
        c.SetField(rec::kTxStepCode, 0);
    }
    StoreAllToImage(data);
    LoadAllFromImage(data);
    return data;
}

// Returns the fields of the line's first record, or an empty list when the line does not parse.
std::vector<std::string> CsvFields(const std::string& line) {
    const CsvTable t = ReadCsv(line);
    return t.records.empty() ? std::vector<std::string>{} : t.records[0].fields;
}

// What CHIRP's CSV reader takes in each column it reads; any other text
// makes it drop the row. Written down from CHIRP's generic lists.
TEST(ChirpCsv, ExportedListsPassChirpsColumnRules) {
    const std::vector<std::string> toneModes = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
    const std::vector<double> tones = {67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,
                                       94.8,  97.4,  100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3,
                                       131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 159.8, 162.2, 165.5, 167.9,
                                       171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8, 196.6, 199.5,
                                       203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1};
    const std::vector<std::string> crossModes = {"Tone->Tone", "DTCS->", "->DTCS",     "Tone->DTCS",
                                                 "DTCS->Tone", "->Tone", "DTCS->DTCS", "Tone->"};
    const std::vector<std::string> modes = {"WFM",  "FM",    "NFM", "AM",   "NAM", "DV",   "USB", "LSB",
                                            "CW",   "RTTY",  "DIG", "PKT",  "NCW", "NCWR", "CWR", "P25",
                                            "Auto", "RTTYR", "FSK", "FSKR", "DMR", "DN"};
    const std::vector<double> steps = {5.0,  6.25,  10.0,  12.5,  15.0, 20.0, 25.0, 30.0,
                                       50.0, 100.0, 125.0, 200.0, 9.0,  1.0,  2.5};
    // Wraps a pattern in a predicate that must match the whole value, not just a part of it.
    const auto matches = [](const char* pattern) {
        return [re = std::regex(pattern)](const std::string& v) { return std::regex_match(v, re); };
    };
    const auto oneOf = [](const std::vector<std::string>& list) {
        return [list](const std::string& v) { return std::find(list.begin(), list.end(), v) != list.end(); };
    };
    // Accepts plain decimal text whose value is within 1e-9 of a listed number, so "5.00" and "5"
    // both match 5.0.
    const auto numberIn = [](const std::vector<double>& list) {
        return [list](const std::string& v) {
            if (!std::regex_match(v, std::regex(R"(\d+(\.\d+)?)"))) return false;
            const double d = std::stod(v);
            return std::any_of(list.begin(), list.end(), [&](double x) { return std::abs(x - d) < 1e-9; });
        };
    };
    // Each exported field must satisfy the rule for its column; any text outside these forms would
    // be dropped by CHIRP.
    const std::pair<const char*, std::function<bool(const std::string&)>> rules[] = {
        {"Location", matches(R"(-?\d+)")},
        {"Frequency", matches(R"(\d+(\.\d{1,6})?)")},
        {"Duplex", oneOf({"", "+", "-", "split", "off"})},
        {"Offset", matches(R"(\d+(\.\d{1,6})?)")},
        {"Tone", oneOf(toneModes)},
        {"rToneFreq", numberIn(tones)},
        {"cToneFreq", numberIn(tones)},
        {"DtcsCode", matches("[0-7]{3}")},
        {"DtcsPolarity", matches("[NR]{2}")},
        {"RxDtcsCode", matches("[0-7]{3}")},
        {"CrossMode", oneOf(crossModes)},
        {"Mode", oneOf(modes)},
        {"TStep", numberIn(steps)},
        {"Skip", oneOf({"", "S", "P"})},
        {"Power", matches(R"(\s*[0-9.]+\s*[Ww]?\s*)")},
    };
    // Rule columns are located by name in the export header, so their order in the rules table
    // does not matter.
    const std::vector<std::string> header = CsvFields(kChirpHeader);
    RadioData demo;
    MakeDemoDocument(demo);
    int rows = 0;
    // The six documents cover every tone mode, the demo channels and all four step sets.
    for (const RadioData& data : {ToneRadio(), demo, StepRadio(0), StepRadio(1), StepRadio(2), StepRadio(3)}) {
        const auto lines = Lines(ExportChirpCsv(data));
        for (std::size_t i = 1; i < lines.size(); ++i, ++rows) {
            const std::vector<std::string> fields = CsvFields(lines[i]);
            ASSERT_EQ(fields.size(), header.size()) << lines[i];
            for (const auto& [column, accepts] : rules) {
                const auto at = std::find(header.begin(), header.end(), column) - header.begin();
                EXPECT_TRUE(accepts(fields[static_cast<std::size_t>(at)])) << column << " in " << lines[i];
            }
        }
    }
    // More than 30 rows proves the loop really checked export output and did not pass on an empty
    // list.
    EXPECT_GT(rows, 30);
    // Both levels in watts.
    const std::string steps0 = ExportChirpCsv(StepRadio(0));
    // The surrounding commas make the match a whole Power field, confirming that both levels
    // appear in watts.
    EXPECT_NE(steps0.find(",5.0W,"), std::string::npos);
    EXPECT_NE(steps0.find(",1.0W,"), std::string::npos);
}

// TStep sets the step where the radio has it and it holds the frequency,
// else the nearest step that does (said so); no TStep leaves the editor's.
TEST(ChirpCsv, TStepIsTakenWhereTheRadioHasThatStep) {
    // clang-format off
    const struct {
        int set;
        const char* freq;
        const char* step;
        const char* stored;  // the receive step kept, kHz
        const char* note;
    } cases[] = {
        {0, "155.475", "5.00", "5.00", ""},
        {0, "155.475", "6.25", "6.25", ""},
        {0, "155.475", "", "6.25", ""},  // the editor's pick
        {0, "155.475", "5", "5.00", ""},
        {0, "146.52", "6.25", "5.00",
         "line 2, channel 1: TStep '6.25' stored as '5.00' (kept as the nearest step the radio has that holds the frequency)"},
        {0, "151.82", "12.50", "5.00",
         "line 2, channel 1: TStep '12.50' stored as '5.00' (kept as the nearest step the radio has that holds the frequency)"},
        {0, "146.52", "fast", "5.00",
         "line 2, channel 1: TStep 'fast' stored as '5.00' (not a step: kept as the one the frequency takes)"},
        {1, "151.0025", "2.50", "2.50", ""},
        {1, "151.005", "2.50", "2.50", ""},
        {1, "151.0025", "5.00", "2.50",
         "line 2, channel 1: TStep '5.00' stored as '2.50' (kept as the nearest step the radio has that holds the frequency)"},
        {2, "151.00125", "2.50", "1.25", ""},  // how export writes 1.25 kHz, which CHIRP's steps lack
        {2, "150.005", "2.50", "1.25", ""},
        {2, "150.005", "5.00", "5.00", ""},
        {3, "150.000", "10.00", "10.00", ""},
        {3, "150.000", "12.50", "12.50", ""},
        {3, "150.010", "12.50", "10.00",
         "line 2, channel 1: TStep '12.50' stored as '10.00' (kept as the nearest step the radio has that holds the frequency)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Location 1 becomes channel index 0. An empty Duplex makes the channel simplex, and TStep
        // comes from the case.
        const std::string row = std::string("1,X,") + c.freq + ",,,,,,,,,,FM," + c.step + ",,,,,,,";
        RadioData data = RadioDocument(4);
        data.hardware.channelStepSet = static_cast<std::uint8_t>(c.set);
        StoreAllToImage(data);
        test::ScriptedPrompter prompter;
        const ImportResult r = ImportChannelCsv(data, std::string(kHeader) + row + "\r\n", {}, prompter);
        ASSERT_TRUE(r.Applied()) << row;
        const ChannelEntry& e = data.channels.channels[0];
        char stored[16];
        // StepSize gives hundredths of a kHz, as the 500 for 5 kHz below shows; dividing by 100
        // and printing "%.2f" yields "5.00" to compare.
        std::snprintf(stored, sizeof stored, "%.2f", StepSize(e.Field(rec::kRxStepCode), c.set) / 100.0);
        EXPECT_EQ(std::string(stored), c.stored) << c.set << " " << row;
        // Simplex: the transmit step is the same wherever TStep holds.
        EXPECT_EQ(e.Field(rec::kTxStepCode), e.Field(rec::kRxStepCode)) << row;
        EXPECT_EQ(CellText(data, 0, kColReceive), CellText(data, 0, kColTransmit)) << row;
        const auto notes = ImportNoteLines(r);
        std::string stepNote;
        // Only the note about TStep is compared; any other note the row produces is ignored here.
        for (const std::string& n : notes)
            if (n.find("TStep") != std::string::npos) stepNote = n;
        EXPECT_EQ(stepNote, c.note) << c.set << " " << row;
        // The image holds the step the channel does.
        RadioData reloaded = data;
        LoadAllFromImage(reloaded);
        EXPECT_EQ(CellText(reloaded, 0, kColReceive), CellText(data, 0, kColReceive)) << row;
        EXPECT_EQ(reloaded.channels.channels[0].Field(rec::kRxStepCode), e.Field(rec::kRxStepCode)) << row;
    }
}

// Exported and imported back, a list changes no byte of its document: steps
// the editor would not pick, 1.25 kHz, odd splits, both power levels. Into
// a new document the receive steps and every value exported go in as they
// were, and what that document exports is the same list.
TEST(ChirpCsv, OwnListReadBackChangesNoByte) {
    // The round trip is repeated for each of the four step sets, since step codes mean different
    // sizes in each.
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set);
        RadioData data = StepRadio(set);
        const std::vector<std::uint8_t> before = ChannelBytes(data);
        const std::string list = ExportChirpCsv(data);
        test::ScriptedPrompter prompter;
        const ImportResult r = ImportChannelCsv(data, list, {}, prompter);
        ASSERT_TRUE(r.Applied());
        EXPECT_EQ(ImportNoteLines(r), std::vector<std::string>{});
        // Importing a list back into its own document must leave every image byte unchanged,
        // including steps the editor would not have picked.
        EXPECT_EQ(ChannelBytes(data), before);

        RadioData fresh = RadioDocument(8);
        // The fresh document must use the same step set before importing, or the same step codes
        // would stand for other sizes.
        fresh.hardware.channelStepSet = static_cast<std::uint8_t>(set);
        StoreAllToImage(fresh);
        ASSERT_TRUE(ImportChannelCsv(fresh, list, {}, prompter).Applied());
        EXPECT_EQ(ExportChirpCsv(fresh), list);
        for (std::size_t n = 0; n < 8; ++n)
            EXPECT_EQ(fresh.channels.channels[n].Field(rec::kRxStepCode),
                      data.channels.channels[n].Field(rec::kRxStepCode))
                << n;
    }
}

// TQ47_TEST_DATA is the data directory given at build time. Binary mode keeps CRLF bytes as CHIRP
// wrote them, and empty text flags a missing file.
std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(TQ47_TEST_DATA) + "/chirp/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// Lists CHIRP itself wrote (tests/data/chirp/README.md says what each holds).
TEST(ChirpCsv, ListsChirpWroteImportAsTheirReadmeSays) {
    test::ScriptedPrompter prompter;
    ImportOptions skip;
    skip.skipRefused = true;
    {
        // Ten dealer channels: the CTCSS-to-DCS cross is refused, the long
        // name cut, 2 W mapped to the low level, a 12.5 kHz step the radio
        // lacks kept as 5 kHz; everything else goes in as CHIRP wrote it.
        const std::string list = ReadSample("dealer-vhf.csv");
        RadioData data = RadioDocument(10);
        const RadioImage before = data.image;
        // One refused row blocks the whole list until skipRefused is set. Then nine of the ten
        // rows go in.
        ImportResult r = ImportChannelCsv(data, list, {}, prompter);
        EXPECT_FALSE(r.Applied());
        EXPECT_EQ(data.image, before);
        r = ImportChannelCsv(data, list, skip, prompter);
        ASSERT_TRUE(r.Applied());
        EXPECT_EQ(r.imported, 9);
        EXPECT_EQ(r.refusedRows, 1);
        // clang-format off
        EXPECT_EQ(ImportNoteLines(r), (std::vector<std::string>{
            "line 6, channel 5: Power '2.0W' stored as 'L' (mapped to the radio's L level)",
            "line 6, channel 5: TStep '12.50' stored as '5.00' (kept as the nearest step the radio has that holds the frequency)",
            "line 10, channel 9: refused: CrossMode 'Tone->DTCS': CTCSS one way and DCS the other: a channel holds one tone kind",
            "line 11, channel 10: Name 'WIDENAME1234' stored as 'WIDENAME' (the radio's tag: 8 of its characters, capitals)",
        }));
        // clang-format on
        const auto kept = [&](int n) { return Kept(data, n - 1); };
        EXPECT_EQ(kept(1), (std::vector<std::string>{"W", "DISPATCH", "155.47500", "155.47500", "CTCSS", "156.7",
                                                     "156.7", "H", "scan"}));
        EXPECT_EQ(kept(2), (std::vector<std::string>{"W", "RPT-IN  ", "146.94000", "146.34000", "CTCSS", "Off", "100.0",
                                                     "H", "scan"}));
        EXPECT_EQ(kept(3), (std::vector<std::string>{"W", "RPT2    ", "147.19500", "147.79500", "CTCSS", "123.0",
                                                     "123.0", "L", "scan"}));
        EXPECT_EQ(kept(4), (std::vector<std::string>{"W", "DCS-054 ", "145.23000", "144.63000", "DCS", "054", "054",
                                                     "H", "scan"}));
        EXPECT_EQ(kept(5), (std::vector<std::string>{"N", "MURS1   ", "151.82000", "151.82000", "-----", "-----",
                                                     "-----", "L", "scan"}));
        EXPECT_EQ(kept(6), (std::vector<std::string>{"W", "WORKSPLT", "158.98500", "153.78500", "-----", "-----",
                                                     "-----", "H", "scan"}));
        EXPECT_EQ(kept(7), (std::vector<std::string>{"W", "RXONLY  ", "162.55000", "---.-----", "-----", "-----",
                                                     "-----", "H", "skip"}));
        EXPECT_EQ(kept(8), (std::vector<std::string>{"W", "CROSS   ", "154.28000", "154.28000", "CTCSS", "103.5",
                                                     "100.0", "H", "scan"}));
        // The refused Tone->DTCS row is channel 9, index 8, which must be left as a fresh document
        // has it.
        EXPECT_EQ(Kept(data, 8), Kept(RadioDocument(10), 8));  // the refused row's channel
        // 155.475 MHz with CHIRP's 5 kHz, not the 6.25 kHz the editor picks.
        EXPECT_EQ(StepSize(data.channels.channels[0].Field(rec::kRxStepCode), 0), 500);
    }
    {
        // Numbered from 0: channel 0 is none of the radio's; --group puts
        // the rows into a group's channels in order.
        const std::string list = ReadSample("from-zero.csv");
        RadioData data = RadioDocument(4);
        // Location 0 names no channel, so without a group the import is refused before any row is
        // applied.
        ImportResult r = ImportChannelCsv(data, list, {}, prompter);
        EXPECT_FALSE(r.Applied());
        EXPECT_EQ(ImportNoteLines(r),
                  std::vector<std::string>{"line 2: refused: Location '0': no channel of the radio (1 to 200); "
                                           "--group puts rows into a group's channels"});
        ImportOptions group;
        group.group = 0;
        // With group 0 the three rows take channel indices 0, 1 and 2 in file order.
        r = ImportChannelCsv(data, list, group, prompter);
        ASSERT_TRUE(r.Applied());
        EXPECT_EQ(r.imported, 3);
        EXPECT_EQ(CellText(data, 0, kColTag), "CH ZERO ");
        EXPECT_EQ(CellText(data, 1, kColEncode), " 77.0");
        EXPECT_EQ(CellText(data, 2, kColTransmit), "147.60000");
    }
    {
        // Four rows the radio cannot hold, all listed at once; one that fits.
        const std::string list = ReadSample("not-for-this-radio.csv");
        RadioData data = RadioDocument(5);
        // All four unfit rows are listed by the first pass. With skipRefused the same notes appear
        // again, and only the fifth row is applied.
        ImportResult r = ImportChannelCsv(data, list, {}, prompter);
        EXPECT_FALSE(r.Applied());
        const std::vector<std::string> refusals = {
            "line 2, channel 1: refused: Frequency '121.500000': outside the radio's band (VHF 134.00000 to "
            "174.00000 MHz)",
            "line 3, channel 2: refused: Frequency '446.000000': outside the radio's band (VHF 134.00000 to "
            "174.00000 MHz)",
            "line 4, channel 3: refused: DtcsPolarity 'RN': reversed DCS polarity: the radio has none",
            "line 5, channel 4: refused: Frequency '98.100000': outside the radio's band (VHF 134.00000 to "
            "174.00000 MHz)",
        };
        EXPECT_EQ(ImportNoteLines(r), refusals);
        r = ImportChannelCsv(data, list, skip, prompter);
        ASSERT_TRUE(r.Applied());
        EXPECT_EQ(r.imported, 1);
        EXPECT_EQ(ImportNoteLines(r), refusals);
        EXPECT_EQ(CellText(data, 4, kColTag), "GOOD    ");
    }
}

// Every row is looked at before the import is refused, so one pass lists
// every refusal; two rows for one channel are refused with both lines.
TEST(ChannelListCsv, EveryRefusalAndDuplicateIsListedInOnePass) {
    // Row B is both out of band and AM, but the notes show one refusal per row, and for B it is
    // the Frequency one. Row D repeats Location 1.
    const std::string list = std::string(kHeader) +
                             "1,A,146.52,,,,,,,,,,FM,,,,,,,,\r\n"
                             "2,B,127.5,,,,,,,,,,AM,,,,,,,,\r\n"
                             "3,C,146.55,,,,,,,,,,FM,,,,,,,,\r\n"
                             "1,D,146.58,,,,,,,,,,FM,,,,,,,,\r\n"
                             "4,E,146.61,,,TSQL-R,,,,,,,FM,,,,,,,,\r\n";
    RadioData data = RadioDocument(4);
    const RadioImage before = data.image;
    test::ScriptedPrompter prompter;
    const std::vector<std::string> refusals = {
        "line 3, channel 2: refused: Frequency '127.5': outside the radio's band (VHF 134.00000 to 174.00000 MHz)",
        "line 5, channel 1: refused: Location '1': line 2 names channel 1 too: one row per channel (--group fills "
        "a group's channels in order)",
        "line 6, channel 4: refused: Tone 'TSQL-R': reversed squelch: the radio has none",
    };
    ImportResult r = ImportChannelCsv(data, list, {}, prompter);
    EXPECT_FALSE(r.Applied());
    EXPECT_EQ(r.refusedRows, 3);
    // Counts the two rows, A and C, that would go in, even though nothing is applied.
    EXPECT_EQ(r.imported, 2);  // would be
    EXPECT_EQ(ImportNoteLines(r), refusals);
    EXPECT_EQ(data.image, before);

    ImportOptions skip;
    skip.skipRefused = true;
    r = ImportChannelCsv(data, list, skip, prompter);
    ASSERT_TRUE(r.Applied());
    EXPECT_EQ(ImportNoteLines(r), refusals);
    // The first row naming a channel wins; the later row D is the one refused as the duplicate.
    EXPECT_EQ(CellText(data, 0, kColTag), "A       ");  // the first row of channel 1
    EXPECT_EQ(CellText(data, 2, kColTag), "C       ");

    // Filling a group, rows go in order whatever their Location says.
    ImportOptions group;
    group.group = 0;
    group.skipRefused = true;
    RadioData filled = RadioDocument(4);
    // Rows A to E take indices 0 to 4 in order. B and E are refused, leaving A, C and D imported,
    // with D on index 3.
    r = ImportChannelCsv(filled, list, group, prompter);
    ASSERT_TRUE(r.Applied());
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(CellText(filled, 3, kColTag), "D       ");  // row B took channel 2 and was refused

    // tq47's own list: Chn twice.
    std::vector<TextRow> rows = ChannelRows(RadioDocument(4));
    rows[3][0] = rows[1][0];
    RadioData own = RadioDocument(4);
    r = ImportChannelCsv(own, RowsAsCsv(ChannelRowHeader(), rows), {}, prompter);
    EXPECT_FALSE(r.Applied());
    ASSERT_EQ(ImportNoteLines(r).size(), 1u);
    EXPECT_EQ(ImportNoteLines(r)[0],
              "line 5, channel 2: refused: Chn '2': line 3 names channel 2 too: one row per "
              "channel (--group fills a group's channels in order)");
}

// The notes are read by a person: in another language their words change
// while the file's columns and values, and the radio's band, stay as they
// are; in English they stay byte for byte what they were.
TEST(ChannelListCsv, NotesAreTranslatedButKeepTheFilesValues) {
    const struct {
        std::string list;
        const char* english;
        std::vector<std::string> kept;
    } cases[] = {
        {std::string(kHeader) + "2,B,127.5,,,,,,,,,,FM,,,,,,,,\r\n",
         "line 2, channel 2: refused: Frequency '127.5': outside the radio's band (VHF 134.00000 to 174.00000 MHz)",
         {"Frequency '127.5'", "VHF 134.00000", "174.00000"}},
        {std::string(kHeader) + "4,E,146.61,,,TSQL-R,,,,,,,FM,,,,,,,,\r\n",
         "line 2, channel 4: refused: Tone 'TSQL-R': reversed squelch: the radio has none",
         {"Tone 'TSQL-R'"}},
        {std::string(kHeader) + "3,C,146.52,,,,,,,,,,FM,,,0.5W,,,,,\r\n",
         "line 2, channel 3: Power '0.5W' stored as 'L' (mapped to the radio's L level)",
         {"Power '0.5W'", "'L'"}},
        {std::string(kHeader) + "9,\"open\n", "not a CSV file: line 2: a quoted field is never closed", {"2"}},
    };
    test::ScriptedPrompter prompter;
    const auto shown = [&](const std::string& list) {
        RadioData data = RadioDocument(4);
        const ImportResult r = ImportChannelCsv(data, list, {}, prompter);
        std::string text = r.error;
        for (const std::string& line : ImportNoteLines(r)) text += line;
        return text;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.list), c.english);
        // The language is set back to English right after the pseudo run, so the next case's
        // English comparison still holds.
        ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
        const std::string pseudo = shown(c.list);
        ASSERT_TRUE(SetLanguage("", {}));
        EXPECT_NE(pseudo, c.english);
        // Each kept fragment, a file value or the band limits, must appear unchanged in the
        // translated text.
        for (const std::string& k : c.kept) EXPECT_NE(pseudo.find(k), std::string::npos) << k << " in " << pseudo;
    }
}

// What was taken silently: a header naming a column twice (which one holds
// the values?), a group tq47's own list says otherwise than the document
// holds it, and bytes that are no UTF-8 echoed raw in the notes.
TEST(ChannelListCsv, DoubledColumnsChangedGroupsAndBytesThatAreNoUtf8) {
    test::ScriptedPrompter prompter;
    const struct {
        std::string text;
        const char* error;
    } files[] = {
        {"Location,Frequency,Name,frequency \r\n1,146.52,A,147.00\r\n",
         "the header names the column 'Frequency' twice (columns 2 and 4): which one holds the values?"},
        {"Chn,Group,Programmed,TAG,TAG\r\n1,1,1,A,B\r\n",
         "the header names the column 'TAG' twice (columns 4 and 5): which one holds the values?"},
        {"Chn,Group,Group\r\n1,1,2\r\n",
         "the header names the column 'Group' twice (columns 2 and 3): which one holds the values?"},
    };
    // A column named twice is a whole-file error before any row is read. Letter case and a
    // trailing space do not make 'frequency ' a different column.
    for (const auto& f : files) {
        RadioData data = RadioDocument(4);
        const RadioImage before = data.image;
        const ImportResult r = ImportChannelCsv(data, f.text, {}, prompter);
        EXPECT_EQ(r.error, f.error);
        EXPECT_EQ(data.image, before);
    }
    // Columns the import does not read may repeat, and so may empty ones.
    RadioData data = RadioDocument(4);
    // Comment is not read by the import, and empty header names are not either, so repeating them
    // is accepted.
    EXPECT_TRUE(
        ImportChannelCsv(data, "Location,Frequency,Comment,Comment,,\r\n1,146.52,a,b,,\r\n", {}, prompter).Applied());

    // tq47's list says channel 3 is in group 2; the document's counts keep
    // it in group 1, and channel 9 joins group 1 as it grows.
    std::vector<TextRow> rows = ChannelRows(RadioDocument(8));
    rows[2][1] = "2";
    TextRow ninth = rows[7];
    ninth[0] = rows[8][0];
    ninth[1] = "3";
    rows[8] = ninth;
    RadioData own = RadioDocument(8);
    ImportResult r = ImportChannelCsv(own, RowsAsCsv(ChannelRowHeader(), rows), {}, prompter);
    // Both group claims are overridden by the groups' channel counts, and group 1 grows to include
    // channel 9, each said in a note.
    ASSERT_TRUE(r.Applied());
    EXPECT_EQ(ImportNoteLines(r),
              (std::vector<std::string>{
                  "line 4, channel 3: Group '2' stored as '1' (a channel's group follows the groups' channel counts "
                  "(Channel Allocation))",
                  "line 10, channel 9: Group '3' stored as '1' (a channel's group follows the groups' channel "
                  "counts (Channel Allocation))",
                  "group 1 grows to 9 channels to hold channels 9 to 9, which were in no group",
              }));

    // Bytes that are no UTF-8 (a Latin-1 name, a cut character, an overlong
    // slash) as \xNN; UTF-8 and the 40-byte cut whole characters.
    const struct {
        std::string name;
        std::string shown;
    } names[] = {
        {"Caf\xE9", "Caf\\xe9"},
        {"\xC3\xA9t\xC3", "\xC3\xA9t\\xc3"},
        {"a\xC0\xAF", "a\\xc0\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"tab\there", "tab\\x09here"},
        {std::string(39, 'x') + "\xE2\x82\xAC" + "y", std::string(39, 'x') + "\xE2\x82\xAC..."},
    };
    // Each name is quoted into a row for channel 1. The one note, about the name stored otherwise,
    // shows bytes that are not UTF-8 as lowercase \xNN.
    for (const auto& n : names) {
        RadioData d = RadioDocument(4);
        const ImportResult nr = ImportChannelCsv(
            d, std::string(kHeader) + "1,\"" + n.name + "\",146.52,,,,,,,,,,FM,,,,,,,,\r\n", {}, prompter);
        ASSERT_EQ(nr.notes.size(), 1u) << n.shown;
        // The last name shows the cut at 40 bytes: the euro sign starting at byte 39 is kept whole
        // even though it ends past byte 40, and what follows becomes "...".
        EXPECT_EQ(nr.notes[0].given, n.shown);
    }
}

}  // namespace
}  // namespace tq47
