/*
 * Checks the two-way mapping between a channel's tone fields and CHIRP's tone columns. ChirpToneOf
 * turns a ChannelEntry into column texts, and ChirpToneWanted reads columns back into a wanted
 * kind, decode and encode, or into a refusal that names the offending column and its text. The
 * first test sweeps every decode/encode index pair of both tone kinds through both calls and
 * expects each pair back unchanged. The second feeds hand-built column rows and checks which ones
 * are taken and which are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/interchange/chirp_tones.h"

namespace tq47 {
namespace {

// Builds a channel with only the tone kind and the two tone index fields set. Index 0 means no
// tone on that side, and the indices are stored as unsigned field values.
ChannelEntry Toned(int kind, int dec, int enc) {
    ChannelEntry c;
    c.toneKind = static_cast<std::uint8_t>(kind);
    c.SetField(rec::kDecodeTone, static_cast<unsigned>(dec));
    c.SetField(rec::kEncodeTone, static_cast<unsigned>(enc));
    return c;
}

// Every tone pair a channel can hold in CHIRP's terms reads back as the same
// pair, except a decode tone without an encode tone, which the radio reads
// as no tone at all and the mapping refuses.
TEST(ChirpTones, EveryChannelToneReadsBackAsItself) {
    for (const int kind : {int{kToneCtcss}, int{kToneDcs}}) {
        const int count = kind == kToneCtcss ? kCtcssCount : kDcsCount;
        // Runs from 0 to count inclusive, because index 0 is the off side and 1 to count are table
        // entries. Each kind therefore covers count+1 values per side.
        for (int dec = 0; dec <= count; ++dec) {
            for (int enc = 0; enc <= count; ++enc) {
                // With both sides off there is no tone pair to map for this kind. The no-tone
                // channel is checked once, after the loops, as kToneNone.
                if (!dec && !enc) continue;
                SCOPED_TRACE("kind " + std::to_string(kind) + " dec " + std::to_string(dec) + " enc " +
                             std::to_string(enc));
                const ChirpToneWant want = ChirpToneWanted(ChirpToneOf(Toned(kind, dec, enc)));
                // A decode tone with encode 0 is refused on the CrossMode column rather than
                // mapped, so the remaining checks are skipped for it.
                if (enc == 0) {
                    ASSERT_TRUE(want.refusal);
                    EXPECT_EQ(want.refusal->field, "CrossMode");
                    continue;
                }
                ASSERT_FALSE(want.refusal) << want.refusal->why;
                EXPECT_EQ(want.kind, kind);
                EXPECT_EQ(want.dec, dec);
                EXPECT_EQ(want.enc, enc);
                EXPECT_FALSE(want.nearest);
            }
        }
    }
    // A channel with no tone kind maps without refusal, and its given text reads "(none)".
    const ChirpToneWant none = ChirpToneWanted(ChirpToneOf(Toned(kToneNone, 0, 0)));
    EXPECT_FALSE(none.refusal);
    EXPECT_EQ(none.kind, kToneNone);
    EXPECT_EQ(none.given, "(none)");
}

TEST(ChirpTones, RowsTheRadioCannotHoldAreRefusedByTheirColumn) {
    struct Case {
        ChirpTone columns;
        const char* field;  // nullptr: taken
        const char* given;
    };
    // Every column gets a valid default, so each case changes only the column whose refusal or
    // acceptance it tests.
    const auto row = [](std::string mode, std::string cross = "", std::string rTone = "88.5",
                        std::string polarity = "NN", std::string dtcs = "023") {
        ChirpTone t;
        t.mode = std::move(mode);
        t.crossMode = std::move(cross);
        t.rTone = std::move(rTone);
        t.cTone = "88.5";
        t.polarity = std::move(polarity);
        t.dtcs = std::move(dtcs);
        t.rxDtcs = "023";
        return t;
    };
    const Case cases[] = {
        {row("Tone"), nullptr, "Tone 88.5"},
        {row("Tone", "", "88.6"), nullptr, "Tone 88.6"},  // the nearest tone, said as such
        {row("Tone", "", "300.0"), "rToneFreq", "300.0"},
        {row("TSQL-R"), "Tone", "TSQL-R"},
        {row("DV"), "Tone", "DV"},
        {row("Cross", "Tone->DTCS"), "CrossMode", "Tone->DTCS"},
        {row("Cross", "->Tone"), "CrossMode", "->Tone"},
        {row("Cross", "Tone"), "CrossMode", "Tone"},
        {row("Cross"), nullptr, "Cross Tone->Tone 88.5 88.5"},  // an empty CrossMode is Tone->Tone
        {row("DTCS", "", "88.5", "RN"), "DtcsPolarity", "RN"},
        {row("DTCS", "", "88.5", "NN", "999"), "DtcsCode", "999"},
        {row("DTCS", "", "88.5", "", "23"), nullptr, "DTCS 23 23"},  // the code both ways
    };
    for (const Case& c : cases) {
        const ChirpToneWant want = ChirpToneWanted(c.columns);
        SCOPED_TRACE(c.columns.mode + " " + c.columns.crossMode);
        if (!c.field) {
            EXPECT_FALSE(want.refusal) << want.refusal->why;
            EXPECT_EQ(want.given, c.given);
        } else {
            ASSERT_TRUE(want.refusal);
            EXPECT_EQ(want.refusal->field, c.field);
            EXPECT_EQ(want.refusal->given, c.given);
        }
    }
    // The case table compares only the given text, so the nearest flag for the unlisted 88.6 tone
    // is checked here.
    EXPECT_TRUE(ChirpToneWanted(row("Tone", "", "88.6")).nearest);
}

}  // namespace
}  // namespace tq47
