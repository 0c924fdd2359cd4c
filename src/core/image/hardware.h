// Hardware parameters: band, reference oscillator, first IF and injection
// side, channel step set, squelch timings, DCS polarity, scan PLL register.
// Picture: doc/layout/common_area.txt (0x080-0x0F7).
#pragma once

#include <cstdint>

#include "core/image/fields.h"

namespace tq47 {

enum Band : std::uint8_t { kBandVhf = 0, kBandUhf = 1 };

struct HardwareParams {
    std::uint8_t squelchDelay = 14;        // ms, 5..31
    std::uint8_t dcsPolarity = 0;          // high nibble RX inverted, low nibble TX inverted
    std::uint8_t squelchReleaseCode = 47;  // release time (code + 1) * 5 ms
    std::uint8_t noiseSquelchAttack = 3;   // index, (index + 1) * 5 ms
    std::uint8_t noiseSquelchHysteresis = 12;
    std::uint8_t scanPllB = 180;
    double referenceOscillator = 21.6;  // MHz
    std::uint8_t band = kBandVhf;
    std::uint8_t channelStepSet = 0;
    std::uint8_t injectionSide = 0;  // 0 "Lower", 1 "Upper"
    double firstIf = 22.05;          // MHz

    void Reset();                       // new document: band 0 and its defaults
    void SetBandDefaults(int newBand);  // the TX offset is the caller's (BandTxOffset)
    void LoadFromImage(const RadioImage& image);
    void StoreToImage(RadioImage& image) const;
};

// The reference oscillator goes into four 12-bit words of kHz (f/40, f/50,
// f/20, f/10): 40.95 MHz is the most all four hold. What the image gives
// back for a frequency is the f/40 word's value, in steps of 0.04 MHz.
constexpr double kMaxReferenceOscillator = 40.95;
double StoredReferenceOscillator(double mhz);

// The first IF goes into a 15-bit word of f/5 kHz, and the file keeps its
// band in that word (UHF from 23.04 MHz up). What a band's image can give
// back for a first IF: the f/5 word's value, in steps of 5 kHz, kept inside
// the band (at most 23.035 MHz in VHF, at least 23.04 MHz in UHF). Off the
// 5 kHz grid the channels would be encoded with one first IF and read back
// with another; past the threshold the file would open as the other band.
double StoredFirstIf(double mhz, int band);

double BandTxOffset(int band);     // 0.0 (VHF), 5.0 (UHF)
const char* BandName(int band);    // "VHF", "UHF"
const char* StepSetName(int set);  // "5,6.25kHz", ...; "???" out of range

// Image places.
namespace hw {
constexpr BitField kStepSet{0x80, 6, 2};
constexpr BitField kSquelchDelay{0x80, 0, 5};
// Reference oscillator: four 12-bit words, f/40, f/50, f/20, f/10 (kHz), each twice.
constexpr std::uint16_t kRefOscWords[4][2] = {{0xA5, 0xA9}, {0xAD, 0xB1}, {0xB5, 0xB9}, {0xBD, 0xC1}};
constexpr int kRefOscDivisors[4] = {40, 50, 20, 10};
// A reference oscillator word: bits 3-0 of its first byte, then the second.
constexpr BitField RefOscWordHigh(std::uint16_t at) { return {at, 0, 4}; }
// The first IF words: 15 bits each, bits 6-0 of the first byte then the
// second; bit 7 of each first byte holds the injection side.
constexpr std::uint16_t kFirstIfBy5 = 0xC5;
constexpr std::uint16_t kFirstIfBy625 = 0xC7;
constexpr std::uint16_t kFirstIfConstant1 = 0xC9;
constexpr std::uint16_t kFirstIfConstant2 = 0xCB;
constexpr unsigned kFirstIfConstant1Value = 0x2274;
constexpr unsigned kFirstIfConstant2Value = 0x44E8;
constexpr BitField FirstIfWordHigh(std::uint16_t at) { return {at, 0, 7}; }
constexpr BitField InjectionSide(std::uint16_t at) { return {at, 7, 1}; }
constexpr std::uint16_t kInjectionBytes[4] = {kFirstIfBy5, kFirstIfBy625, kFirstIfConstant1, kFirstIfConstant2};
constexpr BitField kDcsRxInverted{0xCD, 7, 1};
constexpr BitField kDcsTxInverted{0xCD, 6, 1};
constexpr BitField kSquelchRelease{0xCD, 0, 6};
constexpr BitField kNoiseAttack{0xCE, 4, 4};
constexpr BitField kNoiseHysteresis{0xCE, 0, 4};
constexpr ByteField kScanPllB{0xF7};
constexpr std::uint8_t kUhfThreshold = 0x11;  // the f/5 word's bits 6-0 above this: UHF
}  // namespace hw

}  // namespace tq47
