/*
 * Defines the standard 2-tone groups, each a name, a base tone number and its tone texts, and maps
 * a tone number byte to a group and a position within it. Tone table entries are two bytes each;
 * in the standard format an entry whose bytes share a group shows as that group with positions
 * relative to its base, otherwise the whole table switches to the user-defined format of raw
 * numbers in group 1. LoadFromImage settles the format with ToneFormatOf before reading any entry,
 * and storing writes with the format it is given. The 2Tone call parameters are filtered by option
 * unit.
 */
#include "core/settings/two_tone.h"

#include "core/image/identification.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

// Tone texts by position within a group; a position is a tone number minus the group's base, so
// MOTOROLA 2 position 0 is number 10.
constexpr const char* kMotorola1[] = {" 330.5", " 349.0", " 368.5", " 389.0", " 410.8",
                                      " 433.7", " 457.9", " 483.5", " 510.5", " 539.0"};
constexpr const char* kMotorola2[] = {" 569.1", " 600.9", " 634.5", " 669.9", " 707.3",
                                      " 746.8", " 788.5", " 832.5", " 879.0", " 928.1"};
constexpr const char* kMotorola3[] = {" 288.5", " 296.5", " 304.7", " 313.0", " 953.7",
                                      " 979.9", "1006.9", "1034.7", "1063.2", "1092.4"};
constexpr const char* kMotorola4[] = {" 321.7", " 339.6", " 358.6", " 378.6", " 399.8",
                                      " 422.1", " 445.7", " 470.5", " 496.8", " 524.6"};
constexpr const char* kMotorola5[] = {" 553.9", " 584.8", " 617.4", " 651.9", " 688.3",
                                      " 726.8", " 767.4", " 810.2", " 855.5", " 903.2"};
constexpr const char* kMotorola6[] = {"1122.5", "1153.4", "1185.2", "1217.8", "1251.4",
                                      "1285.8", "1321.2", "1357.6", "1395.0", "1433.4"};
constexpr const char* kMotorola10[] = {"1472.9", "1513.5", "1555.2", "1598.0", "1642.0",
                                       "1687.2", "1733.7", "1781.5", "1830.5", "1881.0"};
constexpr const char* kMotorola11[] = {"1930.2", "1989.0", "2043.8", "2094.5", "2155.6",
                                       "2212.2", "2271.7", "2334.6", "2401.0", "2468.2"};
constexpr const char* kGeA[] = {" 682.5", " 592.5", " 757.5", " 802.5", " 847.5",
                                " 892.5", " 937.5", " 547.5", " 727.5", " 637.5"};
constexpr const char* kGeB[] = {" 652.5", " 607.5", " 787.5", " 832.5", " 877.5",
                                " 922.5", " 967.5", " 517.5", " 562.5", " 697.5"};
// Eleven texts, matching GE/99 GRP C's span from base 104 to the next base 115.
constexpr const char* kGeC[] = {" 667.5", " 712.5", " 772.5", " 817.5", " 862.5", " 907.5",
                                " 952.5", " 532.5", " 577.5", " 622.5", " 742.5"};
constexpr const char* kAvcall2[] = {" 312.6", " 346.7", " 384.6", " 426.6", " 473.2", " 524.8", " 582.1", " 645.7",
                                    " 716.1", " 794.3", " 881.0", " 977.2", "1083.9", "1202.3", "1333.5", "1479.1"};
// Fifty-six texts from base 131 cover numbers 131-186; numbers 187-189 still fall in PLECTRON by
// ToneGroupOf, as the next base is 190, but lie past these texts, so TwoToneText gives the unknown
// text for them.
constexpr const char* kPlectron[] = {" 282.2", " 294.7", " 307.8", " 321.4", " 335.6", " 350.5", " 366.0", " 382.3",
                                     " 399.2", " 416.9", " 435.3", " 454.6", " 474.8", " 495.8", " 517.8", " 540.7",
                                     " 564.7", " 589.7", " 615.8", " 643.0", " 672.0", " 701.0", " 732.0", " 765.0",
                                     " 799.0", " 834.0", " 871.0", " 910.0", " 950.0", " 992.0", "1036.0", "1082.0",
                                     "1130.0", "1180.0", "1232.0", "1287.0", "1344.0", "1403.0", "1465.0", "1530.0",
                                     "1598.0", "1669.0", "1743.0", "1820.0", "1901.0", "1985.0", "2073.0", "2164.0",
                                     "2260.0", "2361.0", "2465.0", "2575.0", "2688.0", "2807.0", "2932.0", "3062.0"};
constexpr const char* kReachA[] = {"2704.0", "2612.0", "2523.0", "2437.0", "2354.0",
                                   "2274.0", "2196.0", "2121.0", "2049.0", "1980.0"};
constexpr const char* kReachB[] = {"1912.0", "1847.0", "1784.0", "1723.0", "1664.0",
                                   "1606.0", "1553.0", "1500.0", "1449.0", "1400.0"};
constexpr const char* kReachC[] = {"1608.0", "1553.0", "1500.0", "1449.0", "1400.0",
                                   "1352.0", "1306.0", "1261.0", "1219.0", "1177.0"};
constexpr const char* kReachD[] = {"1137.0", "1093.0", "1061.0", "1025.0", " 990.0",
                                   " 956.0", " 923.0", " 892.0", " 862.0", " 832.0"};
constexpr const char* kReachE[] = {" 804.0", " 776.0", " 750.0", " 725.0", " 700.0",
                                   " 676.0", " 653.0", " 631.0", " 609.0", " 588.0"};

// Group 0 is off; a group's numbers run from its base to the next group's base.
// clang-format off
constexpr ToneGroup kGroups[kToneGroupCount] = {
    {"OFF        ", 0, {}},
    {"MOTOROLA  1", 0, kMotorola1},
    {"MOTOROLA  2", 10, kMotorola2},
    {"MOTOROLA  3", 20, kMotorola3},
    {"MOTOROLA  4", 32, kMotorola4},
    {"MOTOROLA  5", 42, kMotorola5},
    {"MOTOROLA  6", 52, kMotorola6},
    {"MOTOROLA 10", 64, kMotorola10},
    {"MOTOROLA 11", 74, kMotorola11},
    {"GE/99 GRP A", 84, kGeA},
    {"GE/99 GRP B", 94, kGeB},
    {"GE/99 GRP C", 104, kGeC},
    {"AVCALL2    ", 115, kAvcall2},
    {"PLECTRON   ", 131, kPlectron},
    {"REACH GRP A", 190, kReachA},
    {"REACH GRP B", 200, kReachB},
    {"REACH GRP C", 210, kReachC},
    {"REACH GRP D", 220, kReachD},
    {"REACH GRP E", 230, kReachE},
};
// clang-format on

// clang-format off
constexpr auto kGroupNames = [] {
    // Copies the group names out of kGroups at compile time, so a list index equals its group
    // index.
    std::array<const char*, kToneGroupCount> names{};
    for (std::size_t g = 0; g < names.size(); ++g) names[g] = kGroups[g].name;
    return names;
}();
// clang-format on
constexpr const char* kToneFormats[] = {"Standard", "User Defined"};

// Entry n starts 2n bytes after the table offset: n 3 gives kOffset + 6.
constexpr std::uint16_t EntryOffset(std::size_t n) { return static_cast<std::uint16_t>(TwoToneTable::kOffset + 2 * n); }
// A first byte of 0xFF marks an entry as off, whatever its second byte.
constexpr std::uint8_t kOff = 0xFF;
// User-format entries all read as this group, with the raw bytes as their positions.
constexpr std::uint8_t kUserGroup = 1;

// Ten entries of two bytes at TwoToneTable::kOffset (ToneEntryField), all declared under
// the table's one name; the paging codes share the bytes.
using RT = FieldRow<TwoToneTable>;
// clang-format off
constexpr auto kTableRows = [] {
    // One row per entry, all marked Shared with kShareGroupCodes, as the paging codes use the same
    // bytes.
    std::array<RT, kCodeCount> rows{};
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        rows[n] = RT::Tones(Entry(&TwoToneTable::entries, n), "2tone table", {EntryOffset(n)}).Shared(kShareGroupCodes);
    }
    return rows;
}();
// clang-format on

// 0x101: the 2Tone unit's call settings; call times shared with the DTMF settings.
using TwoToneRow = FieldRow<TwoToneParams>;
constexpr const char* kGroupCall[] = {"Off", "1st Tone", "2nd Tone"};
// clang-format off
constexpr TwoToneRow kTwoToneRows[] = {
    TwoToneRow{&TwoToneParams::autoReset, "2tone: auto reset", {0x101, 6, 1}, {kOffOnShort}, 0,
      {3401, "&Auto Reset", "Automatic reset after scan resume time 2 expired", kSelectHint}}.Shared(kShareCallSettings),
    TwoToneRow{&TwoToneParams::groupCall, "2tone: group call", {0x101, 2, 2}, {kGroupCall}, 0,
      {3402, "&Group Call", "Group call selection", kSelectHint}}.PartialList("3 is no selection"),
    TwoToneRow{&TwoToneParams::callTimes, "2tone: call times", {0x101, 0, 2}, {kCallTimes}, 0,
      {3403, "&Call Times", "Number of times of alert tone will be emitted on paging call  receive", kSelectHint}}
        .Shared(kShareCallSettings),
};
// clang-format on

}  // namespace

// Any index outside 1 to kToneGroupCount - 1 gives group 0, OFF, whose tone list is empty.
const ToneGroup& StandardToneGroup(int g) { return kGroups[g >= 1 && g < kToneGroupCount ? g : 0]; }

// Starts at group 1, so number 0 belongs to MOTOROLA 1 rather than OFF, and steps on while the
// number reaches the next base. Number 25: 25 ≥ 10 moves to group 2, 25 ≥ 20 to group 3, and 25 <
// 32 stops there, position 5. Negative numbers and numbers from kToneNumberEnd on give 0.
int ToneGroupOf(int number) {
    if (number < 0 || number >= kToneNumberEnd) return 0;
    int group = 1;
    while (group + 1 < kToneGroupCount && number >= kGroups[group + 1].base) ++group;
    return group;
}

std::string TwoToneText(int group, int position) {
    const auto& tones = StandardToneGroup(group).tones;
    return position >= 0 && position < static_cast<int>(tones.size()) ? tones[static_cast<std::size_t>(position)]
                                                                      : kUnknownText;
}

ValueList ToneGroupList() { return {kGroupNames}; }
ValueList ToneFormatList() { return {kToneFormats}; }

// ---- 2-tone table

int ToneFormatOf(const RadioImage& image, int toneFormat) {
    // A format already user-defined stays so; the image is examined only from standard. One
    // mismatched entry decides it: bytes 12 and 25 lie in groups 2 and 3, so the whole table
    // becomes user-defined. Off entries are skipped, their second byte unchecked.
    if (toneFormat != kToneFormatStandard) return toneFormat;
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        const std::uint8_t a = image[EntryOffset(n)];
        const std::uint8_t b = image[EntryOffset(n) + 1u];
        if (a == kOff) continue;
        const int group = ToneGroupOf(a);
        if (group == 0 || group != ToneGroupOf(b)) return kToneFormatUser;
    }
    return kToneFormatStandard;
}

// In the standard format, bytes 25 and 27 share group 3 and give group 3 with positions 5 and 7.
// Bytes without a common group, or any bytes in the user format, come back as group 1 with the raw
// bytes.
TwoToneEntry ReadToneEntry(ConstBytes image, ToneEntryField f, int toneFormat) {
    const std::uint8_t a = image[f.offset];
    const std::uint8_t b = image[f.offset + 1u];
    if (a == kOff) return {};
    if (toneFormat == kToneFormatStandard) {
        const int group = ToneGroupOf(a);
        if (group != 0 && group == ToneGroupOf(b)) {
            const int base = kGroups[group].base;
            return {static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(a - base),
                    static_cast<std::uint8_t>(b - base)};
        }
    }
    return {kUserGroup, a, b};
}

// Adds the group's base only in the standard format, so {3, 5, 7} writes 25 and 27, and a
// user-format entry {1, 25, 27} writes its raw bytes back unchanged. A group past the standard
// groups also writes raw, with base 0.
void StoreToneEntry(Bytes image, ToneEntryField f, const TwoToneEntry& entry, int toneFormat) {
    const std::uint16_t at = f.offset;
    if (entry.group == 0) {
        // An entry that already reads as off keeps its second byte.
        if (image[at] != kOff) image[at] = image[at + 1u] = kOff;
        return;
    }
    int base = 0;
    if (toneFormat == kToneFormatStandard && entry.group < kToneGroupCount) base = kGroups[entry.group].base;
    image[at] = static_cast<std::uint8_t>(base + entry.first);
    image[at + 1u] = static_cast<std::uint8_t>(base + entry.second);
}

std::span<const FieldRow<TwoToneTable>> TwoToneTable::Fields() { return kTableRows; }

void TwoToneTable::SetDefaults() { SetDefaultFields(*this, Fields()); }

// Reading decides the tone format first: an entry without a common group
// turns every entry into raw tone numbers, so that storing gives back their
// bytes.
void TwoToneTable::LoadFromImage(const RadioImage& image, int& toneFormat) {
    toneFormat = ToneFormatOf(image, toneFormat);
    // No group table is needed; the format settled above goes to every entry row as context.
    LoadFields(*this, Fields(), image, {nullptr, toneFormat});
}

// Entries are written with the caller's format, which should be the one a load settled on, so
// positions are turned back into bytes the way they were read.
void TwoToneTable::StoreToImage(RadioImage& image, int toneFormat) const {
    StoreFields(*this, Fields(), image, {nullptr, toneFormat});
}

// The same bytes hold the paging codes without the 2Tone unit.
void TwoToneTable::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

// ---- 2Tone parameters

std::span<const FieldRow<TwoToneParams>> TwoToneParams::Fields() { return kTwoToneRows; }

void TwoToneParams::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void TwoToneParams::SetDefaults() { SetDefaultFields(*this, Fields()); }

namespace {
// Call times always; the rest with the 2Tone unit only.
auto UnitRows(int optionType) {
    // Load and store use this same filter: every row passes with the 2Tone unit, otherwise only
    // the call times row, so the auto reset and group call rows are skipped without that unit.
    return [optionType](const TwoToneRow& row) {
        return optionType == kOption2Tone || row.member == &TwoToneParams::callTimes;
    };
}
}  // namespace

void TwoToneParams::LoadFromImage(const RadioImage& image, int optionType) {
    LoadFields(*this, Fields(), image, {}, UnitRows(optionType));
}

void TwoToneParams::StoreToImage(RadioImage& image, int optionType) const {
    StoreFields(*this, Fields(), image, {}, UnitRows(optionType));
}

}  // namespace tq47
