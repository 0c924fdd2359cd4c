// What the edit fields accept while typing and what a finished edit
// becomes: each rule as the dialog tables hold it, in range, clamped at
// both ends, from garbage and from an empty text; then the same edits
// through the models into the image.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Each case lists characters one input class takes and characters it turns away, and both lists
// are walked one character at a time; the refused lists include characters another class accepts,
// such as '-' refused by class 3 but taken by class 2.
TEST(DialogRules, InputClassesAcceptTheirCharacters) {
    struct Case {
        int inputClass;
        const char* accepted;
        const char* refused;
    };
    // clang-format off
    const Case cases[] = {
        {1, "0123456789. ", "-+aA#"},
        {2, "0123456789 -+", ".aA"},
        {3, "0123456789ABCDabcd#*", "EeF. -"},
        {4, "AZaz09 -_()[]/:=", "!\"#$%&',.;<>?@^{|}~\x01\x7F"},
        {5, "0123456789. -+", "aA*"},
        {6, "0123456789 ", ".-+A"},
        {7, "0123456789ABCDabcd", "#* E"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputClass);
        // A failing accepted character is reported as itself, but a failing refused one as its
        // number, because the refused list for class 4 holds the bytes 0x01 and 0x7F, which do not
        // print.
        for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(InputClassAccepts(c.inputClass, *p)) << *p;
        for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(InputClassAccepts(c.inputClass, *p)) << int(*p);
    }
    // Tags hold the radio's characters only: no byte outside ASCII.
    EXPECT_FALSE(InputClassAccepts(4, static_cast<char>('A' + 128)));
    // Class 0, which the tables give to controls that are not edits, takes '!', a character class
    // 4 refuses.
    EXPECT_TRUE(InputClassAccepts(0, '!'));
    // A class number past the table refuses even '1', a digit classes 1-3 and 5-7 all take.
    EXPECT_FALSE(InputClassAccepts(8, '1'));
}

// Looks the control up by dialog and id; a missing control becomes a non-fatal failure naming
// both, and a default-constructed control is returned so the caller's loop can go on instead of
// reading through a null pointer.
const DialogControl& ControlOf(int dialog, int id) {
    const auto* c = FindDialogTable(dialog)->Find(id);
    EXPECT_NE(c, nullptr) << "dialog " << dialog << " control " << id;
    // Static, so the reference handed back stays valid after the function returns.
    static const DialogControl none;
    return c ? *c : none;
}

// Each typed text goes through the control's own commit rule and length, exactly as its dialog
// table holds them; taken says whether the edit is accepted, number is the value it commits and
// shown the text the field then reads.
TEST(DialogRules, EditsCommitByTheirRules) {
    struct Case {
        int dialog;
        int id;
        const char* typed;
        bool taken;
        double number;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        // Ref XTAL and 1st IF: MHz in 10 Hz units, at most 99.99, no lower bound.
        {kDlgHardware, kHwRefXtal, "21.6", true, 21.6, "21.60MHz"},
        // Ref XTAL at most 40.95 MHz, the most its four 12-bit words hold.
        {kDlgHardware, kHwRefXtal, "123.4", true, 40.95, "40.95MHz"},
        {kDlgHardware, kHwRefXtal, "40.96", true, 40.95, "40.95MHz"},
        {kDlgHardware, kHwFirstIf, "123.4", true, 99.99, "99.99MHz"},
        {kDlgHardware, kHwRefXtal, "1.234566", true, 1.23457, " 1.23MHz"},
        {kDlgHardware, kHwRefXtal, "", true, 0, " 0.00MHz"},
        {kDlgHardware, kHwFirstIf, "x44", true, 0, " 0.00MHz"},
        {kDlgHardware, kHwFirstIf, "-0.000001", true, 0, " 0.00MHz"},
        {kDlgHardware, kHwFirstIf, "44.25MHz", true, 44.25, "44.25MHz"},
        // SQ Release Time: 5-320 ms in steps of 5, truncated.
        {kDlgHardware, kHwSquelchRelease, "17", true, 15, "15  msec"},
        {kDlgHardware, kHwSquelchRelease, "3", true, 5, "5   msec"},
        {kDlgHardware, kHwSquelchRelease, "999", true, 320, "320 msec"},
        {kDlgHardware, kHwSquelchRelease, "", true, 5, "5   msec"},
        {kDlgHardware, kHwScanPllB, "300", true, 255, "255"},
        {kDlgHardware, kHwScanPllB, "-5", true, 0, "0  "},
        {kDlgHardware, kHwScanPllB, "99999999999999999999", true, 255, "255"},
        // Beep Level keeps 0 although its hint says 1 ... 32.
        {kDlgPowerSaving, 2151, "0", true, 0, "0 "},
        {kDlgPowerSaving, 2151, "+7", true, 7, "7 "},
        {kDlgPowerSaving, 2151, "33", true, 32, "32"},
        {kDlgPowerSaving, 2152, "256", true, 255, "255"},
        {kDlgPowerSaving, 2152, " 12ab", true, 12, "12 "},
        {kDlgMarketing, 2400, "12345", true, 9999, "9999"},
        {kDlgMarketing, 2400, "-1", true, 0, "0   "},
        {kDlgMarketing, 2400, "garbage", true, 0, "0   "},
        {kDlgMiscellaneous, kDefaultSplitControl, "123", true, 99.9, "99.9  MHz"},
        {kDlgMiscellaneous, kDefaultSplitControl, "-123", true, -99.9, "-99.9 MHz"},
        {kDlgMiscellaneous, kDefaultSplitControl, "4.5", true, 4.5, "4.5   MHz"},
        {kDlgMiscellaneous, kDefaultSplitControl, "", true, 0, "0.0   MHz"},
        {kDlgMiscellaneous, kDefaultSplitControl, "-", true, 0, "0.0   MHz"},
        // Home Channel: 0 and below become 1; past 200 it is refused.
        {kDlgScan, 2110, "0", true, 1, ""},
        {kDlgScan, 2110, "-4", true, 1, ""},
        {kDlgScan, 2110, "200", true, 200, ""},
        {kDlgScan, 2110, "201", false, 0, ""},
        {kDlgTwoToneTable, TwoToneEditId(0, kToneFirstNumber), "999", true, 240, "240"},
        {kDlgTwoToneTable, TwoToneEditId(0, kToneFirstNumber), "7", true, 7, "007"},
        {kDlgTwoToneTable, TwoToneEditId(0, kToneFirstNumber), "", true, 0, "000"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace names the control and the typed text, since several cases share a control.
        SCOPED_TRACE(testing::Message() << "control " << c.id << " typed '" << c.typed << "'");
        const DialogControl& control = ControlOf(c.dialog, c.id);
        // Every case here is a numeric rule; an assertion stops the test rather than checking a
        // number for a text rule, which has its own test below.
        ASSERT_TRUE(control.commit.IsNumber());
        // Worked case: "1.234566" MHz is 123456.6 units of 10 Hz, rounded to 123457, so the number
        // is 1.23457 while the text keeps two decimals in a width of five, " 1.23MHz"; "17" ms for
        // SQ Release is 3 whole steps of 5, so 15.
        const Committed got = Commit(control.commit, c.typed, control.maxLength);
        EXPECT_EQ(got.taken, c.taken);
        // A refused edit, such as Home Channel 201, commits nothing, so its number and text are
        // not checked.
        if (!c.taken) continue;
        // Compared within 1e-9 because values such as 21.6 and 99.9 have no exact binary double.
        EXPECT_NEAR(got.number, c.number, 1e-9);
        // Home Channel cases expect an empty text from Commit; the model gives that field its
        // group text, as the image test below shows.
        EXPECT_EQ(got.text, c.shown);
    }
}

// Text rules never refuse: typed text is cut to the control's maxLength, and some controls also
// pad it with spaces to that length while others keep a shorter text as typed, as the ANI and DTMF
// cases show.
TEST(DialogRules, TextEditsAreCutToTheirLength) {
    struct Case {
        int dialog;
        int id;
        const char* typed;
        const char* kept;
    };
    // clang-format off
    const Case cases[] = {
        {kDlgPowerSaving, 2150, "ABCDEFGHIJ", "ABCDEFGH"},
        {kDlgPowerSaving, 2150, "AB", "AB      "},  // padded with spaces to 8
        {kDlgPowerSaving, 2150, "", "        "},
        {kDlgAni, 3005, "123456789ABCD*#0", "123456789ABCD*#"},
        {kDlgAni, 3006, "", ""},
        {kDlgDtmf, 3101, "12", "1"},
        {kDlgDtmfCode, 3210, "1a", "1a"},
        {kDlgPagingCode, 3301, "1234", "123"},
        {kDlgPagingCode, 3301, "7", "7"},  // filled with "0" when stored
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " typed '" << c.typed << "'");
        const DialogControl& control = ControlOf(c.dialog, c.id);
        // Asserts a text rule, so a numeric control listed here stops the test instead of being
        // cut as text.
        ASSERT_FALSE(control.commit.IsNumber());
        const Committed got = Commit(control.commit, c.typed, control.maxLength);
        EXPECT_TRUE(got.taken);
        EXPECT_EQ(got.text, c.kept);
    }
}

// The same edits through the models: what the field shows afterwards and
// what OK writes.
TEST(DialogRules, CommittedEditsReachTheImage) {
    // Each case edits one control through a freshly loaded model, then checks the field's text
    // and, through stored, the bytes and fields Store writes.
    struct Case {
        int dialog;
        int id;
        const char* typed;
        bool taken;
        const char* shown;
        // Runs on the document after Store, so it can check any byte the edit must reach.
        std::function<void(const RadioData&)> stored;
    };
    // clang-format off
    const Case cases[] = {
        {kDlgHardware, kHwSquelchRelease, "17", true, "15  msec",
         [](const RadioData& d) { EXPECT_EQ(d.image[0xCD] & 0x3F, 2) << "code 2"; }},
        {kDlgHardware, kHwScanPllB, "300", true, "255", [](const RadioData& d) { EXPECT_EQ(d.image[0xF7], 255); }},
        // Shown as the image gives it back: the f/40 word, 1023 x 40 kHz.
        {kDlgHardware, kHwRefXtal, "123.4", true, "40.92MHz",
         [](const RadioData& d) {
             // The commit clamps 123.4 to 40.95 MHz, but the f/40 word holds 40950/40 = 1023.75
             // truncated to 1023, and 1023 x 40 kHz = 40920 kHz, which is why the field reads
             // 40.92MHz.
             EXPECT_NEAR(d.hardware.referenceOscillator, 40.92, 1e-9);
             const unsigned words[4] = {1023, 818, 2046, 4092};  // 40.92 MHz as f/40, f/50, f/20, f/10 in kHz
             for (int i = 0; i < 4; ++i) {
                 // Each word is written at every address listed for it, so every copy is checked.
                 for (const auto at : hw::kRefOscWords[i]) {
                     // A word's top four bits are the low nibble of its first byte and its low
                     // eight bits the following byte; 4092, the largest here, still fits in 12
                     // bits.
                     EXPECT_EQ((d.image[at] & 0x0F) << 8 | d.image[at + 1u], words[i]) << "word " << i;
                 }
             }
         }},
        {kDlgHardware, kHwRefXtal, "21.61", true, "21.60MHz",
         [](const RadioData& d) { EXPECT_NEAR(d.hardware.referenceOscillator, 21.6, 1e-9); }},
        {kDlgScan, 2110, "25", true, "25  (Group 2 )",
         [](const RadioData& d) {
             // With groups of 20 and 10 channels, Home Channel 25 is the fifth channel of the
             // second group, stored as 4 and group 1, both counted from zero.
             EXPECT_EQ(d.image[0x3C], 4);
             EXPECT_EQ(d.image[0x3D] & 0x0F, 1);
         }},
        {kDlgScan, 2110, "31", false, "1   (Group 1 )", [](const RadioData& d) { EXPECT_EQ(d.image[0x3C], 0); }},
        {kDlgPowerSaving, 2150, "NEW", true, "NEW     ",
         [](const RadioData& d) { EXPECT_EQ(Read(d.image, CharRunField{0x200, 8, false}), "NEW     "); }},
        {kDlgPowerSaving, 2151, "0", true, "0 ", [](const RadioData& d) { EXPECT_EQ(d.image[0x75], 0); }},
        {kDlgMarketing, 2400, "12345", true, "9999",
         [](const RadioData& d) {
             // 12345 is clamped to 9999, and the bytes hold it as two 0x99 pairs of decimal digits
             // while the identification field holds the number itself.
             EXPECT_EQ(d.image[0x76], 0x99);
             EXPECT_EQ(d.image[0x77], 0x99);
             EXPECT_EQ(d.identification.marketCode, 9999u);
         }},
        {kDlgMarketing, kSerialNumberControl, "12345678", false, "9D010001", [](const RadioData&) {}},
        {kDlgMiscellaneous, kDefaultSplitControl, "123", true, "99.9  MHz",
         [](const RadioData& d) { EXPECT_DOUBLE_EQ(d.txOffset, 99.9); }},
        {kDlgAni, 3005, "123456789ABCD*#", true, "123456789ABCD*#",
         [](const RadioData& d) { EXPECT_EQ(d.image[0x102], 0xF1); }},
        {kDlgDtmf, 3101, "a", true, "a", [](const RadioData& d) { EXPECT_EQ(d.image[0x100] & 0x8F, 0x0A); }},
        // Shown as it will be stored, at once.
        {kDlgPagingCode, 3301, "7", true, "700",
         [](const RadioData& d) {
             // The field already shows the filled text 700, and Store writes 0x07 then 0x00.
             EXPECT_EQ(d.image[0x162], 0x07);
             EXPECT_EQ(d.image[0x163], 0x00);
         }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " typed '" << c.typed << "'");
        // Each case starts from a new document, so no case sees another's stored edit.
        RadioData data = test::NewDocument();
        // These counts give Home Channel 30 channels across two groups, so 31 is past the end and
        // refused.
        data.channels.groups[0].count = 20;
        data.channels.groups[1].count = 10;
        const auto model = MakeDialogModel(c.dialog);
        model->Load(data);
        // Commit, Text and Store act on the state Load gave the model; Store writes only after the
        // edit, into the same document the stored check then reads.
        EXPECT_EQ(model->Commit(c.id, c.typed), c.taken);
        EXPECT_EQ(model->Text(c.id), c.shown);
        model->Store(data);
        c.stored(data);
    }
}

// Each held offset here, huge, NaN, infinite or just past 99.9, shows as "invalid"; the field text
// alone must not overwrite the file's value.
TEST(DialogRules, AnUnusableTxOffsetShowsAsInvalidUntilATypedOneIsCommitted) {
    for (const double held : {2.5e97, -1e300, std::nan(""), std::numeric_limits<double>::infinity(), 100.0}) {
        SCOPED_TRACE(held);
        RadioData data = test::NewDocument();
        data.txOffset = held;
        MiscellaneousDialog misc;
        misc.Load(data);
        EXPECT_EQ(misc.Text(kDefaultSplitControl), "invalid");
        // Untouched, OK leaves what the file holds; a typed value replaces it.
        std::vector<ShownEdit> shown{{kDefaultSplitControl, misc.Text(kDefaultSplitControl)}};
        // The shown list equals the field's current text, so no edit counts as changed and nothing
        // is committed, leaving the held offset as the file has it.
        EXPECT_EQ(CommitChangedEdits(misc, shown), 0);
        // A typed value in range is accepted even while the held one is unusable, and from then on
        // the field shows it formatted.
        EXPECT_TRUE(misc.Commit(kDefaultSplitControl, "5"));
        EXPECT_EQ(misc.Text(kDefaultSplitControl), "5.0   MHz");
    }
    // 99.9, the top of the range, is usable and shows formatted, unlike 100.0 above.
    MiscellaneousDialog misc;
    RadioData data = test::NewDocument();
    data.txOffset = 99.9;
    misc.Load(data);
    EXPECT_EQ(misc.Text(kDefaultSplitControl), "99.9  MHz");
}

}  // namespace
}  // namespace tq47
