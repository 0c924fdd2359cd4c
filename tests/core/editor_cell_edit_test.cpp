// Setting cells from text: the editor's character filters, the frequency
// parse, the receive and transmit frequencies with the step selection, the
// flags and tuning bytes that follow the value kept, the TX offset in use,
// and the commit that changes nothing when the text was not changed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/documents.h"

#include "core/base/translation.h"
#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/image/frequency.h"

namespace tq47 {
namespace {

using test::NewDocument;

TEST(CellFilters, TagTakesTheRadiosCharactersAndUpperCasesLetters) {
    struct {
        std::uint32_t in;
        char out;
    } cases[] = {
        {'A', 'A'},
        {'z', 'Z'},
        {'7', '7'},
        {' ', ' '},
        {'-', '-'},
        {'/', '/'},
        {'\\', '\\'},
        {'_', '_'},
        {'(', '('},
        {']', ']'},
        {':', ':'},
        // Printable, but the radio has no such character: refused, never a space.
        {'!', 0},
        {'`', 0},
        {'.', 0},
        {'@', 0},
        {'~', 0},
        {'\t', 0},
        {0, 0},
        {0x7F, 0},
        // Anything beyond ASCII, whatever its low seven bits say.
        {0xC1, 0},
        {0xE9, 0},
        {0x20AC, 0},
        {0x141, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterTagChar(c.in), c.out) << c.in;
    for (std::uint32_t c : {'0', '9', '.', ' '}) EXPECT_EQ(FilterFrequencyChar(c), static_cast<char>(c));
    for (std::uint32_t c : {0x2Du, 0x61u, 0x2Cu, 0x2Bu, 0xB7u, 0u}) EXPECT_EQ(FilterFrequencyChar(c), 0) << c;

    EXPECT_EQ(FilterText(EditMode::kTag, "fire-01"), "FIRE-01");
    EXPECT_EQ(FilterText(EditMode::kTag, "ABCDEFGHI"), std::nullopt);    // nine characters
    EXPECT_EQ(FilterText(EditMode::kTag, "caf\xc3\xa9"), std::nullopt);  // UTF-8 bytes
    EXPECT_EQ(FilterText(EditMode::kTag, std::string("A\0B", 3)), std::nullopt);
    EXPECT_EQ(FilterText(EditMode::kFrequency, "150.12345"), "150.12345");
    EXPECT_EQ(FilterText(EditMode::kFrequency, "150.123456"), std::nullopt);
}

TEST(CellFilters, FrequencyTextIsParsedWholeWithoutOverflow) {
    struct {
        const char* text;
        std::optional<std::int64_t> units;
    } cases[] = {
        {"150", 15000000},
        {" 150.0125 ", 15001250},
        {"150.", 15000000},
        {".5", 50000},
        {"150.000005", 15000001},
        {"150.0000049", 15000000},
        {"0", 0},
        {"007.1", 710000},
        // No overflow: far beyond any band, and still a number.
        {"999999999", 10000000LL * 100000},
        {"123456789012345678901234567890", 10000000LL * 100000},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"150 .5", std::nullopt},
        {"-150", std::nullopt},
        {"1e3", std::nullopt},
        {"150MHz", std::nullopt},
        {"nan", std::nullopt},
        {"15\t0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFrequencyUnits(c.text), c.units) << c.text;
}

TEST(CellFilters, UnusableTxOffsetCountsAsZero) {
    EXPECT_EQ(TxOffsetInUse(5.0), 5.0);
    EXPECT_EQ(TxOffsetInUse(-99.9), -99.9);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 100.0, -150.0, 1e308}) {
        EXPECT_EQ(TxOffsetInUse(bad), 0.0) << bad;
    }
}

// A new VHF document, step set 0, first IF 22.05 MHz, channel 1 programmed.
struct CellEdit : ::testing::Test {
    RadioData data = NewDocument();
    ChannelEntry& c = data.channels.channels[0];
    std::string Cell(int column) { return CellText(data, 0, column); }
};

TEST_F(CellEdit, ReceiveKeepsTheSnappedValueAndTransmitFollowsIt) {
    struct {
        const char* text;
        double offset;
        std::int32_t rx;
        std::int32_t tx;
        int rxStep;
        const char* kept;
    } cases[] = {
        {"150.0125", 0.0, 15001250, 15001250, 1, ""},
        {"150", 0.0, 15000000, 15000000, 1, ""},
        {"150.005", 0.6, 15000500, 15060500, 0, ""},
        // Snapped up to the 5 kHz grid; TX from the kept value, not the typed one.
        {"150.0031", 0.6, 15000500, 15060500, 0, "150.00500"},
        // Clamped to the band, also for absurd digits; the TX side clamps too.
        {"120", 0.0, 13400000, 13400000, 1, "134.00000"},
        {"999999999", 0.0, 17400000, 17400000, 1, "174.00000"},
        {"174", 5.0, 17400000, 17400000, 1, ""},
        {"0", 0.0, 13400000, 13400000, 1, "134.00000"},
        // A file's TX offset that is not usable counts as 0.
        {"151", std::numeric_limits<double>::quiet_NaN(), 15100000, 15100000, 1, ""},
        {"151", 1e300, 15100000, 15100000, 1, ""},
    };
    for (const auto& t : cases) {
        data.txOffset = t.offset;
        const EditResult r = SetFromText(data, 0, kColReceive, t.text);
        ASSERT_TRUE(r.accepted) << t.text;
        EXPECT_EQ(c.rxFrequency, t.rx) << t.text;
        EXPECT_EQ(c.txFrequency, t.tx) << t.text;
        EXPECT_EQ(c.Field(rec::kRxStepCode), t.rxStep) << t.text;
        EXPECT_EQ(r.kept, t.kept) << t.text;
    }
}

TEST_F(CellEdit, TheStatusBarSaysWhatWasKeptOrWhyNothingWas) {
    // 450 MHz in a VHF document is kept as the band's top: said, not silent.
    EXPECT_EQ(EditNotice(SetFromText(data, 0, kColReceive, "450.00000")), "Kept 174.00000");
    EXPECT_EQ(Cell(kColReceive), "174.00000");
    EXPECT_EQ(EditNotice(SetFromText(data, 0, kColReceive, "150.0031")), "Kept 150.00500");
    EXPECT_EQ(EditNotice(SetFromText(data, 0, kColReceive, "151.00000")), "");
    EXPECT_EQ(EditNotice(SetFromText(data, 0, kColReceive, "abc")), "Not taken: holds characters a frequency cannot");
}

TEST_F(CellEdit, FlagsAndTuningFollowTheKeptFrequency) {
    // 149.9999 snaps up to 150.00000: a whole MHz (option bit) only once kept.
    SetFromText(data, 0, kColReceive, "149.9999");
    EXPECT_EQ(c.rxFrequency, 15000000);
    EXPECT_EQ(c.Field(rec::kOptionBit), NearWholeMhz(150.0));
    EXPECT_EQ(c.Field(rec::kRxClockShift), NearClockHarmonicRx(150.0));
    EXPECT_EQ(c.Field(rec::kTxClockShift), NearClockHarmonicTx(150.0));

    // Segments 150-160 and 160-170: 160 MHz is on their common bound and
    // belongs to the later one; 175 MHz is in none and leaves the bytes.
    auto& seg = data.channels.segments;
    seg.bounds = {150, 160, 170, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    seg.rows[0] = {0x10, 0x11, 0, 0, 0x14, 0x15, 0x16, 0x17, 0x18};
    seg.rows[1] = {0x20, 0x21, 0, 0, 0x24, 0x25, 0x26, 0x27, 0x28};
    SetFromText(data, 0, kColReceive, "160");
    EXPECT_EQ(c.rxTuning, 0x20);
    EXPECT_EQ(c.txTuning, 0x21);
    // Record bytes 20-23 from segment bytes 5, 4, 6, 7; the spare byte from 8.
    EXPECT_EQ(c.extra[2], 0x25);
    EXPECT_EQ(c.extra[3], 0x24);
    EXPECT_EQ(c.extra[4], 0x26);
    EXPECT_EQ(c.extra[5], 0x27);
    EXPECT_EQ(c.spare, 0x28);
    SetFromText(data, 0, kColTransmit, "155");
    EXPECT_EQ(c.txTuning, 0x11);
    EXPECT_EQ(c.rxTuning, 0x20);
}

TEST_F(CellEdit, TransmitLeavesTxOffAndOnUhfTheClockShiftBit) {
    c.attr[0] |= 0x20;  // TX off
    c.SetField(rec::kTxClockShift, 1);
    ASSERT_TRUE(SetFromText(data, 0, kColTransmit, "155.0").accepted);
    EXPECT_EQ(c.txFrequency, 15500000);
    EXPECT_EQ(c.Field(rec::kTxOff), 1);
    EXPECT_EQ(Cell(kColTransmit), "---.-----");
    EXPECT_EQ(EditText(data.channels, 0, kColTransmit), "155.00000");  // the kept one

    data.hardware.band = kBandUhf;
    c.SetField(rec::kTxClockShift, 1);
    SetFromText(data, 0, kColTransmit, "460.0125");
    EXPECT_EQ(c.txFrequency, 46001250);
    EXPECT_EQ(c.Field(rec::kTxClockShift), 1);  // left as it was on UHF
}

TEST_F(CellEdit, TagIsPaddedUpperCasedAndClearsSquelchBit4) {
    c.extra[1] = 0x1B;
    ASSERT_TRUE(SetFromText(data, 0, kColTag, "abc").accepted);
    EXPECT_EQ(c.tag, "ABC     ");
    EXPECT_EQ(c.extra[1], 0x0B);
    ASSERT_TRUE(SetFromText(data, 0, kColTag, "").accepted);  // a typed blank tag
    EXPECT_EQ(c.tag, "        ");
}

TEST_F(CellEdit, RefusedTextChangesNothing) {
    data.txOffset = 0.6;
    SetFromText(data, 0, kColReceive, "150.0");
    const ChannelEntry before = c;
    struct {
        int column;
        const char* text;
    } cases[] = {
        {kColReceive, ""},     {kColReceive, " "},          {kColReceive, "1.2.3"}, {kColReceive, "150.000000"},
        {kColTransmit, "abc"}, {kColTransmit, "---.-----"}, {kColTag, "a!b"},       {kColTag, "TOOLONGTAG"},
        {kColTag, "\xc3\xa9"}, {kColWideNarrow, "N"},
    };
    for (const auto& t : cases) {
        const EditResult r = SetFromText(data, 0, t.column, t.text);
        EXPECT_FALSE(r.accepted) << t.text;
        EXPECT_FALSE(r.why.empty()) << t.text;
        EXPECT_EQ(c.rxFrequency, before.rxFrequency);
        EXPECT_EQ(c.txFrequency, before.txFrequency);
        EXPECT_EQ(c.tag, before.tag);
        EXPECT_EQ(c.attr, before.attr);
    }
    // A channel that is not programmed takes no text.
    EXPECT_FALSE(SetFromText(data, 1, kColReceive, "150").accepted);
    EXPECT_FALSE(data.channels.channels[1].Programmed());
    EXPECT_EQ(EditText(data.channels, 1, kColTag), std::nullopt);
}

// The reason a person reads (status bar, tq47 edit) is in the chosen
// language, with the numbers it names kept.
TEST_F(CellEdit, RefusalReasonsFollowTheLanguage) {
    const struct {
        int channel;
        int column;
        const char* text;
        const char* english;  // the template
        std::vector<std::string> inserts;
    } cases[] = {
        {0, kColTransmit, "abc", "holds characters a frequency cannot", {}},
        {0, kColTag, "\xc3\xa9", "holds characters the radio cannot show", {}},
        {0, kColTag, "TOOLONGTAG", "longer than %1 characters", {"8"}},
        {0, kColReceive, "1234567890", "longer than %1 characters", {"9"}},
        {0, kColWideNarrow, "N", "the column takes no text", {}},
        {1, kColReceive, "150", "the channel is not programmed", {}},
        {-1, kColReceive, "150", "no such channel", {}},
    };
    for (const std::string language : {"", "pseudo"}) {
        ASSERT_TRUE(SetLanguage(language, {}));
        for (const auto& t : cases) {
            const EditResult r = SetFromText(data, t.channel, t.column, t.text);
            const std::string english = FillIn(t.english, t.inserts);
            EXPECT_EQ(r.why, language.empty() ? english : FillIn(PseudoTranslate(t.english), t.inserts)) << english;
        }
    }
    SetLanguage("", {});
}

TEST_F(CellEdit, CommittingTheUnchangedTextKeepsACustomSplit) {
    data.txOffset = 0.6;
    SetFromText(data, 0, kColReceive, "150");
    SetFromText(data, 0, kColTransmit, "155");  // a split of its own
    const auto text = EditText(data.channels, 0, kColReceive);
    ASSERT_EQ(text, "150.00000");
    EXPECT_TRUE(CommitEdit(data, 0, kColReceive, *text).accepted);
    EXPECT_EQ(c.txFrequency, 15500000);
    // Any other text is set, and TX follows.
    CommitEdit(data, 0, kColReceive, "150");
    EXPECT_EQ(c.txFrequency, 15060000);
}

}  // namespace
}  // namespace tq47
