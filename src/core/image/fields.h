// The field layer: every field of the radio image is declared once, by place,
// as data, and read and written by these few generic operations. Writing a
// field changes only its own bits. No range checks here: callers clamp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/image/radio_image.h"

namespace tq47 {

// Bits [shift, shift + width) of one byte; bit 7 is the most significant.
struct BitField {
    std::uint16_t offset;
    std::uint8_t shift;
    std::uint8_t width;
    constexpr std::uint8_t Mask() const { return static_cast<std::uint8_t>((1u << width) - 1u); }
};

// A whole byte.
struct ByteField {
    std::uint16_t offset;
};

// 16-bit big-endian word.
struct WordField {
    std::uint16_t offset;
};

// Four BCD digits in two bytes. `highFirst`: the first byte holds the two
// high digits (market code); otherwise the second byte does (firmware).
struct BcdField {
    std::uint16_t offset;
    bool highFirst;
};

// One bit per channel, channel 0 = bit 0 of the first byte.
struct BitmapField {
    std::uint16_t offset;
};

// A run of characters in the radio's character code. `sixBit` runs keep the
// code in bits 5-0 of each byte (channel tags), others use whole bytes.
struct CharRunField {
    std::uint16_t offset;
    std::uint8_t length;
    bool sixBit;
};

// Count nibble plus packed 4-bit digits (DTMF, ANI and paging codes).
struct DigitRunField {
    std::uint16_t offset;
    std::uint8_t bytes;  // size of the field in the image
};

// Byte-span variants let channel records (32-byte spans) use the same forms.
using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

inline std::uint8_t Read(ConstBytes b, ByteField f) { return b[f.offset]; }
inline void Write(Bytes b, ByteField f, std::uint8_t v) { b[f.offset] = v; }

// Field f's value in `byte`, a copy of the byte at f's offset.
constexpr std::uint8_t FieldBits(std::uint8_t byte, BitField f) {
    return static_cast<std::uint8_t>((byte >> f.shift) & f.Mask());
}

inline std::uint8_t Read(ConstBytes b, BitField f) { return FieldBits(b[f.offset], f); }
inline void Write(Bytes b, BitField f, unsigned v) {
    const auto mask = static_cast<std::uint8_t>(f.Mask() << f.shift);
    b[f.offset] = static_cast<std::uint8_t>((b[f.offset] & ~mask) | ((v << f.shift) & mask));
}

inline std::uint16_t Read(ConstBytes b, WordField f) {
    return static_cast<std::uint16_t>(b[f.offset] << 8 | b[f.offset + 1]);
}
inline void Write(Bytes b, WordField f, unsigned v) {
    b[f.offset] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[f.offset + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

// BCD digits are read as written (a nibble above 9 counts as its value) so
// that garbage stays consistent rather than being guessed at.
std::uint32_t Read(ConstBytes b, BcdField f);
void Write(Bytes b, BcdField f, std::uint32_t value);  // value 0..9999

inline bool ReadBit(ConstBytes b, BitmapField f, std::size_t n) { return (b[f.offset + n / 8] >> (n % 8)) & 1u; }
inline void WriteBit(Bytes b, BitmapField f, std::size_t n, bool set) {
    auto& byte = b[f.offset + n / 8];
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    byte = static_cast<std::uint8_t>(set ? (byte | bit) : (byte & ~bit));
}

// Character runs: reading stops at the first end-of-text code; the result
// never holds more than `length` characters.
std::string Read(ConstBytes b, CharRunField f);
// Writing pads with spaces to `length` and converts each character.
void Write(Bytes b, CharRunField f, const std::string& text);

// Digit runs hold digit values 0-15 (not characters).
std::string ReadDigits(ConstBytes b, DigitRunField f);  // returns digit characters
// Writes the digits of `text` (digit characters). An empty text clears only
// the count nibble unless `emptyClearsByte` asks for byte 0 to become 0.
void WriteDigits(Bytes b, DigitRunField f, const std::string& text, bool emptyClearsByte = false);

}  // namespace tq47
