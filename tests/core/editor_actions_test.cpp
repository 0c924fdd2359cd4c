// The cell actions (toggles, cycles, the tone kind step, the priority
// action), F3's DCS complement and the pickers: their lists, the item of the
// present value, and the value stored back.
#include <gtest/gtest.h>

#include "support/documents.h"

#include "core/base/string_table.h"
#include "core/editor/cell_text.h"
#include "core/editor/column_actions.h"
#include "core/image/tones.h"
#include "core/settings/dtmf_blocks.h"

namespace tq47 {
namespace {

using test::NewDocument;

// Channels 1-10 in group 1 and 11-20 in group 2, all programmed.
struct Actions : ::testing::Test {
    // A File New document; c is channel 1's entry, bound after data because members are built in
    // declaration order.
    RadioData data = NewDocument();
    ChannelEntry& c = data.channels.channels[0];
    // Indexes 0-19 are programmed and split ten to each of the first two groups, which the
    // priority test counts on.
    void SetUp() override {
        auto& t = data.channels;
        t.groups[0].count = 10;
        t.groups[1].count = 10;
        for (int n = 0; n < 20; ++n) t.channels[static_cast<std::size_t>(n)].SetProgrammed(true);
    }
    // Channels are counted from 0 here, so channel 0 is the grid's channel 1.
    std::string Cell(int channel, int column) { return CellText(data, channel, column); }
    EditResult Act(int column, int channel = 0) { return ColumnAction(data, channel, column); }
};

TEST_F(Actions, TogglesAndCyclesStepThroughTheCellTexts) {
    struct {
        int column;
        std::vector<const char*> texts;  // after each press, starting from the new channel's text
    } cases[] = {
        {kColWideNarrow, {"W", "N", "W"}},
        {kColTransmit, {"---.-----", "150.00000", "---.-----"}},
        {kColRxPowerSave, {"-", "v", "-"}},
        {kColTxPowerSave, {"-", "v", "-"}},
        {kColPowerH, {"H", "L", "H"}},
        {kColPowerL, {"3", "2", "1", "3"}},
        {kColTot, {"-", "v", "-"}},
        {kColLockOut, {"--", "BC", "BT", "--"}},
        {kColClockShiftTx, {"-", "v", "-"}},
        {kColClockShiftRx, {"-", "v", "-"}},
        {kColToneType, {"-----", "CTCSS", "DCS", "-----"}},
    };
    // Each column starts from the new channel's text and cycles back to it, so each list ends
    // where it began.
    for (const auto& t : cases) {
        EXPECT_EQ(Cell(0, t.column), t.texts[0]) << t.column;
        for (std::size_t i = 1; i < t.texts.size(); ++i) {
            EXPECT_TRUE(Act(t.column).accepted);
            EXPECT_EQ(Cell(0, t.column), t.texts[i]) << t.column << " press " << i;
        }
    }
    // A value a damaged image left outside a cycle goes to the start.
    c.attr[0] |= 0x03;
    c.attr[1] |= 0x03;
    EXPECT_EQ(Cell(0, kColPowerL), "?");
    Act(kColPowerL);
    Act(kColLockOut);
    EXPECT_EQ(Cell(0, kColPowerL), "3");
    EXPECT_EQ(Cell(0, kColLockOut), "--");
    c.toneKind = 9;
    Act(kColToneType);
    EXPECT_EQ(c.toneKind, kToneNone);
}

TEST_F(Actions, ConditionalColumnsRefuseWithoutTheirCondition) {
    struct {
        int column;
        std::function<void(RadioData&)> allow;
    } cases[] = {
        {kColOptionBit, [](RadioData& d) { d.option.type = kOptionSubsig; }},
        {kColLchk, [](RadioData& d) { d.channels.channels[0].toneKind = kToneDcs; }},
        {kColEncryption, [](RadioData& d) { d.image[0x1B] &= ~0x01; }},
        {kColDuty,
         [](RadioData& d) {
             d.option.type = kOption2Tone;
             Write(d.image, ident::kFirmware, 126u);
         }},
    };
    data.image[0x1B] |= 0x01;  // no encryption
    // The allow steps are never undone, so later cases run with the option type and tone kind
    // earlier ones set.
    for (const auto& t : cases) {
        const ChannelEntry before = c;
        const EditResult refused = Act(t.column);
        EXPECT_FALSE(refused.accepted) << t.column;
        // A refusal leaves the attribute bytes and duty exactly as they were.
        EXPECT_EQ(c.attr, before.attr);
        EXPECT_EQ(c.duty, before.duty);
        t.allow(data);
        EXPECT_TRUE(Act(t.column).accepted) << t.column;
        EXPECT_EQ(Cell(0, t.column), "v") << t.column;
    }
    // A channel that is not programmed acts only on Chn.
    data.channels.channels[30].attr[0] = 0;
    EXPECT_FALSE(Act(kColWideNarrow, 30).accepted);
    EXPECT_EQ(data.channels.channels[30].attr[0], 0);
}

TEST_F(Actions, ToneKindStepClearsWhatTheNextKindCannotHold) {
    // From DCS with decode "754" (code 106): kind 0, both codes and the
    // tone-active bits gone, LCHK off.
    c.toneKind = kToneDcs;
    c.attr[5] = 0x80 | 106;
    c.attr[4] = 3;
    c.attr[3] = 0x60;
    c.SetField(rec::kLchk, 1);
    Act(kColToneType);
    EXPECT_EQ(c.toneKind, kToneNone);
    EXPECT_EQ(c.attr[5], 0x80);  // power save bit stays
    EXPECT_EQ(c.attr[4], 0);
    EXPECT_EQ(c.attr[3] & 0x60, 0);
    EXPECT_EQ(c.Field(rec::kLchk), 0);
    // 0 -> CTCSS keeps codes that are CTCSS tones, and clears DCS-only ones.
    c.attr[5] = 7;
    c.attr[4] = 9;
    Act(kColToneType);
    EXPECT_EQ(c.DecodeCode(), 7);
    EXPECT_EQ(c.EncodeCode(), 9);
    // Back to none, with a decode code the CTCSS picker refuses; after the step both codes read 0.
    c.toneKind = kToneNone;
    c.attr[5] = 51;
    Act(kColToneType);
    EXPECT_EQ(c.DecodeCode(), 0);
    EXPECT_EQ(c.EncodeCode(), 0);
}

TEST_F(Actions, AniAndSignallingCodeExcludeEachOtherWithSignallingUnits) {
    for (int type : {kOptionSubsig, kOptionScm150, kOptionScmd250, kOptionNone}) {
        data.option.type = static_cast<std::uint8_t>(type);
        // With a signalling unit, turning ANI on clears the code; with no unit the code and ANI
        // stay together.
        c.attr[3] = 0x13;  // code 3
        Act(kColAni);
        EXPECT_EQ(c.Field(rec::kAni), 1);
        EXPECT_EQ(c.SignallingCode(), type == kOptionNone ? 3 : 0) << type;
        c.attr[3] = 0x80;
        SetSignallingCode(c, 2, type);
        EXPECT_EQ(c.Field(rec::kAni), type == kOptionNone ? 1 : 0) << type;
    }
}

TEST_F(Actions, PriorityMovesWithinTheGroupAndChecksTheGroupFirst) {
    auto& group = data.channels.groups[0];
    // Index 2 is the third channel of group 1, so the priority is 3: it counts from 1 within the
    // group.
    EXPECT_TRUE(PriorityAction(data, 2).accepted);
    EXPECT_EQ(group.priority, 3);
    // Channel 5 takes it; channel 3's Pri cell must be rewritten too.
    const EditResult moved = PriorityAction(data, 4);
    EXPECT_EQ(group.priority, 5);
    EXPECT_EQ(moved.otherChannels, std::vector<int>{2});
    EXPECT_EQ(Cell(2, kColPri), "-");
    EXPECT_EQ(Cell(4, kColPri), "P");
    PriorityAction(data, 4);
    EXPECT_EQ(group.priority, 0);
    // Group 2's priority is its own.
    PriorityAction(data, 12);
    EXPECT_EQ(data.channels.groups[1].priority, 3);
    EXPECT_EQ(group.priority, 0);

    // A channel beyond the allocated ones is in no group: message 54, and
    // no group's priority touched.
    data.channels.channels[150].SetProgrammed(true);
    // 100 + 10 channels lie in groups, so index 150 is past every group.
    data.channels.groups[0].count = 100;
    const EditResult outside = PriorityAction(data, 150);
    EXPECT_FALSE(outside.accepted);
    EXPECT_EQ(outside.messageId, kMsgGroupOutOfRange);
    EXPECT_EQ(data.channels.groups[1].priority, 3);
    EXPECT_EQ(StringText(kMsgGroupOutOfRange), "<increment_priority> : Group out of range");

    // Unprogramming the priority channel clears the group's priority; channel 1 stays programmed.
    data.channels.groups[0].count = 10;
    Act(kColChn, 12);
    EXPECT_EQ(data.channels.groups[1].priority, 0);
    Act(kColChn);
    EXPECT_TRUE(c.Programmed());
}

TEST_F(Actions, DcsComplementOnlyForProgrammedDcsAndTwiceGivesBack) {
    c.toneKind = kToneDcs;
    for (int code = 1; code <= kDcsCount; ++code) {
        c.attr[5] = static_cast<std::uint8_t>(0x80 | code);
        ASSERT_TRUE(ComplementDcs(data, 0, kColDecode).accepted);
        // The second complement restores the code, and bit 7 survives both.
        ComplementDcs(data, 0, kColDecode);
        EXPECT_EQ(c.attr[5] & 0x80, 0x80);
        // 435 is left out: it complements to 243, and 243 to 351, as the lines below show.
        if (ToneText(kToneDcs, code) != "435") {
            EXPECT_EQ(c.attr[5] & 0x7F, code) << ToneText(kToneDcs, code);
        }
    }
    c.attr[4] = 72;  // "435"
    ComplementDcs(data, 0, kColEncode);
    EXPECT_EQ(Cell(0, kColEncode), "243");
    ComplementDcs(data, 0, kColEncode);
    EXPECT_EQ(Cell(0, kColEncode), "351");
    // Off and codes a damaged image holds beyond the table stay.
    for (std::uint8_t code : {std::uint8_t{0}, std::uint8_t{107}, std::uint8_t{127}}) {
        c.attr[4] = code;
        ComplementDcs(data, 0, kColEncode);
        EXPECT_EQ(c.attr[4], code);
    }
    c.toneKind = kToneCtcss;
    EXPECT_FALSE(ComplementDcs(data, 0, kColEncode).accepted);
    EXPECT_FALSE(ComplementDcs(data, 0, kColTag).accepted);
}

TEST_F(Actions, PickersSelectByValueAndNothingForValuesNotOffered) {
    const Picker ctcss = TonePicker(kToneCtcss, 40, kColDecode);
    EXPECT_EQ(ctcss.caption, "CTCSS Frequency");
    EXPECT_EQ(ctcss.items.size(), 51u);
    EXPECT_EQ(ctcss.items[0], "Off");
    // Item 0 is Off, so the 51 items are 50 tones plus Off; value 40 selects the one showing
    // 159.8.
    EXPECT_EQ(ctcss.items[ctcss.selected], "159.8");
    EXPECT_EQ(ctcss.helpContext, 307);
    // 120 is past the 107-item DCS list: nothing is selected and ValueOf(-1) gives no value to
    // store.
    const Picker dcs = TonePicker(kToneDcs, 120, kColEncode);  // beyond the table
    EXPECT_EQ(dcs.items.size(), 107u);
    EXPECT_EQ(dcs.columnWidth, 50);
    EXPECT_EQ(dcs.selected, -1);
    EXPECT_EQ(dcs.ValueOf(-1), std::nullopt);

    const Picker scan = ScanPicker(2);
    EXPECT_EQ(scan.items, (std::vector<std::string>{"OFF", "DEALER", "USER", "BOTH"}));
    EXPECT_EQ(scan.selected, 2);

    // Minus 3 is nibble 11: item 10, and back.
    const Picker squelch = SquelchPicker(11);
    EXPECT_EQ(squelch.items.size(), 15u);
    EXPECT_EQ(squelch.items[squelch.selected], "-3");
    EXPECT_EQ(squelch.selected, 10);
    EXPECT_EQ(squelch.ValueOf(10), 11);
    EXPECT_EQ(SquelchPicker(8).selected, 0);  // minus zero shows as 0
}

TEST_F(Actions, PickerListsShowEveryColumnAtTheirOwnWidth) {
    struct Case {
        Picker picker;
        int widest;
        int rows, columns, columnWidth;
    };
    // clang-format off
    const Case cases[] = {
        {TonePicker(kToneDcs, 0, kColDecode), 38, 12, 9, 50},     // 107 codes: 9 columns of 50 px
        {TonePicker(kToneDcs, 0, kColDecode), 76, 12, 9, 76},     // a text that needs more gets it
        {TonePicker(kToneCtcss, 0, kColDecode), 50, 12, 5, 100},  // 51 tones
        {ScanPicker(0), 60, 4, 1, 100},
        {SquelchPicker(0), 20, 12, 2, 85},
    };
    // clang-format on
    for (const auto& t : cases) {
        SCOPED_TRACE(t.picker.caption);
        // Rows stop at 12 and columns grow to fit: 107 codes need 9 columns (108 places), 51 tones
        // 5 (60). A column is the picker's own width unless the widest text needs more.
        const PickerLayout layout = LayOutPicker(t.picker, t.widest);
        EXPECT_EQ(layout.rows, t.rows);
        EXPECT_EQ(layout.columns, t.columns);
        EXPECT_EQ(layout.columnWidth, t.columnWidth);
        EXPECT_GE(layout.rows * layout.columns, static_cast<int>(t.picker.items.size()));
    }
    // Width is columns times column width: 9 × 50 = 450.
    EXPECT_EQ(LayOutPicker(TonePicker(kToneDcs, 0, kColDecode), 38).Width(), 450);
}

TEST_F(Actions, SignallingPickerFollowsTheOptionUnitAndTheCodeTable) {
    PagingCodeTable table;
    // Entries 1 and 4 hold no code, so 2 and 5 are missing below: entry n stands for code n+1, and
    // code 10 shows as 0.
    for (int n = 0; n < 10; ++n) table.entries[static_cast<std::size_t>(n)].code = n == 1 || n == 4 ? "" : "123";
    table.StoreToImage(data.image);

    Picker p = SignallingPicker(data, 6);
    EXPECT_EQ(p.caption, "Page Code");
    EXPECT_EQ(p.items, (std::vector<std::string>{"OFF", "1", "3", "4", "6", "7", "8", "9", "0"}));
    // Code 6 is item 4 in that list.
    EXPECT_EQ(p.selected, 4);
    EXPECT_EQ(p.ValueOf(8), 10);
    EXPECT_EQ(SignallingPicker(data, 2).selected, -1);  // code 2 has no entry

    data.option.type = kOptionSubsig;
    p = SignallingPicker(data, 2);
    EXPECT_EQ(p.caption, "SUB Signal");
    EXPECT_EQ(p.items.size(), 11u);
    EXPECT_EQ(p.selected, 2);
    EXPECT_EQ(p.helpContext, 320);

    data.option.type = kOptionScm150;
    p = SignallingPicker(data, 3);
    EXPECT_EQ(p.caption, "Sub CPU");
    EXPECT_EQ(p.items, (std::vector<std::string>{"-: OFF", "1: GE Star", "2: MDC-1200", "3: DTMF"}));
    EXPECT_EQ(p.selected, 3);
    EXPECT_EQ(SignallingPicker(data, 9).selected, -1);

    data.option.type = kOptionNone;
    data.image[0x1B] |= 0x02;  // no DTMF receiver: only OFF
    EXPECT_EQ(SignallingPicker(data, 0).items, std::vector<std::string>{"OFF"});
    EXPECT_TRUE(AvailableSignallingCodes(data).empty());
}

TEST_F(Actions, PickedValuesAreStoredOnlyWhenTheColumnTakesThem) {
    EditResult refusal;
    EXPECT_EQ(PickerFor(data, 0, kColDecode, refusal), std::nullopt);  // no tone kind
    EXPECT_FALSE(refusal.accepted);
    c.toneKind = kToneCtcss;
    ASSERT_TRUE(PickerFor(data, 0, kColDecode, refusal).has_value());

    // Dec with both codes Off sets Enc too; later only Dec. Bit 7 stays.
    c.attr[5] = 0x80;
    // With both codes off, picking decode 12 sets encode 12 as well; bit 7 is kept.
    ApplyPicked(data, 0, kColDecode, 12);
    EXPECT_EQ(c.attr[5], 0x80 | 12);
    EXPECT_EQ(c.EncodeCode(), 12);
    // Encode is now 12, so this pick changes decode only.
    ApplyPicked(data, 0, kColDecode, 14);
    EXPECT_EQ(c.EncodeCode(), 12);
    EXPECT_FALSE(ApplyPicked(data, 0, kColEncode, 51).accepted);  // beyond CTCSS
    EXPECT_EQ(c.EncodeCode(), 12);

    ApplyPicked(data, 0, kColSquelch, 11);
    EXPECT_EQ(Cell(0, kColSquelch), "-3");
    ApplyPicked(data, 0, kColScan, 3);
    EXPECT_EQ(Cell(0, kColScan), "B");
    // Four scan items mean values 0-3; 4 is refused.
    EXPECT_FALSE(ApplyPicked(data, 0, kColScan, 4).accepted);

    data.option.type = kOptionScm150;
    c.attr[3] = 0x80;  // ANI
    // With a signalling unit, code 2 clears the ANI bit: 0x80 becomes 0x12.
    ApplyPicked(data, 0, kColPageSig, 2);
    EXPECT_EQ(c.attr[3], 0x12);
    // 7 is past the Sub CPU list's four items.
    EXPECT_FALSE(ApplyPicked(data, 0, kColPageSig, 7).accepted);
    ApplyPicked(data, 0, kColPageSig, 0);
    EXPECT_EQ(c.attr[3] & 0x1F, 0);
}

}  // namespace
}  // namespace tq47
