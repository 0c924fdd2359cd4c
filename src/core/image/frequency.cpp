/*
 * Converts channel frequencies to and from the synthesizer bytes of a channel record. A frequency
 * is an integer count of 10 Hz units, so 146.52 MHz is 14652000. The step size comes from kSteps,
 * looked up by step code and step set. SelectStepCode picks the code and snaps the frequency onto
 * that code's grid before encoding. Decoding takes the frequency from the counters alone, and the
 * ratio bytes only tell a set frequency from an unset one.
 */
#include "core/image/frequency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tq47 {
namespace {

// clang-format off
constexpr int kSteps[4][4] = {
    {500, 500, 500, 1000},
    {625, 625, 625, 1250},
    {250, 250, 250, 250},
    {125, 125, 125, 125},
};
// clang-format on

bool InExcludedRange(double mhz) { return mhz >= 406.0 && mhz <= 406.1; }

// Counter bytes of a division ratio N at record offset `at` (6 or 12).
void WriteCounters(Bytes record, std::size_t at, std::int64_t n) {
    // N is split into s = N % 8 and v = N / 8 - 8. v is then split into a = v % 8, b = bits 5-3 of
    // v, and m = v / 64 - b - a - 3, which fills 12 bits over the first two bytes. For N = 29304:
    // v = 3655, a = 7, b = 0 and m = 47, giving bytes 0x00, 0x2F, 0x07.
    const std::int64_t v = n / 8 - 8;
    const std::int64_t a = v % 8;
    const std::int64_t b = (v % 64) / 8;
    const std::int64_t m = v / 64 - b - a - 3;
    record[at] = static_cast<std::uint8_t>(((n % 8) & 0x0F) << 4 | ((m >> 8) & 0x0F));
    record[at + 1] = static_cast<std::uint8_t>(m & 0xFF);
    record[at + 2] = static_cast<std::uint8_t>((b & 0x0F) << 4 | (a & 0x0F));
}

std::int64_t ReadCounters(ConstBytes record, std::size_t at) {
    const std::int64_t a = record[at + 2] & 0x0F;
    const std::int64_t b = record[at + 2] >> 4;
    const std::int64_t m = (record[at] & 0x0F) * 256 + record[at + 1];
    const std::int64_t s = record[at] >> 4;
    // Undoes WriteCounters. For any v of 0 or more, a + 200 + 8·(b + 8·(m + b + a)) equals v + 8,
    // so the bytes 0x00, 0x2F, 0x07 give back 29304.
    return s + 8 * (a + 200 + 8 * (b + 8 * (m + b + a)));
}

// Whether the counters' ratio `n` is one the radio's own encoding gives
// (WriteCounters' M fits its 12 bits) and its frequency `units` fits the
// frequency type. A record holding anything else is garbage that could not
// be written back as read: it counts as not set.
bool WritableRatio(std::int64_t n, std::int64_t units) {
    if (units < std::numeric_limits<std::int32_t>::min() || units > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    const std::int64_t v = n / 8 - 8;
    const std::int64_t m = v / 64 - (v % 64) / 8 - v % 8 - 3;
    // m is computed the way WriteCounters computes it. N = 1000 gives v = 117 and m = -13, which
    // cannot be stored.
    return v >= 0 && m >= 0 && m <= 0xFFF;
}

std::int64_t BandAdjusted(std::int64_t n, int stepCode, int stepSet, int band) {
    // UHF ratios are offset by 32768 except in step set 3. In VHF, only code 2 (2.5 kHz) in set 1
    // and code 3 (1.25 kHz) in set 2 are offset.
    if (band == kBandUhf) return stepSet == 3 ? n : n - 32768;
    if (stepSet == 1 && stepCode == 2) return n - 8192;
    if (stepSet == 2 && stepCode == 3) return n - 0x13000;
    return n;
}

void WriteRatio(Bytes record, std::size_t at, std::int64_t r) {
    // Only the low 16 bits are stored, so a negative adjusted ratio wraps: -1 is stored as 0xFFFF.
    const auto u = static_cast<std::uint32_t>(r) & 0xFFFF;
    record[at] = static_cast<std::uint8_t>(u >> 8);
    record[at + 1] = static_cast<std::uint8_t>(u & 0xFF);
}

// First IF in MHz to 10 Hz units, truncated toward zero: 45 MHz gives 4500000.
std::int64_t IfUnits(double firstIf) { return static_cast<std::int64_t>(std::trunc(firstIf * 100000.0)); }

}  // namespace

std::int32_t BandDefaultFrequency(int band) { return band == kBandUhf ? kUhfDefaultFrequency : kVhfDefaultFrequency; }
// These limits drive SelectStepCode's clamp: 400-512 MHz for UHF, 134-174 MHz for any other band.
double BandLowestMhz(int band) { return band == kBandUhf ? 400.0 : 134.0; }
double BandHighestMhz(int band) { return band == kBandUhf ? 512.0 : 174.0; }

// The & 3 masks keep any code and set inside the 4 by 4 table. Rows are codes and columns are
// sets, in 10 Hz units, so code 0 in set 3 is 10 kHz.
int StepSize(int stepCode, int stepSet) { return kSteps[stepCode & 3][stepSet & 3]; }

int SelectStepCode(const HardwareParams& hw, double& mhz) {
    const double lowest = BandLowestMhz(hw.band);
    const double highest = BandHighestMhz(hw.band);
    if (mhz < lowest) mhz = lowest;
    if (mhz > highest) mhz = highest;
    if (InExcludedRange(mhz)) mhz = lowest;
    const int set = hw.channelStepSet & 3;
    // The loop runs at most twice: after a move to the band's lowest
    // frequency the excluded range cannot be hit again.
    for (int pass = 0; pass < 3; ++pass) {
        if (mhz == 0) return 0;
        auto n = static_cast<std::int64_t>(RoundHalfAway(mhz * 100000.0, 0));
        const int d5 = kSteps[0][set];
        const int d6 = kSteps[1][set];
        int code;
        // The 6.25 kHz grid is tried first, so a frequency on both grids, such as 146.525 MHz in
        // set 0, gets code 1.
        if (n % d6 == 0) {
            code = 1;
        } else if (n % d5 == 0) {
            code = 0;
        } else if (set == 1 && n % 250 == 0) {
            return 2;
        } else if (set == 2 && n % 125 == 0) {
            return 3;
        } else {
            // Off every grid, the next multiple above n on each grid is taken, and the nearer one
            // wins, with code 0 on a tie. In set 0, 146.527 MHz goes to 146.530 (300 units up)
            // rather than 146.53125 (425 units up).
            const std::int64_t up5 = (n / d5 + 1) * d5;
            const std::int64_t up6 = (n / d6 + 1) * d6;
            if (up5 - n <= up6 - n) {
                n = up5;
                code = 0;
            } else {
                n = up6;
                code = 1;
            }
        }
        mhz = static_cast<double>(n) * 0.00001;
        if (!InExcludedRange(mhz)) return code;
        // A snap that lands in the excluded range starts again from the band's lowest frequency.
        mhz = lowest;
    }
    return 0;
}

void EncodeRx(Bytes record, std::int32_t frequency, int stepCode, int stepSet, int band, double firstIf,
              int injectionSide) {
    // A zero frequency clears the record's bytes instead of being encoded.
    if (frequency == 0) {
        for (std::size_t i = 6; i <= 10; ++i) record[i] = 0;
        return;
    }
    // The counters hold the frequency minus the first IF for injection side 0, and plus it
    // otherwise; DecodeRx undoes this.
    std::int64_t l = injectionSide == 0 ? frequency - IfUnits(firstIf) : frequency + IfUnits(firstIf);
    // A value one unit short of a multiple of 10 is raised to it before the division truncates:
    // 14199999 becomes 14200000.
    if (l % 10 == 9) l += 1;
    const std::int64_t n = l / StepSize(stepCode, stepSet);
    WriteCounters(record, 6, n);
    WriteRatio(record, 10, BandAdjusted(n, stepCode, stepSet, band));
}

void EncodeTx(Bytes record, std::int32_t frequency, int stepCode, int stepSet, int band) {
    if (frequency == 0) {
        for (std::size_t i = 12; i <= 16; ++i) record[i] = 0;
        return;
    }
    std::int64_t l = frequency;
    // A value ending in 4 or 9 is raised by one: 14652004 becomes 14652005.
    if (l % 5 == 4) l += 1;
    const std::int64_t n = l / StepSize(stepCode, stepSet);
    WriteCounters(record, 12, n);
    WriteRatio(record, 16, BandAdjusted(n, stepCode, stepSet, band));
}

std::int32_t DecodeRx(ConstBytes record, int stepCode, int stepSet, int band, double firstIf, int injectionSide) {
    // Zero ratio bytes mark an unset receive frequency, which decodes as the band's default.
    if (record[10] == 0 && record[11] == 0) return BandDefaultFrequency(band);
    const std::int64_t n = ReadCounters(record, 6);
    const std::int64_t f = n * StepSize(stepCode, stepSet);
    const std::int64_t units = injectionSide == 0 ? f + IfUnits(firstIf) : f - IfUnits(firstIf);
    // Counters that the encoding could not have produced also give the band default.
    return WritableRatio(n, units) ? static_cast<std::int32_t>(units) : BandDefaultFrequency(band);
}

std::int32_t DecodeTx(ConstBytes record, int stepCode, int stepSet, int band) {
    if (record[16] == 0 && record[17] == 0) return BandDefaultFrequency(band);
    const std::int64_t n = ReadCounters(record, 12);
    const std::int64_t units = n * StepSize(stepCode, stepSet);
    return WritableRatio(n, units) ? static_cast<std::int32_t>(units) : BandDefaultFrequency(band);
}

int NearWholeMhz(double mhz) {
    // h is the part of the frequency below the whole MHz, in Hz. A frequency within 10 kHz of a
    // whole MHz returns 1, so 146.995 MHz, with h about 995000, gives 1.
    const auto h = static_cast<std::int64_t>(std::trunc(mhz * 1000000.0)) % 1000000;
    return h > 990000 || h < 10000 ? 1 : 0;
}

namespace {
int NearHarmonic(double mhz, double spacing, double margin, double factor) {
    const double f = mhz * 1000000.0;
    if (f == 0) return 0;
    // k is the nearest whole multiple of the spacing. The result is 1 when k·spacing lies within
    // the margin of the frequency, widened by the factor. For 146.52 MHz with the 921600 Hz
    // receive spacing, k = 159 and h = 146534400, which is within 15 kHz, so the result is 1.
    const double k = std::trunc(f / spacing + 0.5);
    const double h = k * spacing;
    return (f - margin) * (1 - factor) <= h && h <= (f + margin) * (1 + factor) ? 1 : 0;
}
}  // namespace

int NearClockHarmonicRx(double mhz) { return NearHarmonic(mhz, 921600.0, 15000.0, 0.0001); }
// The transmit spacing is 1843200/23 Hz, about 80139 Hz, with a 10 kHz margin.
int NearClockHarmonicTx(double mhz) { return NearHarmonic(mhz, 1843200.0 / 23.0, 10000.0, 0.00005); }

double RoundHalfAway(double value, int digits) {
    if (digits < 0) return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    const double whole = std::trunc(scaled);
    const double fraction = scaled - whole;
    double result = whole;
    // A fraction of exactly 0.5 rounds away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (fraction >= 0.5)
        result = whole + 1;
    else if (fraction <= -0.5)
        result = whole - 1;
    return digits == 0 ? result : result * std::pow(10.0, -digits);
}

std::string FrequencyText(std::int32_t frequency) {
    char buf[32];
    // 14652000 gives "146.52000", five decimals in a field 9 wide.
    std::snprintf(buf, sizeof buf, "%9.5f", frequency * 0.00001);
    return buf;
}

bool ParseFrequency(const std::string& text, std::int32_t& frequency) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double mhz = std::strtod(begin, &end);
    // Rejects text with no number, infinities, NaN and magnitudes above 20000 MHz. The limit keeps
    // the rounded result inside int32, since 20000 MHz is 2e9 units.
    if (end == begin || !std::isfinite(mhz) || std::fabs(mhz) > 20000.0) return false;
    while (*end == ' ') ++end;
    // Only spaces may follow the number, and `frequency` is left unchanged on every failure.
    if (*end != '\0') return false;
    frequency = static_cast<std::int32_t>(RoundHalfAway(mhz * 100000.0, 0));
    return true;
}

}  // namespace tq47
