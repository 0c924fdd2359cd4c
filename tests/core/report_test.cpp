/*
 * Checks the printed report built from a document. Each test starts from a new document, changes
 * either image bits or the working objects, and wraps a snapshot of the document and a file name
 * in a Report. Pages are numbered from 1: page 1 holds the settings, the last page holds
 * signalling, and the channel pages lie between them. Image bits changed directly are loaded into
 * the working objects before the report is made, because the snapshot stores the working objects
 * back into its image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/documents.h"

#include "core/image/tones.h"
#include "core/report/report.h"

namespace tq47 {
namespace {

using test::NewDocument;

// The default path has a directory and a space. The settings page expects only "fleet 7.tqd", so
// the report drops the directory and keeps the space.
Report MakeReport(const RadioData& data, const std::string& file = "/home/dealer/radios/fleet 7.tqd") {
    return Report(TakeReportSnapshot(data, file));
}

// The line of `lines` that starts with `prefix`, or "(none)".
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind(prefix, 0) can only match at position 0, so this is a starts-with test. The first
    // matching line wins.
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    // A sentinel string lets a missing line be compared with EXPECT_EQ like any other text.
    return "(none)";
}

// Bits `shift`.. of image byte `offset` set to `value` (the others kept).
std::function<void(RadioData&)> SetBits(std::size_t offset, int shift, int width, int value) {
    // The lambda captures by value, so a Case can store it and apply it later to a fresh document.
    return [=](RadioData& d) {
        // Example: width 3, shift 5 gives mask 0xE0. With value 3 the byte becomes (old & 0x1F) |
        // 0x60. Value bits beyond the width are dropped by the mask.
        const int mask = ((1 << width) - 1) << shift;
        d.image[offset] = static_cast<std::uint8_t>((d.image[offset] & ~mask) | ((value << shift) & mask));
    };
}

// The first `count` channels of each group programmed, with frequencies.
void Allocate(RadioData& d, std::vector<int> counts) {
    // Groups beyond the end of counts must end with count 0, so every group is cleared first.
    for (auto& g : d.channels.groups) g.count = 0;
    // n runs on across groups. Group 0 takes channels 0 to counts[0]-1, and the next group starts
    // where it stopped.
    int n = 0;
    for (std::size_t g = 0; g < counts.size(); ++g) {
        d.channels.groups[g].count = static_cast<std::uint8_t>(counts[g]);
        for (int i = 0; i < counts[g]; ++i, ++n) {
            auto& c = d.channels.channels[static_cast<std::size_t>(n)];
            c.SetProgrammed(true);
            // The frequency unit is 10 Hz, so channel 0 sits at 150 MHz and each later channel is
            // 12.5 kHz higher. Every allocated channel then has a receive frequency and counts as
            // in use.
            c.rxFrequency = 15000000 + 1250 * n;
        }
    }
    // Storing and then loading leaves the working objects exactly as loading the image would make
    // them, which is the state the report sees.
    StoreAllToImage(d);
    LoadAllFromImage(d);
}

// Checks the whole settings page of a new document. The trailing spaces in some expected lines are
// part of fixed-width value fields.
TEST(Report, SettingsPageOfANewDocumentLineByLine) {
    const Report report = MakeReport(NewDocument());
    const std::vector<std::string> expected = {
        "       ****************************************************",
        "       *****  Corvid  TR-640 Portable Transceiver *****",
        "       ****************************************************",
        "",
        "                                                   File Name: fleet 7.tqd",
        "",
        "",
        "Serial No:  9D010001",
        "",
        "",
        "Hardware Environments",
        "",
        "     Band:                 VHF",
        "     Ref Xtal:             21.60MHz",
        "     First IF:             22.05MHz",
        "     Local Offset:         Lower",
        "     Channel Spacing:      5,6.25kHz",
        "",
        "     Encryption Device:    Yes",
        "     16 Keypad:            Yes",
        "     Sub CPU:              No      ",
        "",
        "",
        "Power Saving Parameters",
        "",
        "     Tx Timeout Timer:     0.5 mins",
        "     TOT Penalty Timer:    0   secs",
        "     PTT Release Timer:    0   secs",
        "",
        "",
        "Scan Parameters",
        "",
        "     Dual Watch Time:      500  msec",
        "     Scan Resume Time 1:   0.25 secs",
        "     Scan Resume Time 2:   2    secs",
        "     Talk Back:            Disabled",
        "     Revert Channel:       Start Channel    ",
        "",
        "",
        "Key Definition",
        "",
        "     Set Mode:             Enabled ",
        "     PTT Lock:             Off",
        "     Dial Lock:            Off",
        "     Key Lock:             Off",
        "     Monitor Key:          None            ",
        "     Lamp Key:             None            ",
        "     SEL 1 Key:            None            ",
        "     SEL 2 Key:            None            ",
        "     [A] Key:              None            ",
        "     [B] Key:              None            ",
        "     [C] Key:              None            ",
        "     [D] Key:              None            ",
        "     Toggle SW [A]:        None            ",
        "     Toggle SW [|]:        None            ",
        "     Toggle SW [B]:        None            ",
        "",
        "",
        "     Power on condition:   Back up",
    };
    const auto lines = report.PageLines(1);
    // The size is checked first, so the loop never indexes past the shorter vector.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST(Report, SettingsPageValuesByImageChange) {
    struct Case {
        const char* what;
        std::function<void(RadioData&)> change;
        const char* prefix;
        const char* expected;
    };
    // Each case sets one field's bits and names the line prefix to look up. The "past its list"
    // cases check that a raw value with no text prints "?" and does not fail.
    const Case cases[] = {
        {"transmit timer index 3, left-aligned", SetBits(0x61, 5, 3, 3), "     Tx Timeout",
         "     Tx Timeout Timer:     3   mins"},
        {"transmit timer index 7", SetBits(0x61, 5, 3, 7), "     Tx Timeout", "     Tx Timeout Timer:     7   mins"},
        {"penalty timer 20", SetBits(0x61, 2, 2, 2), "     TOT Penalty", "     TOT Penalty Timer:    20  secs"},
        {"release timer 5", SetBits(0x61, 0, 2, 3), "     PTT Release", "     PTT Release Timer:    5   secs"},
        {"channel step set 3", SetBits(0x80, 6, 2, 3), "     Channel Spacing", "     Channel Spacing:      10,12.5kHz"},
        {"no 16 keypad", SetBits(0x1B, 7, 1, 1), "     16 Keypad", "     16 Keypad:            No "},
        {"dual watch 3000", SetBits(0x5E, 0, 4, 10), "     Dual Watch", "     Dual Watch Time:      3000 msec"},
        {"dual watch past its list", SetBits(0x5E, 0, 4, 13), "     Dual Watch",
         "     Dual Watch Time:      ?    msec"},
        {"resume time 2 at 60", SetBits(0x5F, 4, 4, 15), "     Scan Resume Time 2",
         "     Scan Resume Time 2:   60   secs"},
        {"talk back", SetBits(0x5E, 4, 1, 1), "     Talk Back", "     Talk Back:            Enabled "},
        {"revert to the last busy channel", SetBits(0x70, 3, 2, 3), "     Revert",
         "     Revert Channel:       Last Busy Channel"},
        {"set mode inhibited", SetBits(0x72, 5, 1, 1), "     Set Mode", "     Set Mode:             Disabled"},
        {"PTT lock", SetBits(0x70, 1, 1, 1), "     PTT Lock", "     PTT Lock:             On "},
        {"monitor key ACC 1 (code 19)", SetBits(0x65, 0, 8, 19), "     Monitor Key",
         "     Monitor Key:          ACC 1           "},
        {"[D] key ACC 2 (code 20)", SetBits(0x68, 0, 8, 20), "     [D] Key",
         "     [D] Key:              ACC 2           "},
        {"[A] key Scan", SetBits(0x67, 0, 8, 3), "     [A] Key", "     [A] Key:              Scan            "},
        {"lamp key with no function", SetBits(0x64, 0, 8, 0x40), "     Lamp Key", "     Lamp Key:             ?"},
        {"toggle [A] Lock", SetBits(0x6B, 4, 4, 8), "     Toggle SW [A]",
         "     Toggle SW [A]:        Lock            "},
        {"toggle [B] past its list", SetBits(0x6A, 4, 4, 14), "     Toggle SW [B]", "     Toggle SW [B]:        ?"},
        {"power on with Scan", SetBits(0x70, 5, 3, 3), "     Power on", "     Power on condition:   Scan   "},
        {"power on condition past its list", SetBits(0x70, 5, 3, 6), "     Power on", "     Power on condition:   ?"},
        {"Sub CPU SCM-150", [](RadioData& d) { SetBits(0x1B, 3, 4, 3)(d), SetBits(0x1B, 2, 1, 0)(d); }, "     Sub CPU",
         "     Sub CPU:              SCM-150"},
        {"Sub CPU past its list", [](RadioData& d) { SetBits(0x1B, 3, 4, 9)(d), SetBits(0x1B, 2, 1, 0)(d); },
         "     Sub CPU", "     Sub CPU:              ?"},
    };
    // Every case gets a new document, so one case's change never leaks into the next.
    for (const auto& c : cases) {
        RadioData data = NewDocument();
        c.change(data);
        // Without this load, the snapshot would store the unchanged working objects over the bits
        // just set.
        LoadAllFromImage(data);
        EXPECT_EQ(LineStarting(MakeReport(data).PageLines(1), c.prefix), c.expected) << c.what;
    }
}

// The auto power off and receive save lines exist only while the auto power off time is nonzero.
// They are inserted before the scan block.
TEST(Report, AutoPowerOffLinesComeAndGoWithTheApoTime) {
    RadioData data = NewDocument();
    const auto off = MakeReport(data).PageLines(1);
    EXPECT_EQ(LineStarting(off, "     Auto power off"), "(none)");
    EXPECT_EQ(LineStarting(off, "     Receive Save"), "(none)");
    // This returns a 1-based line number. A missing heading would give size + 1.
    const auto scanAt = [](const std::vector<std::string>& lines) {
        return std::find(lines.begin(), lines.end(), "Scan Parameters") - lines.begin() + 1;
    };
    EXPECT_EQ(scanAt(off), 31);

    // A nonzero time in bits 6-7 of 0x60 turns both lines on. The low three bits pick the receive
    // save ratio.
    SetBits(0x60, 6, 2, 2)(data);  // "1 Hr  "
    SetBits(0x60, 0, 3, 5)(data);  // receive save 1:5
    const auto on = MakeReport(data).PageLines(1);
    ASSERT_EQ(on.size(), off.size() + 2);
    EXPECT_EQ(on[28], "     Auto power off after  1 Hr   ");
    EXPECT_EQ(on[29], "     Receive Save Mode:    1:5");
    EXPECT_EQ(scanAt(on), 33);
}

// The file name normally starts at column 51. The 21-character name plus ".tqd" is 25 characters,
// and 45 + 11 + 25 = 81, so the padding shrinks to keep the end at column 81.
TEST(Report, FileNameWithoutItsDirectory) {
    const RadioData data = NewDocument();
    // A name too long for the page moves the line left, so that it ends
    // within the page's 81 columns after the margin.
    EXPECT_EQ(MakeReport(data, "/a/" + std::string(21, 'n') + ".tqd").PageLines(1)[4],
              std::string(45, ' ') + "File Name: " + std::string(21, 'n') + ".tqd");
    // 11 + 90 = 101 columns cannot fit at all, so the line starts at column 0. A name without a
    // slash is used whole.
    EXPECT_EQ(MakeReport(data, std::string(90, 'n')).PageLines(1)[4], "File Name: " + std::string(90, 'n'));
    EXPECT_EQ(MakeReport(data, "radio.tqd").PageLines(1)[4],
              "                                                   File Name: radio.tqd");
    // The placeholder text passes through like any other name.
    EXPECT_EQ(MakeReport(data, "<none>").PageLines(1)[4],
              "                                                   File Name: <none>");
}

// Each expected value is a whole line, so one change also proves that every other column kept its
// place. The 80-character check shows that "?" and the squelch sign never widen the line.
TEST(Report, ChannelLineByChannelChange) {
    // Columns as the headings place them: Chn 0-2, Pri 4, W/N 6, TAG 8-17,
    // Receive 18-27, Transmit 28-37, SUB AUDIO 38-55, power save 56 and 58,
    // power 60 and 62, SC 65, TOT 67, SQ 69-70, ANI 72, Encr 74, lock out
    // 76-77, signalling code 79.
    const std::string plain = "  1 - W CHAN-001  150.00000 ---.----- ----- ----- ----- - - H 3  - -  0 - - -- -";
    struct Case {
        const char* what;
        std::function<void(RadioData&)> change;
        const char* expected;
    };
    // Each case edits channel 0, the channel whose line is printed.
    const auto ch = [](RadioData& d) -> ChannelEntry& { return d.channels.channels[0]; };
    const Case cases[] = {
        {"a new document's first channel", [](RadioData&) {}, plain.c_str()},
        {"priority, narrow, transmitting",
         [&](RadioData& d) {
             // Priority comes from the group, not the channel record.
             d.channels.groups[0].priority = 1;
             ch(d).attr[0] = 0x08;
             ch(d).txFrequency = 15512500;
         },
         "  1 P N CHAN-001  150.00000 155.12500 ----- ----- ----- - - H 3  - -  0 - - -- -"},
        {"CTCSS decode and encode",
         [&](RadioData& d) {
             // The CTCSS cases show attr[5] filling the Dec column and attr[4] filling the Enc
             // column. Decode index 0 prints "Off" right-aligned in the same width.
             ch(d).toneKind = kToneCtcss;
             ch(d).attr[5] = 3;
             ch(d).attr[4] = 13;
         },
         "  1 - W CHAN-001  150.00000 ---.----- CTCSS  71.9 100.0 - - H 3  - -  0 - - -- -"},
        {"CTCSS decode off keeps the columns",
         [&](RadioData& d) {
             ch(d).toneKind = kToneCtcss;
             ch(d).attr[4] = 5;
         },
         "  1 - W CHAN-001  150.00000 ---.----- CTCSS   Off  77.0 - - H 3  - -  0 - - -- -"},
        {"DCS, the decode code past the table",
         [&](RadioData& d) {
             // DCS decode index 120 has no entry in the table, so it prints "?" while encode index
             // 3 still prints a code.
             ch(d).toneKind = kToneDcs;
             ch(d).attr[5] = 120;
             ch(d).attr[4] = 3;
         },
         "  1 - W CHAN-001  150.00000 ---.----- DCS       ?   026 - - H 3  - -  0 - - -- -"},
        {"power saves, low power 1, scan both, TOT",
         [&](RadioData& d) {
             // Bit 7 of attr[4] and attr[5] marks the two power-save columns. Only bit 7 is set,
             // so both tone indexes stay 0 and the tone columns stay dashed.
             ch(d).attr[5] = 0x80;
             ch(d).attr[4] = 0x80;
             ch(d).attr[0] = 0x20 | 0x04 | 0x02;
             ch(d).SetScanAttribute(3);
             ch(d).attr[1] = 0x04;
         },
         "  1 - W CHAN-001  150.00000 ---.----- ----- ----- ----- X X L 1  B X  0 - - -- -"},
        {"power code 3, scan attribute 5 and lock out 3 have no text",
         [&](RadioData& d) {
             // Values with no text print "?" in their own column, and the columns to the right
             // keep their place.
             ch(d).attr[0] = 0x20 | 0x03;
             ch(d).SetScanAttribute(5);
             ch(d).attr[1] = 0x03;
         },
         "  1 - W CHAN-001  150.00000 ---.----- ----- ----- ----- - - H ?  ? -  0 - - ?  -"},
        {"squelch -3, ANI, encryption, busy lock out, code 10 prints 0",
         [&](RadioData& d) {
             // Signalling code 10 has one digit of room, so it prints 0, as the case name says.
             ch(d).extra[1] = 0x0B;
             ch(d).attr[3] = 0x80 | 10;
             ch(d).attr[0] = 0x20 | 0x10;
             ch(d).attr[1] = 0x02;
         },
         "  1 - W CHAN-001  150.00000 ---.----- ----- ----- ----- - - H 3  - - -3 X X BT 0"},
        {"squelch +7, code 7",
         [&](RadioData& d) {
             ch(d).extra[1] = 0x07;
             ch(d).attr[3] = 7;
         },
         "  1 - W CHAN-001  150.00000 ---.----- ----- ----- ----- - - H 3  - - +7 - - -- 7"},
        {"squelch bit 4 puts a point after the tag's third character", [&](RadioData& d) { ch(d).extra[1] = 0x10; },
         "  1 - W CHA.N-001 150.00000 ---.----- ----- ----- ----- - - H 3  - -  0 - - -- -"},
        {"no point in a tag shorter than 3 characters",
         [&](RadioData& d) {
             ch(d).extra[1] = 0x10;
             // A tag shorter than three characters gets no point and keeps its plain padding.
             ch(d).tag = "AB";
         },
         "  1 - W AB        150.00000 ---.----- ----- ----- ----- - - H 3  - -  0 - - -- -"},
    };
    for (const auto& c : cases) {
        RadioData data = NewDocument();
        c.change(data);
        const std::string line = ReportChannelLine(data.channels, 0);
        EXPECT_EQ(line, c.expected) << c.what;
        EXPECT_EQ(line.size(), 80u) << c.what;
    }
}

// Page count is 2 (settings and signalling) plus, for each group, its in-use channels divided by
// 32 and rounded up. Example: 40, 0, 64, 0, 96 gives 2 + 2 + 3 channel pages.
TEST(Report, PagePlanCountsChannelsInUse) {
    struct Case {
        const char* what;
        std::vector<int> counts;
        int pages;
    };
    const Case cases[] = {
        {"no channel in use: settings and signalling", {}, 2},
        {"one group of 32: one page", {32}, 3},
        {"one group of 33: two pages", {33}, 4},
        {"ten groups of one: ten pages", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 12},
        {"all 200 in one group", {200}, 9},
        {"groups of 40, 0, 64, 96", {40, 0, 64, 0, 96}, 2 + 2 + 2 + 3},
    };
    for (const auto& c : cases) {
        RadioData data = NewDocument();
        Allocate(data, c.counts);
        // Allocate with no counts programs nothing new. The expected two pages need channel 0 of
        // the new document taken out of use as well.
        if (c.counts.empty()) data.channels.channels[0].SetProgrammed(false);
        const Report report = MakeReport(data);
        EXPECT_EQ(report.PageCount(), c.pages) << c.what;
        EXPECT_EQ(report.Page(1).kind, ReportPage::Kind::kSettings) << c.what;
        EXPECT_EQ(report.Page(report.PageCount()).kind, ReportPage::Kind::kSignalling) << c.what;
    }
}

TEST(Report, ChannelsNotInUseAreSkippedAndDoNotCount) {
    RadioData data = NewDocument();
    // 40 channels are allocated. Removing 5 of them leaves 35 in use: 32 on page 2 and 3 on page
    // 3.
    Allocate(data, {40});
    // Five of the first 33 leave use: not programmed, or no frequency at all.
    for (int n : {2, 5, 9}) data.channels.channels[static_cast<std::size_t>(n)].SetProgrammed(false);
    for (int n : {12, 20}) {
        // A channel with neither a receive nor a transmit frequency is not in use, even though it
        // stays programmed.
        data.channels.channels[static_cast<std::size_t>(n)].rxFrequency = 0;
        data.channels.channels[static_cast<std::size_t>(n)].txFrequency = 0;
    }
    data.channels.channels[30].rxFrequency = 0;  // transmit only: still in use
    const Report report = MakeReport(data);
    ASSERT_EQ(report.PageCount(), 4);
    EXPECT_EQ(report.Page(2).channels.size(), 32u);
    EXPECT_EQ(report.Page(3).channels.size(), 3u);
    EXPECT_EQ(report.Page(2).channels.front(), 0);
    // Indexes 0 to 36 minus the five removed ones make 32, so index 36 ends the first page.
    EXPECT_EQ(report.Page(2).channels.back(), 36);  // channel 37 fills the page
    EXPECT_EQ(report.Page(3).channels, (std::vector<int>{37, 38, 39}));
    for (int p = 2; p <= 3; ++p) {
        for (int n : report.Page(p).channels) EXPECT_TRUE(n != 2 && n != 5 && n != 9 && n != 12 && n != 20);
    }
}

TEST(Report, ChannelPagesRepeatTheGroupLineAndHeadings) {
    RadioData data = NewDocument();
    // Groups of 33 and 2 give the settings page, two pages for group 1, one page for group 2 and
    // the signalling page, 5 pages in all.
    Allocate(data, {33, 2});
    // The group flag with the trunk option changes what group 2's line shows in place of dashes.
    data.channels.groups[1].flag1 = 1;
    data.option.type = kOptionTrTrunk;
    const Report report = MakeReport(data);
    ASSERT_EQ(report.PageCount(), 5);

    const auto first = report.PageLines(2);
    // The first page has title lines, the group line, headings and a rule, then 32 channels each
    // followed by a blank line. Channel 32 therefore falls at 8 + 2 × 31 = 70.
    ASSERT_EQ(first.size(), 72u);  // the longest page
    EXPECT_EQ(first[0], "     ");
    EXPECT_EQ(first[1], "                **********   CHANNEL DATA   **********");
    EXPECT_EQ(first[2], "GROUP 1:  ---   ");
    EXPECT_EQ(first[6], "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt e ");
    EXPECT_EQ(first[7], std::string(80, '-'));
    EXPECT_EQ(first[8].substr(0, 4), "  1 ");
    EXPECT_EQ(first[9], "");
    EXPECT_EQ(first[70].substr(0, 4), " 32 ");

    // The 33rd channel starts the group's second page, without the title.
    const auto second = report.PageLines(3);
    // This continuation page holds only the group line, the headings and channel 33 with its blank
    // line.
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second[0], "GROUP 1:  ---   ");
    EXPECT_EQ(second[1], first[3]);
    EXPECT_EQ(second[6].substr(0, 4), " 33 ");

    const auto next = report.PageLines(4);
    EXPECT_EQ(next[0], "GROUP 2:  QNS   ");
    EXPECT_EQ(next[6].substr(0, 4), " 34 ");
    EXPECT_EQ(next[8].substr(0, 4), " 35 ");
}

// The last heading columns depend on the option unit, so the same channel layout is labelled
// differently for each option type.
TEST(Report, HeadingsFollowTheOptionUnit) {
    const struct {
        int type;
        const char* top;
        const char* bottom;
    } cases[] = {
        {kOptionNone, "                                                        Pwr               E L  P ",
         "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt e "},
        {kOption2Tone, "                                                        Pwr               E L  2 ",
         "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt n "},
        {kOptionScmd250, "                                                        Pwr               E L    ",
         "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt G "},
    };
    for (const auto& c : cases) {
        RadioData data = NewDocument();
        data.option.type = static_cast<std::uint8_t>(c.type);
        const auto lines = MakeReport(data).PageLines(2);
        EXPECT_EQ(lines[3], c.top) << c.type;
        EXPECT_EQ(lines[6], c.bottom) << c.type;
    }
}

TEST(Report, AnyPageRendersAloneAndTheSame) {
    RadioData data = NewDocument();
    // 70 channels take 3 pages and 5 take 1. The empty second group adds none, so with the 2 fixed
    // pages there are 6.
    Allocate(data, {70, 0, 5});
    const Report report = MakeReport(data);
    ASSERT_EQ(report.PageCount(), 6);
    // Backwards, then forwards: each page holds its own channels whatever
    // was drawn before it.
    std::vector<std::vector<std::string>> backwards(7);
    for (int p = report.PageCount(); p >= 1; --p) backwards[static_cast<std::size_t>(p)] = report.PageLines(p);
    for (int p = 1; p <= report.PageCount(); ++p)
        EXPECT_EQ(report.PageLines(p), backwards[static_cast<std::size_t>(p)]);
    // 32 × 2 = 64 channels fill group 1's first two pages, so page 4 starts with channel 65.
    EXPECT_EQ(backwards[4][6].substr(0, 4), " 65 ");  // page 4: group 1's third page
    EXPECT_EQ(backwards[5][0], "GROUP 3:  ---   ");
    EXPECT_EQ(backwards[5][6].substr(0, 4), " 71 ");
    // Page numbers outside 1 to PageCount give no lines and do not fail.
    EXPECT_TRUE(report.PageLines(0).empty());
    EXPECT_TRUE(report.PageLines(7).empty());

    // The text: pages in order, a form feed between two.
    const std::string text = report.Text();
    // Six pages joined with a form feed between each pair give 5 form feeds and none at the ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 5);
    EXPECT_EQ(text.substr(0, 8), "       *");
}

TEST(Report, SnapshotIsTakenOnceWithTheWorkingObjectsStored) {
    RadioData data = NewDocument();
    // The tag is changed only in the working objects, never stored by the test.
    data.channels.channels[0].tag = "BASE";  // in the working objects only
    const Report report = MakeReport(data);
    // This change comes after the report is built, so it must not show. The report keeps its own
    // copy.
    data.channels.channels[0].tag = "LATER";
    // Characters 8 to 17 of a channel line are the TAG column.
    EXPECT_EQ(report.PageLines(2)[8].substr(8, 10), "BASE      ");
    const CharRunField tag{static_cast<std::uint16_t>(ChannelRecordOffset(0) + rec::kTag.offset), 8, true};
    // The snapshot's image holds the tag although the test never stored it. Taking the snapshot
    // stored the working objects into the copy.
    EXPECT_EQ(Read(report.Snapshot().data.image, tag).substr(0, 4), "BASE");
}

TEST(Report, SignallingPageWithPagingCodes) {
    RadioData data = NewDocument();
    AniBlock ani;
    // Each block is loaded from the image before it is edited, so the fields the test leaves alone
    // keep the document's values when stored back.
    ani.LoadFromImage(data.image);
    ani.aniType = 1;
    ani.aniDelay = 2;
    ani.aniCode = "1234";
    ani.StoreToImage(data.image);
    DtmfCodes codes;
    codes.LoadFromImage(data.image);
    codes.codes[0] = "123";
    codes.codes[9] = "*9#";
    codes.StoreToImage(data.image);
    PagingCodeTable paging;
    paging.LoadFromImage(data.image);
    // The second field of an entry picks "Enc & Dec" or "Enc Only". An empty entry prints its
    // label with nothing after it.
    paging.entries[0] = {"123", 1};
    paging.entries[1] = {"45", 0};
    paging.entries[2] = {};
    paging.StoreToImage(data.image);
    const auto lines = MakeReport(data).PageLines(3);
    EXPECT_EQ(lines[0], "     ANI Parameters");
    EXPECT_EQ(lines[2], "        ANI Type:         Option ANI");
    EXPECT_EQ(lines[4], "        ANI Delay:        300 msec");
    EXPECT_EQ(lines[6], "        ANI Code:                    1234");
    EXPECT_EQ(lines[10], "     DTMF Parameters");
    EXPECT_EQ(lines[16], "        DTMF Code  1:                 123");
    // The tenth DTMF code is labelled 0, and the paging codes follow the same scheme.
    EXPECT_EQ(lines[25], "        DTMF Code  0:                 *9#");
    EXPECT_EQ(lines[26], "");
    EXPECT_EQ(lines[27], "     PAGE Codes");
    EXPECT_EQ(lines[28], "        Page Code  1:     123 Enc & Dec");
    EXPECT_EQ(lines[29], "        Page Code  2:     450 Enc Only");
    EXPECT_EQ(lines[30], "        Page Code  3:");
    EXPECT_EQ(lines[37], "        Page Code  0:");
    EXPECT_EQ(lines.back(), "");
    // The page ends with a blank line after the tenth paging entry, 39 lines in all.
    EXPECT_EQ(lines.size(), 39u);
}

TEST(Report, SignallingPageWith2ToneCodes) {
    RadioData data = NewDocument();
    // The option type is set through image bits and then loaded, so the report reads the 2-tone
    // table the way a loaded file would.
    SetBits(0x1B, 3, 4, kOption2Tone)(data);
    SetBits(0x1B, 2, 1, 0)(data);
    // The table is 10 two-byte entries starting at 0x162. Filling with 0xFF leaves every entry
    // empty and printed as dashes.
    for (std::size_t i = 0x162; i < 0x162 + 20; ++i) data.image[i] = 0xFF;
    // This pair of tone numbers matches a standard group, so entry 1 prints a group name and its
    // two tones.
    data.image[0x162] = 45;  // entry 1: a standard group
    data.image[0x163] = 46;
    LoadAllFromImage(data);
    ASSERT_EQ(data.option.type, kOption2Tone);
    auto lines = MakeReport(data).PageLines(3);
    const auto at = std::find(lines.begin(), lines.end(), "     2 TONE Codes");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "         1:  MOTOROLA  5    651.9    688.3 ");
    EXPECT_EQ(*(at + 2), "         2:  -----------   ------   ------ ");
    EXPECT_EQ(*(at + 10), "        10:  -----------   ------   ------ ");

    // Tones of two groups turn the table user defined: every entry prints
    // the tone numbers the image holds, the one read before the switch too.
    data.image[0x164] = 5;
    data.image[0x165] = 15;
    LoadAllFromImage(data);
    lines = MakeReport(data).PageLines(3);
    const auto user = std::find(lines.begin(), lines.end(), "     2 TONE Codes");
    ASSERT_NE(user, lines.end());
    EXPECT_EQ(*(user + 1), "         1:  User Defined      45       46 ");
    EXPECT_EQ(*(user + 2), "         2:  User Defined       5       15 ");
}

TEST(Report, EveryPageOfAFullDocumentFitsThePaper) {
    RadioData data = NewDocument();
    // These counts sum to 200 channels. 40 and 33 take two pages each, and each of the other eight
    // groups takes one, for 12 channel pages plus 2.
    Allocate(data, {40, 33, 32, 20, 20, 15, 15, 10, 10, 5});
    for (auto& c : data.channels.channels) {
        // Every channel gets a full 8-character tag and a two-digit code, so each channel line is
        // as wide as it can get.
        c.attr[3] = 12;  // a two-digit signalling code: the widest line
        c.tag = "ABCDEFGH";
    }
    const Report report = MakeReport(data, std::string(20, 'x') + ".tqd");
    EXPECT_EQ(report.PageCount(), 2 + 2 + 2 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
    for (int p = 1; p <= report.PageCount(); ++p) {
        const auto lines = report.PageLines(p);
        EXPECT_LE(static_cast<int>(lines.size()), kReportPageLines) << "page " << p;
        for (const auto& line : lines) {
            // The left margin is added to each line's length, because the page width counts the
            // margin too.
            EXPECT_LE(kReportLeftMargin + static_cast<int>(line.size()), kReportPageColumns)
                << "page " << p << ": " << line;
        }
    }
}

}  // namespace
}  // namespace tq47
