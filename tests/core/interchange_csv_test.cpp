// Channel lists as CSV: the reader (quotes, line ends, comments), CHIRP rows
// written from the channels and read back through the editor's rules, every
// tone mode, what an import says about values stored otherwise and rows it
// refuses, all or nothing, and the group a list can fill.
#include <gtest/gtest.h>

#include "core/scripted_prompter.h"
#include "support/documents.h"

#include "core/editor/cell_text.h"
#include "core/editor/channel_rows.h"
#include "core/editor/channel_script.h"
#include "core/document/demo_document.h"
#include "core/image/tones.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/csv_reader.h"

namespace tq47 {
namespace {

using test::RadioDocument;

TEST(CsvReader, QuotesLineEndsCommentsAndBrokenText) {
    const CsvTable t =
        ReadCsv("\xEF\xBB\xBF# comment, \"not a record\"\r\na,\"b,c\",\"d\"\"e\"\r\n\r\n\"multi\nline\",,\nx");
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].fields, (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(t.records[0].line, 2);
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
    for (const auto& b : broken) {
        const CsvTable r = ReadCsv(b.text);
        EXPECT_EQ(r.error, b.error) << b.text;
        EXPECT_TRUE(r.records.empty());
    }
    EXPECT_EQ(ReadCsv(std::string("a\0b", 3)).error, "line 1: holds a NUL byte");
}

// A radio with channels of every tone mode the radio has, set as a user
// would set them.
RadioData ToneRadio() {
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
    data.channels.groups[0].tag = "FIRE    ";
    StoreAllToImage(data);
    LoadAllFromImage(data);
    return data;
}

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
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], kChirpHeader);
    // clang-format off
    const char* rows[] = {
        "1,CHAN-001,150.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,Group 1 FIRE,,,,",
        "2,CALL 1,150.000000,+,5.000000,TSQL,88.5,100.0,023,NN,023,Tone->Tone,NFM,6.25,,High,Group 1 FIRE,,,,",
        "3,CHAN-003,150.000000,off,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,Group 1 FIRE,,,,",
        "4,CHAN-004,150.000000,+,0.600000,Tone,71.9,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,Group 1 FIRE,,,,",
        "5,CHAN-005,150.000000,+,5.000000,Cross,123.0,100.0,023,NN,023,Tone->Tone,FM,6.25,,Low,Group 1 FIRE,,,,",
        "6,CHAN-006,150.000000,+,5.000000,DTCS,88.5,88.5,754,NN,023,Tone->Tone,FM,6.25,S,High,Group 1 FIRE,,,,",
        "7,CHAN-007,150.000000,+,5.000000,Cross,88.5,88.5,023,NN,023,DTCS->,FM,6.25,,High,Group 1 FIRE,,,,",
        "8,CHAN-008,150.000000,+,5.000000,Cross,88.5,88.5,026,NN,025,DTCS->DTCS,FM,6.25,,High,Group 1 FIRE,,,,",
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(lines[i + 1], rows[i]) << i;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// The columns an exchange through CHIRP keeps (leading spaces cut).
std::vector<std::string> Kept(const RadioData& data, int channel) {
    std::vector<std::string> out;
    for (int col :
         {kColWideNarrow, kColTag, kColReceive, kColTransmit, kColToneType, kColDecode, kColEncode, kColPowerH})
        out.push_back(Trimmed(CellText(data, channel, col)));
    out.push_back(CellText(data, channel, kColScan) == "-" ? "skip" : "scan");
    return out;
}

TEST(ChirpCsv, WhatExportWritesImportGivesBack) {
    const RadioData source = ToneRadio();
    RadioData target = RadioDocument(1);
    test::ScriptedPrompter prompter;
    const ImportResult r = ImportChannelCsv(target, ExportChirpCsv(source), {}, prompter);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.Applied());
    EXPECT_EQ(r.imported, 8);
    // Channels 2 to 8 were in no group: the grid would never show them.
    EXPECT_EQ(ImportNoteLines(r),
              std::vector<std::string>{"group 1 grows to 8 channels to hold channels 2 to 8, which were in no group"});
    EXPECT_EQ(target.channels.GroupChannelCount(0), 8);
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(target.channels.channels[static_cast<std::size_t>(n)].Programmed()) << n;
        EXPECT_EQ(Kept(target, n), Kept(source, n)) << n;
    }
    // The image holds what the working objects say.
    RadioData reloaded = target;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(ChannelRows(reloaded), ChannelRows(target));
}

constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
    "TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

TEST(ChirpCsv, HandMadeRowsImportAsTheReportSays) {
    // clang-format off
    const struct {
        const char* row;   // after the header
        const char* note;  // the report's line, "" when the row goes in as given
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
        {"2,X,146.520000,,,,,,,,,,FM,,,5.0W,,,,,",
         "line 2, channel 2: Power '5.0W' stored as 'H' (mapped to the radio's H level)",
         {"W", "X       ", "146.52000", "146.52000", "-----", "-----", "-----", "H", "scan"}},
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
        RadioData data = RadioDocument(4);
        const RadioImage before = data.image;
        const std::vector<std::string> untouched = Kept(data, 1);
        test::ScriptedPrompter prompter;
        const ImportResult r = ImportChannelCsv(data, std::string(kHeader) + c.row + "\r\n", {}, prompter);
        ASSERT_EQ(r.error, "") << c.row;
        const auto notes = ImportNoteLines(r);
        EXPECT_EQ(notes.empty() ? "" : notes[0], c.note) << c.row;
        EXPECT_LE(notes.size(), 1u) << c.row;
        if (c.kept.empty()) {
            EXPECT_FALSE(r.Applied()) << c.row;
            EXPECT_EQ(data.image, before) << c.row;
            EXPECT_EQ(Kept(data, 1), untouched) << c.row;
        } else {
            EXPECT_TRUE(r.Applied()) << c.row;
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
    RadioData data = RadioDocument(10);
    const RadioImage before = data.image;
    test::ScriptedPrompter prompter;
    ImportResult r = ImportChannelCsv(data, list, {}, prompter);
    EXPECT_FALSE(r.Applied());
    EXPECT_EQ(data.image, before);
    EXPECT_EQ(r.refusedRows, 1);

    ImportOptions skip;
    skip.skipRefused = true;
    r = ImportChannelCsv(data, list, skip, prompter);
    EXPECT_TRUE(r.Applied());
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.refusedRows, 1);
    EXPECT_EQ(CellText(data, 2, kColTag), "A B     ");  // the comma is no radio character
    EXPECT_EQ(CellText(data, 2, kColDecode), "065");
    EXPECT_EQ(CellText(data, 2, kColEncode), "065");
    EXPECT_EQ(Kept(data, 3), Kept(RadioDocument(10), 3));  // the refused row's channel
    EXPECT_EQ(CellText(data, 4, kColWideNarrow), "N");
    // The image holds what was imported.
    RadioData reloaded = data;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(ChannelRows(reloaded), ChannelRows(data));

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
    for (int i = 0; i < 5; ++i)
        rows += "99,G" + std::to_string(i) + ",150.0" + std::to_string(i) + "0000,,,,,,,,,,FM,,,,,,,,\r\n";
    list += rows;
    RadioData data = RadioDocument(10);
    data.channels.groups[0].count = 6;
    data.channels.groups[1].count = 3;  // channels 7 to 9; 190 left
    StoreAllToImage(data);
    ImportOptions options;
    options.group = 1;
    test::ScriptedPrompter prompter;
    const ImportResult r = ImportChannelCsv(data, list, options, prompter);
    ASSERT_TRUE(r.Applied()) << (ImportNoteLines(r).empty() ? "" : ImportNoteLines(r)[0]);
    EXPECT_EQ(data.channels.GroupChannelCount(1), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CellText(data, 6 + i, kColTag), "G" + std::to_string(i) + "      ") << i;
    EXPECT_EQ(CellText(data, 6, kColReceive), "150.00000");

    // A group with groups after it keeps its size: the rest is refused.
    options.group = 0;
    const ImportResult full = ImportChannelCsv(data, list + rows, options, prompter);
    EXPECT_FALSE(full.Applied());
    ASSERT_FALSE(full.notes.empty());
    EXPECT_EQ(ImportNoteLines(full).back(), "line 8: refused: group 1 has no room for more channels (6 at most)");
}

TEST(ChannelListCsv, Tq47sOwnListGoesBackWhole) {
    RadioData source = ToneRadio();
    source.channels.channels[2].SetField(rec::kTot, 1);
    source.channels.channels[3].extra[1] = 0x0B;  // squelch -3
    source.channels.groups[0].priority = 2;
    StoreAllToImage(source);
    LoadAllFromImage(source);
    RadioData target = RadioDocument(8);
    test::ScriptedPrompter prompter;
    const ImportResult r = ImportChannelCsv(target, RowsAsCsv(ChannelRowHeader(), ChannelRows(source)), {}, prompter);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.format, ChannelCsvFormat::kTq47);
    EXPECT_EQ(ImportNoteLines(r), std::vector<std::string>{});
    EXPECT_EQ(r.imported, 200);
    EXPECT_EQ(ChannelRows(target), ChannelRows(source));
}

// A list this program wrote, read back into the document it came from,
// refuses nothing. tq47's own list then reads as it did. CHIRP's rows set
// the frequencies again, and with them the flags and the step code (TStep)
// the editor gives them; read back a second time, nothing changes.
TEST(ChannelListCsv, ListsReadBackIntoTheirOwnDocumentUnchanged) {
    RadioData demo;
    MakeDemoDocument(demo);
    // Programmed channels as a new document leaves them: no transmit
    // frequency, and option bits their receive frequency would not set.
    RadioData defaults = RadioDocument(8);
    defaults.channels.groups[1].count = 4;
    for (std::size_t n = 8; n < 12; ++n) defaults.channels.channels[n].SetProgrammed(true);
    StoreAllToImage(defaults);
    for (const RadioData* doc : {&demo, &defaults}) {
        for (const bool chirp : {false, true}) {
            SCOPED_TRACE(chirp ? "CHIRP" : "tq47");
            RadioData target = *doc;
            const std::string text = chirp ? ExportChirpCsv(target) : RowsAsCsv(ChannelRowHeader(), ChannelRows(target));
            test::ScriptedPrompter prompter;
            const ImportResult r = ImportChannelCsv(target, text, {}, prompter);
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(ImportNoteLines(r), std::vector<std::string>{});
            if (!chirp) {
                EXPECT_EQ(ChannelRows(target), ChannelRows(*doc));
                continue;
            }
            const std::string again = ExportChirpCsv(target);
            EXPECT_EQ(ImportNoteLines(ImportChannelCsv(target, again, {}, prompter)), std::vector<std::string>{});
            EXPECT_EQ(ExportChirpCsv(target), again);
        }
    }
}

}  // namespace
}  // namespace tq47
