// Every field of the radio image as plain data, for the checks that hold the
// tables against the memory map: no unintended overlaps, everything inside
// the image, value lists that fit their fields.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image/fields.h"

namespace tq47 {

struct FieldDecl {
    const char* name;                  // "hardware: channel step set"
    std::uint16_t offset;              // from the start of the image (or record)
    std::uint16_t length;              // bytes covered
    std::uint8_t mask;                 // bits used in each covered byte
    int valueCount = 0;                // entries of the field's value list; 0 when none
    const char* shareGroup = nullptr;  // fields meant to share bits name the same group
    bool readOnly = false;             // read from the image, never written by this program
};

inline FieldDecl Decl(const char* name, BitField f, int values = 0, const char* share = nullptr) {
    return {name, f.offset, 1, static_cast<std::uint8_t>(f.Mask() << f.shift), values, share};
}
inline FieldDecl Decl(const char* name, std::uint16_t offset, std::uint16_t length, const char* share = nullptr) {
    return {name, offset, length, 0xFF, 0, share};
}
inline FieldDecl ReadOnly(FieldDecl d) {
    d.readOnly = true;
    return d;
}

// Fields of the common area and the identification block that the image
// layer owns (hardware, option unit, identification, group table, bitmaps).
std::vector<FieldDecl> ImageFieldTable();
// Fields of one 32-byte channel record (offsets within the record).
std::vector<FieldDecl> ChannelRecordFieldTable();

}  // namespace tq47
