// Clipboard paste per column, the channel copy behind a pasted channel
// number, and the clip text of a selection.
#include <gtest/gtest.h>

#include "scripted_prompter.h"
#include "support/documents.h"

#include "core/base/string_table.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_grid.h"
#include "core/editor/clipboard.h"
#include "core/image/tones.h"
#include "core/settings/dtmf_blocks.h"

namespace tq47 {
namespace {

using test::NewDocument;

// Every visibility flag is set to 1, so no column counts as hidden. PasteText and CopyChannel then
// filter out nothing.
VisibilityFlags AllFlags() {
    VisibilityFlags f;
    f.fill(1);
    return f;
}

// Channels 1-10 in group 1, 11-20 in group 2, all programmed.
struct Paste : ::testing::Test {
    RadioData data = NewDocument();
    test::ScriptedPrompter prompter;
    // The group counts place indexes 0-9 in group 1 and 10-19 in group 2. Every index from 50 up,
    // and 150 later on, lies outside both groups.
    void SetUp() override {
        auto& t = data.channels;
        t.groups[0].count = 10;
        t.groups[1].count = 10;
        for (int n = 0; n < 20; ++n) t.channels[static_cast<std::size_t>(n)].SetProgrammed(true);
    }
    ChannelEntry& Ch(int n) { return data.channels.channels[static_cast<std::size_t>(n)]; }
    // Pastes onto channel index 0 (shown as channel 1) unless told otherwise, with every column
    // visible. Any question goes through the fixture's prompter, which records it.
    EditResult Put(int column, std::string_view text, int channel = 0) {
        return PasteText(data, channel, column, text, AllFlags(), prompter);
    }
    // Reads the cell back as the grid shows it, so each case compares the pasted text with its
    // displayed form, e.g. "151.0" becomes "151.00000".
    std::string Cell(int channel, int column) { return CellText(data, channel, column); }
};

TEST_F(Paste, EachColumnTakesItsOwnCellTexts) {
    // The option type and DCS tone kind are the state in which the cases below are accepted,
    // including decode code "754".
    data.option.type = kOptionSubsig;
    Ch(0).toneKind = kToneDcs;
    struct {
        int column;
        const char* text;
        const char* shows;  // the cell afterwards
    } cases[] = {
        {kColWideNarrow, "N", "N"},
        {kColTag, "road-1", "ROAD-1  "},
        {kColReceive, "151.0", "151.00000"},
        {kColTransmit, "152.0", "152.00000"},
        {kColTransmit, "---.-----", "---.-----"},
        {kColDecode, "754", "754"},
        {kColEncode, "Off", "Off"},
        {kColRxPowerSave, "v", "v"},
        {kColTxPowerSave, "v", "v"},
        {kColPowerH, "L", "L"},
        {kColPowerL, "1", "1"},
        {kColScan, "U", "U"},
        {kColTot, "v", "v"},
        {kColSquelch, "-3", "-3"},
        {kColSquelch, " 0", " 0"},
        {kColSquelch, "+7", "+7"},
        {kColAni, "v", "v"},
        {kColEncryption, "v", "v"},
        {kColLockOut, "BT", "BT"},
        {kColPageSig, "0", "0"},
        {kColPageSig, "-", "-"},
        {kColClockShiftTx, "v", "v"},
        {kColClockShiftRx, "v", "v"},
        {kColOptionBit, "v", "v"},
        {kColLchk, "v", "v"},
        {kColPri, "P", "P"},
        {kColPri, "-", "-"},
        {kColToneType, "CTCSS", "CTCSS"},
    };
    // All cases paste onto the same channel in turn, so each one sees what the earlier ones left
    // behind. The failure message names the column, the text and the refusal reason.
    for (const auto& t : cases) {
        const EditResult r = Put(t.column, t.text);
        EXPECT_TRUE(r.accepted) << t.column << " '" << t.text << "': " << r.why;
        EXPECT_EQ(Cell(0, t.column), t.shows) << t.column << " '" << t.text << "'";
    }
}

TEST_F(Paste, RefusalsChangeNothing) {
    // With this bit set, the "v" pasted into kColEncryption below must be refused.
    data.image[0x1B] |= 0x01;  // no encryption
    Ch(0).attr[0] |= 0x20;     // TX off
    // A 5000-character run of digits must be refused as a receive frequency, not read.
    const std::string big(5000, '1');
    struct {
        int column;
        std::string text;
    } cases[] = {
        // An empty or unreadable clipboard fails everywhere.
        {kColTag, ""},
        {kColReceive, ""},
        {kColTransmit, ""},
        {kColWideNarrow, ""},
        {kColChn, ""},
        {kColWideNarrow, "n"},
        {kColWideNarrow, "W\tN"},
        {kColTag, "A\tB"},
        {kColTag, "LINE1\r\nLINE2"},
        {kColTag, std::string("AB\0C", 4)},
        {kColTag, "\xe2\x82\xac"},
        {kColReceive, big},
        // A refused frequency leaves TX off as it was.
        {kColTransmit, "1.2.3"},
        {kColTransmit, "abc"},
        {kColEncryption, "v"},
        {kColOptionBit, "v"},
        {kColLchk, "v"},
        {kColDecode, " 67.0"},
        {kColSquelch, "x"},
        {kColSquelch, "8"},
        {kColSquelch, "-0"},
        {kColSquelch, "00"},
        {kColSquelch, "123456789012345678901234567890"},
        {kColPageSig, "-1"},
        {kColPageSig, "11"},
        {kColPageSig, "00"},
        {kColPageSig, "abc"},
        {kColPageSig, "99999999999999999999"},
        {kColDuty, "v"},
        {kColLockOut, "bc"},
        {kColPri, "p"},
    };
    for (const auto& t : cases) {
        // The state is copied before each paste, so each check compares against the data just
        // before that one refusal.
        const RadioData before = data;
        const EditResult r = Put(t.column, t.text);
        EXPECT_FALSE(r.accepted) << t.column << " '" << t.text << "'";
        EXPECT_EQ(Ch(0).attr, before.channels.channels[0].attr) << t.column;
        EXPECT_EQ(Ch(0).tag, before.channels.channels[0].tag);
        EXPECT_EQ(Ch(0).rxFrequency, before.channels.channels[0].rxFrequency);
        EXPECT_EQ(Ch(0).extra, before.channels.channels[0].extra);
        EXPECT_EQ(Ch(0).Field(rec::kTxOff), 1);
    }
    // A channel that is not programmed takes nothing but a channel number.
    EXPECT_FALSE(Put(kColWideNarrow, "N", 50).accepted);
    // None of the refusals, not even the empty kColChn text, reaches the point of asking a
    // question.
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(Paste, TypeCtcssClearsDcsOnlyCodesAndTransmitClearsTxOffWhenTaken) {
    Ch(0).toneKind = kToneDcs;
    Ch(0).attr[5] = 0x80 | 90;
    Ch(0).attr[4] = 3;
    Ch(0).attr[3] = 0x07;  // a signalling code stays
    // CTCSS zeroes the decode and encode codes but keeps attr[5]'s top bit and the signalling code
    // 7 held in attr[3].
    EXPECT_TRUE(Put(kColToneType, "CTCSS").accepted);
    EXPECT_EQ(Ch(0).toneKind, kToneCtcss);
    EXPECT_EQ(Ch(0).DecodeCode(), 0);
    EXPECT_EQ(Ch(0).EncodeCode(), 0);
    EXPECT_EQ(Ch(0).attr[5], 0x80);
    EXPECT_EQ(Ch(0).SignallingCode(), 7);

    // TX off is set again so the accepted transmit paste can be seen to clear it.
    Ch(0).attr[0] |= 0x20;
    EXPECT_TRUE(Put(kColTransmit, "155").accepted);
    EXPECT_EQ(Ch(0).Field(rec::kTxOff), 0);
    EXPECT_EQ(Cell(0, kColTransmit), "155.00000");
}

TEST_F(Paste, SignallingCodesMustExistOnTheRadio) {
    PagingCodeTable table;
    // Index 2 holds code 3, and it is the only filled entry, so "3" is accepted and "4" refused.
    table.entries[2].code = "555";  // only code 3
    table.StoreToImage(data.image);
    EXPECT_TRUE(Put(kColPageSig, "3").accepted);
    EXPECT_EQ(Ch(0).SignallingCode(), 3);
    EXPECT_FALSE(Put(kColPageSig, "4").accepted);
    EXPECT_EQ(Ch(0).SignallingCode(), 3);
    // SCM units have codes 1 to 3 only, and a code switches ANI off.
    data.option.type = kOptionScm150;
    // Starting from 0x80, pasting "2" leaves 0x12: the top bit is cleared, the low bits hold 2 and
    // bit 0x10 is set.
    Ch(0).attr[3] = 0x80;
    EXPECT_FALSE(Put(kColPageSig, "5").accepted);
    EXPECT_FALSE(Put(kColPageSig, "0").accepted);  // "0" is code 10
    EXPECT_TRUE(Put(kColPageSig, "2").accepted);
    EXPECT_EQ(Ch(0).attr[3], 0x12);
    // A multi-cell text: the number columns read the leading number.
    EXPECT_TRUE(Put(kColPageSig, "1\t-\tv").accepted);
    EXPECT_EQ(Ch(0).SignallingCode(), 1);
}

TEST_F(Paste, ChannelNumberCopiesAfterAskingWithBothCellTexts) {
    Ch(4).tag = "SOURCE  ";
    prompter.answers = {Answer::kNo};
    // "  5" is channel 5's cell text, i.e. index 4, pasted onto index 8 (channel 9). Answering No
    // refuses the paste, so the default tag "CHAN-009" stays.
    const EditResult no = Put(kColChn, "  5", 8);
    EXPECT_FALSE(no.accepted);  // No is a refusal, not a change
    EXPECT_EQ(Ch(8).tag, "CHAN-009");
    // Exactly one question is asked, and it uses the copy-channel message.
    ASSERT_EQ(prompter.questions, std::vector<int>{kMsgCopyChannel});

    test::ScriptedPrompter yes;
    yes.answers = {Answer::kYes};
    // The inserts: the numbers in their cell form, whatever else came along.
    struct Recording : test::ScriptedPrompter {
        std::string insert;
        Answer Ask(int id, const std::string& in, Buttons b) override {
            insert = in;
            return ScriptedPrompter::Ask(id, in, b);
        }
    } recording;
    recording.answers = {Answer::kYes};
    // Only the leading "5" is read as the source channel. otherChannels reports source index 4 as
    // the other channel involved.
    const EditResult copied = PasteText(data, 8, kColChn, "5\tW\tSOURCE", AllFlags(), recording);
    EXPECT_TRUE(copied.accepted);
    EXPECT_EQ(copied.otherChannels, std::vector<int>{4});
    EXPECT_EQ(Ch(8).tag, "SOURCE  ");
    // Both numbers appear in their three-wide cell form: "  5" for the source and "  9" for the
    // destination.
    EXPECT_EQ(FormatString(kMsgCopyChannel, recording.insert),
              "Do you copy Ch  5 data to Ch   9?\n(Only visible columns)");

    for (const char* bad : {"150.00000", "201", "0", "-3", "9", "abc"}) {
        // Every text is refused before any question. "9" names the destination itself, and
        // "150.00000", "0", "-3" and "abc" are refused too.
        EXPECT_FALSE(PasteText(data, 8, kColChn, bad, AllFlags(), yes).accepted) << bad;
    }
    EXPECT_TRUE(yes.questions.empty());
}

TEST_F(Paste, ChannelCopyTakesTheVisibleFieldsOnly) {
    ChannelEntry& s = Ch(2);
    s.rxFrequency = 16000000;
    s.txFrequency = 16060000;
    s.attr = {0x3F, 0xEF, 0x50, 0x65, 0x85, 0x86};
    s.extra = {0x18, 0x0B, 0x20, 0x21, 0x22, 0x23};  // squelch -3 in byte 19
    s.rxTuning = 0x09;
    s.txTuning = 0x15;
    s.toneKind = kToneCtcss;
    s.tag = "SRC     ";
    ChannelEntry& d = Ch(6);
    // extra[1] starts at 0x02 so the test can tell whether its low nibble takes the source's
    // squelch (0x0B) or keeps 0x02.
    d.extra = {0, 0x02, 0, 0, 0, 0};

    // Everything but Frequency: the frequencies and their bytes stay.
    VisibilityFlags flags = AllFlags();
    // Flag 3 is Frequency. With it hidden, the destination keeps 15000000 (150.00000) and extra[0]
    // stays 0, while the tag and tone kind are still copied.
    flags[3] = 0;
    CopyChannel(data, 2, 6, flags);
    EXPECT_EQ(d.rxFrequency, 15000000);
    EXPECT_EQ(d.extra[0], 0);
    EXPECT_EQ(d.extra[1] & 0x0F, 0x0B);  // Squelch is visible
    EXPECT_EQ(d.tag, "SRC     ");
    EXPECT_EQ(d.toneKind, kToneCtcss);

    // Frequency alone: both frequencies with bytes 18 and 20-23 together,
    // but not the squelch, which belongs to Squelch.
    ChannelEntry& e = Ch(7);
    e.extra = {0, 0x02, 0, 0, 0, 0};
    // Only flag 3 is set, so the tag keeps "CHAN-008" and squelch does not move.
    VisibilityFlags frequency{};
    frequency[3] = 1;
    CopyChannel(data, 2, 7, frequency);
    EXPECT_EQ(e.rxFrequency, 16000000);
    EXPECT_EQ(e.txFrequency, 16060000);
    // extra bytes 0 and 2-5 come from the source, while byte 1 keeps the destination's 0x02
    // because squelch belongs to another column.
    EXPECT_EQ(e.extra, (std::array<std::uint8_t, 6>{0x18, 0x02, 0x20, 0x21, 0x22, 0x23}));
    EXPECT_EQ(e.rxTuning, 0x09);
    EXPECT_EQ(e.txTuning, 0x15);
    EXPECT_EQ(e.tag, "CHAN-008");
}

TEST_F(Paste, ChannelCopyKeepsPriorityChannelsProgrammed) {
    auto& g0 = data.channels.groups[0];
    // Priority is stored counted from 1 within the group: 4 means index 3, the destination of the
    // next copy.
    g0.priority = 4;  // channel 4
    // An unprogrammed source onto the priority channel: no priority then.
    Ch(15).SetProgrammed(false);
    // Copying an unprogrammed source onto the priority channel leaves it unprogrammed and clears
    // group 1's priority to 0.
    CopyChannel(data, 15, 3, AllFlags());
    EXPECT_FALSE(Ch(3).Programmed());
    EXPECT_EQ(g0.priority, 0);
    // The source's priority goes with Pri to the destination's group.
    data.channels.groups[1].priority = 2;  // channel 12
    // The source is index 11, group 2's priority (position 2 counted from index 10). With Pri
    // visible, group 1's priority becomes 6, destination index 5 counted from 1.
    CopyChannel(data, 11, 5, AllFlags());
    EXPECT_EQ(g0.priority, 6);
    // A channel beyond every group is nobody's priority channel.
    g0.priority = 0;
    Ch(150).SetProgrammed(true);
    // Index 150 belongs to no group, so copying it sets no priority anywhere.
    CopyChannel(data, 150, 5, AllFlags());
    EXPECT_EQ(g0.priority, 0);
    // Channel 1 stays programmed.
    CopyChannel(data, 15, 0, AllFlags());
    EXPECT_TRUE(Ch(0).Programmed());
}

TEST(ClipText, CellsByTabRowsByReturnHiddenColumnsLeftOut) {
    RadioData data = NewDocument();
    data.channels.channels[1].SetProgrammed(true);
    ChannelGrid grid;
    // The grid is built with the default visibility, so hidden columns drop out of the clip text.
    grid.Rebuild(data, DefaultVisibilityFlags());
    EXPECT_EQ(ClipText(data.channels, grid, 4, 4, kColChn, kColChn), "  5");
    // Cells in a row are joined by a tab and rows by a lone carriage return, with no trailing
    // separator.
    EXPECT_EQ(ClipText(data.channels, grid, 0, 1, kColWideNarrow, kColReceive),
              "W\tCHAN-001\t150.00000\rW\tCHAN-002\t150.00000");
    // Clock Shift is hidden by default: column 22 gives nothing.
    EXPECT_EQ(ClipText(data.channels, grid, 0, 0, kColLockOut, kColLchk), "--\t-");
}

TEST(StringInserts, TwoInsertsFillTheirPlacesOnly) {
    // A "%2" arriving as the first insert stays literal; it is not filled in again by the second
    // insert.
    EXPECT_EQ(FormatString(kMsgCopyChannel, JoinInserts({"%2", "  9"})),
              "Do you copy Ch%2 data to Ch   9?\n(Only visible columns)");
    EXPECT_EQ(FormatString(kMsgOpenFailed, "a.tqd"), "Problem opening file\r\nFile Name = a.tqd");
}

}  // namespace
}  // namespace tq47
