#include "core/document/image_compare.h"

#include <array>
#include <bitset>
#include <cstdio>
#include <span>
#include <vector>

#include "core/document/radio_data.h"
#include "core/image/channel_table.h"
#include "core/image/field_table.h"
#include "core/image/frequency.h"
#include "core/image/hardware.h"
#include "core/image/memory_map.h"
#include "core/image/tones.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

std::string Hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
    return buf;
}

std::string Hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v & 0xFFFF);
    return buf;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct NamedBits {
    const char* name;
    BitField field;
};

// Channel record fields shown by name; tones and frequencies are decoded.
// clang-format off
constexpr NamedBits kRecordBits[] = {
    {"reserved bit", rec::kReserved0},   {"duty", rec::kDuty},
    {"TX off", rec::kTxOff},             {"encryption", rec::kEncryption},
    {"narrow", rec::kNarrow},            {"power H", rec::kPowerH},
    {"power L", rec::kPowerL},           {"option bit", rec::kOptionBit},
    {"TX clock shift", rec::kTxClockShift}, {"RX clock shift", rec::kRxClockShift},
    {"tone kind DCS", rec::kToneIsDcs},  {"LCHK", rec::kLchk},
    {"TOT", rec::kTot},                  {"lock out", rec::kLockOut},
    {"RX step code", rec::kRxStepCode},  {"TX step code", rec::kTxStepCode},
    {"ANI", rec::kAni},                  {"encode tone on", rec::kEncodeActive},
    {"decode tone on", rec::kDecodeActive}, {"signalling code", rec::kSignalling},
    {"TX power save", rec::kTxPowerSave}, {"RX power save", rec::kRxPowerSave},
    {"squelch level", rec::kSquelchLevel},
};
// clang-format on

class Comparer {
public:
    Comparer(const RadioImage& radio, const RadioImage& expected) {
        a_.image = radio;
        a_.uploaded = true;
        LoadAllFromImage(a_);
        b_.image = expected;
        b_.fileLoaded = true;
        LoadAllFromImage(b_);
        for (std::size_t i = 0; i < kImageSize; ++i) differs_[i] = radio[i] != expected[i];
    }

    std::vector<std::string> Run(bool compareIdentBlock) {
        if (!compareIdentBlock) {
            for (std::size_t i = kIdentBlock; i < kImageSize; ++i) differs_[i] = false;
        }
        Identification();
        Hardware();
        Groups();
        for (std::size_t n = 0; n < kChannelCount; ++n) Channel(n);
        Leftovers();
        return std::move(lines_);
    }

private:
    void Add(const std::string& where, const std::string& radio, const std::string& expected) {
        lines_.push_back(where + ": " + radio + " -> " + expected);
    }
    // Reports a decoded field whose bytes differ, and counts them as explained.
    void Field(std::size_t first, std::size_t count, const std::string& where, const std::string& radio,
               const std::string& expected) {
        bool any = false;
        for (std::size_t i = first; i < first + count; ++i) any = any || differs_[i];
        if (!any || radio == expected) return;
        Add(where, radio, expected);
        for (std::size_t i = first; i < first + count; ++i) explained_[i] = true;
    }

    void Identification() {
        Field(0x00, 2, "firmware version", FirmwareText(Read(a_.image, ident::kFirmware)),
              FirmwareText(Read(b_.image, ident::kFirmware)));
        Field(0x76, 2, "market application code", std::to_string(a_.identification.marketCode),
              std::to_string(b_.identification.marketCode));
        Field(0x1B, 1, "option unit type", OptionUnitName(a_.option.type), OptionUnitName(b_.option.type));
        const CharRunField powerOnTag{0x200, 8, false};
        Field(0x200, 8, "power-on tag", Quoted(Read(a_.image, powerOnTag)), Quoted(Read(b_.image, powerOnTag)));
        Field(kProductCodeOffset, 2, "product code", Hex4(ProductCode(a_.image)), Hex4(ProductCode(b_.image)));
        Field(ident::kSerialFirst, 6, "serial number", SerialNumberFromImage(a_.image),
              SerialNumberFromImage(b_.image));
    }

    void Hardware() {
        const auto& x = a_.hardware;
        const auto& y = b_.hardware;
        auto mhz = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.4f MHz", v);
            return std::string(buf);
        };
        Field(0xC5, 8, "band", BandName(x.band), BandName(y.band));
        Field(0x80, 1, "channel step set", StepSetName(x.channelStepSet), StepSetName(y.channelStepSet));
        Field(0xA5, 0x20, "reference oscillator", mhz(x.referenceOscillator), mhz(y.referenceOscillator));
        Field(0xC5, 4, "first IF", mhz(x.firstIf), mhz(y.firstIf));
        Field(0xC5, 8, "injection side", x.injectionSide ? "Upper" : "Lower", y.injectionSide ? "Upper" : "Lower");
        // In their units, as the Hardware dialog shows them, not as bytes.
        auto ms = [](int v) { return std::to_string(v) + " ms"; };
        auto polarity = [](int v) { return std::string(v ? "Inverted" : "Normal"); };
        Bits(hw::kSquelchDelay, "squelch delay", ms(x.squelchDelay), ms(y.squelchDelay));
        Bits(hw::kDcsRxInverted, "DCS RX data", polarity(x.dcsPolarity >> 4), polarity(y.dcsPolarity >> 4));
        Bits(hw::kDcsTxInverted, "DCS TX data", polarity(x.dcsPolarity & 0x0F), polarity(y.dcsPolarity & 0x0F));
        Bits(hw::kSquelchRelease, "squelch release time", ms((x.squelchReleaseCode + 1) * 5),
             ms((y.squelchReleaseCode + 1) * 5));
        Bits(hw::kNoiseAttack, "noise squelch attack time", ms((x.noiseSquelchAttack + 1) * 5),
             ms((y.noiseSquelchAttack + 1) * 5));
        Bits(hw::kNoiseHysteresis, "noise squelch hysteresis", std::to_string(x.noiseSquelchHysteresis),
             std::to_string(y.noiseSquelchHysteresis));
        Field(hw::kScanPllB.offset, 1, "scan PLL B register", std::to_string(x.scanPllB), std::to_string(y.scanPllB));
    }

    // A field that shares its byte: reported when its bits differ; the byte
    // counts as explained once every differing bit of it was named.
    void Bits(BitField f, const std::string& where, const std::string& radio, const std::string& expected) {
        const std::size_t at = f.offset;
        if (!differs_[at]) return;
        const auto mask = static_cast<std::uint8_t>(f.Mask() << f.shift);
        const auto diff = static_cast<std::uint8_t>(a_.image[at] ^ b_.image[at]);
        if ((diff & mask) == 0) return;
        if (radio != expected) Add(where, radio, expected);
        namedBits_[at] = static_cast<std::uint8_t>(namedBits_[at] | mask);
        if ((diff & ~namedBits_[at]) == 0) explained_[at] = true;
    }

    void Groups() {
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            const std::string where = "group " + std::to_string(g + 1);
            Field(grp::kCounts + g, 1, where + " channel count", std::to_string(a_.image[grp::kCounts + g]),
                  std::to_string(b_.image[grp::kCounts + g]));
            auto priority = [](std::uint8_t v) {
                return v == grp::kNoPriority ? std::string("none") : std::to_string(v + 1);
            };
            Field(grp::kPriorities + g, 1, where + " priority channel", priority(a_.image[grp::kPriorities + g]),
                  priority(b_.image[grp::kPriorities + g]));
            Field(grp::kAttributes + g, 1, where + " attribute", Hex2(a_.image[grp::kAttributes + g]),
                  Hex2(b_.image[grp::kAttributes + g]));
            const auto tag = grp::Tag(g);
            Field(tag.offset, tag.length, where + " tag", Quoted(Read(a_.image, tag)), Quoted(Read(b_.image, tag)));
        }
    }

    static std::string Tone(ConstBytes record, BitField code, BitField active) {
        if (!Read(record, active) || Read(record, code) == rec::kNoTone) return "Off";
        const int kind = Read(record, rec::kToneIsDcs) ? kToneDcs : kToneCtcss;
        return ToneText(kind, Read(record, code) + 1);
    }

    void Channel(std::size_t n) {
        const std::size_t base = ChannelRecordOffset(n);
        const std::string where = "channel " + std::to_string(n + 1);

        const bool progA = !ReadBit(a_.image, grp::kBlank, n), progB = !ReadBit(b_.image, grp::kBlank, n);
        if (progA != progB) {
            Add(where + " programmed", progA ? "yes" : "no", progB ? "yes" : "no");
            bitExplained_[0][n] = true;
        }
        const int scanA = a_.channels.channels[n].ScanAttribute(), scanB = b_.channels.channels[n].ScanAttribute();
        if (scanA != scanB) {
            Add(where + " scan attribute", std::to_string(scanA), std::to_string(scanB));
            bitExplained_[1][n] = true;
            bitExplained_[2][n] = true;
        }

        bool any = false;
        for (std::size_t i = 0; i < kChannelRecordSize; ++i) any = any || differs_[base + i];
        if (!any) return;
        const ConstBytes ra(a_.image.data() + base, kChannelRecordSize);
        const ConstBytes rb(b_.image.data() + base, kChannelRecordSize);
        std::array<std::uint8_t, kChannelRecordSize> explainedBits{};

        auto decoded = [&](const std::string& name, std::initializer_list<std::size_t> bytes, const std::string& x,
                           const std::string& y) {
            if (x == y) return;
            Add(where + " " + name, x, y);
            for (auto i : bytes) explainedBits[i] = 0xFF;
        };
        const auto& ea = a_.channels.channels[n];
        const auto& eb = b_.channels.channels[n];
        decoded("receive", {6, 7, 8, 10, 11}, FrequencyText(ea.rxFrequency), FrequencyText(eb.rxFrequency));
        decoded("transmit", {12, 13, 14, 16, 17}, FrequencyText(ea.txFrequency), FrequencyText(eb.txFrequency));
        decoded("tag", {24, 25, 26, 27, 28, 29, 30, 31}, Quoted(Read(ra, rec::kTag)), Quoted(Read(rb, rec::kTag)));
        decoded("encode tone", {4}, Tone(ra, rec::kEncodeTone, rec::kEncodeActive),
                Tone(rb, rec::kEncodeTone, rec::kEncodeActive));
        decoded("decode tone", {5}, Tone(ra, rec::kDecodeTone, rec::kDecodeActive),
                Tone(rb, rec::kDecodeTone, rec::kDecodeActive));
        for (const auto& f : kRecordBits) {
            const auto mask = static_cast<std::uint8_t>(f.field.Mask() << f.field.shift);
            if ((explainedBits[f.field.offset] & mask) == mask) continue;
            const int x = Read(ra, f.field), y = Read(rb, f.field);
            if (x == y) continue;
            Add(where + " " + f.name, std::to_string(x), std::to_string(y));
            explainedBits[f.field.offset] |= mask;
        }
        for (std::size_t i = 0; i < kChannelRecordSize; ++i) {
            if (!differs_[base + i]) continue;
            const auto diff = static_cast<std::uint8_t>(ra[i] ^ rb[i]);
            if ((diff & ~explainedBits[i]) == 0) {
                explained_[base + i] = true;
                continue;
            }
            std::string name = "record byte " + std::to_string(i);
            if (i == rec::kRxTuning) name = "RX tuning byte";
            if (i == rec::kTxTuning) name = "TX tuning byte";
            Add(where + " " + name, Hex2(ra[i]), Hex2(rb[i]));
            explained_[base + i] = true;
        }
    }

    void Leftovers() {
        // Bitmap bytes whose every differing bit was named per channel.
        const std::size_t bitmaps[3] = {grp::kBlank.offset, grp::kScanPlaneA.offset, grp::kScanPlaneB.offset};
        for (int m = 0; m < 3; ++m) {
            for (std::size_t byte = 0; byte < 25; ++byte) {
                const std::size_t at = bitmaps[m] + byte;
                if (!differs_[at]) continue;
                const auto diff = static_cast<std::uint8_t>(a_.image[at] ^ b_.image[at]);
                bool all = true;
                for (int bit = 0; bit < 8; ++bit) {
                    if ((diff >> bit & 1) && !bitExplained_[m][byte * 8 + static_cast<std::size_t>(bit)]) all = false;
                }
                explained_[at] = explained_[at] || all;
            }
        }
        for (std::size_t i = 0; i < kImageSize; ++i) {
            if (!differs_[i] || explained_[i]) continue;
            Add(ByteOwner(i, static_cast<std::uint8_t>(a_.image[i] ^ b_.image[i]), DeclaredFields()) + " byte " +
                    Hex4(static_cast<unsigned>(i)),
                Hex2(a_.image[i]), Hex2(b_.image[i]));
        }
    }

    RadioData a_, b_;
    std::bitset<kImageSize> differs_, explained_;
    std::array<std::uint8_t, kImageSize> namedBits_{};              // per byte: the bits Bits() named
    std::array<std::bitset<kChannelCount + 8>, 3> bitExplained_{};  // blank bitmap, scan planes A and B
    std::vector<std::string> lines_;
};

}  // namespace

std::span<const FieldDecl> DeclaredFields() {
    // clang-format off
    static const std::vector<FieldDecl> fields = [] {
        auto all = ImageFieldTable();
        const auto settings = SettingsFieldTable();
        all.insert(all.end(), settings.begin(), settings.end());
        return all;
    }();
    // clang-format on
    return fields;
}

std::vector<std::string> DescribeDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock) {
    return Comparer(radio, expected).Run(compareIdentBlock);
}

bool AlignmentDiffers(const RadioImage& a, const RadioImage& b) {
    // Words 1 to 12: image bytes 2 to 25 (word 0 is the firmware version).
    for (std::size_t i = 2; i < 2 * kAdjustWordCount; ++i) {
        if (a[i] != b[i]) return true;
    }
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        for (const std::size_t byte : rec::kAlignmentBytes) {
            const std::size_t at = ChannelRecordOffset(n) + byte;
            if (a[at] != b[at]) return true;
        }
    }
    return false;
}

}  // namespace tq47
