// What the image says about the radio unit itself: the option unit fitted,
// its identification (firmware, market code, serial number) and its
// alignment data, the adjustment words.
// Picture: doc/layout/common_area.txt (0x000-0x01B, 0x076, block 56).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/image/fields.h"

namespace tq47 {

enum OptionUnitType : std::uint8_t {
    kOptionNone = 0,
    kOption2Tone = 1,
    kOptionSubsig = 2,
    kOptionScm150 = 3,
    kOptionScmd250 = 4,
    kOptionTrTrunk = 5,
};

namespace opt {
constexpr BitField kType{0x1B, 3, 4};
constexpr BitField kNoUnit{0x1B, 2, 1};
constexpr BitField kDtmf16Absent{0x1B, 7, 1};  // set = "No "
constexpr BitField kDtmfReceiverAbsent{0x1B, 1, 1};
constexpr BitField kNoEncryption{0x1B, 0, 1};
}  // namespace opt

struct OptionUnit {
    std::uint8_t type = kOptionNone;
    void LoadFromImage(const RadioImage& image, bool& optionChanged);
    void StoreToImage(RadioImage& image) const;
};

// "No", "2Tone", ... as the Option settings name the unit; "???" beyond.
const char* OptionUnitName(int type);

namespace ident {
constexpr BcdField kFirmware{0x00, false};  // byte 1 holds the high digits
constexpr BcdField kMarketCode{0x76, true};
constexpr std::uint16_t kSerialFirst = 0x1C79;
constexpr std::uint16_t kSerialRest = 0x1C7C;  // three bytes
}  // namespace ident

struct Identification {
    std::uint32_t marketCode = 0;
    std::string serial = "9D010001";
    std::uint32_t firmware = 100;

    void Reset();
    // The serial number and firmware version come from the image only when it
    // came from a file or from the radio; otherwise they take their defaults.
    void LoadFromImage(const RadioImage& image, bool fromFileOrRadio);
    void StoreToImage(RadioImage& image) const;  // the market code; the rest is read only
};

// The serial number: a digit and a letter from 'B' in the first byte, six
// digits in the three bytes after the gap.
std::string SerialNumberFromImage(const RadioImage& image);
// Writes a serial number as SerialNumberFromImage reads it back; false (and
// the image left alone) for a text it cannot hold: eight characters, a
// digit, a letter 'B' to 'Q', six digits.
bool WriteSerialNumber(RadioImage& image, const std::string& serial);
// "%-d.%2.2d" of the firmware version.
std::string FirmwareText(std::uint32_t version);

// Adjustment words: the radio's alignment data in the first 26 bytes of
// block 0. Word w is image bytes 2w+1 (high) and 2w; word 1 holds the sum of
// words 2 to 12.
constexpr std::size_t kAdjustWordCount = 13;
constexpr std::size_t kChecksumWord = 1;
constexpr std::size_t kAdjustWordsFirstByte = 2 * kChecksumWord;
constexpr std::size_t kAdjustWordsEndByte = 2 * kAdjustWordCount;
constexpr std::size_t AdjustWordHighByte(std::size_t word) { return 2 * word + 1; }
constexpr std::size_t AdjustWordLowByte(std::size_t word) { return 2 * word; }
std::uint16_t AdjustmentChecksum(const RadioImage& image);
void StoreAdjustmentChecksum(RadioImage& image);
// False for a document that never came from a radio: its adjustment words
// are all zero, and writing it would wipe the radio's alignment.
bool HasAlignmentData(const RadioImage& image);
// True when word 1 holds the sum of words 2 to 12, as in every image a radio
// sends. A file whose words do not add up did not come from a radio as it is.
bool AdjustmentChecksumMatches(const RadioImage& image);

}  // namespace tq47
