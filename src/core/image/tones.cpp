#include "core/image/tones.h"

#include <cctype>
#include <cstring>

namespace tq47 {
namespace {

// clang-format off
constexpr const char* kCtcss[kCtcssCount] = {
    " 67.0", " 69.3", " 71.9", " 74.4", " 77.0", " 79.7", " 82.5", " 85.4", " 88.5", " 91.5",
    " 94.8", " 97.4", "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9",
    "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3", "159.8",
    "165.5", "171.3", "177.3", "183.5", "189.9", "196.6", "199.5", "206.5", "229.1", "254.1",
};
// clang-format on

// clang-format off
constexpr const char* kDcs[kDcsCount] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072",
    "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155",
    "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246",
    "250", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306", "311", "315", "325",
    "331", "332", "343", "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "431",
    "432", "435", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "654", "662", "664",
    "703", "712", "723", "731", "732", "734", "743", "754",
};
// clang-format on

// Complement by code text, in the order of kDcs. Mutual except 250 (itself)
// and 435 -> 243, whose own complement is 351.
// clang-format off
constexpr const char* kDcsComplementText[kDcsCount] = {
    "047", "244", "464", "627", "051", "172", "445", "023", "032", "452", "413", "271", "306", "245",
    "506", "174", "712", "152", "754", "225", "365", "364", "546", "223", "412", "274", "115", "731",
    "265", "503", "251", "036", "074", "263", "356", "134", "122", "411", "351", "025", "072", "523",
    "250", "165", "462", "446", "732", "205", "156", "454", "065", "145", "071", "664", "423", "526",
    "465", "455", "532", "612", "243", "212", "131", "125", "734", "226", "143", "054", "315", "723",
    "516", "243", "043", "255", "053", "266", "332", "252", "026", "331", "662", "162", "073", "432",
    "246", "325", "343", "132", "703", "631", "346", "632", "031", "606", "624", "743", "466", "311",
    "565", "114", "431", "155", "261", "371", "654", "116",
};
// clang-format on

constexpr char kRadioChars[kRadioCharCount + 1] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ()+-=*/[\\]:_";
// The index is the digit value: 0-9, then A-D at 10-13, '*' at 14 and '#' at 15. CharToDigit
// inverts this.
constexpr char kDigitChars[] = "0123456789ABCD*#";

struct ComplementTable {
    // Indexed by 1-based DCS entry code. Slot 0 stays 0, so the code for none maps to none.
    std::uint8_t code[kDcsCount + 1] = {};
    constexpr ComplementTable() {
        for (int i = 0; i < kDcsCount; ++i) {
            for (int j = 0; j < kDcsCount; ++j) {
                const char* a = kDcsComplementText[i];
                const char* b = kDcs[j];
                // Matches on the three characters and stores the entry code whose text equals
                // entry i's complement. Entry 1 ("023") has complement "047", found at j = 7, so
                // code[1] = 8. Entry 8's complement "023" gives code[8] = 1.
                if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) code[i + 1] = static_cast<std::uint8_t>(j + 1);
            }
        }
    }
};
constexpr ComplementTable kComplement;
// Checked at compile time, so an edit to either list that breaks the self-complement of "250"
// fails the build.
static_assert(kComplement.code[43] == 43, "250 maps to itself");

}  // namespace

const char* CtcssText(int entryCode) {
    return entryCode >= 1 && entryCode <= kCtcssCount ? kCtcss[entryCode - 1] : "???";
}

const char* DcsText(int entryCode) { return entryCode >= 1 && entryCode <= kDcsCount ? kDcs[entryCode - 1] : "???"; }

std::string ToneText(int kind, int entryCode) {
    // Code 0 is tested before the kind, so it reads Off whatever kind is given.
    if (entryCode == 0) return "Off";
    if (kind == kToneCtcss) return CtcssText(entryCode);
    if (kind == kToneDcs) return DcsText(entryCode);
    return "???";
}

const char* ToneKindText(int kind) {
    switch (kind) {
    case kToneNone: return "-----";
    case kToneCtcss: return "CTCSS";
    case kToneDcs: return "DCS";
    default: return "???";
    }
}

std::uint8_t DcsComplement(std::uint8_t entryCodeWithFlag) {
    // Bit 7 is a flag carried through untouched; only the low seven bits are the entry code.
    const int code = entryCodeWithFlag & 0x7F;
    // Codes 107-127 have no complement and come back with their flag as given.
    if (code > kDcsCount) return entryCodeWithFlag;
    // Example: 0x81 (entry 1 with the flag) gives 0x80 | 8 = 0x88. Code 0 stays 0, with its flag
    // kept.
    return static_cast<std::uint8_t>((entryCodeWithFlag & 0x80) | kComplement.code[code]);
}

char RadioCharToAscii(int code) { return code >= 0 && code < kRadioCharCount ? kRadioChars[code] : '\0'; }

std::uint8_t AsciiToRadioChar(char c) {
    // The '\0' test is needed because strchr also finds the string's terminator, which would give
    // code 49.
    if (c != '\0') {
        if (const char* p = std::strchr(kRadioChars, c)) return static_cast<std::uint8_t>(p - kRadioChars);
    }
    // Any character outside the set becomes 36, the position of ' ' in kRadioChars. This includes
    // lowercase letters, because strchr compares exactly.
    return 36;  // space
}

char DigitToChar(int value) { return value >= 0 && value <= 15 ? kDigitChars[value] : '-'; }

std::uint8_t CharToDigit(char c) {
    if (c == '*') return 14;
    if (c == '#') return 15;
    // Converted through unsigned char because toupper is undefined for negative char values. This
    // lets 'a'-'d' read as 10-13.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'D') return static_cast<std::uint8_t>(c - 'A' + 10);
    // Any other character reads as digit 0 rather than as an error.
    return 0;
}

bool IsRadioChar(char c) { return c != '\0' && std::strchr(kRadioChars, c) != nullptr; }

bool IsTagChar(char c) {
    // Bytes from 0x80 up fold onto the ASCII range modulo 128 before the checks.
    const int code = static_cast<unsigned char>(c) % 128;
    if (code < 0x20 || code == 0x7F) return false;
    // code is at least 0x20 here, so strchr cannot match the terminator. The result is true when
    // the character is accepted and false when it is one of the listed punctuation marks.
    return std::strchr("!\"#$%&',.;<>?@^{|}~", code) == nullptr;
}

}  // namespace tq47
