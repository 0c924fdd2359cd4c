/*
 * Converts the hardware parameters between the image, which holds truncated integer words, and
 * working values in MHz. LoadFromImage reads one copy of each value and derives the band from the
 * first IF word. StoreToImage writes every copy of each word and a word for each divisor. The
 * Stored* functions return what a later load would read back for a given value.
 */
#include "core/image/hardware.h"

#include <algorithm>
#include <cmath>

namespace tq47 {
namespace {

// Conversions below truncate as the radio expects; the small guard keeps a
// value such as 14.6 MHz (14599.9999... kHz in binary) from losing a unit.
unsigned TruncKhz(double mhz, double divisor) {
    // Gives units of `divisor` kHz, truncated: 21.6 MHz with divisor 40 is 21600 / 40 = 540. Zero
    // or negative input gives 0.
    const double v = mhz * 1000.0 / divisor + 1e-7;
    return v <= 0 ? 0u : static_cast<unsigned>(v);
}

// A word whose high bits are `high` and whose low byte follows it.
unsigned ReadWord(const RadioImage& image, BitField high) {
    // The field's bits are the high part and the next byte is the low eight bits: field 0x2 and
    // byte 0x1C give 0x21C, which is 540.
    return static_cast<unsigned>(Read(image, high)) << 8 | image[high.offset + 1u];
}
void WriteWord(RadioImage& image, BitField high, unsigned word) {
    Write(image, high, word >> 8);
    image[high.offset + 1u] = static_cast<std::uint8_t>(word & 0xFF);
}

}  // namespace

void HardwareParams::Reset() {
    *this = HardwareParams{};
    SetBandDefaults(kBandVhf);
}

void HardwareParams::SetBandDefaults(int newBand) {
    // Any value other than kBandUhf means VHF. The step set and injection side go back to 0 for
    // either band.
    band = static_cast<std::uint8_t>(newBand == kBandUhf ? kBandUhf : kBandVhf);
    channelStepSet = 0;
    injectionSide = 0;
    if (band == kBandUhf) {
        referenceOscillator = 14.6;
        firstIf = 44.25;
        squelchReleaseCode = 31;
    } else {
        referenceOscillator = 21.6;
        firstIf = 22.05;
        squelchReleaseCode = 47;
    }
}

double StoredReferenceOscillator(double mhz) {
    // Truncating to the f/40 word gives 0.04 MHz steps, so 21.63 reads back as 21.6.
    return TruncKhz(mhz, hw::kRefOscDivisors[0]) * hw::kRefOscDivisors[0] * 0.001;
}

double StoredFirstIf(double mhz, int band) {
    // (0x11 + 1) << 8 is 4608, and 4608 x 5 kHz is 23.04 MHz.
    constexpr unsigned kFirstUhfWord = (hw::kUhfThreshold + 1u) << 8;  // 23.04 MHz
    unsigned word = std::min(TruncKhz(mhz, 5), 0x7FFFu);
    // The word is held to 15 bits and then to the band's side of the threshold: 25.0 MHz in VHF is
    // 5000, clamped to 4607, which reads back as 23.035.
    word = band == kBandUhf ? std::max(word, kFirstUhfWord) : std::min(word, kFirstUhfWord - 1);
    return word * 5 * 0.001;
}

double BandTxOffset(int band) { return band == kBandUhf ? 5.0 : 0.0; }

const char* BandName(int band) { return band == kBandUhf ? "UHF" : "VHF"; }

const char* StepSetName(int set) {
    static constexpr const char* kNames[] = {"5,6.25kHz", "5,6.25,2.5kHz", "5,6.25,1.25kHz", "10,12.5kHz"};
    return set >= 0 && set < 4 ? kNames[set] : "???";
}

void HardwareParams::LoadFromImage(const RadioImage& image) {
    channelStepSet = Read(image, hw::kStepSet);
    squelchDelay = Read(image, hw::kSquelchDelay);
    const unsigned ref = ReadWord(image, hw::RefOscWordHigh(hw::kRefOscWords[0][0]));
    referenceOscillator = ref * hw::kRefOscDivisors[0] * 0.001;
    const BitField ifHigh = hw::FirstIfWordHigh(hw::kFirstIfBy5);
    firstIf = ReadWord(image, ifHigh) * 5 * 0.001;
    // The band has no field of its own: high bits of the f/5 word above 0x11 mean UHF.
    band = Read(image, ifHigh) > hw::kUhfThreshold ? kBandUhf : kBandVhf;
    injectionSide = Read(image, hw::InjectionSide(hw::kFirstIfBy5));
    dcsPolarity = static_cast<std::uint8_t>(Read(image, hw::kDcsRxInverted) << 4 | Read(image, hw::kDcsTxInverted));
    squelchReleaseCode = Read(image, hw::kSquelchRelease);
    noiseSquelchAttack = Read(image, hw::kNoiseAttack);
    noiseSquelchHysteresis = Read(image, hw::kNoiseHysteresis);
    scanPllB = Read(image, hw::kScanPllB);
}

void HardwareParams::StoreToImage(RadioImage& image) const {
    Write(image, hw::kStepSet, channelStepSet);
    Write(image, hw::kSquelchDelay, squelchDelay);
    for (int i = 0; i < 4; ++i) {
        // 21.6 MHz gives 540, 432, 1080 and 2160 for f/40, f/50, f/20 and f/10.
        const unsigned word = TruncKhz(referenceOscillator, hw::kRefOscDivisors[i]);
        for (auto at : hw::kRefOscWords[i]) WriteWord(image, hw::RefOscWordHigh(at), word);
    }
    // 22.05 MHz gives 4410 in the f/5 word and 3528 in the f/6.25 word.
    WriteWord(image, hw::FirstIfWordHigh(hw::kFirstIfBy5), TruncKhz(firstIf, 5));
    WriteWord(image, hw::FirstIfWordHigh(hw::kFirstIfBy625), TruncKhz(firstIf, 6.25));
    WriteWord(image, hw::FirstIfWordHigh(hw::kFirstIfConstant1), hw::kFirstIfConstant1Value);
    WriteWord(image, hw::FirstIfWordHigh(hw::kFirstIfConstant2), hw::kFirstIfConstant2Value);
    // Bit 7 of each first-IF word's first byte holds the side, so all four words carry the same
    // one.
    for (auto at : hw::kInjectionBytes) Write(image, hw::InjectionSide(at), injectionSide ? 1u : 0u);
    Write(image, hw::kDcsRxInverted, (dcsPolarity >> 4) ? 1u : 0u);
    Write(image, hw::kDcsTxInverted, (dcsPolarity & 0x0F) ? 1u : 0u);
    Write(image, hw::kSquelchRelease, squelchReleaseCode);
    Write(image, hw::kNoiseAttack, noiseSquelchAttack);
    Write(image, hw::kNoiseHysteresis, noiseSquelchHysteresis);
    Write(image, hw::kScanPllB, scanPllB);
}

}  // namespace tq47
