/*
 * Tests the byte-level text helpers. Trim and TrimRight remove only the characters they are given,
 * and default to spaces. Lower changes ASCII letters and leaves every other byte alone.
 * EscapeControls writes control bytes as lowercase \xNN except those listed to keep, and HexEscape
 * and IsControl are the pieces it rests on.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/base/text.h"

namespace {

using tq47::kBlanks;
using tq47::kSpaces;

// Trimming stops at the first byte not in the set. With kBlanks, " \t\r" keeps its "\r", because
// the set holds space and tab but not carriage return. The view with embedded NULs shows that a
// NUL is not a space and that the length, not a terminator, bounds the text.
TEST(BaseText, TrimTakesOnlyTheGivenCharactersFromTheEnds) {
    struct Case {
        std::string_view text, blanks, both, right;
    };
    const Case cases[] = {
        {"", kSpaces, "", ""},
        {"   ", kSpaces, "", ""},
        {"  a b  ", kSpaces, "a b", "  a b"},
        // Tabs stay unless asked for: the radio's texts are padded with spaces.
        {"\t a \t", kSpaces, "\t a \t", "\t a \t"},
        {"\t a \t", kBlanks, "a", "\t a"},
        {" \t\r", kBlanks, "\r", " \t\r"},
        {"x\r\n", " \t\r", "x\r\n", "x\r\n"},
        {" key = value\r", " \t\r", "key = value", " key = value"},
        {std::string_view("\0 a\0", 4), kSpaces, std::string_view("\0 a\0", 4), std::string_view("\0 a\0", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // Trim removes from both ends and TrimRight only from the end, so the two columns differ
        // only in leading characters.
        EXPECT_EQ(tq47::Trim(c.text, c.blanks), c.both);
        EXPECT_EQ(tq47::TrimRight(c.text, c.blanks), c.right);
    }
    EXPECT_EQ(tq47::Trim("  Tag  "), "Tag");
    EXPECT_EQ(tq47::TrimRight("  Tag  "), "  Tag");
}

TEST(BaseText, LowerChangesAsciiLettersOnly) {
    EXPECT_EQ(tq47::Lower("Rx Freq, TX-2 [Z]@"), "rx freq, tx-2 [z]@");
    // Bytes of other characters stay as they are, whatever the locale.
    EXPECT_EQ(tq47::Lower("\xC3\x84 \xC0 \xFF"), "\xC3\x84 \xC0 \xFF");
    // Empty input gives empty output rather than failing.
    EXPECT_EQ(tq47::Lower(""), "");
}

TEST(BaseText, ControlCharactersAreEscapedAsHex) {
    struct Case {
        std::string_view text, keep, escaped;
    };
    const Case cases[] = {
        {"plain text ~", "", "plain text ~"},
        {std::string_view("a\0b", 3), "", "a\\x00b"},
        {"\x01\x1f\x20\x7f\x80", "", "\\x01\\x1f \\x7f\x80"},
        {"line\nnext\tcol", "", "line\\x0anext\\x09col"},
        {"line\nnext\tcol", "\n", "line\nnext\\x09col"},
        {"\xC3\xA9t\xC3\xA9", "", "\xC3\xA9t\xC3\xA9"},
    };
    // Bytes 0x00 to 0x1F and 0x7F are escaped. Space, 0x80 and above pass through, so UTF-8
    // sequences stay intact. Characters in the keep list, such as "\n", are left as they are.
    for (const Case& c : cases) EXPECT_EQ(tq47::EscapeControls(c.text, c.keep), c.escaped);
    // Two lowercase hex digits, zero-padded, so 0 gives "\x00".
    EXPECT_EQ(tq47::HexEscape(0xAB), "\\xab");
    EXPECT_EQ(tq47::HexEscape(0), "\\x00");
    EXPECT_TRUE(tq47::IsControl(0x7F));
    EXPECT_FALSE(tq47::IsControl(' '));
}

}  // namespace
