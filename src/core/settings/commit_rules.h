// What the parameter dialogs' edit fields accept while typing, and what a
// finished edit becomes: each edit has a rule that reads its text, keeps the
// value in range and prints it again. Numbers are clamped, never refused
// (the home channel is the one field that refuses what lies beyond it).
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace tq47 {

// Input classes 1-7 of the edit fields (0 = any character). Backspace is
// always accepted and is not a question for this function.
//   1 digits . space          2 digits space - +        3 digits A-D a-d # *
//   4 the radio's tag characters: A-Z 0-9 space ( ) + - = * / [ \ ] : _,
//     and a-z, which are taken as capitals
//   5 digits . space - +      6 digits space            7 digits A-D a-d
// Classes 1-7 refuse every byte outside ASCII (each byte of a UTF-8
// sequence): the radio has no such characters.
bool InputClassAccepts(int inputClass, char c);
inline constexpr int kInputClassCount = 7;

// The character typing `c` puts into a field of the class ('a' becomes 'A'
// in class 4), or '\0' when the class refuses it.
char InputClassChar(int inputClass, char c);
// Text as typing it character by character would leave it: refused
// characters dropped, class 4 in capitals, cut to `maxLength` (0: no limit).
// Pasted and dropped text goes through the same filter.
std::string FilterInput(int inputClass, std::string_view text, int maxLength);

enum class Parse : unsigned char {
    kText,     // the characters themselves, cut to the field's length
    kInteger,  // a whole number
    kDecimal,  // a decimal number
};

struct CommitRule {
    Parse parse = Parse::kText;
    double low = 0;  // numbers: the range they are kept in
    double high = 0;
    bool refuseAbove = false;      // above `high` the old value stays instead
    double step = 0;               // integers: truncated to a multiple of it;
                                   // decimals: rounded to it, halves away from zero
    const char* format = nullptr;  // printf format the value is shown with again
    char pad = 0;                  // text: filled to the field's length with it

    constexpr bool IsNumber() const { return parse != Parse::kText; }
};

inline constexpr double kNoLowerBound = std::numeric_limits<double>::lowest();

constexpr CommitRule TextRule(char pad = 0) { return {Parse::kText, 0, 0, false, 0, nullptr, pad}; }
constexpr CommitRule IntegerRule(double low, double high, const char* format, double step = 0) {
    return {Parse::kInteger, low, high, false, step, format, 0};
}
constexpr CommitRule DecimalRule(double low, double high, const char* format, double step = 0) {
    return {Parse::kDecimal, low, high, false, step, format, 0};
}

// A committed edit: the value kept and the text shown afterwards, or `taken`
// false when the rule refuses the number (the field shows its old value).
struct Committed {
    bool taken = true;
    double number = 0;  // number rules
    std::string text;   // text rules: the value itself; number rules: `number` printed
};

// Reads `typed` with the rule; `maxLength` cuts text values. Empty or
// garbage text reads as 0 (then is clamped like any number).
Committed Commit(const CommitRule& rule, std::string_view typed, int maxLength);
// A number printed with the rule's format ("%d" style formats get it rounded
// to an integer); "" for a rule without a format.
std::string FormatNumber(const CommitRule& rule, double value);

// C-style reading: leading spaces, a sign, then digits (and for decimals one
// point); reading stops at the first other character. Nothing read gives 0.
// Integers saturate instead of overflowing.
long long ReadInteger(std::string_view text);
double ReadDecimal(std::string_view text);

}  // namespace tq47
