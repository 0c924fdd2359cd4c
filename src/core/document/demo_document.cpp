#include "core/document/demo_document.h"

#include "core/image/frequency.h"
#include "core/image/tones.h"

#include <cstdio>
#include <iterator>

namespace tq47 {
namespace {

struct DemoGroup {
    const char* tag;
    int count;
    int priority;  // position, 0 = none
    double firstMhz;
    double spacingMhz;
    double splitMhz;  // transmit = receive + split; 0 = simplex
    int toneKind;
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

void MakeDemoDocument(RadioData& data) {
    ResetImage(data);
    // The identification block of a radio that has been in service.
    auto& image = data.image;
    image[0x00] = 0x54;  // firmware 1.54
    image[0x01] = 0x01;
    // Alignment data as a tuned radio holds it, with its checksum.
    for (std::size_t i = 4; i < 2 * kAdjustWordCount; ++i) image[i] = static_cast<std::uint8_t>(0x61 + 5 * i);
    StoreAdjustmentChecksum(image);
    image[kProductCodeOffset] = 0x12;
    image[kProductCodeOffset + 1] = 0x68;
    image[0x1C79] = 0x92;
    image[0x1C7C] = 0x04;
    image[0x1C7D] = 0x71;
    image[0x1C7E] = 0x28;
    data.fileLoaded = true;
    LoadAllFromImage(data);

    auto& t = data.channels;
    int n = 0;
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        const DemoGroup& dg = kGroups[g];
        auto& group = t.groups[g];
        group.count = static_cast<std::uint8_t>(dg.count);
        group.priority = static_cast<std::uint8_t>(dg.priority);
        group.tag = dg.tag;
        group.tag.resize(8, ' ');
        group.flag2 = g < 3 ? 1 : 0;
        for (int i = 0; i < dg.count; ++i, ++n) {
            auto& c = t.channels[n];
            c = ChannelEntry{};
            double rx = dg.firstMhz + i * dg.spacingMhz;
            const int rxCode = SelectStepCode(data.hardware, rx);
            c.rxFrequency = static_cast<std::int32_t>(RoundHalfAway(rx * 100000.0, 0));
            double tx = rx + dg.splitMhz;
            const int txCode = SelectStepCode(data.hardware, tx);
            c.txFrequency = static_cast<std::int32_t>(RoundHalfAway(tx * 100000.0, 0));
            c.attr[0] =
                static_cast<std::uint8_t>((i % 3 == 2 ? 0x08 : 0) | (g == 4 ? 0x20 : 0) | (i % 4 == 3 ? 0x04 : 0));
            c.attr[1] = static_cast<std::uint8_t>((g == 1 ? 0x10 : 0) | (i % 5 == 0 ? 0x04 : 0) |
                                                  (NearClockHarmonicRx(rx) ? 0x20 : 0) |
                                                  (NearClockHarmonicTx(tx) ? 0x40 : 0) | (NearWholeMhz(rx) ? 0x80 : 0));
            c.attr[2] = static_cast<std::uint8_t>(rxCode << 6 | txCode << 4);
            c.toneKind = static_cast<std::uint8_t>(dg.toneKind);
            if (dg.toneKind != kToneNone) {
                c.attr[3] = 0x60;
                c.attr[4] = static_cast<std::uint8_t>(dg.firstTone + i);
                c.attr[5] = static_cast<std::uint8_t>(dg.firstTone + i + (i % 2));
            }
            c.extra[1] = static_cast<std::uint8_t>(i % 7 == 1 ? 0x0A : (i % 7 == 4 ? 0x02 : 0));
            char tag[24];
            std::snprintf(tag, sizeof tag, "%.5s-%02d", dg.tag, i + 1);
            c.tag = tag;
            c.tag.resize(8, ' ');
            c.SetProgrammed(!(g == 2 && i >= 8));
            c.SetScanAttribute(g == 4 ? 1 : 0);
        }
    }
    SelectGroup(data, 0);
    StoreAllToImage(data);
    LoadAllFromImage(data);
}

}  // namespace tq47
