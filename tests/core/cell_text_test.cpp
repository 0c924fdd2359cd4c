/*
 * Tests the text each channel-grid cell shows, worked out from a ChannelEntry's raw attribute and
 * extra bytes. Each attribute column reads only its declared BitField, and CellContext (option
 * unit and receiver) decides the paging/signalling column. ChannelsToRedraw decides which rows
 * repaint after an undo step. Header texts, column visibility, help context numbers and the header
 * panel lines follow. NewDocument provides 200 channels at 150 MHz in group 1.
 */
#include <gtest/gtest.h>

#include "support/documents.h"

#include "core/editor/cell_text.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

using test::NewDocument;

TEST(CellText, ChannelColumns) {
    RadioData data = NewDocument();
    auto& c = data.channels.channels[0];
    const CellContext none{};
    // Reads channel 0 of the table with an empty context: no option unit and a receiver.
    const auto text = [&](int col) { return CellText(data.channels, 0, col, none); };

    // The channel number is one-based and right-aligned in three characters.
    EXPECT_EQ(text(kColChn), "  1");
    EXPECT_EQ(text(kColTag), "CHAN-001");
    EXPECT_EQ(text(kColReceive), "150.00000");
    EXPECT_EQ(text(kColTransmit), "---.-----");  // TX off, whatever the frequency
    // Overwriting the whole flag byte replaces the new document's flags. With this value the
    // transmit column shows the frequency, and the next lines read the other flags from it.
    c.attr[0] = 0x08 | 0x04 | 0x02 | 0x10;
    // The frequency is in 10 Hz units: 15500000 × 10 Hz = 155 MHz.
    c.txFrequency = 15500000;
    EXPECT_EQ(text(kColTransmit), "155.00000");
    EXPECT_EQ(text(kColWideNarrow), "N");
    EXPECT_EQ(text(kColPowerH), "L");
    EXPECT_EQ(text(kColPowerL), "1");
    EXPECT_EQ(text(kColEncryption), "v");

    // Tone kind 0 shows dashes whatever codes are stored.
    c.attr[4] = 5;
    c.attr[5] = 0x83;
    EXPECT_EQ(text(kColToneType), "-----");
    EXPECT_EQ(text(kColDecode), "-----");
    EXPECT_EQ(text(kColEncode), "-----");
    // With CTCSS the same stored codes read as tone frequencies.
    c.toneKind = kToneCtcss;
    EXPECT_EQ(text(kColToneType), "CTCSS");
    EXPECT_EQ(text(kColDecode), " 71.9");
    EXPECT_EQ(text(kColEncode), " 77.0");
    EXPECT_EQ(text(kColRxPowerSave), "v");
    EXPECT_EQ(text(kColTxPowerSave), "-");
    // With DCS an encode code of 0 shows "Off", and the decode code is looked up in the DCS table.
    c.toneKind = kToneDcs;
    c.attr[4] = 0;
    EXPECT_EQ(text(kColEncode), "Off");
    EXPECT_EQ(text(kColDecode), "026");
    c.attr[5] = 120;  // beyond the DCS table
    EXPECT_EQ(text(kColDecode), "???");

    struct {
        std::uint8_t squelch;
        const char* text;
    } squelch[] = {{0x00, " 0"}, {0x08, " 0"}, {0x03, "+3"}, {0x0A, "-2"}, {0xF7, "+7"}};
    // The squelch byte holds a level in its low three bits and a minus sign in 0x08. 0x0A is the
    // sign plus 2, giving "-2". 0xF7 has the sign clear and level 7, so the other bits are
    // ignored. A level of 0 shows " 0" even with the sign set.
    for (const auto& s : squelch) {
        c.extra[1] = s.squelch;
        EXPECT_EQ(text(kColSquelch), s.text) << int(s.squelch);
    }
    const char* lock[] = {"--", "BC", "BT", "??"};
    for (int v = 0; v < 4; ++v) {
        c.attr[1] = static_cast<std::uint8_t>(v);
        EXPECT_EQ(text(kColLockOut), lock[v]);
    }
    // The scan attribute is written through SetScanAttribute rather than raw bytes, and values 0
    // to 3 map to the four letters.
    const char* scan[] = {"-", "D", "U", "B"};
    for (int v = 0; v < 4; ++v) {
        c.SetScanAttribute(v);
        EXPECT_EQ(text(kColScan), scan[v]);
    }
    // This byte turns on every one of the five flags checked next.
    c.attr[1] = 0xEC;
    for (int col : {kColClockShiftTx, kColClockShiftRx, kColOptionBit, kColLchk, kColTot})
        EXPECT_EQ(text(col), "v") << col;
}

// Every attribute column shows its declared record field and no other bits:
// the same text over a record of all zeros and one of all ones.
TEST(CellText, AttributeColumnsShowTheirDeclaredField) {
    // Each case sets one field to a value and expects the column's text.
    struct Case {
        int column;
        BitField field;
        unsigned value;
        const char* text;
    } cases[] = {
        {kColWideNarrow, rec::kNarrow, 0, "W"},
        {kColWideNarrow, rec::kNarrow, 1, "N"},
        {kColTransmit, rec::kTxOff, 0, "150.00000"},
        {kColTransmit, rec::kTxOff, 1, "---.-----"},
        {kColPowerH, rec::kPowerH, 0, "H"},
        {kColPowerH, rec::kPowerH, 1, "L"},
        {kColPowerL, rec::kPowerL, 0, "3"},
        {kColPowerL, rec::kPowerL, 2, "1"},
        {kColRxPowerSave, rec::kRxPowerSave, 0, "-"},
        {kColRxPowerSave, rec::kRxPowerSave, 1, "v"},
        {kColTxPowerSave, rec::kTxPowerSave, 0, "-"},
        {kColTxPowerSave, rec::kTxPowerSave, 1, "v"},
        {kColTot, rec::kTot, 0, "-"},
        {kColTot, rec::kTot, 1, "v"},
        {kColAni, rec::kAni, 0, "-"},
        {kColAni, rec::kAni, 1, "v"},
        {kColEncryption, rec::kEncryption, 0, "-"},
        {kColEncryption, rec::kEncryption, 1, "v"},
        {kColLockOut, rec::kLockOut, 0, "--"},
        {kColLockOut, rec::kLockOut, 2, "BT"},
        {kColPageSig, rec::kSignallingCode, 0, "-"},
        {kColPageSig, rec::kSignallingCode, 7, "7"},
        {kColClockShiftTx, rec::kTxClockShift, 0, "-"},
        {kColClockShiftTx, rec::kTxClockShift, 1, "v"},
        {kColClockShiftRx, rec::kRxClockShift, 0, "-"},
        {kColClockShiftRx, rec::kRxClockShift, 1, "v"},
        {kColOptionBit, rec::kOptionBit, 0, "-"},
        {kColOptionBit, rec::kOptionBit, 1, "v"},
        {kColLchk, rec::kLchk, 0, "-"},
        {kColLchk, rec::kLchk, 1, "v"},
        {kColSquelch, rec::kSquelchLevel, 0, " 0"},
    };
    ChannelTable table;
    auto& c = table.channels[0];
    for (const auto& k : cases) {
        // Filling the bytes with zeros and then with ones around the field shows the column
        // ignores neighbouring bits.
        for (const std::uint8_t background : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            c.attr.fill(background);
            c.extra.fill(background);
            c.SetField(k.field, k.value);
            // SetField and Field must round-trip the value before the text is checked.
            EXPECT_EQ(c.Field(k.field), k.value);
            EXPECT_EQ(CellText(table, 0, k.column, {}), k.text) << "column " << k.column << " over " << int(background);
        }
    }
    // The squelch sign is a field of its own.
    c.extra.fill(0);
    c.SetField(rec::kSquelchLevel, 5);
    EXPECT_EQ(CellText(table, 0, kColSquelch, {}), "+5");
    c.SetField(rec::kSquelchMinus, 1);
    // Setting the sign field after level 5 gives 0x08 + 5 = 0x0D in the stored byte.
    EXPECT_EQ(CellText(table, 0, kColSquelch, {}), "-5");
    EXPECT_EQ(c.extra[1], 0x0D);  // record byte 19
    // Record bytes the entry does not keep read 0 and are left alone.
    const ChannelEntry before = c;
    // kRxTuning is not one of the bytes the entry keeps, so writing it is ignored and reading it
    // gives 0.
    c.SetField(BitField{static_cast<std::uint16_t>(rec::kRxTuning), 0, 8}, 0x55);
    EXPECT_EQ(c.Field(BitField{static_cast<std::uint16_t>(rec::kRxTuning), 0, 8}), 0);
    EXPECT_EQ(c.attr, before.attr);
    EXPECT_EQ(c.extra, before.extra);
}

// Group 1 holds channels 0 to 3 and group 2 holds 4 to 7. A priority of 2 is the group's second
// channel, index 4 + 1 = 5, the only one showing "P".
TEST(CellText, PriorityAndSignalling) {
    RadioData data = NewDocument();
    auto& t = data.channels;
    t.groups[0].count = 4;
    t.groups[1].count = 4;
    t.groups[1].priority = 2;
    // Channels 0 and 4 are the first in their groups and are not marked.
    for (int n : {0, 4, 5}) EXPECT_EQ(CellText(t, n, kColPri, {}), n == 5 ? "P" : "-") << n;

    struct Case {
        int option;
        bool noReceiver;
        int code;
        const char* text;
    } cases[] = {
        {kOptionNone, false, 0, "-"},  {kOptionNone, false, 10, "0"},    {kOptionNone, false, 3, "3"},
        {kOptionNone, true, 3, "-"},   {kOptionScm150, false, 10, "10"}, {kOptionScmd250, true, 12, "12"},
        {kOption2Tone, true, 10, "0"}, {kOptionTrTrunk, false, 7, "7"},
    };
    // Without an option unit a code of 10 shows its last digit "0", a code of 0 shows "-", and
    // nothing shows without a receiver. SCM150 and SCMD250 show the full number. Two-tone and
    // trunking show codes even with no receiver.
    for (const auto& c : cases) {
        t.channels[0].attr[3] = static_cast<std::uint8_t>(c.code);
        EXPECT_EQ(CellText(t, 0, kColPageSig, CellContext{c.option, c.noReceiver}), c.text)
            << c.option << "/" << c.code;
    }
    // The context follows the option byte of the image.
    data.image[0x1B] = 0x06;  // no option unit, no DTMF receiver
    // Reloading from the image rebuilds the document, so the overload taking RadioData builds its
    // own context from the option byte.
    LoadAllFromImage(data);
    data.channels.channels[0].attr[3] = 5;
    EXPECT_EQ(CellText(data, 0, kColPageSig), "-");
}

// After an undo step the grid redraws the rows of the channels that changed,
// or every row when something all cells depend on changed.
TEST(CellText, ChannelsToRedrawAfterAStep) {
    // A nullopt result means every row must be redrawn, and an empty vector means none. A changed
    // priority or option unit affects all cells, while settings outside the grid need no redraw.
    const RadioData before = test::RadioDocument(20);
    struct Case {
        const char* what;
        void (*change)(RadioData&);
        std::optional<std::vector<int>> redraw;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing", [](RadioData&) {}, std::vector<int>{}},
        {"two channels", [](RadioData& d) { d.channels.channels[3].txFrequency += 2500; d.channels.channels[150].tag = "X       "; },
         std::vector<int>{3, 150}},
        {"a priority channel", [](RadioData& d) { d.channels.groups[0].priority = 2; }, std::nullopt},
        {"the option unit", [](RadioData& d) { d.option.type = kOptionSubsig; }, std::nullopt},
        {"settings only", [](RadioData& d) { d.txOffset = 1.5; }, std::vector<int>{}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RadioData after = before;
        c.change(after);
        EXPECT_EQ(ChannelsToRedraw(before, after), c.redraw);
    }
}

// HeaderText takes the header row, the column, the option unit and, when true, a mixed-case form.
// The page/signalling header depends on the option. The channel column's second form is a single
// space, not empty.
TEST(CellText, HeadersVisibilityAndHelp) {
    EXPECT_EQ(HeaderText(1, kColPageSig, kOption2Tone), "2Ton");
    for (int option : {kOptionSubsig, kOptionScm150, kOptionScmd250})
        EXPECT_EQ(HeaderText(1, kColPageSig, option), "SIG");
    for (int option : {0, 5, 9}) EXPECT_EQ(HeaderText(1, kColPageSig, option), "Page");
    EXPECT_EQ(HeaderText(0, kColDecode, 0), "SUB AUDIO");
    EXPECT_EQ(HeaderText(0, kColDecode, 0, true), "Sub Audio");
    EXPECT_EQ(HeaderText(1, kColDuty, 0), "DUTY");
    EXPECT_EQ(HeaderText(1, kColDuty, 0, true), "Duty");
    EXPECT_EQ(HeaderText(0, kColChn, 0), "");
    EXPECT_EQ(HeaderText(0, kColChn, 0, true), " ");
    EXPECT_EQ(HeaderText(0, kColClockShiftRx, 0, true), "Clock Shift");

    const auto flags = DefaultVisibilityFlags();
    // The channel column shows even with no visibility flags set.
    EXPECT_TRUE(IsColumnVisible(kColChn, VisibilityFlags{}, 0, 0));
    EXPECT_TRUE(IsColumnVisible(kColTag, flags, 0, 0));
    EXPECT_FALSE(IsColumnVisible(kColClockShiftTx, flags, 0, 0));
    EXPECT_FALSE(IsColumnVisible(kColLchk, flags, 0, 0));
    EXPECT_FALSE(IsColumnVisible(kColDuty, flags, kOptionSubsig, 200));
    EXPECT_FALSE(IsColumnVisible(kColDuty, flags, kOption2Tone, 125));
    // The duty column needs the two-tone option and a last argument of at least 126; 125 hides it.
    EXPECT_TRUE(IsColumnVisible(kColDuty, flags, kOption2Tone, 126));
    auto hidden = flags;
    // Flag 13 governs both the duty and page/signalling columns: clearing it hides both.
    hidden[13] = 0;
    EXPECT_FALSE(IsColumnVisible(kColDuty, hidden, kOption2Tone, 126));
    EXPECT_FALSE(IsColumnVisible(kColPageSig, hidden, kOption2Tone, 126));

    // The help context is 300 plus the column up to 18. Column 19 depends on the option (two-tone
    // 320, SCM150 321, otherwise 319). Columns from 20 on add 302, so 24 gives 326.
    EXPECT_EQ(ColumnHelpContext(0, 0), 300);
    EXPECT_EQ(ColumnHelpContext(18, 0), 318);
    EXPECT_EQ(ColumnHelpContext(19, kOption2Tone), 320);
    EXPECT_EQ(ColumnHelpContext(19, kOptionScm150), 321);
    EXPECT_EQ(ColumnHelpContext(19, kOptionTrTrunk), 319);
    EXPECT_EQ(ColumnHelpContext(20, 0), 322);
    EXPECT_EQ(ColumnHelpContext(24, 0), 326);
}

TEST(CellText, HeaderPanelLines) {
    RadioData data = NewDocument();
    // The new document has all 200 channels in group 1, so none are left.
    EXPECT_EQ(GroupLine(data.channels, data.cursor.group), " Group   1  TAG [GROUP-01]  ( 200  Channels )");
    EXPECT_EQ(LeftLine(data.channels), "  0  Channels Left ");
    EXPECT_EQ(BandText(data.hardware), "VHF");
    // A channel step set of 2 adds the "1.25kHz" note, while 0 shows the band alone.
    data.hardware.channelStepSet = 2;
    EXPECT_EQ(BandText(data.hardware), "VHF 1.25kHz");
    data.hardware.band = kBandUhf;
    data.hardware.channelStepSet = 0;
    EXPECT_EQ(BandText(data.hardware), "UHF");
}

}  // namespace
}  // namespace tq47
