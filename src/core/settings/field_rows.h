// Settings fields as rows of data: where a value lives in the image, which
// texts it is shown with, its factory default and the dialog control that
// edits it. Each settings block keeps one table of rows; the generic code
// below loads, stores, resets and describes a block by walking its table.
//
// Most rows hold a small number in a few bits of a byte. The others hold a
// value that is not a small number, and say by the form of their place
// (TextPlace) how the image keeps it: characters of the radio's tag
// character set, signalling digits behind a count nibble, one signalling
// digit or none, a BCD number, a channel counted over the groups, a paging
// code or a 2-tone table entry. Such a value sits in a block member of its
// own type (a Slot).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/image/channel_table.h"
#include "core/image/field_table.h"
#include "core/image/fields.h"
#include "core/image/radio_image.h"
#include "core/settings/commit_rules.h"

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
// and the input hint. Edits carry their maximum length, input class and the
// rule a finished edit goes through.
struct Control {
    int id = 0;
    const char* label = nullptr;
    const char* help = nullptr;
    const char* hint = nullptr;
    int editLength = 0;  // 0 for a combo box
    int inputClass = 0;
    CommitRule commit{};

    constexpr bool IsEdit() const { return editLength > 0; }
};

// How a row's value sits in its bits.
enum class Codec : std::uint8_t {
    kBits,       // the value itself
    kByteTable,  // a byte from `codes`, the value its position; unknown bytes read as the default
    kKeyCode,    // key function code: internal 25 and 26 stored as 19 and 20
};

inline constexpr std::uint8_t kUnknownValue = 0xFF;  // a key code that names no function

// ---- Values and places of the rows that do not hold a small number

constexpr std::size_t kCodeCount = 10;  // DTMF codes, paging codes, 2-tone entries

struct PagingCode {
    std::string code;         // three digits, or empty for no code
    std::uint8_t encDec = 0;  // 0 "ENC Only", 1 "ENC & DEC"
    bool operator==(const PagingCode&) const = default;
};

// In memory a 2-tone entry is a group and two tones: with standard tones the
// group 1-18 and positions in it, user defined any non-zero group and the
// tone numbers themselves. Group 0 is off.
struct TwoToneEntry {
    std::uint8_t group = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool operator==(const TwoToneEntry&) const = default;
};

enum ToneFormat : int { kToneFormatStandard = 0, kToneFormatUser = 1 };

// Signalling digits behind a count nibble (DigitRunField). An empty code
// clears only the count unless `emptyClearsByte` asks for byte 0 to become 0.
struct DigitRun {
    DigitRunField field;
    bool emptyClearsByte = false;
};
// One signalling digit or none: `none` set means no digit, and an empty
// value writes `emptyDigit` beside it.
struct OptionalDigit {
    BitField digit;
    BitField none;
    std::uint8_t emptyDigit;
};
// Paging code entry, 2 bytes: byte 0 bit 5 "ENC & DEC" and bits 3-0 the
// first digit, byte 1 the second and third digits; 0xFF 0xFF = no code.
struct PagingCodeField {
    std::uint16_t offset;
};
// 2-tone table entry, 2 bytes: the two tone numbers; 0xFF first = off.
struct ToneEntryField {
    std::uint16_t offset;
};
// A channel counted over the groups in order: its position in its group
// minus 1 in `position`, the group minus 1 in `group`.
struct ChannelNumberField {
    ByteField position;
    BitField group;
};

// The place of a row: its bits (a small number), or one of the forms above.
using TextPlace = std::variant<std::monostate, CharRunField, DigitRun, OptionalDigit, BcdField, ChannelNumberField,
                               PagingCodeField, ToneEntryField>;

// Where a row's value sits in its block: a member, or entry `index` of a
// member table of ten.
template <class Block, class T>
struct Slot {
    T Block::*member = nullptr;
    std::array<T, kCodeCount> Block::*table = nullptr;
    std::uint8_t index = 0;

    T& Of(Block& b) const { return table ? (b.*table)[index] : b.*member; }
    const T& Of(const Block& b) const { return table ? (b.*table)[index] : b.*member; }
};

template <class Block, class T>
constexpr Slot<Block, T> Entry(std::array<T, kCodeCount> Block::*table, std::size_t index) {
    return {nullptr, table, static_cast<std::uint8_t>(index)};
}

// What loading and storing rows needs besides the image: channel numbers
// count over the groups, 2-tone entries read by the tone format.
struct RowContext {
    const GroupTable* groups = nullptr;
    int toneFormat = kToneFormatStandard;
};

template <class Block>
struct FieldRow {
    std::uint8_t Block::*member;  // a small number; null for the other forms
    const char* name;             // "scan: talk back"
    BitField place;
    ValueList values;
    std::uint8_t defaultValue;
    Control control{};

    BitField high{0, 0, 0};  // further high bits of the value at another place
    Codec codec = Codec::kBits;
    std::span<const std::uint8_t> codes{};
    bool inverted = false;              // the combo shows the opposite of the stored bit
    bool readOnly = false;              // a copy of another block's field: loaded, never stored
    const char* share = nullptr;        // share group of bits another block uses too
    const char* partialList = nullptr;  // why `values` leaves out values the bits can hold

    // The other forms: the place, and the block member of the value's type.
    TextPlace text{};
    Slot<Block, std::string> string{};  // characters, digit runs, one digit
    Slot<Block, int> number{};          // BCD numbers and channel numbers
    int Block::*group = nullptr;        // channel numbers: the group found
    Slot<Block, PagingCode> paging{};
    Slot<Block, TwoToneEntry> tone{};
    const char* initialText = "";     // a new document's text
    const char* groupName = nullptr;  // channel numbers: the declaration name of the group bits
    bool imageLayerField = false;     // declared by the image layer, whose working object writes it too

    constexpr FieldRow Inverted() const {
        auto r = *this;
        r.inverted = true;
        return r;
    }
    constexpr FieldRow ReadOnly() const {
        auto r = *this;
        r.readOnly = true;
        return r;
    }
    constexpr FieldRow HighBits(BitField h) const {
        auto r = *this;
        r.high = h;
        return r;
    }
    constexpr FieldRow Codes(std::span<const std::uint8_t> c) const {
        auto r = *this;
        r.codec = Codec::kByteTable;
        r.codes = c;
        return r;
    }
    constexpr FieldRow Shared(const char* shareGroup) const {
        auto r = *this;
        r.share = shareGroup;
        return r;
    }
    constexpr FieldRow DeclaredByImageLayer() const {
        auto r = *this;
        r.imageLayerField = true;
        return r;
    }
    constexpr FieldRow PartialList(const char* why) const {
        auto r = *this;
        r.partialList = why;
        return r;
    }

    constexpr bool HoldsNumber() const { return std::holds_alternative<std::monostate>(text); }

    // Rows of the other forms, one maker per form.
    static constexpr FieldRow Chars(Slot<Block, std::string> s, const char* name, CharRunField f, const char* initial,
                                    Control c) {
        FieldRow r = Other(name, f, c);
        r.string = s;
        r.initialText = initial;
        return r;
    }
    static constexpr FieldRow Digits(Slot<Block, std::string> s, const char* name, DigitRun f, Control c) {
        FieldRow r = Other(name, f, c);
        r.string = s;
        return r;
    }
    static constexpr FieldRow Digit(Slot<Block, std::string> s, const char* name, OptionalDigit f, Control c) {
        FieldRow r = Other(name, f, c);
        r.string = s;
        return r;
    }
    static constexpr FieldRow Bcd(Slot<Block, int> s, const char* name, BcdField f, Control c) {
        FieldRow r = Other(name, f, c);
        r.number = s;
        return r;
    }
    // The channel number and its group, each 1-based, and the declaration
    // names of the position byte (`name`) and of the group bits.
    static constexpr FieldRow Channel(int Block::*channel, int Block::*groupOf, const char* rowName,
                                      const char* groupDeclName, ChannelNumberField f, Control c) {
        FieldRow r = Other(rowName, f, c);
        r.number = {channel};
        r.group = groupOf;
        r.groupName = groupDeclName;
        r.defaultValue = 1;
        return r;
    }
    static constexpr FieldRow Paging(Slot<Block, PagingCode> s, const char* name, PagingCodeField f, Control c) {
        FieldRow r = Other(name, f, c);
        r.paging = s;
        return r;
    }
    static constexpr FieldRow Tones(Slot<Block, TwoToneEntry> s, const char* name, ToneEntryField f) {
        FieldRow r = Other(name, f, {});
        r.tone = s;
        return r;
    }

private:
    static constexpr FieldRow Other(const char* name, TextPlace place, Control c) {
        FieldRow r{nullptr, name, {0, 0, 0}, {}, 0, c};
        r.text = place;
        return r;
    }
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
void WriteFieldValue(Bytes image, BitField place, BitField high, Codec codec, std::span<const std::uint8_t> codes,
                     std::uint8_t value);

// The forms that are not small numbers. Each store writes only when the
// image does not already read as the value, so bytes that carry nothing
// (past a tag's end, past a code's digits, stray bits of a paging entry)
// stay as they were until the value changes.
std::string ReadOptionalDigit(ConstBytes image, const OptionalDigit& f);
void StoreOptionalDigit(Bytes image, const OptionalDigit& f, const std::string& digit);
PagingCode ReadPagingCode(ConstBytes image, PagingCodeField f);
// A code of one or two digits is filled with "0" on the right.
void StorePagingCode(Bytes image, PagingCodeField f, PagingCode entry);
// By the tone format: standard entries as their group and positions, user
// defined ones (and any without a common group) as the tone numbers.
TwoToneEntry ReadToneEntry(ConstBytes image, ToneEntryField f, int toneFormat);
void StoreToneEntry(Bytes image, ToneEntryField f, const TwoToneEntry& entry, int toneFormat);

// The group (1-10) holding channel `number` counted over the groups, and its
// position in that group; group 0 when no group holds it.
struct GroupPosition {
    int group = 0;
    int position = 0;
};
GroupPosition LocateChannel(int number, const GroupTable& groups);
// The channel number and group the image holds. A damaged image may give
// numbers past the allocated channels and groups up to 16.
struct ChannelNumber {
    int channel = 1;
    int group = 1;
};
ChannelNumber ReadChannelNumber(ConstBytes image, ChannelNumberField f, const GroupTable& groups);
// A channel beyond the allocated channels cannot be placed in a group: its
// bytes are left as they are.
void StoreChannelNumber(Bytes image, ChannelNumberField f, int channel, const GroupTable& groups);

template <class Block>
std::uint8_t ReadRow(const FieldRow<Block>& row, ConstBytes image) {
    return ReadFieldValue(image, row.place, row.high, row.codec, row.codes, row.defaultValue);
}

// Helper for walking a row's place.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

inline const GroupTable& GroupsOf(const RowContext& ctx) {
    static const GroupTable none{};
    return ctx.groups ? *ctx.groups : none;
}

template <class Block>
void SetDefaultFields(Block& block, std::span<const FieldRow<Block>> rows) {
    for (const auto& row : rows) {
        std::visit(Overloaded{
                       [&](std::monostate) { block.*row.member = row.defaultValue; },
                       [&](const CharRunField&) { row.string.Of(block) = row.initialText; },
                       [&](const DigitRun&) { row.string.Of(block) = row.initialText; },
                       [&](const OptionalDigit&) { row.string.Of(block) = row.initialText; },
                       [&](const BcdField&) { row.number.Of(block) = row.defaultValue; },
                       [&](const ChannelNumberField&) {
                           row.number.Of(block) = row.defaultValue;
                           block.*row.group = row.defaultValue;
                       },
                       [&](const PagingCodeField&) { row.paging.Of(block) = {}; },
                       [&](const ToneEntryField&) { row.tone.Of(block) = {}; },
                   },
                   row.text);
    }
}

struct AllRows {
    template <class Row>
    constexpr bool operator()(const Row&) const {
        return true;
    }
};

template <class Block>
void LoadRow(Block& block, const FieldRow<Block>& row, ConstBytes image, const RowContext& ctx) {
    std::visit(Overloaded{
                   [&](std::monostate) { block.*row.member = ReadRow(row, image); },
                   [&](const CharRunField& f) { row.string.Of(block) = Read(image, f); },
                   [&](const DigitRun& f) { row.string.Of(block) = ReadDigits(image, f.field); },
                   [&](const OptionalDigit& f) { row.string.Of(block) = ReadOptionalDigit(image, f); },
                   [&](const BcdField& f) { row.number.Of(block) = static_cast<int>(Read(image, f)); },
                   [&](const ChannelNumberField& f) {
                       const ChannelNumber at = ReadChannelNumber(image, f, GroupsOf(ctx));
                       row.number.Of(block) = at.channel;
                       block.*row.group = at.group;
                   },
                   [&](const PagingCodeField& f) { row.paging.Of(block) = ReadPagingCode(image, f); },
                   [&](const ToneEntryField& f) { row.tone.Of(block) = ReadToneEntry(image, f, ctx.toneFormat); },
               },
               row.text);
}

template <class Block>
void StoreRow(const Block& block, const FieldRow<Block>& row, Bytes image, const RowContext& ctx) {
    std::visit(
        Overloaded{
            [&](std::monostate) {
                WriteFieldValue(image, row.place, row.high, row.codec, row.codes, block.*row.member);
            },
            [&](const CharRunField& f) {
                if (Read(image, f) != row.string.Of(block)) Write(image, f, row.string.Of(block));
            },
            [&](const DigitRun& f) {
                const auto& code = row.string.Of(block);
                if (ReadDigits(image, f.field) != code) WriteDigits(image, f.field, code, f.emptyClearsByte);
            },
            [&](const OptionalDigit& f) { StoreOptionalDigit(image, f, row.string.Of(block)); },
            [&](const BcdField& f) {
                const int value = row.number.Of(block);
                if (static_cast<int>(Read(image, f)) != value) Write(image, f, static_cast<std::uint32_t>(value));
            },
            [&](const ChannelNumberField& f) { StoreChannelNumber(image, f, row.number.Of(block), GroupsOf(ctx)); },
            [&](const PagingCodeField& f) { StorePagingCode(image, f, row.paging.Of(block)); },
            [&](const ToneEntryField& f) { StoreToneEntry(image, f, row.tone.Of(block), ctx.toneFormat); },
        },
        row.text);
}

// `take` picks the rows that load or store (some fields depend on the option unit).
template <class Block, class Pred = AllRows>
void LoadFields(Block& block, std::span<const FieldRow<Block>> rows, ConstBytes image, const RowContext& ctx = {},
                Pred take = {}) {
    for (const auto& row : rows) {
        if (take(row)) LoadRow(block, row, image, ctx);
    }
}

template <class Block, class Pred = AllRows>
void StoreFields(const Block& block, std::span<const FieldRow<Block>> rows, Bytes image, const RowContext& ctx = {},
                 Pred take = {}) {
    for (const auto& row : rows) {
        if (!row.readOnly && take(row)) StoreRow(block, row, image, ctx);
    }
}

// The list index a combo shows for a stored value.
template <class Block>
int ShownIndex(const FieldRow<Block>& row, std::uint8_t value) {
    return row.inverted && value <= 1 ? 1 - value : value;
}
// The stored value of the list index a combo shows.
template <class Block>
std::uint8_t StoredValue(const FieldRow<Block>& row, int index) {
    return static_cast<std::uint8_t>(row.inverted && index >= 0 && index <= 1 ? 1 - index : index);
}

template <class Block>
const FieldRow<Block>* FindRow(std::uint8_t Block::*member) {
    for (const auto& row : Block::Fields()) {
        if (row.member == member) return &row;
    }
    return nullptr;
}

// The row a dialog control edits.
template <class Block>
const FieldRow<Block>* FindControlRow(int controlId) {
    for (const auto& row : Block::Fields()) {
        if (row.control.id == controlId) return &row;
    }
    return nullptr;
}

// The text a field of a block shows ("???" when its value is out of range).
template <class Block>
std::string FieldText(const Block& block, std::uint8_t Block::*member) {
    const auto* row = FindRow(member);
    return row ? ValueText(row->values, ShownIndex(*row, block.*member)) : std::string(kUnknownText);
}

// The bits a row's value spans (the width its value list indexes).
template <class Block>
constexpr int ValueBits(const FieldRow<Block>& row) {
    return row.place.width + row.high.width;
}

// Field declarations of a table for the whole-image checks. Read-only rows
// are declared by the block that owns them, image-layer fields by the image
// layer (`withImageLayerFields` asks for them too: all that the block writes).
template <class Block>
void AppendDecls(std::vector<FieldDecl>& out, std::span<const FieldRow<Block>> rows,
                 bool withImageLayerFields = false) {
    for (const auto& row : rows) {
        if (row.readOnly || (row.imageLayerField && !withImageLayerFields)) continue;
        std::visit(
            Overloaded{
                [&](std::monostate) {
                    const int values = row.high.width || row.codec != Codec::kBits ? 0 : row.values.Count();
                    out.push_back(Decl(row.name, row.place, values, row.share));
                    if (row.high.width) out.push_back(Decl(row.name, row.high, 0, row.share));
                },
                [&](const CharRunField& f) {
                    out.push_back({row.name, f.offset, f.length, f.sixBit ? std::uint8_t{0x3F} : std::uint8_t{0xFF}, 0,
                                   row.share});
                },
                [&](const DigitRun& f) { out.push_back(Decl(row.name, f.field.offset, f.field.bytes, row.share)); },
                [&](const OptionalDigit& f) {
                    const auto digitBits = static_cast<std::uint8_t>(f.digit.Mask() << f.digit.shift);
                    const auto noneBits = static_cast<std::uint8_t>(f.none.Mask() << f.none.shift);
                    if (f.digit.offset == f.none.offset) {
                        out.push_back({row.name, f.digit.offset, 1, static_cast<std::uint8_t>(digitBits | noneBits), 0,
                                       row.share});
                    } else {
                        out.push_back(Decl(row.name, f.digit, 0, row.share));
                        out.push_back(Decl(row.name, f.none, 0, row.share));
                    }
                },
                [&](const BcdField& f) { out.push_back(Decl(row.name, f.offset, 2, row.share)); },
                [&](const ChannelNumberField& f) {
                    out.push_back(Decl(row.name, f.position.offset, 1, row.share));
                    out.push_back(Decl(row.groupName ? row.groupName : row.name, f.group, 0, row.share));
                },
                [&](const PagingCodeField& f) { out.push_back(Decl(row.name, f.offset, 2, row.share)); },
                [&](const ToneEntryField& f) { out.push_back(Decl(row.name, f.offset, 2, row.share)); },
            },
            row.text);
    }
}

// Share groups: fields of different blocks that deliberately use the same bits.
inline constexpr const char* kShareOptionUnitType = "option unit type";
inline constexpr const char* kShareCallSettings = "call settings byte 0x101";
// The group code table: ten two-byte entries, paging codes or the 2-tone
// table by the unit fitted.
inline constexpr std::uint16_t kGroupCodeTable = 0x162;
inline constexpr const char* kShareGroupCodes = "group code table 0x162";

}  // namespace tq47
