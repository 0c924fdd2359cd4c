// Small text helpers the whole core shares: trimming, ASCII case and the
// escaping of control characters in texts shown to the user.
#pragma once

#include <string>
#include <string_view>

namespace tq47 {

// The characters Trim and TrimRight take off: spaces only (the padding of
// the radio's fixed-width texts), or spaces and tabs (text a person typed).
inline constexpr std::string_view kSpaces = " ";
inline constexpr std::string_view kBlanks = " \t";

// `text` without the characters of `blanks` at either end, or at its end.
std::string_view Trim(std::string_view text, std::string_view blanks = kSpaces);
std::string_view TrimRight(std::string_view text, std::string_view blanks = kSpaces);

// `text` with its ASCII letters in lower case; other bytes stay.
std::string Lower(std::string_view text);

// One byte as "\xNN" (two lower-case hex digits).
std::string HexEscape(unsigned char c);

// Whether a byte is a control character: below 0x20, or DEL.
constexpr bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// `text` with its control characters as \xNN, so a message shows them (a NUL
// would end it); those in `keep` stay as they are.
std::string EscapeControls(std::string_view text, std::string_view keep = {});

// A JSON string literal: quote and backslash escaped, control characters
// as \u00XX; other bytes (UTF-8 included) as they are.
std::string JsonString(std::string_view text);

}  // namespace tq47
