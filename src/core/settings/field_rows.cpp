#include "core/settings/field_rows.h"

#include <cstdio>

namespace tq47 {

std::string ValueText(const ValueList& list, int index) {
    if (!list.Holds(index)) return kUnknownText;
    char text[64];
    if (!list.items.empty()) {
        if (!list.format) return list.items[static_cast<std::size_t>(index)];
        std::snprintf(text, sizeof text, list.format, list.items[static_cast<std::size_t>(index)]);
    } else {
        std::snprintf(text, sizeof text, list.format ? list.format : "%d", list.first + index * list.step);
    }
    return text;
}

std::string ItemText(const ValueList& list, int index) {
    if (!list.Holds(index)) return kUnknownText;
    if (!list.items.empty()) return list.items[static_cast<std::size_t>(index)];
    return std::to_string(list.first + index * list.step);
}

std::uint8_t ReadFieldValue(ConstBytes image, BitField place, BitField high, Codec codec,
                            std::span<const std::uint8_t> codes, std::uint8_t fallback) {
    unsigned raw = Read(image, place);
    if (high.width) raw |= static_cast<unsigned>(Read(image, high)) << place.width;
    switch (codec) {
    case Codec::kBits:
        return static_cast<std::uint8_t>(raw);
    case Codec::kByteTable:
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == raw) return static_cast<std::uint8_t>(i);
        }
        return fallback;
    case Codec::kKeyCode:
        return KeyFunctionFromCode(static_cast<std::uint8_t>(raw));
    }
    return fallback;
}

void WriteFieldValue(Bytes image, BitField place, BitField high, Codec codec,
                     std::span<const std::uint8_t> codes, std::uint8_t value) {
    unsigned raw = value;
    switch (codec) {
    case Codec::kBits:
        break;
    case Codec::kByteTable:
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

}  // namespace tq47
