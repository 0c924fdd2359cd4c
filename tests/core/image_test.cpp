/*
 * Checks how RadioData moves between the raw radio image and its parsed fields: LoadAllFromImage
 * reads bytes into channels, groups, option, hardware and identification, and StoreAllToImage
 * writes them back. Most tests set bytes and call Reload to parse them as a file open would, or
 * set fields, store and inspect the bytes. Loading also repairs an inconsistent group table, and
 * some fields read differently depending on which option unit the image says is fitted. Round
 * trips of a new document and of the demo document must leave the image unchanged. The lower-level
 * BCD, bit and digit-run fields, the serial number and the hardware words are checked byte by
 * byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "support/documents.h"

#include "core/document/demo_document.h"
#include "core/document/radio_data.h"
#include "core/image/frequency.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

using test::NewDocument;

// Reload after poking bytes of an image, as a file read would.
void Reload(RadioData& data) {
    data.fileLoaded = true;
    LoadAllFromImage(data);
}

TEST(Image, NewDocument) {
    RadioData data = NewDocument();
    const auto& ch = data.channels;
    EXPECT_TRUE(ch.channels[0].Programmed());
    EXPECT_FALSE(ch.channels[1].Programmed());
    // Frequencies are held in units of 10 Hz, so 150.00000 MHz is 15000000. With all 200 channels
    // in group 0, none are left.
    EXPECT_EQ(ch.channels[0].rxFrequency, 15000000);
    EXPECT_EQ(ch.channels[0].attr[0] & 0x20, 0x20);  // TX off
    EXPECT_EQ(ch.channels[0].tag, "CHAN-001");
    EXPECT_EQ(ch.channels[199].tag, "CHAN-200");
    EXPECT_EQ(ch.groups[0].count, 200);
    EXPECT_EQ(ch.groups[0].tag, "GROUP-01");
    EXPECT_EQ(ch.groups[9].tag, "GROUP-10");
    EXPECT_EQ(ch.ChannelsLeft(), 0);
    EXPECT_EQ(data.hardware.band, kBandVhf);
    EXPECT_EQ(data.option.type, kOptionNone);
    EXPECT_EQ(data.image[0x1B] & 0x04, 0x04);           // no option unit fitted
    EXPECT_EQ(data.identification.serial, "9D010001");  // not from a file or radio
    EXPECT_EQ(data.identification.firmware, 100u);
}

TEST(Image, StoreIsStableAndNewDocumentRoundTrips) {
    RadioData data;
    // After a reset, one load and two stores must give back the same bytes, so storing is
    // repeatable and loading loses nothing a store needs.
    ResetImage(data);
    const RadioImage fresh = data.image;
    LoadAllFromImage(data);
    StoreAllToImage(data);
    EXPECT_EQ(data.image, fresh);
    StoreAllToImage(data);
    EXPECT_EQ(data.image, fresh);
}

TEST(Image, GroupTableRepairs) {
    struct Case {
        std::vector<int> counts;
        int priority0;  // stored byte of group 0's priority
        int wantCount0, wantLeft, wantPriority0;
    } cases[] = {
        {{150, 60}, 0xFF, 200, 0, 0},        // overflow: everything in the first group
        {{0}, 0xFF, 200, 0, 0},              // no channels anywhere: same
        {{3, 5}, 4, 3, 192, 0},              // priority 5 in a group of 3: dropped
        {{3, 5}, 1, 3, 192, 0},              // priority on a blank channel: dropped
        {{3, 5}, 0, 3, 192, 1},              // channel 1 is programmed: kept
        {{255, 255, 255}, 0xFE, 200, 0, 0},  // any garbage count
    };
    for (const auto& c : cases) {
        RadioData data = NewDocument();
        // The ten group counts sit one byte each from 0x1E, and group 0's priority at 0x28, stored
        // as position minus one.
        for (int g = 0; g < 10; ++g) data.image[0x1E + g] = 0;
        for (std::size_t g = 0; g < c.counts.size(); ++g) data.image[0x1E + g] = static_cast<std::uint8_t>(c.counts[g]);
        data.image[0x28] = static_cast<std::uint8_t>(c.priority0);
        Reload(data);
        // 150 + 60 = 210 exceeds 200, and a total of 0 is just as invalid; both put all 200
        // channels in group 0 with no priority. Priority byte 4 means position 5, beyond a group
        // of 3. Byte 1 means channel 2, which is blank in a new document. Byte 0 means channel 1,
        // which is programmed, so it is kept. 3 + 5 = 8 channels leave 192.
        EXPECT_EQ(data.channels.groups[0].count, c.wantCount0);
        EXPECT_EQ(data.channels.ChannelsLeft(), c.wantLeft);
        EXPECT_EQ(data.channels.groups[0].priority, c.wantPriority0);
    }
}

TEST(Image, BitmapsAndScanPlanes) {
    RadioData data = NewDocument();
    auto& ch = data.channels.channels;
    ch[0].SetProgrammed(true);
    ch[8].SetProgrammed(false);
    ch[199].SetProgrammed(false);
    for (int a = 0; a < 4; ++a) ch[10 + a].SetScanAttribute(a);
    StoreAllToImage(data);
    // The programmed bitmap is inverted, one bit per channel: a programmed channel reads 0.
    // Channel 199 is byte 199 / 8 = 24 (0x198), bit 199 % 8 = 7.
    EXPECT_EQ(data.image[0x180] & 1, 0);
    EXPECT_EQ(data.image[0x181] & 1, 1);
    EXPECT_EQ(data.image[0x198] & 0x80, 0x80);
    // Scan attribute 0 both planes set, 1 plane A only, 2 plane B only, 3 neither.
    const int planeA[] = {1, 1, 0, 0}, planeB[] = {1, 0, 1, 0};
    for (int a = 0; a < 4; ++a) {
        const int n = 10 + a;
        // Plane A starts at 0x44 and plane B at 0x1DE, with channel n at byte n / 8, bit n % 8;
        // channel 12, for example, is byte 1, bit 4.
        EXPECT_EQ((data.image[0x44 + n / 8] >> (n % 8)) & 1, planeA[a]) << a;
        EXPECT_EQ((data.image[0x1DE + n / 8] >> (n % 8)) & 1, planeB[a]) << a;
    }
    Reload(data);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(data.channels.channels[10 + a].ScanAttribute(), a);
}

TEST(Image, GroupFlagsAndPriorities) {
    RadioData data = NewDocument();
    auto& groups = data.channels.groups;
    groups[0].count = 100;
    groups[8].count = 50;
    groups[0].flag2 = 1;
    groups[8].flag2 = 1;
    groups[8].priority = 2;
    data.channels.channels[101].SetProgrammed(true);
    StoreAllToImage(data);
    // Group flags are stored inverted, one bit per group, and unused bits read as set. Group 0 has
    // 100 channels and group 8 has 50; all others are empty.
    EXPECT_EQ(data.image[0x43] & 0x80, 0);     // flag 2 set = bit clear
    EXPECT_EQ(data.image[0x42], 0x7F);         // group 8 clear, group 9 set, filler bits set
    EXPECT_EQ(data.image[0x41], 0x7F);         // groups 1-7 have no channels
    EXPECT_EQ(data.image[0x40] & 0xC0, 0x40);  // group 9 has none
    // Group 8's priority byte is 0x28 + 8 = 0x30. Channel 101 is the second of group 8 (channels
    // 100-149) and is programmed, so position 2 is valid and stored as 1. Group 0 has no priority
    // and stores 0xFF.
    EXPECT_EQ(data.image[0x30], 1);            // priority stored as position - 1
    EXPECT_EQ(data.image[0x28], 0xFF);
    EXPECT_EQ(data.image[0x1A] & 0x0F, 0);
    Reload(data);
    EXPECT_EQ(data.channels.groups[8].priority, 2);
    EXPECT_EQ(data.channels.groups[8].flag2, 1);
    EXPECT_EQ(data.channels.GroupOf(100), 8);
    // Channels 150 and up belong to no group once only 150 are assigned.
    EXPECT_EQ(data.channels.GroupOf(150), -1);
    // Flag 1 is read only with the trunking unit.
    data.image[0x3F] = 0x7F;
    Reload(data);
    EXPECT_EQ(data.channels.groups[0].flag1, 0);
    // The option type sits in bits 3 and up of 0x1B, so 5 << 3 selects the trunking unit, and only
    // then is flag 1 read.
    data.image[0x1B] = static_cast<std::uint8_t>(5 << 3);
    Reload(data);
    EXPECT_EQ(data.channels.groups[0].flag1, 1);
}

TEST(Image, SelectGroupWrapsAndSkipsEmptyGroups) {
    RadioData data = NewDocument();
    auto& t = data.channels;
    t.groups[0].count = 10;
    t.groups[2].count = 5;
    // Group 1 is empty, so the selection moves forward to group 2, whose first channel is 10.
    // Group 3 and group 10 have nothing at or beyond them, so both wrap to group 0.
    // AbsoluteChannel(2, 4) is 10 + 4 = 14.
    SelectGroup(data, 1);
    EXPECT_EQ(data.cursor.group, 2);
    EXPECT_EQ(data.cursor.channel, 10);
    // Its first and last channel (1-based) follow from the group table.
    EXPECT_EQ(t.GroupStart(2) + 1, 11);
    EXPECT_EQ(t.GroupStart(2) + t.GroupChannelCount(2), 15);
    SelectGroup(data, 3);
    EXPECT_EQ(data.cursor.group, 0);
    SelectGroup(data, 10);
    EXPECT_EQ(data.cursor.group, 0);
    EXPECT_EQ(t.AbsoluteChannel(2, 4), 14);
}

TEST(Image, ChannelRecordDetails) {
    RadioData data = NewDocument();
    const std::size_t rec = ChannelRecordOffset(5);
    auto& image = data.image;
    // Tone byte with bit 7 (power save): code 5 read 1-based as 6, stored back as it was.
    image[rec + 1] = 0x00;  // CTCSS
    image[rec + 3] = 0x60;  // both tones active
    image[rec + 4] = 0x85;
    image[rec + 5] = 0x7F;  // decode none
    // Tone byte 0x85 is bit 7 plus code 5. It is read 1-based, so the field holds 0x86 (6), and it
    // is stored back as 0x85. 0x7F means no decode tone, code 0.
    Reload(data);
    auto& c = data.channels.channels[5];
    EXPECT_EQ(c.attr[4], 0x86);
    EXPECT_EQ(c.EncodeCode(), 6);
    EXPECT_EQ(c.DecodeCode(), 0);
    EXPECT_EQ(c.toneKind, kToneCtcss);
    StoreAllToImage(data);
    EXPECT_EQ(image[rec + 4], 0x85);
    EXPECT_EQ(image[rec + 5], 0x7F);
    // Both tones were marked active (0x60), but decode has no code, so the store clears bit 5 and
    // leaves 0x40.
    EXPECT_EQ(image[rec + 3] & 0x60, 0x40);  // decode active cleared: it has no code

    // A decode tone alone leaves the tone kind 0.
    image[rec + 3] = 0x20;
    image[rec + 4] = 0x7F;
    image[rec + 5] = 0x03;
    Reload(data);
    EXPECT_EQ(data.channels.channels[5].toneKind, kToneNone);
    // Only bit 5 (decode active) is set, so the kind stays none even though decode code 3 reads as
    // 4.
    EXPECT_EQ(data.channels.channels[5].DecodeCode(), 4);

    // Signalling code is 0-based in the record unless an SCM unit is fitted.
    image[rec + 3] = 0x12;  // bit 4 set, code 2
    Reload(data);
    // 0x12 is bit 4 plus code 2: read 1-based as 3 without an SCM unit, and as 2 with SCM-150
    // (type 3 in 0x1B). The byte written back is the same either way.
    EXPECT_EQ(data.channels.channels[5].SignallingCode(), 3);
    StoreAllToImage(data);
    EXPECT_EQ(image[rec + 3] & 0x1F, 0x12);
    image[0x1B] = static_cast<std::uint8_t>(3 << 3);  // SCM-150
    Reload(data);
    EXPECT_EQ(data.channels.channels[5].SignallingCode(), 2);
    StoreAllToImage(data);
    EXPECT_EQ(image[rec + 3] & 0x1F, 0x12);

    // Tag codes above the table end the tag; stored tags clear bits 7-6.
    for (int i = 0; i < 8; ++i) image[rec + 24 + i] = static_cast<std::uint8_t>(0xC0 | (10 + i));
    image[rec + 27] = 0x3F;
    Reload(data);
    EXPECT_EQ(data.channels.channels[5].tag, "ABC     ");
    StoreAllToImage(data);
    // The padding spaces are stored as code 36, so the 0x3F terminator is not kept.
    EXPECT_EQ(image[rec + 24], 10);
    EXPECT_EQ(image[rec + 27], 36);
}

TEST(Image, DutyAndEncryptionFollowTheOptionByte) {
    RadioData data = NewDocument();
    const std::size_t rec = ChannelRecordOffset(0);
    // 0x50 sets the duty and encryption bits of record byte 0.
    data.image[rec] |= 0x50;  // duty + encryption
    Reload(data);
    EXPECT_EQ(data.channels.channels[0].duty, 0);  // duty only with the 2Tone unit
    EXPECT_EQ(data.channels.channels[0].attr[0] & 0x10, 0x10);
    // 0x09 is 2Tone (1 << 3) plus bit 0. Now duty is read, and the encryption bit is cleared
    // because bit 0 marks no encryption device.
    data.image[0x1B] = static_cast<std::uint8_t>(1 << 3 | 0x01);  // 2Tone, no encryption device
    data.image[rec] |= 0x50;
    Reload(data);
    EXPECT_EQ(data.channels.channels[0].duty, 1);
    EXPECT_EQ(data.channels.channels[0].attr[0] & 0x10, 0);
}

TEST(Image, OptionUnitIdentificationAndHardwareFromBytes) {
    RadioData data = NewDocument();
    auto& image = data.image;
    // Bit 2 of 0x1B marks no unit fitted and overrides the type bits: 0x2C reads as type 0, while
    // 0x28 reads as type 5 and raises optionChanged.
    image[0x1B] = 0x2C;
    Reload(data);
    EXPECT_EQ(data.option.type, 0);
    image[0x1B] = 0x28;
    data.optionChanged = false;
    Reload(data);
    EXPECT_EQ(data.option.type, 5);
    EXPECT_TRUE(data.optionChanged);

    image[0x1C79] = 0x92;
    image[0x1C7C] = 0x01;
    image[0x1C7D] = 0x00;
    image[0x1C7E] = 0x01;
    image[0x00] = 0x54;
    // Firmware is BCD with the low byte first, so 0x54, 0x01 give 154. The market code at
    // 0x76-0x77 is BCD with the high byte first, so it reads 1234.
    image[0x01] = 0x01;
    image[0x76] = 0x12;
    image[0x77] = 0x34;
    Reload(data);
    EXPECT_EQ(data.identification.serial, "9D010001");
    EXPECT_EQ(data.identification.firmware, 154u);
    EXPECT_EQ(FirmwareText(118), "1.18");
    EXPECT_EQ(data.identification.marketCode, 1234u);

    for (auto [c5, band] : {std::pair{0x11, 0}, std::pair{0x12, 1}, std::pair{0x91, 0}, std::pair{0xFF, 1}}) {
        // Only the low bits of 0xC5 decide the band: 0x11 and 0x91 differ in bit 7 alone and both
        // read as band 0.
        image[0xC5] = static_cast<std::uint8_t>(c5);
        Reload(data);
        EXPECT_EQ(data.hardware.band, band) << c5;
    }
}

TEST(Image, SerialNumberWriterIsTheReadersInverse) {
    // The bytes as a radio holds them: 0x1C79, then 0x1C7C-0x1C7E.
    // clang-format off
    const struct {
        const char* serial;
        std::array<std::uint8_t, 4> bytes;
    } written[] = {
        {"9D010001", {0x92, 0x01, 0x00, 0x01}},
        {"9D047128", {0x92, 0x04, 0x71, 0x28}},
        {"0B000000", {0x00, 0x00, 0x00, 0x00}},
        {"5Q999999", {0x5F, 0x99, 0x99, 0x99}},
    };
    // clang-format on
    for (const auto& w : written) {
        RadioImage image;
        image.fill(0xEE);
        ASSERT_TRUE(WriteSerialNumber(image, w.serial)) << w.serial;
        EXPECT_EQ(SerialNumberFromImage(image), w.serial);
        for (std::size_t i = 0; i < kImageSize; ++i) {
            // k maps 0x1C79 to 0 and 0x1C7C-0x1C7E to 1-3; every other byte gets 4, meaning it
            // must still hold the 0xEE fill.
            const std::size_t k = i == 0x1C79 ? 0 : i >= 0x1C7C && i <= 0x1C7E ? i - 0x1C7B : 4;
            EXPECT_EQ(image[i], k < 4 ? w.bytes[k] : 0xEE) << w.serial << " byte " << i;
        }
    }
    // These fail on length, letters, case or a space, and a failed write leaves every byte
    // untouched.
    for (const char* bad :
         {"", "9D01000", "9D0100011", "9A010001", "9R010001", "9d010001", "AD010001", "9D01000X", "9D 10001"}) {
        RadioImage image;
        image.fill(0xEE);
        EXPECT_FALSE(WriteSerialNumber(image, bad)) << bad;
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0xEE; })) << bad;
    }
}

TEST(Image, HardwareFieldsStoreTheirWords) {
    RadioImage image{};
    image.fill(0xFF);
    HardwareParams hw;
    hw.Reset();
    hw.StoreToImage(image);
    // 22.05 MHz / 5 kHz = 4410 = 0x113A, / 6.25 kHz = 3528 = 0x0DC8.
    EXPECT_EQ(image[0xC5], 0x11);
    EXPECT_EQ(image[0xC6], 0x3A);
    EXPECT_EQ(image[0xC7], 0x0D);
    EXPECT_EQ(image[0xC8], 0xC8);
    EXPECT_EQ(image[0xC9], 0x22);
    EXPECT_EQ(image[0xCA], 0x74);
    EXPECT_EQ(image[0xCB], 0x44);
    EXPECT_EQ(image[0xCC], 0xE8);
    // 21.6 MHz: 540, 432, 1080, 2160; the high nibbles stay.
    EXPECT_EQ(image[0xA5], 0xF2);
    EXPECT_EQ(image[0xA6], 0x1C);
    EXPECT_EQ(image[0xA9], 0xF2);
    EXPECT_EQ(image[0xAE], 0xB0);
    EXPECT_EQ(image[0xBD], 0xF8);
    EXPECT_EQ(image[0xBE], 0x70);
    EXPECT_EQ(image[0x80], 0x0E | 0x20);  // set 0, delay 14; bit 5 untouched
    EXPECT_EQ(image[0xCD], 0x2F | 0x00);  // code 47, polarity clear
    EXPECT_EQ(image[0xCE], 0x3C);
    EXPECT_EQ(image[0xF7], 180);

    hw.injectionSide = 1;
    hw.SetBandDefaults(kBandUhf);
    hw.injectionSide = 1;
    hw.dcsPolarity = 0x11;
    hw.StoreToImage(image);
    // With injection side 1, bit 7 of the high byte of each of the four IF words is set.
    for (int at : {0xC5, 0xC7, 0xC9, 0xCB}) EXPECT_EQ(image[at] & 0x80, 0x80) << at;
    HardwareParams back;
    back.LoadFromImage(image);
    EXPECT_EQ(back.band, kBandUhf);
    EXPECT_DOUBLE_EQ(back.firstIf, 44.25);
    EXPECT_NEAR(back.referenceOscillator, 14.6, 1e-9);
    EXPECT_EQ(back.injectionSide, 1);
    EXPECT_EQ(back.dcsPolarity, 0x11);
    EXPECT_EQ(back.squelchReleaseCode, 31);
}

TEST(Image, BandChangeAndClearSignallingCode) {
    RadioData data = NewDocument();
    ChangeBand(data, kBandUhf);
    StoreAllToImage(data);
    LoadAllFromImage(data);
    EXPECT_EQ(data.hardware.band, kBandUhf);
    // UHF moves every channel to 450 MHz (45000000 in 10 Hz units) and the TX offset to 5.0.
    EXPECT_DOUBLE_EQ(data.txOffset, 5.0);
    EXPECT_EQ(data.channels.channels[0].rxFrequency, 45000000);
    EXPECT_EQ(data.channels.channels[199].txFrequency, 45000000);

    auto& c = data.channels.channels[3];
    c.attr[3] = 0x80 | 0x10 | 4;  // ANI, signalling code 4
    data.channels.channels[4].attr[3] = 0x10 | 5;
    StoreAllToImage(data);
    const RadioImage before = data.image;
    // Only channels whose code is 4 lose it. Channel 3 keeps its ANI bit (0x80) and channel 4
    // keeps code 5. The loop below checks that exactly one byte of the image changed.
    data.channels.ClearSignallingCode(4, data.image, data.Context());
    EXPECT_EQ(c.attr[3], 0x80);
    EXPECT_EQ(data.image[ChannelRecordOffset(3) + 3] & 0x9F, 0x80);
    EXPECT_EQ(data.channels.channels[4].SignallingCode(), 5);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if (i != ChannelRecordOffset(3) + 3) {
            ASSERT_EQ(data.image[i], before[i]) << i;
        }
    }
}

TEST(Image, FieldForms) {
    RadioImage image{};
    // true stores BCD with the high byte first and false with the low byte first: 1234 becomes
    // 0x12 0x34, and 154 becomes 0x54 0x01.
    Write(image, BcdField{0x10, true}, 1234);
    EXPECT_EQ(image[0x10], 0x12);
    EXPECT_EQ(image[0x11], 0x34);
    Write(image, BcdField{0x12, false}, 154);
    EXPECT_EQ(image[0x12], 0x54);
    EXPECT_EQ(image[0x13], 0x01);
    EXPECT_EQ(Read(image, BcdField{0x12, false}), 154u);

    image[0x20] = 0xA5;
    // The field is 4 bits at bit 3 (mask 0x78): 0xA5 & 0x87 = 0x85, and 0x85 | 3 << 3 = 0x9D.
    // Writing 0xFF keeps only 0xF, giving 0xFD.
    Write(image, BitField{0x20, 3, 4}, 0x3);
    EXPECT_EQ(image[0x20], 0x9D);
    Write(image, BitField{0x20, 3, 4}, 0xFF);  // only the field's bits change
    EXPECT_EQ(image[0x20], 0xFD);

    const DigitRunField code{0x30, 8};
    image[0x37] = 0x99;
    // The eight bytes hold 15 digit nibbles after a leading nibble, and the text reads back whole,
    // letters and * included. Writing "" with true leaves 0x00 in the first byte where the default
    // leaves 0x01.
    WriteDigits(image, code, "1234567890ABCD*");
    EXPECT_EQ(image[0x30], 0xF1);
    EXPECT_EQ(image[0x37], 0xDE);
    EXPECT_EQ(ReadDigits(image, code), "1234567890ABCD*");
    WriteDigits(image, code, "");
    EXPECT_EQ(image[0x30], 0x01);
    EXPECT_EQ(image[0x31], 0x23);
    WriteDigits(image, code, "", true);
    EXPECT_EQ(image[0x30], 0x00);
    WriteDigits(image, code, "#7");
    EXPECT_EQ(ReadDigits(image, code), "#7");
}

}  // namespace
}  // namespace tq47

namespace tq47 {
namespace {

TEST(Image, DemoDocumentLooksLikeARadioInService) {
    RadioData data;
    MakeDemoDocument(data);
    EXPECT_TRUE(IsAcceptedProductCode(ProductCode(data.image)));
    EXPECT_EQ(data.identification.firmware, 154u);
    EXPECT_EQ(data.identification.serial, "9D047128");
    EXPECT_EQ(data.channels.groups[1].tag, "EMS     ");
    EXPECT_EQ(data.channels.groups[0].priority, 1);
    // The demo programs 12 + 8 + 10 + 6 + 4 = 40 channels in five groups, which leaves 160.
    // Reloading and storing must reproduce its image byte for byte.
    EXPECT_EQ(data.channels.ChannelsLeft(), 160);
    const RadioImage image = data.image;
    LoadAllFromImage(data);
    StoreAllToImage(data);
    EXPECT_EQ(data.image, image);
}

}  // namespace
}  // namespace tq47
