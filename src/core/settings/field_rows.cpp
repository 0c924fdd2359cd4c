/*
 * Converts field values between their bits in the image and their shown text for the FieldRow
 * tables. ValueText and ItemText turn a list index into text. ReadFieldValue and WriteFieldValue
 * move a value through one of three codecs. The optional digit and channel number helpers cover
 * fields whose stored form differs from their value.
 */
#include "core/settings/field_rows.h"

#include <cstdio>

#include "core/image/tones.h"

namespace tq47 {

std::string ValueText(const ValueList& list, int index) {
    if (!list.Holds(index)) return kUnknownText;
    char text[64];
    if (!list.items.empty()) {
        if (!list.format) return list.items[static_cast<std::size_t>(index)];
        std::snprintf(text, sizeof text, list.format, list.items[static_cast<std::size_t>(index)]);
    } else {
        // A list without items is arithmetic: format "%-3d Mins", first 10, step 10 and index 2
        // show "30  Mins".
        std::snprintf(text, sizeof text, list.format ? list.format : "%d", list.first + index * list.step);
    }
    return text;
}

std::string ItemText(const ValueList& list, int index) {
    if (!list.Holds(index)) return kUnknownText;
    if (!list.items.empty()) return list.items[static_cast<std::size_t>(index)];
    // The same number without the format: "30" for that index.
    return std::to_string(list.first + index * list.step);
}

std::uint8_t ReadFieldValue(ConstBytes image, BitField place, BitField high, Codec codec,
                            std::span<const std::uint8_t> codes, std::uint8_t fallback) {
    unsigned raw = Read(image, place);
    // A high field adds bits above the place's width: a place bit of 1 and a high bit of 1 give
    // raw 3.
    if (high.width) raw |= static_cast<unsigned>(Read(image, high)) << place.width;
    switch (codec) {
    case Codec::kBits: return static_cast<std::uint8_t>(raw);
    case Codec::kByteTable:
        // The first matching code wins, and a raw value in no table gives fallback.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == raw) return static_cast<std::uint8_t>(i);
        }
        return fallback;
    case Codec::kKeyCode: return KeyFunctionFromCode(static_cast<std::uint8_t>(raw));
    }
    return fallback;
}

void WriteFieldValue(Bytes image, BitField place, BitField high, Codec codec, std::span<const std::uint8_t> codes,
                     std::uint8_t value) {
    unsigned raw = value;
    switch (codec) {
    case Codec::kBits: break;
    case Codec::kByteTable:
        // A value with no code, like an unknown key function below, leaves the bits untouched.
        if (value >= codes.size()) return;
        raw = codes[value];
        break;
    case Codec::kKeyCode:
        // An unknown function came from an unknown code: keep that code.
        if (!IsKeyFunction(value)) return;
        raw = KeyCodeFromFunction(value);
        break;
    }
    Write(image, place, raw);
    if (high.width) Write(image, high, raw >> place.width);
}

std::string ReadOptionalDigit(ConstBytes image, const OptionalDigit& f) {
    if (Read(image, f.none)) return {};
    return std::string(1, DigitToChar(Read(image, f.digit)));
}

void StoreOptionalDigit(Bytes image, const OptionalDigit& f, const std::string& digit) {
    const bool none = digit.empty();
    // An empty value already read as empty keeps its digit nibble.
    if (none && Read(image, f.none)) return;
    Write(image, f.none, none ? 1u : 0u);
    // An empty value stores emptyDigit in the digit bits with the none flag set.
    Write(image, f.digit, none ? f.emptyDigit : CharToDigit(digit[0]));
}

namespace {

// Channels in the groups before group index g (0-9; further indices count all ten).
int ChannelsBefore(int g, const GroupTable& groups) {
    int total = 0;
    for (int i = 0; i < g && i < static_cast<int>(groups.size()); ++i)
        total += groups[static_cast<std::size_t>(i)].count;
    return total;
}

}  // namespace

GroupPosition LocateChannel(int number, const GroupTable& groups) {
    int before = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int count = groups[g].count;
        // Channel numbers are 1-based across all groups: with counts 16 and 8, channel 20 is group
        // 2, position 4. A number below 1 or past the last group returns {}, whose group
        // StoreChannelNumber checks against 0.
        if (number >= 1 && number <= before + count) return {static_cast<int>(g) + 1, number - before};
        before += count;
    }
    return {};
}

ChannelNumber ReadChannelNumber(ConstBytes image, ChannelNumberField f, const GroupTable& groups) {
    const int group = Read(image, f.group) + 1;
    // The inverse of LocateChannel: stored group 1 and position 3 with those counts give group 2
    // and channel 16 + 3 + 1 = 20.
    return {ChannelsBefore(group - 1, groups) + Read(image, f.position) + 1, group};
}

void StoreChannelNumber(Bytes image, ChannelNumberField f, int channel, const GroupTable& groups) {
    const GroupPosition at = LocateChannel(channel, groups);
    if (at.group == 0) return;
    Write(image, f.position, static_cast<std::uint8_t>(at.position - 1));
    Write(image, f.group, static_cast<unsigned>(at.group - 1));
}

}  // namespace tq47
