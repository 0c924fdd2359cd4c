/*
 * Reads and writes the option unit and the identification fields, formats the serial number and
 * firmware, and keeps the adjustment checksum. Loading takes the serial number and firmware from
 * the image only when asked, and storing writes back only the market code. Adjustment word w is
 * bytes 2w+1 (high) and 2w (low). Word 1 holds the 16-bit sum of words 2 to 12.
 */
#include "core/image/identification.h"

#include <cstdio>

#include "core/image/tones.h"

namespace tq47 {

void OptionUnit::LoadFromImage(const RadioImage& image, bool& optionChanged) {
    // A set no-unit bit makes the type none, whatever the type bits hold.
    const std::uint8_t read = Read(image, opt::kNoUnit) ? std::uint8_t{kOptionNone} : Read(image, opt::kType);
    // The flag is only raised here, never cleared.
    if (read != type) optionChanged = true;
    type = read;
}

void OptionUnit::StoreToImage(RadioImage& image) const {
    Write(image, opt::kType, type);
    Write(image, opt::kNoUnit, type == kOptionNone ? 1u : 0u);
}

const char* OptionUnitName(int type) {
    static constexpr const char* kNames[] = {"No", "2Tone", "SUBSIG", "SCM-150", "SCMD-250", "TR-Trunk"};
    return type >= 0 && type < 6 ? kNames[type] : "???";
}

void Identification::Reset() { *this = Identification{}; }

std::string SerialNumberFromImage(const RadioImage& image) {
    const std::uint8_t first = image[ident::kSerialFirst];
    std::string serial;
    serial += DigitToChar(first >> 4);
    // Letters count from 'B': low nibble 0 is 'B' and 15 is 'Q'. The default serial 9D010001
    // starts with byte 0x92.
    serial += static_cast<char>('B' + (first & 0x0F));
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t b = image[ident::kSerialRest + i];
        serial += DigitToChar(b >> 4);
        serial += DigitToChar(b & 0x0F);
    }
    return serial;
}

bool WriteSerialNumber(RadioImage& image, const std::string& serial) {
    auto digit = [&serial](std::size_t i) { return static_cast<unsigned>(serial[i] - '0'); };
    // The size test comes first, so serial[1] exists when it is read.
    if (serial.size() != 8 || serial[1] < 'B' || serial[1] > 'Q') return false;
    for (std::size_t i = 0; i < serial.size(); ++i) {
        // Every character is checked before any byte is written, so a false return leaves the
        // image unchanged.
        if (i != 1 && digit(i) > 9) return false;
    }
    image[ident::kSerialFirst] = static_cast<std::uint8_t>(digit(0) << 4 | static_cast<unsigned>(serial[1] - 'B'));
    for (std::size_t i = 0; i < 3; ++i) {
        // Digit pairs pack as nibbles: 010001 gives bytes 0x01, 0x00, 0x01.
        image[ident::kSerialRest + i] = static_cast<std::uint8_t>(digit(2 + 2 * i) << 4 | digit(3 + 2 * i));
    }
    return true;
}

std::string FirmwareText(std::uint32_t version) {
    char buf[32];
    // 100 gives 1.00 and 1234 gives 12.34.
    std::snprintf(buf, sizeof buf, "%-d.%2.2d", static_cast<int>(version / 100), static_cast<int>(version % 100));
    return buf;
}

void Identification::LoadFromImage(const RadioImage& image, bool fromFileOrRadio) {
    marketCode = Read(image, ident::kMarketCode);
    if (fromFileOrRadio) {
        serial = SerialNumberFromImage(image);
        firmware = Read(image, ident::kFirmware);
    } else {
        const Identification defaults;
        serial = defaults.serial;
        firmware = defaults.firmware;
    }
}

void Identification::StoreToImage(RadioImage& image) const { Write(image, ident::kMarketCode, marketCode); }

namespace {
unsigned AdjustWord(const RadioImage& image, std::size_t w) {
    return image[AdjustWordHighByte(w)] << 8 | image[AdjustWordLowByte(w)];
}
}  // namespace

std::uint16_t AdjustmentChecksum(const RadioImage& image) {
    unsigned sum = 0;
    // Eleven words are summed. The total wraps modulo 65536 and leaves word 1 out.
    for (std::size_t w = kChecksumWord + 1; w < kAdjustWordCount; ++w) sum += AdjustWord(image, w);
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

void StoreAdjustmentChecksum(RadioImage& image) {
    const std::uint16_t sum = AdjustmentChecksum(image);
    // Word 1 is outside its own sum, so writing it cannot change the value just computed.
    image[AdjustWordHighByte(kChecksumWord)] = static_cast<std::uint8_t>(sum >> 8);
    image[AdjustWordLowByte(kChecksumWord)] = static_cast<std::uint8_t>(sum & 0xFF);
}

bool HasAlignmentData(const RadioImage& image) {
    // Bytes 2 to 25 include the checksum word, so an image holding only a checksum still counts as
    // having data.
    for (std::size_t i = kAdjustWordsFirstByte; i < kAdjustWordsEndByte; ++i)
        if (image[i] != 0) return true;
    return false;
}

bool AdjustmentChecksumMatches(const RadioImage& image) {
    return AdjustWord(image, kChecksumWord) == AdjustmentChecksum(image);
}

}  // namespace tq47
