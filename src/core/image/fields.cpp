/*
 * Implements the field forms that need more than one byte or a loop: four-digit BCD words,
 * character runs and digit runs. Each write touches only bytes inside its field. Digit runs also
 * keep every nibble beyond the written count as it was.
 */
#include "core/image/fields.h"

#include <algorithm>

#include "core/image/tones.h"

namespace tq47 {

std::uint32_t Read(ConstBytes b, BcdField f) {
    const std::uint8_t high = f.highFirst ? b[f.offset] : b[f.offset + 1];
    const std::uint8_t low = f.highFirst ? b[f.offset + 1] : b[f.offset];
    // Each nibble is weighted as it stands. Bytes 0x12, 0x34 give 1234 with highFirst and 3412
    // without it, and 0xA in the thousands place adds 10000.
    return (high >> 4) * 1000u + (high & 0x0F) * 100u + (low >> 4) * 10u + (low & 0x0F);
}

void Write(Bytes b, BcdField f, std::uint32_t value) {
    // Only the last four digits are kept, so 12345 is written as 2345.
    value %= 10000;
    const auto high = static_cast<std::uint8_t>((value / 1000) << 4 | (value / 100 % 10));
    const auto low = static_cast<std::uint8_t>((value / 10 % 10) << 4 | (value % 10));
    b[f.offset] = f.highFirst ? high : low;
    b[f.offset + 1] = f.highFirst ? low : high;
}

std::string Read(ConstBytes b, CharRunField f) {
    std::string text;
    for (std::size_t i = 0; i < f.length; ++i) {
        // Six-bit runs drop bits 7-6 before the code is converted.
        const int code = f.sixBit ? (b[f.offset + i] & 0x3F) : b[f.offset + i];
        const char c = RadioCharToAscii(code);
        if (c == '\0') break;
        text += c;
    }
    return text;
}

void Write(Bytes b, CharRunField f, const std::string& text) {
    for (std::size_t i = 0; i < f.length; ++i) {
        // Characters past `length` are dropped.
        const char c = i < text.size() ? text[i] : ' ';
        const std::uint8_t code = AsciiToRadioChar(c);
        // A six-bit run writes the whole byte, so bits 7-6 end up cleared rather than kept.
        b[f.offset + i] = f.sixBit ? static_cast<std::uint8_t>(code & 0x3F) : code;
    }
}

std::string ReadDigits(ConstBytes b, DigitRunField f) {
    // Nibble 0 holds the count, so a 3-byte field has room for 5 digits; a larger stored count is
    // cut down to that.
    const std::size_t capacity = f.bytes * 2 - 1;
    std::size_t count = b[f.offset] >> 4;
    if (count > capacity) count = capacity;
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        // Digit i sits in nibble i + 1 of the field (nibble 0 is the count).
        const std::size_t nibble = i + 1;
        const std::uint8_t byte = b[f.offset + nibble / 2];
        // An odd nibble is the low half of its byte, and an even one the high half.
        digits += DigitToChar(nibble % 2 ? (byte & 0x0F) : (byte >> 4));
    }
    return digits;
}

void WriteDigits(Bytes b, DigitRunField f, const std::string& text, bool emptyClearsByte) {
    // The count nibble holds at most 15, which caps longer fields.
    const std::size_t capacity = std::min<std::size_t>(15, f.bytes * 2 - 1);
    const std::size_t count = std::min(text.size(), capacity);
    if (count == 0) {
        if (emptyClearsByte)
            b[f.offset] = 0;
        else
            b[f.offset] &= 0x0F;
        return;
    }
    // The count goes into the high nibble of byte 0; its low nibble is digit 0, which the loop
    // writes. For "12" in 2 bytes, byte 0 becomes 0x21 and byte 1's high nibble becomes 2, while
    // its low nibble stays as it was.
    b[f.offset] = static_cast<std::uint8_t>((count << 4) | (b[f.offset] & 0x0F));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t nibble = i + 1;
        auto& byte = b[f.offset + nibble / 2];
        const std::uint8_t digit = CharToDigit(text[i]);
        byte = nibble % 2 ? static_cast<std::uint8_t>((byte & 0xF0) | digit)
                          : static_cast<std::uint8_t>((byte & 0x0F) | digit << 4);
    }
}

}  // namespace tq47
