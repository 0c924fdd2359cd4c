/*
 * Checks the tone tables: CTCSS and DCS code texts, the DCS complement pairing, and conversion
 * between ASCII and the radio's character and digit codes.
 */
#include <gtest/gtest.h>

#include "core/image/tones.h"

namespace tq47 {
namespace {

TEST(Tones, TextsByKindAndCode) {
    struct Case {
        int kind, code;
        const char* text;
    } cases[] = {
        {kToneCtcss, 0, "Off"},    {kToneCtcss, 1, " 67.0"}, {kToneCtcss, 39, "250.3"}, {kToneCtcss, 40, "159.8"},
        {kToneCtcss, 50, "254.1"}, {kToneCtcss, 51, "???"},  {kToneCtcss, 127, "???"},  {kToneDcs, 1, "023"},
        {kToneDcs, 106, "754"},    {kToneDcs, 107, "???"},   {kToneDcs, 0, "Off"},      {7, 3, "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToneText(c.kind, c.code), c.text) << c.kind << "/" << c.code;
    EXPECT_STREQ(ToneKindText(0), "-----");
    EXPECT_STREQ(ToneKindText(2), "DCS");
    EXPECT_STREQ(ToneKindText(3), "???");
}

// Linear search over codes 1..kDcsCount for the one whose text matches; returns -1 when none does.
int DcsCode(const char* text) {
    for (int code = 1; code <= kDcsCount; ++code)
        if (std::string(DcsText(code)) == text) return code;
    return -1;
}

TEST(Tones, DcsComplementIsMutualExceptTwoEntries) {
    for (int code = 1; code <= kDcsCount; ++code) {
        const int other = DcsComplement(static_cast<std::uint8_t>(code));
        ASSERT_GE(other, 1);
        ASSERT_LE(other, kDcsCount);
        const std::string text = DcsText(code);
        // "250" is its own complement, and "435" maps to "243" while "243" maps on to "351", so
        // those two are kept out of the mutual check.
        if (text == "250") {
            EXPECT_EQ(other, code);
        } else if (text != "435") {
            EXPECT_EQ(DcsComplement(static_cast<std::uint8_t>(other)), code) << text;
        }
    }
    EXPECT_STREQ(DcsText(DcsComplement(static_cast<std::uint8_t>(DcsCode("435")))), "243");
    EXPECT_STREQ(DcsText(DcsComplement(static_cast<std::uint8_t>(DcsCode("243")))), "351");
    // The 0x80 bit passes through unchanged while the code under it is complemented.
    EXPECT_EQ(DcsComplement(static_cast<std::uint8_t>(0x80 | DcsCode("023"))),
              0x80 | DcsCode("047"));  // power-save bit carried
    EXPECT_EQ(DcsComplement(0), 0);
    EXPECT_EQ(DcsComplement(0xFF), 0xFF);  // beyond the table: left alone
}

TEST(Tones, RadioCharactersAndDigits) {
    EXPECT_EQ(AsciiToRadioChar('C'), 12);
    EXPECT_EQ(AsciiToRadioChar('c'), 36);
    EXPECT_EQ(AsciiToRadioChar('!'), 36);
    EXPECT_EQ(AsciiToRadioChar('_'), 48);
    EXPECT_EQ(AsciiToRadioChar('\\'), 45);
    // Every radio code round-trips through ASCII, while lower case and unknown characters fall
    // onto shared codes ('c' and '!' both give 36).
    for (int code = 0; code < kRadioCharCount; ++code) EXPECT_EQ(AsciiToRadioChar(RadioCharToAscii(code)), code);
    EXPECT_EQ(RadioCharToAscii(49), '\0');
    EXPECT_EQ(RadioCharToAscii(63), '\0');
    EXPECT_EQ(DigitToChar(14), '*');
    EXPECT_EQ(DigitToChar(16), '-');
    // All 16 digit values round-trip, and CharToDigit also accepts lower-case hex ('b' is 11).
    for (int v = 0; v < 16; ++v) EXPECT_EQ(CharToDigit(DigitToChar(v)), v);
    EXPECT_EQ(CharToDigit('b'), 11);
    EXPECT_TRUE(IsTagChar('A'));
    EXPECT_TRUE(IsTagChar('a'));
    EXPECT_FALSE(IsTagChar('!'));
    EXPECT_FALSE(IsTagChar('\t'));
}

}  // namespace
}  // namespace tq47
