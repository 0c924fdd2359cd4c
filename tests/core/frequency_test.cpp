#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/image/frequency.h"

namespace tq47 {
namespace {

struct Example {
    int band, stepSet, injection;
    double entered;
    int stepCode;
    std::int32_t kept;
    std::array<std::uint8_t, 5> rx;  // bytes 6 7 8 / 10 11
    std::array<std::uint8_t, 5> tx;  // bytes 12 13 14 / 16 17
};

// Band 0 first IF 22.05 MHz, band 1 44.25 MHz; receive and transmit the same.
// clang-format off
const Example kExamples[] = {
    {0, 0, 0, 150.0, 1, 15000000, {0x00, 0x17, 0x67, 0x4F, 0xF8}, {0x00, 0x25, 0x60, 0x5D, 0xC0}},
    {0, 0, 0, 150.005, 0, 15000500, {0x70, 0x22, 0x66, 0x63, 0xF7}, {0x10, 0x2E, 0x36, 0x75, 0x31}},
    {0, 0, 0, 150.0031, 0, 15000500, {0x70, 0x22, 0x66, 0x63, 0xF7}, {0x10, 0x2E, 0x36, 0x75, 0x31}},
    {0, 1, 0, 151.0025, 2, 15100250, {0x50, 0x56, 0x47, 0xA9, 0x7D}, {0x10, 0x66, 0x66, 0xCB, 0xF1}},
    {0, 2, 0, 151.00125, 3, 15100125, {0x10, 0xBD, 0x27, 0x62, 0xF9}, {0x10, 0xDE, 0x64, 0xA7, 0xE1}},
    {0, 0, 1, 146.52, 0, 14652000, {0x20, 0x33, 0x56, 0x83, 0xB2}, {0x00, 0x2F, 0x07, 0x72, 0x78}},
    {1, 0, 0, 450.0, 1, 45000000, {0x00, 0x73, 0x53, 0x7D, 0x98}, {0x00, 0x85, 0x40, 0x99, 0x40}},
    {1, 3, 0, 460.0125, 1, 46001250, {0x50, 0x32, 0x65, 0x81, 0xED}, {0x10, 0x3E, 0x60, 0x8F, 0xC1}},
    {1, 0, 0, 406.05, 1, 40000000, {0x00, 0x69, 0x03, 0x5E, 0x58}, {0x00, 0x72, 0x70, 0x7A, 0x00}},
    {0, 0, 0, 120.0, 1, 13400000, {0x00, 0x12, 0x67, 0x45, 0xF8}, {0x00, 0x20, 0x60, 0x53, 0xC0}},
};
// clang-format on

HardwareParams Hardware(int band, int stepSet, int injection) {
    HardwareParams hw;
    hw.SetBandDefaults(band);
    hw.channelStepSet = static_cast<std::uint8_t>(stepSet);
    hw.injectionSide = static_cast<std::uint8_t>(injection);
    return hw;
}

// The editor's conversion of the chosen MHz value back to units.
std::int32_t Units(double mhz) {
    auto units = static_cast<std::int32_t>(mhz * 100000.0);
    if (units % 5 != 0) units += 1;
    return units;
}

TEST(Frequency, WorkedExamplesEncodeAndDecodeExactly) {
    for (const auto& e : kExamples) {
        SCOPED_TRACE(e.entered);
        const HardwareParams hw = Hardware(e.band, e.stepSet, e.injection);
        double mhz = e.entered;
        EXPECT_EQ(SelectStepCode(hw, mhz), e.stepCode);
        const std::int32_t f = Units(mhz);
        EXPECT_EQ(f, e.kept);

        std::array<std::uint8_t, 32> record{};
        EncodeRx(record, f, e.stepCode, hw.channelStepSet, hw.band, hw.firstIf, hw.injectionSide);
        EncodeTx(record, f, e.stepCode, hw.channelStepSet, hw.band);
        const std::array<std::uint8_t, 5> rx{record[6], record[7], record[8], record[10], record[11]};
        const std::array<std::uint8_t, 5> tx{record[12], record[13], record[14], record[16], record[17]};
        EXPECT_EQ(rx, e.rx);
        EXPECT_EQ(tx, e.tx);

        // And back from the bytes alone.
        std::array<std::uint8_t, 32> stored{};
        for (int i = 0; i < 3; ++i) {
            stored[6 + i] = e.rx[i];
            stored[12 + i] = e.tx[i];
        }
        stored[10] = e.rx[3], stored[11] = e.rx[4], stored[16] = e.tx[3], stored[17] = e.tx[4];
        EXPECT_EQ(DecodeRx(stored, e.stepCode, hw.channelStepSet, hw.band, hw.firstIf, hw.injectionSide), e.kept);
        EXPECT_EQ(DecodeTx(stored, e.stepCode, hw.channelStepSet, hw.band), e.kept);
    }
}

TEST(Frequency, DecodeInvertsEncodeOnEveryGridFrequency) {
    for (int band : {0, 1}) {
        for (int set = 0; set < 4; ++set) {
            for (int injection : {0, 1}) {
                const HardwareParams hw = Hardware(band, set, injection);
                const auto low = static_cast<std::int32_t>(BandLowestMhz(band) * 100000);
                const auto high = static_cast<std::int32_t>(BandHighestMhz(band) * 100000);
                for (int code = 0; code < 4; ++code) {
                    if ((code == 2 && set != 1) || (code == 3 && set != 2)) continue;
                    const int step = StepSize(code, set);
                    int failures = 0;
                    for (std::int32_t f = (low + step - 1) / step * step; f <= high; f += step) {
                        std::array<std::uint8_t, 32> r{};
                        EncodeRx(r, f, code, set, band, hw.firstIf, injection);
                        EncodeTx(r, f, code, set, band);
                        // A ratio that wraps to 0 reads as "not set": the record
                        // format cannot hold those few frequencies.
                        if ((r[10] == 0 && r[11] == 0) || (r[16] == 0 && r[17] == 0)) continue;
                        if (DecodeRx(r, code, set, band, hw.firstIf, injection) != f ||
                            DecodeTx(r, code, set, band) != f) {
                            if (++failures < 3)
                                ADD_FAILURE() << "band " << band << " set " << set << " code " << code << " injection "
                                              << injection << " f " << f;
                        }
                    }
                    EXPECT_EQ(failures, 0);
                }
            }
        }
    }
}

TEST(Frequency, StepCodeChoice) {
    struct Case {
        int band, set;
        double in;
        int code;
        double out;
    } cases[] = {
        {0, 0, 150.0, 1, 150.0},         // on both grids: 6.25 kHz wins
        {0, 0, 150.0031, 0, 150.005},    // nearer grid point above, never below
        {0, 0, 150.0061, 1, 150.00625},  // 6.25 kHz point is nearer
        {0, 0, 174.5, 1, 174.0},         // clamped to the band
        {1, 0, 406.05, 1, 400.0},        // excluded range goes to the band's lowest
        {1, 0, 406.1, 1, 400.0},        {1, 0, 406.0, 1, 400.0},
        {1, 0, 406.104, 0, 406.105},                                      // just past it stays
        {0, 1, 151.0025, 2, 151.0025},                                    // 2.5 kHz only in set 1
        {0, 0, 151.0025, 0, 151.005},   {0, 2, 151.00125, 3, 151.00125},  // 1.25 kHz only in set 2
        {1, 3, 460.0125, 1, 460.0125},                                    // set 3: 10 and 12.5 kHz
        {1, 3, 460.005, 0, 460.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        double mhz = c.in;
        EXPECT_EQ(SelectStepCode(Hardware(c.band, c.set, 0), mhz), c.code);
        EXPECT_NEAR(mhz, c.out, 1e-9);
    }
}

TEST(Frequency, BlankRatioDecodesToTheBandDefault) {
    std::array<std::uint8_t, 32> r{};
    r.fill(0x5A);
    r[10] = r[11] = r[16] = r[17] = 0;
    EXPECT_EQ(DecodeRx(r, 1, 0, 0, 22.05, 0), 15000000);
    EXPECT_EQ(DecodeTx(r, 1, 0, 1), 45000000);
}

// Counters no encoding produces (an M beyond 12 bits once made canonical, a
// frequency beyond the 32-bit range) read as not set, so what is shown is
// what a save writes and reads back. Found by the data_file fuzz target: a
// transmit frequency of -17661.38546 MHz that a save turned into 8772.42500.
TEST(Frequency, CountersNoEncodingGivesReadAsNotSet) {
    struct Case {
        std::array<std::uint8_t, 5> counters;  // bytes 12 13 14 / 16 17 (and 6 7 8 / 10 11)
        int stepCode, stepSet, band;
    };
    // clang-format off
    const Case cases[] = {
        {{0x7F, 0x60, 0x92, 0x00, 0xBC}, 1, 3, 1},  // the fuzzer's record: N x 12.5 kHz beyond 32 bits
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, 0},  // every counter at its top: M needs 13 bits
    };
    // clang-format on
    for (const auto& c : cases) {
        std::array<std::uint8_t, 32> r{};
        for (std::size_t i = 0; i < 3; ++i) r[12 + i] = r[6 + i] = c.counters[i];
        r[16] = r[10] = c.counters[3];
        r[17] = r[11] = c.counters[4];
        EXPECT_EQ(DecodeTx(r, c.stepCode, c.stepSet, c.band), BandDefaultFrequency(c.band));
        EXPECT_EQ(DecodeRx(r, c.stepCode, c.stepSet, c.band, 22.05, 0), BandDefaultFrequency(c.band));
    }
    // Every record the encoder writes still reads back as written.
    for (std::int32_t f : {13400000, 17400000, 40000000, 51200000}) {
        std::array<std::uint8_t, 32> r{};
        EncodeTx(r, f, 1, 0, f > 30000000 ? 1 : 0);
        EXPECT_EQ(DecodeTx(r, 1, 0, f > 30000000 ? 1 : 0), f);
    }
}

TEST(Frequency, ZeroFrequencyClearsOnlyItsCounters) {
    std::array<std::uint8_t, 32> r{};
    r.fill(0xEE);
    EncodeRx(r, 0, 1, 0, 0, 22.05, 0);
    EncodeTx(r, 0, 1, 0, 0);
    for (int i : {6, 7, 8, 9, 10, 12, 13, 14, 15, 16}) EXPECT_EQ(r[i], 0) << i;
    for (int i : {5, 11, 17}) EXPECT_EQ(r[i], 0xEE) << i;
}

TEST(Frequency, FlagsAndRounding) {
    EXPECT_EQ(NearWholeMhz(150.0), 1);
    EXPECT_EQ(NearWholeMhz(150.995), 1);
    EXPECT_EQ(NearWholeMhz(150.5), 0);
    // 921.6 kHz harmonics: 163 x 0.9216 = 150.2208 MHz.
    EXPECT_EQ(NearClockHarmonicRx(150.2208), 1);
    EXPECT_EQ(NearClockHarmonicRx(150.2208 + 0.05), 0);
    EXPECT_EQ(NearClockHarmonicRx(0.0), 0);
    // 1843.2 / 23 kHz harmonics: 1872 x 80.1391304 kHz = 150.02045 MHz.
    EXPECT_EQ(NearClockHarmonicTx(1872 * 1843200.0 / 23 / 1e6), 1);
    EXPECT_EQ(NearClockHarmonicTx(1872 * 1843200.0 / 23 / 1e6 + 0.04), 0);

    EXPECT_EQ(RoundHalfAway(2.5, 0), 3);
    EXPECT_EQ(RoundHalfAway(-2.5, 0), -3);
    EXPECT_EQ(RoundHalfAway(2.49, 0), 2);
    EXPECT_NEAR(RoundHalfAway(1.25, 1), 1.3, 1e-12);
    EXPECT_EQ(RoundHalfAway(1.234, -1), 1.234);

    std::int32_t f = 0;
    EXPECT_TRUE(ParseFrequency("150.0031", f));
    EXPECT_EQ(f, 15000310);
    EXPECT_EQ(FrequencyText(15000500), "150.00500");
    EXPECT_EQ(FrequencyText(9000000), " 90.00000");
    EXPECT_FALSE(ParseFrequency("abc", f));
    EXPECT_FALSE(ParseFrequency("150.0x", f));
}

}  // namespace
}  // namespace tq47
