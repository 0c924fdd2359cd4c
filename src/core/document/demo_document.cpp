/*
 * Builds a sample document that looks like a radio in service. It resets the image, then writes
 * the identification block, alignment bytes with their checksum, a product code and a serial
 * number. It loads the working objects from that image, then overwrites the channel table from the
 * kGroups rows, group by group. Channels are numbered straight on across the groups. It ends by
 * storing into the image and reloading, so the working objects match what the image really holds.
 */
#include "core/document/demo_document.h"

#include "core/image/frequency.h"
#include "core/image/tones.h"

#include <cstdio>
#include <iterator>

namespace tq47 {
namespace {

// One row makes one group and its channels; channel i receives firstMhz + i * spacingMhz, so
// FIRE's third channel (i = 2) is 154.1300 + 0.0300 = 154.1600 MHz.
struct DemoGroup {
    const char* tag;
    int count;
    int priority;  // position, 0 = none
    double firstMhz;
    double spacingMhz;
    double splitMhz;  // transmit = receive + split; 0 = simplex
    int toneKind;
    // Channel i encodes firstTone + i and, on odd i, decodes one higher.
    int firstTone;  // entry code
};

// clang-format off
constexpr DemoGroup kGroups[] = {
    {"FIRE", 12, 1, 154.1300, 0.0150, 0.0, kToneCtcss, 13},
    {"EMS", 8, 2, 155.1600, 0.0225, 0.0, kToneDcs, 5},
    {"PUBWORKS", 10, 0, 151.0100, 0.0075, 5.0, kToneCtcss, 20},
    {"MARINE", 6, 0, 156.3000, 0.0500, 0.0, kToneNone, 0},
    {"SCANLIST", 4, 0, 162.4000, 0.0250, 0.0, kToneNone, 0},
};
// clang-format on

}  // namespace

// The reset comes first so every byte not written here holds its reset value.
void MakeDemoDocument(RadioData& data) {
    ResetImage(data);
    // The identification block of a radio that has been in service.
    auto& image = data.image;
    Write(image, ident::kFirmware, 154);
    // Alignment data as a tuned radio holds it, with its checksum.
    for (std::size_t i = AdjustWordLowByte(kChecksumWord + 1); i < kAdjustWordsEndByte; ++i)
        image[i] = static_cast<std::uint8_t>(0x61 + 5 * i);
    // The checksum is stored only after the alignment bytes are written, so it covers their final
    // values.
    StoreAdjustmentChecksum(image);
    WriteProductCode(image, kProductCodeB);
    WriteSerialNumber(image, "9D047128");
    data.fileLoaded = true;
    // The working objects must exist before the channel loop fills them.
    LoadAllFromImage(data);

    auto& t = data.channels;
    // Channel index across all groups: EMS starts at 12, PUBWORKS at 20, and the five groups fill
    // 40 channels.
    int n = 0;
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        const DemoGroup& dg = kGroups[g];
        auto& group = t.groups[g];
        group.count = static_cast<std::uint8_t>(dg.count);
        group.priority = static_cast<std::uint8_t>(dg.priority);
        group.tag = dg.tag;
        // Pads with spaces to eight characters, so "EMS" becomes "EMS" plus five spaces and
        // "PUBWORKS" stays as it is.
        group.tag.resize(8, ' ');
        // Only FIRE, EMS and PUBWORKS get flag2.
        group.flag2 = g < 3 ? 1 : 0;
        for (int i = 0; i < dg.count; ++i, ++n) {
            auto& c = t.channels[n];
            c = ChannelEntry{};
            double rx = dg.firstMhz + i * dg.spacingMhz;
            // The step code depends on both the hardware and the frequency, so it is chosen per
            // channel, and separately for receive and transmit.
            const int rxCode = SelectStepCode(data.hardware, rx);
            // The stored unit is 10 Hz: 154.13 MHz times 100000 is 15413000, and rounding absorbs
            // the floating-point error of the sum.
            c.rxFrequency = static_cast<std::int32_t>(RoundHalfAway(rx * 100000.0, 0));
            // Only PUBWORKS has a split: its first channel receives on 151.0100 and transmits on
            // 156.0100.
            double tx = rx + dg.splitMhz;
            const int txCode = SelectStepCode(data.hardware, tx);
            c.txFrequency = static_cast<std::int32_t>(RoundHalfAway(tx * 100000.0, 0));
            auto set = [&c](BitField f, bool on) { c.SetField(f, on ? 1u : 0u); };
            set(rec::kNarrow, i % 3 == 2);
            set(rec::kTxOff, g == 4);
            set(rec::kPowerH, i % 4 == 3);
            set(rec::kToneIsDcs, g == 1);
            set(rec::kTot, i % 5 == 0);
            set(rec::kRxClockShift, NearClockHarmonicRx(rx));
            set(rec::kTxClockShift, NearClockHarmonicTx(tx));
            set(rec::kOptionBit, NearWholeMhz(rx));
            c.SetField(rec::kRxStepCode, static_cast<unsigned>(rxCode));
            c.SetField(rec::kTxStepCode, static_cast<unsigned>(txCode));
            c.toneKind = static_cast<std::uint8_t>(dg.toneKind);
            // MARINE and SCANLIST have no tone, so their tone fields keep the defaults of
            // ChannelEntry{}.
            if (dg.toneKind != kToneNone) {
                c.SetField(rec::kToneActive, 3);
                c.SetField(rec::kEncodeTone, static_cast<unsigned>(dg.firstTone + i));
                // FIRE channel 2 (i = 1) encodes 14 and decodes 15.
                c.SetField(rec::kDecodeTone, static_cast<unsigned>(dg.firstTone + i + (i % 2)));
            }
            // Squelch level 2, the minus bit with it on some.
            if (i % 7 == 1 || i % 7 == 4) c.SetField(rec::kSquelchLevel, 2);
            set(rec::kSquelchMinus, i % 7 == 1);
            char tag[24];
            // Takes the first five characters of the group tag and a two-digit number: PUBWORKS'
            // first channel becomes "PUBWO-01", eight characters.
            std::snprintf(tag, sizeof tag, "%.5s-%02d", dg.tag, i + 1);
            c.tag = tag;
            c.tag.resize(8, ' ');
            // PUBWORKS counts ten channels, but its last two (i = 8, 9) are left unprogrammed.
            c.SetProgrammed(!(g == 2 && i >= 8));
            c.SetScanAttribute(g == 4 ? 1 : 0);
        }
    }
    // Storing and reloading turns the working objects into exactly what the image round trip
    // keeps.
    SelectGroup(data, 0);
    StoreAllToImage(data);
    LoadAllFromImage(data);
}

}  // namespace tq47
