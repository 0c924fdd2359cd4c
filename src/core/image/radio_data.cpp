/*
 * Ties the image to its working objects in RadioData: the option unit, hardware parameters,
 * channel table and identification. Channel loads and stores use a context built from the current
 * hardware and option type, so those must be set first. LoadAllFromImage fills the objects from
 * the image, and StoreAllToImage writes identification, hardware, groups and channels back.
 * ResetImage builds a new document from defaults, and ChangeBand changes only the working objects.
 */
#include "core/image/radio_data.h"

#include <cstdio>

#include "core/image/tones.h"
#include "core/settings/settings.h"

namespace tq47 {

void OptionUnit::LoadFromImage(const RadioImage& image, bool& optionChanged) {
    const std::uint8_t read = Read(image, opt::kNoUnit) ? std::uint8_t{kOptionNone} : Read(image, opt::kType);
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
    serial += static_cast<char>('B' + (first & 0x0F));
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t b = image[ident::kSerialRest + i];
        serial += DigitToChar(b >> 4);
        serial += DigitToChar(b & 0x0F);
    }
    return serial;
}

std::string FirmwareText(std::uint32_t version) {
    char buf[32];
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

// The context is built anew on every call, so it reflects the hardware and option unit as they
// stand at that moment.
ChannelContext RadioData::Context() const { return ChannelContext{hardware, option.type, NoEncryption()}; }

void LoadChannel(RadioData& data, std::size_t n) { data.channels.LoadChannel(n, data.image, data.Context()); }

void StoreChannel(RadioData& data, std::size_t n) { data.channels.StoreChannel(n, data.image, data.Context()); }

std::uint16_t AdjustmentChecksum(const RadioImage& image) {
    unsigned sum = 0;
    // Word w is bytes 2w+1 (high) and 2w (low), so words 2 to 12 are bytes 4 to 25.
    for (std::size_t w = 2; w < kAdjustWordCount; ++w) sum += image[2 * w + 1] << 8 | image[2 * w];
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

void StoreAdjustmentChecksum(RadioImage& image) {
    const std::uint16_t sum = AdjustmentChecksum(image);
    // Bytes 3 and 2 are word 1, the checksum word.
    image[3] = static_cast<std::uint8_t>(sum >> 8);
    image[2] = static_cast<std::uint8_t>(sum & 0xFF);
}

bool HasAlignmentData(const RadioImage& image) {
    for (std::size_t i = 2; i < 2 * kAdjustWordCount; ++i)
        if (image[i] != 0) return true;
    return false;
}

bool AdjustmentChecksumMatches(const RadioImage& image) {
    return (image[3] << 8 | image[2]) == AdjustmentChecksum(image);
}

void LoadAllFromImage(RadioData& data) {
    // The option unit and hardware load first because Context reads both. The groups and channels
    // are then decoded under that context.
    data.option.LoadFromImage(data.image, data.optionChanged);
    data.hardware.LoadFromImage(data.image);
    const ChannelContext ctx = data.Context();
    data.channels.LoadGroups(data.image, ctx);
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.LoadChannel(n, data.image, ctx);
    // The serial number and firmware come from the image only after a file load or an upload.
    data.identification.LoadFromImage(data.image, data.fileLoaded || data.uploaded);
    LoadSignallingState(data);
}

void StoreAllToImage(RadioData& data) {
    auto& image = data.image;
    // These ranges are zeroed before the stores below rebuild them. Bitmaps are written by setting
    // bits, so without this a bit from an earlier store would survive.
    for (std::size_t i = 0x1E; i <= 0x3B; ++i) image[i] = 0;
    for (std::size_t i = 0x3E; i <= 0x5D; ++i) image[i] = 0;
    for (std::size_t i = 0x180; i <= 0x1FF; ++i) image[i] = 0;
    // Only the market code is written; the serial number and firmware bytes stay untouched.
    data.identification.StoreToImage(image);
    data.hardware.StoreToImage(image);
    data.channels.StoreGroups(image);
    const ChannelContext ctx = data.Context();
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.StoreChannel(n, image, ctx);
}

void ResetImage(RadioData& data) {
    // Any byte that no store below writes stays zero.
    data.image.fill(0);
    // The option type is none before Context reads it, and 0.0 is the VHF offset that matches the
    // band hardware Reset selects.
    data.option.type = kOptionNone;
    data.txOffset = 0.0;
    data.option.StoreToImage(data.image);
    data.hardware.Reset();
    data.hardware.StoreToImage(data.image);
    StoreDefaultSettingsBlocks(data);
    data.identification.Reset();
    data.identification.StoreToImage(data.image);
    data.channels.Reset();
    data.channels.StoreGroups(data.image);
    // The context is taken after the resets, so channels are encoded for VHF defaults with no
    // option unit.
    const ChannelContext ctx = data.Context();
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.StoreChannel(n, data.image, ctx);
}

void ChangeBand(RadioData& data, int band) {
    // Nothing here writes the image. The hardware takes the band's defaults, the TX offset becomes
    // 5.0 for UHF or 0.0 for VHF, and the channels are cleared and refilled for the band.
    data.hardware.SetBandDefaults(band);
    data.txOffset = BandTxOffset(band);
    data.channels.ClearChannels();
    data.channels.SetAllFrequencies(band);
}

}  // namespace tq47
