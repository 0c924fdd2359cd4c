// What verify prints: differences by field and channel, bytes by region.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <span>

#include "core/base/translation.h"
#include "core/document/demo_document.h"
#include "core/document/image_compare.h"
#include "core/document/radio_data.h"
#include "core/image/field_table.h"
#include "core/image/memory_map.h"
#include "core/link/serial_port.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Each call builds the same document, so a test can keep one copy as the reference and edit
// another, and any difference comes only from that edit.
RadioData Document() { return test::RadioDocument(12); }

// Formats a byte offset for failure messages as "0x" followed by at least four uppercase hex
// digits, so 0x120 becomes "0x0120".
std::string Hex(std::size_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04zX", offset);
    return text;
}

// Each case edits a fresh copy, writes the working objects back into its image, and compares that
// image with an unedited one. The lines must match exactly and in the given order.
TEST(LinkCompare, DifferencesAreNamedByFieldAndChannel) {
    struct Case {
        const char* name;
        // Applied to a fresh document, so the cases do not affect one another.
        std::function<void(RadioData&)> edit;
        // An empty list means the compare must report nothing at all.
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
             // The compare reports the field's value as the masked bit, so setting bit 0x02 reads
             // as "power L: 0 -> 2", not 1.
             d.channels.channels[0].attr[0] |= 0x02;
         },
         {"channel 1 tag: 'CHAN-001' -> 'BASE    '", "channel 1 power L: 0 -> 2"}},
        {"programmed and scan",
         [](RadioData& d) {
             // Indexes 4 and 5 are reported as channels 5 and 6 because the compare's places count
             // from 1.
             d.channels.channels[4].SetProgrammed(false);
             d.channels.channels[5].SetScanAttribute(3);
         },
         {"channel 5 programmed: yes -> no", "channel 6 scan attribute: 0 -> 3"}},
        {"group", [](RadioData& d) { d.channels.groups[0].tag = "FIRE    "; }, {"group 1 tag: 'GROUP-01' -> 'FIRE    '"}},
        {"unnamed byte", [](RadioData& d) { d.image[0x120] ^= 0x05; }, {"dtmf codes: code 2 byte 0x0120: 0x00 -> 0x05"}},
        // Hardware settings in their units; two fields of one byte both named.
        {"squelch release and DCS polarity",
         [](RadioData& d) {
             // The release time is (code + 1) * 5 ms, so code 31 reads as 160 ms. The expected DCS
             // line comes first although it is edited second, which shows the order of lines
             // follows the compare, not the edits.
             d.hardware.squelchReleaseCode = 31;
             d.hardware.dcsPolarity = 0x01;
         },
         {"DCS TX data: Normal -> Inverted", "squelch release time: 240 ms -> 160 ms"}},
        {"squelch delay and noise squelch",
         [](RadioData& d) {
             // Three fields change at once, and each gets its own line; the scan PLL B register is
             // shown as a plain number rather than in a unit.
             d.hardware.squelchDelay = 20;
             d.hardware.noiseSquelchAttack = 0;
             d.hardware.scanPllB = 7;
         },
         {"squelch delay: 14 ms -> 20 ms", "noise squelch attack time: 20 ms -> 5 ms",
          "scan PLL B register: 180 -> 7"}},
    };
    // clang-format on
    const RadioData radio = Document();
    // Each case starts from a new document, so an edit left over from one case cannot show up in
    // the next.
    for (const auto& c : cases) {
        RadioData doc = Document();
        c.edit(doc);
        // The "unnamed byte" case edits the image directly, so storing from the working objects is
        // skipped and only that byte change reaches the compare.
        if (std::string(c.name) != "unnamed byte") StoreAllToImage(doc);
        // Passing true includes the identification block, as the test of that flag below shows.
        const auto lines = DescribeDifferences(radio.image, doc.image, true);
        std::vector<std::string> got(lines.begin(), lines.end());
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

// A person reads the places in the chosen language: "channel 12" and "group
// 1" are translated, the field names after them (the memory map's keys) and
// the values are not.
TEST(LinkCompare, PlacesWordsFollowTheLanguageFieldNamesStay) {
    // The compare's place words are translated into the pseudo language. The lambda builds the
    // expected place by replacing %1 with the number, which relies on the translation keeping
    // "%1". If it did not, find would return npos and replace would throw std::out_of_range.
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    const auto place = [](const char* english, const char* number) {
        std::string text = PseudoTranslate(english);
        return text.replace(text.find("%1"), 2, number);
    };
    const RadioData radio = Document();
    RadioData doc = Document();
    doc.channels.channels[11].tag = "BASE    ";
    doc.channels.groups[0].tag = "FIRE    ";
    StoreAllToImage(doc);
    // The group line is expected before the channel line, even though the channel is edited first.
    const std::vector<std::string> expected = {place("group %1", "1") + " tag: 'GROUP-01' -> 'FIRE    '",
                                               place("channel %1", "12") + " tag: 'CHAN-012' -> 'BASE    '"};
    EXPECT_EQ(DescribeDifferences(radio.image, doc.image, true), expected);
    // Restores the default language, so later tests get English, as the next check confirms.
    SetLanguage("", "");
    EXPECT_EQ(DescribeDifferences(radio.image, doc.image, true).back(), "channel 12 tag: 'CHAN-012' -> 'BASE    '");
}

// The compare's own value words (yes/no, the Hardware dialog's Normal and
// Inverted, "byte") follow the language too; numbers and hex stay.
TEST(LinkCompare, ValueWordsFollowTheLanguage) {
    // Uses FillIn on the translated pattern instead of replacing %1 by hand.
    const auto place = [](const char* english, const char* number) {
        return FillIn(PseudoTranslate(english), {number});
    };
    struct Case {
        std::function<void(RadioData&)> edit;
        bool store;  // false: the edit is on the image's bytes
        std::vector<std::string> pseudo;
    };
    // One case per kind of value word: yes/no, the Hardware dialog's Normal/Inverted, and the
    // "byte" pattern for an unnamed byte.
    const Case cases[] = {
        {[](RadioData& d) { d.channels.channels[4].SetProgrammed(false); },
         true,
         {place("channel %1", "5") + " programmed: " + PseudoTranslate("yes") + " -> " + PseudoTranslate("no")}},
        {[](RadioData& d) { d.hardware.dcsPolarity = 0x01; },
         true,
         {"DCS TX data: " + PseudoTranslate("Normal") + " -> " + PseudoTranslate("Inverted")}},
        {[](RadioData& d) { d.image[0x120] ^= 0x05; },
         false,
         {FillIn(PseudoTranslate("%1 byte %2"), {"dtmf codes: code 2", "0x0120"}) + ": 0x00 -> 0x05"}},
    };
    const RadioData radio = Document();
    for (const auto& c : cases) {
        RadioData doc = Document();
        c.edit(doc);
        if (c.store) StoreAllToImage(doc);
        // The pseudo language is set only around the compare and reset before the check, so a
        // failed expectation does not leave it active for other tests.
        ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
        const auto shown = DescribeDifferences(radio.image, doc.image, true);
        SetLanguage("", "");
        EXPECT_EQ(shown, c.pseudo);
    }
}

// Changes to the identification block are ignored when the flag is false. When it is true, they
// are reported field by field or byte by byte.
TEST(LinkCompare, IdentBlockIsComparedOnlyWhenAsked) {
    const RadioData radio = Document();
    RadioData doc = Document();
    // The code is read with the first byte as the high byte, so 0x12 and 0x67 give 0x1267. Only
    // the second byte differs from the reference.
    doc.image[kProductCodeOffset] = 0x12;
    doc.image[kProductCodeOffset + 1] = 0x67;
    // The expected text shows kIdentBlock + 3 as offset 0x1C03, reported as a raw byte of that
    // block.
    doc.image[kIdentBlock + 3] = 0x44;
    EXPECT_TRUE(DescribeDifferences(radio.image, doc.image, false).empty());
    EXPECT_EQ(
        DescribeDifferences(radio.image, doc.image, true),
        (std::vector<std::string>{"product code: 0x1268 -> 0x1267", "identification block byte 0x1C03: 0x00 -> 0x44"}));
}

// A demo document as `tq47 new --demo` makes it, with its bytes changed.
RadioImage Changed(const RadioImage& image, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    // Copies the image, then sets each listed byte. If an offset is listed twice, the later value
    // wins.
    RadioImage changed = image;
    for (const auto& [at, value] : bytes) changed[at] = value;
    return changed;
}

// Works on the demo document. Each case changes bytes that hold more than one field, or a field
// next to bytes no field declares, and expects one line per affected field or raw byte.
TEST(LinkCompare, FieldsThatShareAByteAreEachNamed) {
    RadioData demo;
    MakeDemoDocument(demo);
    const RadioImage& d = demo.image;
    // The offset of channel 1's record; the cases change bytes at fixed positions inside it.
    const std::size_t record = ChannelRecordOffset(0);
    struct Case {
        const char* name;
        RadioImage changed;
        std::vector<std::string> lines;
    };
    // clang-format off
    const Case cases[] = {
        {"step set and squelch delay", Changed(d, {{0x80, 0x4F}}),
         {"channel step set: 5,6.25kHz -> 5,6.25,2.5kHz", "squelch delay: 14 ms -> 15 ms"}},
        {"encode tone and TX power save", Changed(d, {{record + 4, static_cast<std::uint8_t>((d[record + 4] ^ 0x80) + 1)}}),
         {"channel 1 encode tone: 100.0 -> 103.5", "channel 1 TX power save: 0 -> 1"}},
        {"option unit type and the encryption bit", Changed(d, {{0x1B, 0x09}}),
         {"option unit type: No -> 2Tone", "option: encryption device (0x001B bit 0): 0 -> 1"}},
        {"reference oscillator and the byte after its word", Changed(d, {{0xA6, 0x1D}, {0xA7, 0x55}}),
         {"reference oscillator: 21.6000 MHz -> 21.6400 MHz", "hardware fields byte 0x00A7: 0x00 -> 0x55"}},
        {"serial number and the byte beside it", Changed(d, {{0x1C7A, 0x12}, {0x1C7C, 0x99}}),
         {"serial number: 9D047128 -> 9D997128", "identification block byte 0x1C7A: 0x00 -> 0x12"}},
        {"squelch level and its carried bits", Changed(d, {{record + 19, static_cast<std::uint8_t>(d[record + 19] ^ 0x21)}}),
         {"channel 1 squelch level: 0 -> 1", "channel 1 squelch carried bits: 0 -> 2"}},
        {"alignment bytes by item", Changed(d, {{record + 18, 0x05}, {record + 21, 0x83}}),
         {"channel 1 RX Tune: 0x00 -> 0x05", "channel 1 Low Power: 0x00 -> 0x83"}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(DescribeDifferences(d, c.changed, true), c.lines) << c.name;
}

// Every field that owns a bit of a changed byte is named, by the decoded
// value read from it or by its own name, and bits no field declares are
// given as raw bits of their region.
TEST(LinkCompare, NoChangedByteGoesUnreported) {
    // Decoded values and the declared fields they are read from.
    // clang-format off
    const std::map<std::string, std::string> decodedAs = {
        {"identification: firmware version", "firmware version"},
        {"identification: market application code", "market application code"},
        {"option unit: type", "option unit type"}, {"option unit: none fitted", "option unit type"},
        {"option: option unit type", "option unit type"}, {"option: no option unit", "option unit type"},
        {"power: power-on tag", "power-on tag"},
        {"identification: product code", "product code"},
        {"identification: serial number 1-2", "serial number"}, {"identification: serial number 3-8", "serial number"},
        {"hardware: channel step set", "channel step set"}, {"hardware: squelch delay", "squelch delay"},
        {"hardware: DCS receive inverted", "DCS RX data"}, {"hardware: DCS transmit inverted", "DCS TX data"},
        {"hardware: squelch release code", "squelch release time"},
        {"hardware: noise squelch attack", "noise squelch attack time"},
        {"hardware: noise squelch hysteresis", "noise squelch hysteresis"},
        {"hardware: scan PLL B register", "scan PLL B register"},
        {"hardware: first IF / 5", "first IF"}, {"hardware: first IF / 5 low", "first IF"},
        {"hardware: first IF / 6.25", "first IF"}, {"hardware: first IF / 6.25 low", "first IF"},
        {"hardware: injection side", "injection side"}, {"hardware: injection side copy 1", "injection side"},
        {"hardware: injection side copy 2", "injection side"}, {"hardware: injection side copy 3", "injection side"},
        {"hardware: reference oscillator word", "reference oscillator"},
        {"hardware: reference oscillator word low", "reference oscillator"},
        {"group table: channel counts", "channel count"}, {"group table: priority channels", "priority channel"},
        {"group table: attribute bytes", "attribute"}, {"group table: tags", " tag"},
        {"channels: blank bitmap", "programmed"},
        {"channels: scan plane A", "scan attribute"}, {"channels: scan plane B", "scan attribute"},
        {"RX synthesizer counters", "receive"}, {"RX divide ratio", "receive"},
        {"TX synthesizer counters", "transmit"}, {"TX divide ratio", "transmit"},
        {"encode tone code", "encode tone"}, {"encode tone active", "encode tone"},
        {"decode tone code", "decode tone"}, {"decode tone active", "decode tone"},
    };
    // clang-format on
    const auto record = ChannelRecordFieldTable();
    // Flips every bit of each image byte in turn and checks the report for that byte. The report
    // must name every declared field that overlaps the byte, and must name the byte's region when
    // the fields' masks leave any bit undeclared.
    const RadioData radio = test::RadioDocument();
    for (std::size_t i = 0; i < kImageSize; ++i) {
        RadioImage changed = radio.image;
        changed[i] ^= 0xFF;
        const auto lines = DescribeDifferences(radio.image, changed, true);
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        // Bytes between the channel area and the identification block are checked against the
        // per-record field table. Their position is taken within one record: a byte 5 bytes into
        // the third record gives at = 5.
        const bool inRecord = i >= kChannelArea && i < kIdentBlock;
        const std::size_t at = inRecord ? (i - kChannelArea) % kChannelRecordSize : i;
        std::uint8_t declared = 0;
        for (const FieldDecl& f : inRecord ? std::span<const FieldDecl>(record) : DeclaredFields()) {
            // A field covers the bytes from its offset up to, but not including, offset plus
            // length.
            if (at < f.offset || at >= std::size_t{f.offset} + f.length) continue;
            // The masks of all overlapping fields are ORed together, so declared == 0xFF means
            // every bit of the byte belongs to some field.
            declared |= f.mask;
            const auto alias = decodedAs.find(f.name);
            // A field counts as named if its declared name appears, or if the label its decoded
            // value is shown under appears, such as "squelch release time" for the squelch release
            // code.
            const bool named = text.find(f.name) != std::string::npos ||
                               (alias != decodedAs.end() && text.find(alias->second) != std::string::npos);
            EXPECT_TRUE(named) << "byte " << Hex(i) << ": " << f.name << " not named in\n" << text;
        }
        // Bits no field declares must still be reported, as raw bytes of their region.
        if (declared != 0xFF) {
            EXPECT_NE(text.find(RegionName(i)), std::string::npos) << "byte " << Hex(i) << "\n" << text;
        }
    }
}

// Each case gives an errno and the device access details. The produced text must contain every
// listed fragment.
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
        // The device path is passed through, and the expected fragments show it at the head of the
        // text.
        const std::string text = DescribeOpenError("/dev/ttyUSB0", c.errnum, c.access);
        for (const auto& part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << text;
        // Checked for every case, not only the root case, so no text ever suggests joining root.
        EXPECT_EQ(text.find("usermod -aG root"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tq47
