// Tones, codes and tag characters: the fixed tables that turn the radio's
// small numbers into what the user sees.
#pragma once

#include <cstdint>
#include <string>

namespace tq47 {

constexpr int kCtcssCount = 50;
constexpr int kDcsCount = 106;
constexpr int kRadioCharCount = 49;  // codes 0-48; 49 and above end the text

enum ToneKind : std::uint8_t { kToneNone = 0, kToneCtcss = 1, kToneDcs = 2 };

// 1-based entry code (0 = none). Out-of-range codes come from damaged images.
const char* CtcssText(int entryCode);  // "???" beyond the table
const char* DcsText(int entryCode);

// "Off" for code 0; the list entry at position code; "???" past the list.
std::string ToneText(int kind, int entryCode);
// "-----", "CTCSS", "DCS"; "???" for any other kind.
const char* ToneKindText(int kind);

// Complement of a 1-based DCS entry code, bit 7 carried over. Codes beyond
// the table come back unchanged.
std::uint8_t DcsComplement(std::uint8_t entryCodeWithFlag);

// Radio character code <-> ASCII. 49 and above give the terminator (0).
char RadioCharToAscii(int code);
std::uint8_t AsciiToRadioChar(char c);

// Digit code: 0-9, A-D, '*', '#'. Values above 15 give '-'.
char DigitToChar(int value);
std::uint8_t CharToDigit(char c);

// Characters refused while typing a tag (besides non-printables).
bool IsTagChar(char c);
// One of the radio's 49 tag characters (capitals, digits, space and
// "()+-=*/[\\]:_").
bool IsRadioChar(char c);

}  // namespace tq47
