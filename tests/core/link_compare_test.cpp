// What verify prints: differences by field and channel, bytes by region.
#include <gtest/gtest.h>

#include <functional>

#include "core/document/image_compare.h"
#include "core/document/radio_data.h"
#include "core/link/serial_port.h"
#include "support/documents.h"

namespace tq47 {
namespace {

RadioData Document() { return test::RadioDocument(12); }

TEST(LinkCompare, DifferencesAreNamedByFieldAndChannel) {
    struct Case {
        const char* name;
        std::function<void(RadioData&)> edit;
        std::vector<std::string> lines;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing", [](RadioData&) {}, {}},
        {"receive frequency",
         [](RadioData& d) { d.channels.channels[11].rxFrequency = 15100000; },
         {"channel 12 receive: 150.00000 -> 151.00000"}},
        {"tag and power",
         [](RadioData& d) {
             d.channels.channels[0].tag = "BASE    ";
             d.channels.channels[0].attr[0] |= 0x02;
         },
         {"channel 1 tag: 'CHAN-001' -> 'BASE    '", "channel 1 power L: 0 -> 2"}},
        {"programmed and scan",
         [](RadioData& d) {
             d.channels.channels[4].SetProgrammed(false);
             d.channels.channels[5].SetScanAttribute(3);
         },
         {"channel 5 programmed: yes -> no", "channel 6 scan attribute: 0 -> 3"}},
        {"group", [](RadioData& d) { d.channels.groups[0].tag = "FIRE    "; }, {"group 1 tag: 'GROUP-01' -> 'FIRE    '"}},
        {"unnamed byte", [](RadioData& d) { d.image[0x120] ^= 0x05; }, {"dtmf codes: code 2 byte 0x0120: 0x00 -> 0x05"}},
        // Hardware settings in their units; two fields of one byte both named.
        {"squelch release and DCS polarity",
         [](RadioData& d) {
             d.hardware.squelchReleaseCode = 31;
             d.hardware.dcsPolarity = 0x01;
         },
         {"DCS TX data: Normal -> Inverted", "squelch release time: 240 ms -> 160 ms"}},
        {"squelch delay and noise squelch",
         [](RadioData& d) {
             d.hardware.squelchDelay = 20;
             d.hardware.noiseSquelchAttack = 0;
             d.hardware.scanPllB = 7;
         },
         {"squelch delay: 14 ms -> 20 ms", "noise squelch attack time: 20 ms -> 5 ms",
          "scan PLL B register: 180 -> 7"}},
    };
    // clang-format on
    const RadioData radio = Document();
    for (const auto& c : cases) {
        RadioData doc = Document();
        c.edit(doc);
        if (std::string(c.name) != "unnamed byte") StoreAllToImage(doc);
        const auto lines = DescribeDifferences(radio.image, doc.image, true);
        std::vector<std::string> got(lines.begin(), lines.end());
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST(LinkCompare, IdentBlockIsComparedOnlyWhenAsked) {
    const RadioData radio = Document();
    RadioData doc = Document();
    doc.image[kProductCodeOffset] = 0x12;
    doc.image[kProductCodeOffset + 1] = 0x67;
    doc.image[kIdentBlock + 3] = 0x44;
    EXPECT_TRUE(DescribeDifferences(radio.image, doc.image, false).empty());
    EXPECT_EQ(
        DescribeDifferences(radio.image, doc.image, true),
        (std::vector<std::string>{"product code: 0x1268 -> 0x1267", "identification block byte 0x1C03: 0x00 -> 0x44"}));
}

TEST(LinkCompare, NoChangedByteGoesUnreported) {
    const RadioData radio = Document();
    for (std::size_t i = 0; i < kImageSize; ++i) {
        RadioImage changed = radio.image;
        changed[i] ^= 0xFF;
        EXPECT_FALSE(DescribeDifferences(radio.image, changed, true).empty()) << "byte " << i;
    }
}

TEST(LinkOpenError, TextsNameTheDeviceTheReasonAndTheFix) {
    struct Case {
        int errnum;
        DeviceAccess access;
        std::vector<std::string> parts;
    };
    // clang-format off
    const Case cases[] = {
        {ENOENT, {}, {"/dev/ttyUSB0: no such device"}},
        {EACCES, {"dialout", false, false},
         {"/dev/ttyUSB0: permission denied", "group 'dialout' and you are not in it",
          "sudo usermod -aG dialout $USER, then log out and back in"}},
        {EACCES, {"dialout", false, true}, {"you were added to it", "log out and back in"}},
        {EACCES, {"uucp", true, true}, {"You are in its group 'uucp'"}},
        // Never advice to join root, nor a group the device shuts out.
        {EACCES, {"root", false, false}, {"only accessible by root", "udev rule", "GROUP=\"dialout\""}},
        {EACCES, {"plugdev", false, true, false}, {"only accessible by root", "'plugdev' may not use it"}},
        {EBUSY, {}, {"/dev/ttyUSB0: busy", "ModemManager"}},
        {EIO, {}, {"/dev/ttyUSB0: Input/output error"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string text = DescribeOpenError("/dev/ttyUSB0", c.errnum, c.access);
        for (const auto& part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << text;
        EXPECT_EQ(text.find("usermod -aG root"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tq47
