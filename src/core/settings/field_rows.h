// Settings fields as rows of data: where a value lives in the image, which
// texts it is shown with, its factory default and the dialog control that
// edits it. Each settings block keeps one table of rows; the generic code
// below loads, stores, resets and describes a block by walking its table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/channel_table.h"
#include "core/image/field_table.h"
#include "core/image/fields.h"
#include "core/image/radio_image.h"

namespace tq47 {

// Texts of a value, by list index. Either fixed items (printed through
// `format` with "%s" when it is set), or a run of numbers first, first +
// step, ... printed through `format` with "%d".
struct ValueList {
    std::span<const char* const> items{};
    const char* format = nullptr;
    int first = 0;
    int step = 1;
    int count = 0;

    constexpr int Count() const { return items.empty() ? count : static_cast<int>(items.size()); }
    constexpr bool Holds(int index) const { return index >= 0 && index < Count(); }
};

// "???" for an index the list does not hold: damaged images show safely.
std::string ValueText(const ValueList& list, int index);
// The bare item (no format), or the number of a run, as the report prints it.
std::string ItemText(const ValueList& list, int index);

inline constexpr const char* kUnknownText = "???";
inline constexpr const char* kSelectHint = "<SELECT>";
inline constexpr const char* kEnterHint = "<ENTER>";

// The dialog control that edits a field; the help line is the description
// and the input hint. Edits carry their maximum length and input class.
struct Control {
    int id = 0;
    const char* label = nullptr;
    const char* help = nullptr;
    const char* hint = nullptr;
    int editLength = 0;   // 0 for a combo box
    int inputClass = 0;
};

// How a row's value sits in its bits.
enum class Codec : std::uint8_t {
    kBits,       // the value itself
    kByteTable,  // a byte from `codes`, the value its position; unknown bytes read as the default
    kKeyCode,    // key function code: internal 25 and 26 stored as 19 and 20
};

inline constexpr std::uint8_t kUnknownValue = 0xFF;  // a key code that names no function

template <class Block>
struct FieldRow {
    std::uint8_t Block::*member;
    const char* name;        // "scan: talk back"
    BitField place;
    ValueList values;
    std::uint8_t defaultValue;
    Control control{};

    BitField high{0, 0, 0};       // further high bits of the value at another place
    Codec codec = Codec::kBits;
    std::span<const std::uint8_t> codes{};
    bool inverted = false;        // the combo shows the opposite of the stored bit
    bool readOnly = false;        // a copy of another block's field: loaded, never stored
    const char* share = nullptr;  // share group of bits another block uses too

    constexpr FieldRow Inverted() const { auto r = *this; r.inverted = true; return r; }
    constexpr FieldRow ReadOnly() const { auto r = *this; r.readOnly = true; return r; }
    constexpr FieldRow HighBits(BitField h) const { auto r = *this; r.high = h; return r; }
    constexpr FieldRow Codes(std::span<const std::uint8_t> c) const {
        auto r = *this; r.codec = Codec::kByteTable; r.codes = c; return r;
    }
    constexpr FieldRow Shared(const char* group) const { auto r = *this; r.share = group; return r; }
};

// Key codes: internal functions 25 and 26 are stored as codes 19 and 20.
constexpr std::uint8_t KeyFunctionFromCode(std::uint8_t code) {
    return code < 19 ? code : code <= 20 ? static_cast<std::uint8_t>(code + 6) : kUnknownValue;
}
constexpr bool IsKeyFunction(int f) { return (f >= 0 && f <= 18) || f == 25 || f == 26; }
constexpr std::uint8_t KeyCodeFromFunction(std::uint8_t f) { return f < 25 ? f : static_cast<std::uint8_t>(f - 6); }

// One field's value as the image holds it, and back. Writing changes only the
// row's own bits; a value the codec cannot encode leaves them as they are.
std::uint8_t ReadFieldValue(ConstBytes image, BitField place, BitField high, Codec codec,
                            std::span<const std::uint8_t> codes, std::uint8_t fallback);
void WriteFieldValue(Bytes image, BitField place, BitField high, Codec codec,
                     std::span<const std::uint8_t> codes, std::uint8_t value);

template <class Block>
std::uint8_t ReadRow(const FieldRow<Block>& row, ConstBytes image) {
    return ReadFieldValue(image, row.place, row.high, row.codec, row.codes, row.defaultValue);
}

template <class Block>
void SetDefaultFields(Block& block, std::span<const FieldRow<Block>> rows) {
    for (const auto& row : rows) block.*row.member = row.defaultValue;
}

struct AllRows {
    template <class Row>
    constexpr bool operator()(const Row&) const { return true; }
};

// `take` picks the rows that load or store (some fields depend on the option unit).
template <class Block, class Pred = AllRows>
void LoadFields(Block& block, std::span<const FieldRow<Block>> rows, ConstBytes image, Pred take = {}) {
    for (const auto& row : rows) {
        if (take(row)) block.*row.member = ReadRow(row, image);
    }
}

template <class Block, class Pred = AllRows>
void StoreFields(const Block& block, std::span<const FieldRow<Block>> rows, Bytes image, Pred take = {}) {
    for (const auto& row : rows) {
        if (!row.readOnly && take(row)) {
            WriteFieldValue(image, row.place, row.high, row.codec, row.codes, block.*row.member);
        }
    }
}

// The list index a combo shows for a stored value.
template <class Block>
int ShownIndex(const FieldRow<Block>& row, std::uint8_t value) {
    return row.inverted && value <= 1 ? 1 - value : value;
}

template <class Block>
const FieldRow<Block>* FindRow(std::uint8_t Block::*member) {
    for (const auto& row : Block::Fields()) {
        if (row.member == member) return &row;
    }
    return nullptr;
}

// The text a field of a block shows ("???" when its value is out of range).
template <class Block>
std::string FieldText(const Block& block, std::uint8_t Block::*member) {
    const auto* row = FindRow(member);
    return row ? ValueText(row->values, ShownIndex(*row, block.*member)) : std::string(kUnknownText);
}

// Field declarations of a table for the whole-image checks. Read-only rows
// are declared by the block that owns them.
template <class Block>
void AppendDecls(std::vector<FieldDecl>& out, std::span<const FieldRow<Block>> rows) {
    for (const auto& row : rows) {
        if (row.readOnly) continue;
        const int values = row.high.width || row.codec != Codec::kBits ? 0 : row.values.Count();
        out.push_back(Decl(row.name, row.place, values, row.share));
        if (row.high.width) out.push_back(Decl(row.name, row.high, 0, row.share));
    }
}

// A field that is not a small number (a tag, a digit code, a channel number):
// its place as a byte range and the control that edits it.
struct TextFieldInfo {
    const char* name;
    std::uint16_t offset;
    std::uint16_t length;
    std::uint8_t mask;
    Control control{};
};

inline void AppendDecls(std::vector<FieldDecl>& out, std::span<const TextFieldInfo> fields, const char* share = nullptr) {
    for (const auto& f : fields) out.push_back({f.name, f.offset, f.length, f.mask, 0, share});
}

// Share groups: fields of different blocks that deliberately use the same bits.
inline constexpr const char* kShareOptionUnitType = "option unit type";
inline constexpr const char* kShareCallSettings = "call settings byte 0x101";
inline constexpr const char* kShareGroupCodes = "group code table 0x162";

}  // namespace tq47
