/*
 * Turns typed text into the value an edit field keeps and the text it shows again. InputClassChar
 * and FilterInput decide per character what a field of an input class keeps. Commit then reads the
 * finished text with its CommitRule, through ReadInteger or ReadDecimal, keeps the number in range
 * and prints it back with FormatNumber. Text rules skip the number path and return the cut and
 * padded characters themselves.
 */
#include "core/settings/commit_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/image/tones.h"

namespace tq47 {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSignallingLetter(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

// Skips leading spaces and a sign; true for a minus.
bool SkipSpacesAndSign(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool minus = false;
    // At most one sign is taken, so "+-5" meets '-' as a non-digit and reads as 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    text.remove_prefix(i);
    return minus;
}

// The conversion character of a one-value printf format ('d', 'f', 's'...).
char Conversion(const char* format) {
    // A "%%" pair is stepped over whole, so "%%d %5.1f" gives 'f'. Flags, width, precision and 'l'
    // are skipped, so "%-3ld" gives 'd'. A format with no conversion gives '\0'.
    for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p + 2, '%')) {
        if (p[1] == '%') continue;
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0123456789.l", *q)) ++q;
        return *q;
    }
    return '\0';
}

bool ClassAccepts(int inputClass, char c) {
    switch (inputClass) {
    case 1: return IsDigit(c) || c == '.' || c == ' ';
    case 2: return IsDigit(c) || c == ' ' || c == '-' || c == '+';
    case 3: return IsDigit(c) || IsSignallingLetter(c) || c == '#' || c == '*';
    case 5: return IsDigit(c) || c == '.' || c == ' ' || c == '-' || c == '+';
    case 6: return IsDigit(c) || c == ' ';
    case 7: return IsDigit(c) || IsSignallingLetter(c);
    default: return false;
    }
}

}  // namespace

bool InputClassAccepts(int inputClass, char c) { return InputClassChar(inputClass, c) != '\0'; }

char InputClassChar(int inputClass, char c) {
    // Class 0 hands back every byte unchanged, non-ASCII included, so there only '\0' counts as
    // refused by InputClassAccepts.
    if (inputClass == 0) return c;
    if (static_cast<unsigned char>(c) >= 0x80) return '\0';
    if (inputClass == 4) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return IsRadioChar(upper) ? upper : '\0';
    }
    return ClassAccepts(inputClass, c) ? c : '\0';
}

std::string FilterInput(int inputClass, std::string_view text, int maxLength) {
    std::string out;
    for (const char c : text) {
        // The limit is checked before each kept character, so refused characters use up no length:
        // class 6, "1a2 3" and maxLength 3 give "12 ".
        if (maxLength > 0 && static_cast<int>(out.size()) >= maxLength) break;
        if (const char mapped = InputClassChar(inputClass, c)) out += mapped;
    }
    return out;
}

long long ReadInteger(std::string_view text) {
    const bool minus = SkipSpacesAndSign(text);
    // Once value reaches kMax, further digits are dropped. Below kMax, value * 10 + 9 cannot
    // overflow, so a long digit string stops growing instead of wrapping.
    constexpr long long kMax = std::numeric_limits<long long>::max() / 10 - 10;
    long long value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) break;
        if (value < kMax) value = value * 10 + (c - '0');
    }
    return minus ? -value : value;
}

double ReadDecimal(std::string_view text) {
    const bool minus = SkipSpacesAndSign(text);
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    if (n < text.size() && text[n] == '.') {
        ++n;
        while (n < text.size() && IsDigit(text[n])) ++n;
    }
    double value = 0;
    const std::string_view number = text.substr(0, n);
    // Only the scanned prefix goes to from_chars, so "12.5kg" reads 12.5; a lone point or no
    // digits leaves value at 0.
    if (number != "." && !number.empty()) std::from_chars(number.data(), number.data() + number.size(), value);
    return minus && value != 0 ? -value : value;  // "-" alone is 0, not -0
}

std::string FormatNumber(const CommitRule& rule, double value) {
    if (!rule.format) return {};
    char text[64];
    // An int conversion needs an int argument, so the value is first rounded half away from zero:
    // 12.5 prints as 13 with "%d".
    if (Conversion(rule.format) == 'd') {
        std::snprintf(text, sizeof text, rule.format, static_cast<int>(std::llround(value)));
    } else {
        std::snprintf(text, sizeof text, rule.format, value);
    }
    return text;
}

Committed Commit(const CommitRule& rule, std::string_view typed, int maxLength) {
    Committed out;
    switch (rule.parse) {
    case Parse::kText:
        // The text is cut to maxLength only when that is positive, then padded up to it, so "AB"
        // with pad '-' and length 4 becomes "AB--". No number is read and FormatNumber is not
        // called.
        out.text = std::string(typed.substr(0, maxLength > 0 ? static_cast<std::size_t>(maxLength) : typed.size()));
        if (rule.pad && maxLength > 0) out.text.resize(static_cast<std::size_t>(maxLength), rule.pad);
        return out;
    case Parse::kInteger: {
        auto value = static_cast<double>(ReadInteger(typed));
        // Refusal is tested before clamping and leaves taken false with empty text; nothing below
        // low is ever refused.
        if (rule.refuseAbove && value > rule.high) return {false, 0, {}};
        value = std::clamp(value, rule.low, rule.high);
        // Truncation toward zero comes after clamping: with range 0-255 and step 5, "123" becomes
        // 120.
        if (rule.step > 0) value = std::trunc(value / rule.step) * rule.step;
        out.number = value;
        break;
    }
    case Parse::kDecimal: {
        double value = ReadDecimal(typed);
        if (rule.refuseAbove && value > rule.high) return {false, 0, {}};
        if (rule.step > 0) {
            // In whole steps, so that the bounds and the value agree exactly.
            double steps = std::round(value / rule.step);
            // The bounds become step counts too: with step 0.5 and high 10, "11.3" gives
            // round(22.6) = 23 steps, capped at 20, so 10.0.
            steps = std::min(steps, std::round(rule.high / rule.step));
            if (rule.low != kNoLowerBound) steps = std::max(steps, std::round(rule.low / rule.step));
            value = steps * rule.step;
        } else {
            value = std::min(value, rule.high);
            if (rule.low != kNoLowerBound) value = std::max(value, rule.low);
        }
        out.number = value == 0 ? 0 : value;  // never shown as "-0.0"
        break;
    }
    }
    out.text = FormatNumber(rule, out.number);
    return out;
}

}  // namespace tq47
