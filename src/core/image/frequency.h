// Frequency synthesizer encoding: channel frequencies to and from the counter
// values the radio loads into its synthesizer, and the step-code choice.
// Frequencies are signed 32-bit integers in units of 10 Hz.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/fields.h"
#include "core/image/hardware.h"

namespace tq47 {

constexpr std::int32_t kVhfDefaultFrequency = 15000000;  // 150.00000 MHz
constexpr std::int32_t kUhfDefaultFrequency = 45000000;  // 450.00000 MHz

std::int32_t BandDefaultFrequency(int band);
double BandLowestMhz(int band);
double BandHighestMhz(int band);

// Comparison frequency (10 Hz units) for a step code 0-3 and a step set 0-3.
int StepSize(int stepCode, int stepSet);

// Picks the step code for a frequency in MHz, clamping it into the band and
// snapping it up to the nearer of the 5 kHz / 6.25 kHz grids when needed.
int SelectStepCode(const HardwareParams& hw, double& mhz);

// Record spans are the 32 bytes of one channel record.
void EncodeRx(Bytes record, std::int32_t frequency, int stepCode, int stepSet, int band, double firstIf,
              int injectionSide);
void EncodeTx(Bytes record, std::int32_t frequency, int stepCode, int stepSet, int band);
std::int32_t DecodeRx(ConstBytes record, int stepCode, int stepSet, int band, double firstIf, int injectionSide);
std::int32_t DecodeTx(ConstBytes record, int stepCode, int stepSet, int band);

int NearWholeMhz(double mhz);
int NearClockHarmonicRx(double mhz);
int NearClockHarmonicTx(double mhz);

// Digits 0 rounds to an integer, 1 to one decimal, and so on; halves go away
// from zero; negative digits return the value unchanged.
double RoundHalfAway(double value, int digits);

// "%9.5f" of the frequency in MHz.
std::string FrequencyText(std::int32_t frequency);
// MHz text to units, rounding value x 100000 half away from zero. False when
// the text is not a number.
bool ParseFrequency(const std::string& text, std::int32_t& frequency);

}  // namespace tq47
