#include "core/document/image_compare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <vector>

#include "core/base/translation.h"
#include "core/document/radio_data.h"
#include "core/image/channel_table.h"
#include "core/image/field_table.h"
#include "core/image/frequency.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"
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

// "channel 12", "group 3": the words a person reads, translated; the field
// names after them are the memory map's keys and stay English.
std::string NumberedPlace(const char* english, std::size_t number) {
    std::string text = Tr(english);
    if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// Bits `mask` of each of `length` bytes from `offset`.
struct Bits {
    std::size_t offset;
    std::size_t length;
    std::uint8_t mask;
};
Bits Of(BitField f) { return {f.offset, 1, static_cast<std::uint8_t>(f.Mask() << f.shift)}; }
Bits Of(std::size_t offset, std::size_t length) { return {offset, length, 0xFF}; }
Bits Of(CharRunField f) { return {f.offset, f.length, 0xFF}; }
Bits Of(BcdField f) { return {f.offset, 2, 0xFF}; }
Bits Of(BitmapField f, std::size_t n) { return {f.offset + n / 8, 1, static_cast<std::uint8_t>(1u << (n % 8))}; }
// A word of the hardware fields: its high bits, then the whole byte after them.
void AppendWord(std::vector<Bits>& bits, BitField high) {
    bits.push_back(Of(high));
    bits.push_back({high.offset + 1u, 1, 0xFF});
}

bool Adjacent(std::uint8_t mask) {
    const unsigned run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// "bit 5", "bits 4-0"; "bits 0x24" when they are not side by side.
std::string BitsText(std::uint8_t mask) {
    if (!Adjacent(mask)) return FillIn(Tr("bits %1"), {Hex2(mask)});
    const int low = std::countr_zero(mask);
    const int high = 7 - std::countl_zero(mask);
    if (low == high) return FillIn(Tr("bit %1"), {std::to_string(low)});
    return FillIn(Tr("bits %1-%2"), {std::to_string(high), std::to_string(low)});
}

// The value of bits `mask` of `byte`: a number when the bits lie side by
// side, the masked byte otherwise.
std::string MaskedValue(std::uint8_t byte, std::uint8_t mask) {
    if (!Adjacent(mask)) return Hex2(byte & mask);
    return std::to_string((byte & mask) >> std::countr_zero(mask));
}

bool Covers(const FieldDecl& f, std::size_t offset) {
    return offset >= f.offset && offset < std::size_t{f.offset} + f.length;
}

// A record field's value: a number for bits of one byte, the bytes in hex
// otherwise.
std::string RecordValue(ConstBytes record, const FieldDecl& f) {
    if (f.length == 1 && f.mask != 0xFF) return MaskedValue(record[f.offset], f.mask);
    std::string text = "0x";
    for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length; ++i)
        text += Hex2(record[i] & f.mask).substr(2);
    return text;
}

std::string Tone(ConstBytes record, BitField code, BitField active) {
    if (!Read(record, active) || Read(record, code) == rec::kNoTone) return "Off";
    const int kind = Read(record, rec::kToneIsDcs) ? kToneDcs : kToneCtcss;
    return ToneText(kind, Read(record, code) + 1);
}

std::string Mhz(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f MHz", v);
    return buf;
}

// Every changed bit is accounted for: a decoded value names the bits it is
// read from, the field tables name the rest, and what no table declares is
// given as raw bits. Bits are marked as explained, never whole bytes, so two
// fields that share a byte are both named.
class Comparer {
public:
    Comparer(const RadioImage& radio, const RadioImage& expected, bool compareIdentBlock) {
        a_.image = radio;
        a_.uploaded = true;
        LoadAllFromImage(a_);
        b_.image = expected;
        b_.fileLoaded = true;
        LoadAllFromImage(b_);
        const std::size_t end = compareIdentBlock ? kImageSize : kIdentBlock;
        for (std::size_t i = 0; i < end; ++i) diff_[i] = static_cast<std::uint8_t>(radio[i] ^ expected[i]);
    }

    std::vector<ImageDifference> Run() {
        Identification();
        Hardware();
        Groups();
        for (std::size_t n = 0; n < kChannelCount; ++n) Channel(n);
        Leftovers();
        return std::move(out_);
    }

private:
    void Add(const std::string& where, const std::string& radio, const std::string& expected) {
        out_.push_back({where, radio, expected});
    }

    bool Differs(const std::vector<Bits>& bits, std::size_t base) const {
        for (const Bits& b : bits) {
            for (std::size_t i = 0; i < b.length; ++i) {
                if (diff_[base + b.offset + i] & b.mask) return true;
            }
        }
        return false;
    }

    // Reports a decoded value when a bit it is read from differs and so does
    // its text. The bits it `owns` count as explained; those it only `reads`
    // (another field's, such as a step code) are still named on their own.
    void Field(const std::string& where, const std::string& radio, const std::string& expected,
               const std::vector<Bits>& owns, const std::vector<Bits>& reads = {}, std::size_t base = 0) {
        if (radio == expected || !(Differs(owns, base) || Differs(reads, base))) return;
        Add(where, radio, expected);
        for (const Bits& b : owns) {
            for (std::size_t i = 0; i < b.length; ++i) explained_[base + b.offset + i] |= b.mask;
        }
    }

    void Identification() {
        Field("firmware version", FirmwareText(Read(a_.image, ident::kFirmware)),
              FirmwareText(Read(b_.image, ident::kFirmware)), {Of(ident::kFirmware)});
        Field("market application code", std::to_string(a_.identification.marketCode),
              std::to_string(b_.identification.marketCode), {Of(ident::kMarketCode)});
        Field("option unit type", OptionUnitName(a_.option.type), OptionUnitName(b_.option.type),
              {Of(opt::kType), Of(opt::kNoUnit)});
        const CharRunField tag = kPowerOnTag;
        Field("power-on tag", Quoted(Read(a_.image, tag)), Quoted(Read(b_.image, tag)), {Of(tag)});
        Field("product code", Hex4(ProductCode(a_.image)), Hex4(ProductCode(b_.image)), {Of(kProductCodeOffset, 2)});
        Field("serial number", SerialNumberFromImage(a_.image), SerialNumberFromImage(b_.image),
              {Of(ident::kSerialFirst, 1), Of(ident::kSerialRest, 3)});
    }

    void Hardware() {
        const auto& x = a_.hardware;
        const auto& y = b_.hardware;
        // The first IF is read from its f/5 word, whose bits 6-0 give the
        // band too; the f/6.25 word and the injection side copies are
        // written with them.
        std::vector<Bits> firstIf;
        AppendWord(firstIf, hw::FirstIfWordHigh(hw::kFirstIfBy5));
        AppendWord(firstIf, hw::FirstIfWordHigh(hw::kFirstIfBy625));
        Field("band", BandName(x.band), BandName(y.band), {}, firstIf);
        Field("channel step set", StepSetName(x.channelStepSet), StepSetName(y.channelStepSet), {Of(hw::kStepSet)});
        Field("squelch delay", std::to_string(x.squelchDelay) + " ms", std::to_string(y.squelchDelay) + " ms",
              {Of(hw::kSquelchDelay)});
        std::vector<Bits> reference;
        for (const auto& copies : hw::kRefOscWords) {
            for (const std::uint16_t at : copies) AppendWord(reference, hw::RefOscWordHigh(at));
        }
        Field("reference oscillator", Mhz(x.referenceOscillator), Mhz(y.referenceOscillator), reference);
        Field("first IF", Mhz(x.firstIf), Mhz(y.firstIf), firstIf);
        std::vector<Bits> injection;
        for (const std::uint16_t at : hw::kInjectionBytes) injection.push_back(Of(hw::InjectionSide(at)));
        // The values in the Hardware dialog's words.
        auto side = [](bool upper) { return upper ? Tr("Upper") : Tr("Lower"); };
        Field("injection side", side(x.injectionSide), side(y.injectionSide), injection);
        // In their units, as the Hardware dialog shows them, not as bytes.
        auto ms5 = [](int code) { return std::to_string((code + 1) * 5) + " ms"; };
        auto polarity = [](int v) { return v ? Tr("Inverted") : Tr("Normal"); };
        Field("DCS RX data", polarity(x.dcsPolarity >> 4), polarity(y.dcsPolarity >> 4), {Of(hw::kDcsRxInverted)});
        Field("DCS TX data", polarity(x.dcsPolarity & 0x0F), polarity(y.dcsPolarity & 0x0F), {Of(hw::kDcsTxInverted)});
        Field("squelch release time", ms5(x.squelchReleaseCode), ms5(y.squelchReleaseCode), {Of(hw::kSquelchRelease)});
        Field("noise squelch attack time", ms5(x.noiseSquelchAttack), ms5(y.noiseSquelchAttack),
              {Of(hw::kNoiseAttack)});
        Field("noise squelch hysteresis", std::to_string(x.noiseSquelchHysteresis),
              std::to_string(y.noiseSquelchHysteresis), {Of(hw::kNoiseHysteresis)});
        Field("scan PLL B register", std::to_string(x.scanPllB), std::to_string(y.scanPllB),
              {Of(hw::kScanPllB.offset, 1)});
    }

    void Groups() {
        auto priority = [](std::uint8_t v) {
            return v == grp::kNoPriority ? TrCtx("priority channel", "none") : std::to_string(v + 1);
        };
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            const std::string where = NumberedPlace(N_("group %1"), g + 1);
            const std::size_t count = grp::kCounts + g, prio = grp::kPriorities + g, attr = grp::kAttributes + g;
            Field(where + " channel count", std::to_string(a_.image[count]), std::to_string(b_.image[count]),
                  {Of(count, 1)});
            Field(where + " priority channel", priority(a_.image[prio]), priority(b_.image[prio]), {Of(prio, 1)});
            Field(where + " attribute", Hex2(a_.image[attr]), Hex2(b_.image[attr]), {Of(attr, 1)});
            const auto tag = grp::Tag(g);
            Field(where + " tag", Quoted(Read(a_.image, tag)), Quoted(Read(b_.image, tag)), {Of(tag)});
        }
    }

    void Channel(std::size_t n) {
        const std::string where = NumberedPlace(N_("channel %1"), n + 1);
        const bool progA = !ReadBit(a_.image, grp::kBlank, n), progB = !ReadBit(b_.image, grp::kBlank, n);
        auto yesNo = [](bool yes) { return yes ? TrCtx("programmed", "yes") : TrCtx("programmed", "no"); };
        Field(where + " programmed", yesNo(progA), yesNo(progB), {Of(grp::kBlank, n)});
        const auto& ea = a_.channels.channels[n];
        const auto& eb = b_.channels.channels[n];
        Field(where + " scan attribute", std::to_string(ea.ScanAttribute()), std::to_string(eb.ScanAttribute()),
              {Of(grp::kScanPlaneA, n), Of(grp::kScanPlaneB, n)});

        const std::size_t base = ChannelRecordOffset(n);
        const ConstBytes ra(a_.image.data() + base, kChannelRecordSize);
        const ConstBytes rb(b_.image.data() + base, kChannelRecordSize);
        Field(where + " receive", FrequencyText(ea.rxFrequency), FrequencyText(eb.rxFrequency),
              {Of(rec::kRxCounters, 3), Of(rec::kRxRatio, 2)}, {Of(rec::kRxStepCode)}, base);
        Field(where + " transmit", FrequencyText(ea.txFrequency), FrequencyText(eb.txFrequency),
              {Of(rec::kTxCounters, 3), Of(rec::kTxRatio, 2)}, {Of(rec::kTxStepCode)}, base);
        Field(where + " tag", Quoted(Read(ra, rec::kTag)), Quoted(Read(rb, rec::kTag)), {Of(rec::kTag)}, {}, base);
        Field(where + " encode tone", Tone(ra, rec::kEncodeTone, rec::kEncodeActive),
              Tone(rb, rec::kEncodeTone, rec::kEncodeActive), {Of(rec::kEncodeTone), Of(rec::kEncodeActive)},
              {Of(rec::kToneIsDcs)}, base);
        Field(where + " decode tone", Tone(ra, rec::kDecodeTone, rec::kDecodeActive),
              Tone(rb, rec::kDecodeTone, rec::kDecodeActive), {Of(rec::kDecodeTone), Of(rec::kDecodeActive)},
              {Of(rec::kToneIsDcs)}, base);
        // The record's other fields by the record's field table.
        for (const FieldDecl& f : ChannelRecordFields()) {
            std::uint8_t left = 0;
            for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length; ++i)
                left |= static_cast<std::uint8_t>(diff_[base + i] & ~explained_[base + i] & f.mask);
            if (!left) continue;
            Add(where + " " + f.name, RecordValue(ra, f), RecordValue(rb, f));
            for (std::size_t i = f.offset; i < std::size_t{f.offset} + f.length; ++i) explained_[base + i] |= f.mask;
        }
    }

    // "owner byte 0x0120" for a whole byte, "owner (0x0080 bits 4-0)" for
    // some of its bits.
    void AddBits(const std::string& owner, std::size_t at, std::uint8_t mask) {
        const auto offset = static_cast<unsigned>(at);
        if (mask == 0xFF) {
            Add(FillIn(Tr("%1 byte %2"), {owner, Hex4(offset)}), Hex2(a_.image[at]), Hex2(b_.image[at]));
        } else {
            Add(owner + " (" + Hex4(offset) + " " + BitsText(mask) + ")", MaskedValue(a_.image[at], mask),
                MaskedValue(b_.image[at], mask));
        }
    }

    // Bits no decoded value explained: by the declared fields that hold
    // them (fields that share bits, such as one place read by two option
    // units, together), or as raw bits of their region when none does.
    void Leftovers() {
        for (std::size_t i = 0; i < kImageSize; ++i) {
            const auto left = static_cast<std::uint8_t>(diff_[i] & ~explained_[i]);
            if (!left) continue;
            std::vector<const FieldDecl*> owners;
            std::uint8_t declared = 0;
            for (const FieldDecl& f : DeclaredFields()) {
                if (!Covers(f, i)) continue;
                owners.push_back(&f);
                declared |= f.mask;
            }
            std::vector<std::uint8_t> reported;
            for (const FieldDecl* f : owners) {
                if (!(left & f->mask) || std::find(reported.begin(), reported.end(), f->mask) != reported.end())
                    continue;
                reported.push_back(f->mask);
                std::string names;
                for (const FieldDecl* g : owners) {
                    if (g->mask != f->mask || names.find(g->name) != std::string::npos) continue;
                    names += (names.empty() ? "" : " / ") + std::string(g->name);
                }
                AddBits(names, i, f->mask);
            }
            if (left & ~declared) AddBits(RegionName(i), i, static_cast<std::uint8_t>(~declared));
        }
    }

    RadioData a_, b_;
    std::array<std::uint8_t, kImageSize> diff_{};       // changed bits
    std::array<std::uint8_t, kImageSize> explained_{};  // bits already reported
    std::vector<ImageDifference> out_;
};

}  // namespace

const std::vector<FieldDecl>& ChannelRecordFields() {
    static const std::vector<FieldDecl> fields = ChannelRecordFieldTable();
    return fields;
}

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

std::vector<ImageDifference> ListDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock) {
    return Comparer(radio, expected, compareIdentBlock).Run();
}

std::vector<std::string> DescribeDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock) {
    std::vector<std::string> lines;
    for (const ImageDifference& d : ListDifferences(radio, expected, compareIdentBlock))
        lines.push_back(d.where + ": " + d.radio + " -> " + d.expected);
    return lines;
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
