/*
 * Implements editing of channel cells from text. Characters are filtered per mode, and frequencies
 * are parsed into integer units of 10 Hz, so no binary fraction enters the parse. CommitEdit
 * compares the text with the cell's edit text and passes any other text to SetFromText, which
 * checks the channel, the mode and the filter before writing the tag or calling ApplyReceive or
 * ApplyTransmit. Those set the step code, clock-shift bits and tuning bytes from the value the
 * step selection keeps, and ApplyReceive always recomputes the transmit side. EditNotice turns the
 * result into the status-bar text.
 */
#include "core/editor/cell_edit.h"

#include <cmath>
#include <cstdio>

#include "core/base/string_table.h"
#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/image/data_file.h"
#include "core/image/frequency.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

// One unit is 10 Hz: 100000 units make 1 MHz.
constexpr std::int64_t kUnitsPerMhz = 100000;
// Whole MHz a frequency text may name; more digits stay at this, far beyond
// any band, so the arithmetic never overflows.
constexpr std::int64_t kMaxWholeMhz = 10000000;

// An unusable offset counts as 0. A 0.6 MHz offset rounds to 60000 units.
std::int64_t OffsetUnits(double txOffset) {
    return std::llround(TxOffsetInUse(txOffset) * static_cast<double>(kUnitsPerMhz));
}

// The step selection works on MHz as a double; every value it keeps is a
// whole number of units, so rounding gives it back exactly.
int SelectStep(const HardwareParams& hw, std::int64_t units, std::int64_t& kept, double& keptMhz) {
    // kept is taken from mhz after SelectStepCode has run, so whatever that call leaves in mhz is
    // what the channel keeps. Rounding recovers whole units exactly.
    double mhz = static_cast<double>(units) / static_cast<double>(kUnitsPerMhz);
    const int code = SelectStepCode(hw, mhz);
    kept = std::llround(mhz * static_cast<double>(kUnitsPerMhz));
    keptMhz = static_cast<double>(kept) / static_cast<double>(kUnitsPerMhz);
    return code;
}

}  // namespace

EditMode CellEditMode(int column) {
    // Only the tag and the two frequency columns take text.
    if (column == kColTag) return EditMode::kTag;
    if (column == kColReceive || column == kColTransmit) return EditMode::kFrequency;
    return EditMode::kNone;
}

// Eight tag characters; nine for a frequency such as "150.00500".
int EditTextLimit(EditMode mode) {
    switch (mode) {
    case EditMode::kTag: return 8;
    case EditMode::kFrequency: return 9;
    default: return 0;
    }
}

char FilterTagChar(std::uint32_t c) {
    // Lower case becomes upper case. NUL and anything above 0x7E are refused.
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c == 0 || c > 0x7E) return 0;
    const char ch = static_cast<char>(c);
    // Every character the radio cannot show would be stored as a space.
    return ch == ' ' || AsciiToRadioChar(ch) != AsciiToRadioChar(' ') ? ch : 0;
}

char FilterFrequencyChar(std::uint32_t c) {
    // Only digits, the dot and the space pass.
    return (c >= '0' && c <= '9') || c == '.' || c == ' ' ? static_cast<char>(c) : 0;
}

char FilterChar(EditMode mode, std::uint32_t c) {
    switch (mode) {
    case EditMode::kTag: return FilterTagChar(c);
    case EditMode::kFrequency: return FilterFrequencyChar(c);
    default: return 0;
    }
}

std::optional<std::string> FilterText(EditMode mode, std::string_view text) {
    // The length is checked in bytes before any character is filtered. A multi-byte character is
    // refused either way, because its bytes are above 0x7E.
    if (mode == EditMode::kNone || text.size() > static_cast<std::size_t>(EditTextLimit(mode))) return std::nullopt;
    std::string out;
    for (const char c : text) {
        const char kept = FilterChar(mode, static_cast<unsigned char>(c));
        if (kept == 0) return std::nullopt;
        out += kept;
    }
    return out;
}

// Spaces are allowed only around the digits: after trimming, a space fails the digit test. A
// second dot is refused.
std::optional<std::int64_t> ParseFrequencyUnits(std::string_view text) {
    text = Trim(text);
    std::int64_t whole = 0;
    std::int64_t fraction = 0;  // the first five decimals
    int decimals = 0;
    bool roundUp = false;
    bool dot = false;
    bool digit = false;
    for (const char c : text) {
        if (c == '.') {
            if (dot) return std::nullopt;
            dot = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digit = true;
        const int d = c - '0';
        if (!dot) {
            // Saturates at kMaxWholeMhz, so no number of digits can overflow.
            whole = std::min(whole * 10 + d, kMaxWholeMhz);
        } else if (decimals < 5) {
            fraction = fraction * 10 + d;
            ++decimals;
        } else if (decimals == 5) {
            roundUp = d >= 5;
            ++decimals;
        }
    }
    if (!digit) return std::nullopt;
    // Pads the decimals to five places: "1.5" has fraction 5, which becomes 50000, giving 150000
    // in total.
    for (; decimals < 5; ++decimals) fraction *= 10;
    return whole * kUnitsPerMhz + fraction + (roundUp ? 1 : 0);
}

double TxOffsetInUse(double mhz) { return IsUsableTxOffset(mhz) ? mhz : 0.0; }

std::string FrequencyValueText(std::int64_t units) {
    char buf[48];
    // Divides back to MHz and prints five decimals: 15000500 gives "150.00500".
    std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(units) / static_cast<double>(kUnitsPerMhz));
    return buf;
}

bool FrequencyInBand(int band, std::int64_t units) {
    const double scale = static_cast<double>(kUnitsPerMhz);
    // Both band limits are rounded to units, so the test is an inclusive integer comparison.
    return units >= std::llround(BandLowestMhz(band) * scale) && units <= std::llround(BandHighestMhz(band) * scale);
}

std::string OutOfBandText(int band) {
    char low[32], high[32];
    std::snprintf(low, sizeof low, "%.5f", BandLowestMhz(band));
    std::snprintf(high, sizeof high, "%.5f", BandHighestMhz(band));
    return FillIn(Tr("outside the radio's band (%1 %2 to %3 MHz)"), {BandName(band), low, high});
}

std::optional<std::string> EditText(const ChannelTable& table, int channel, int column) {
    if (channel < 0 || channel >= static_cast<int>(kChannelCount)) return std::nullopt;
    const ChannelEntry& c = table.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) return std::nullopt;
    switch (column) {
    // The tag comes through CellText, so the editor opens on the same padded eight characters the
    // grid shows.
    case kColTag: return CellText(table, channel, kColTag, CellContext{});
    case kColReceive: return FrequencyText(c.rxFrequency);
    case kColTransmit: return FrequencyText(c.txFrequency);
    default: return std::nullopt;
    }
}

// Returns the stored transmit value, which SetFromText compares with the typed units to decide
// whether to report a kept value.
std::int32_t ApplyTransmit(const RadioData& data, ChannelEntry& entry, std::int64_t units) {
    std::int64_t kept = 0;
    double mhz = 0;
    const int code = SelectStep(data.hardware, units, kept, mhz);
    entry.txFrequency = static_cast<std::int32_t>(kept);
    entry.SetField(rec::kTxStepCode, static_cast<unsigned>(code));
    // The TX clock-shift bit is set only when the band is not UHF; on UHF it keeps what it held.
    if (data.hardware.band != kBandUhf)
        entry.SetField(rec::kTxClockShift, static_cast<unsigned>(NearClockHarmonicTx(mhz)));
    data.channels.ApplyTxTuning(entry);
    return entry.txFrequency;
}

std::int32_t ApplyReceive(const RadioData& data, ChannelEntry& entry, std::int64_t units) {
    std::int64_t kept = 0;
    double mhz = 0;
    const int code = SelectStep(data.hardware, units, kept, mhz);
    // A receive frequency marks the channel as programmed before any of its fields are set.
    entry.SetProgrammed(true);
    entry.rxFrequency = static_cast<std::int32_t>(kept);
    entry.SetField(rec::kRxStepCode, static_cast<unsigned>(code));
    entry.SetField(rec::kOptionBit, static_cast<unsigned>(NearWholeMhz(mhz)));
    entry.SetField(rec::kRxClockShift, static_cast<unsigned>(NearClockHarmonicRx(mhz)));
    data.channels.ApplyRxTuning(entry);
    // The transmit frequency follows the value kept, not the one typed.
    ApplyTransmit(data, entry, kept + OffsetUnits(data.txOffset));
    return entry.rxFrequency;
}

EditResult SetFromText(RadioData& data, int channel, int column, std::string_view text) {
    if (channel < 0 || channel >= static_cast<int>(kChannelCount)) return EditResult::Refused(Tr("no such channel"));
    ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) return EditResult::Refused(Tr("the channel is not programmed"));
    const EditMode mode = CellEditMode(column);
    if (mode == EditMode::kNone) return EditResult::Refused(Tr("the column takes no text"));
    const auto filtered = FilterText(mode, text);
    // When the filter refuses, the reason is chosen by length first, and only then by the
    // characters.
    if (!filtered) {
        if (text.size() > static_cast<std::size_t>(EditTextLimit(mode))) {
            return EditResult::Refused(FillIn(Tr("longer than %1 characters"), {std::to_string(EditTextLimit(mode))}));
        }
        return EditResult::Refused(mode == EditMode::kTag ? Tr("holds characters the radio cannot show")
                                                          : Tr("holds characters a frequency cannot"));
    }
    EditResult result;
    if (mode == EditMode::kTag) {
        // The filter already limits a tag to eight bytes; padding with spaces overwrites every
        // character of the old tag.
        std::string tag = filtered->substr(0, 8);
        tag.resize(8, ' ');
        c.tag = tag;
        c.SetField(rec::kSquelchBit4, 0);
        return result;
    }
    const auto units = ParseFrequencyUnits(*filtered);
    if (!units) return EditResult::Refused(Tr("not a frequency"));
    // Any frequency column that is not Receive is treated as Transmit.
    const std::int32_t kept = column == kColReceive ? ApplyReceive(data, c, *units) : ApplyTransmit(data, c, *units);
    if (kept != *units) result.kept = FrequencyValueText(kept);
    return result;
}

std::string EditNotice(const EditResult& result) {
    // A refusal takes precedence; otherwise a kept value is reported, and a text taken as given
    // produces no notice.
    if (!result.accepted) return FormatString(kStrEditRefused, result.why);
    if (!result.kept.empty()) return FormatString(kStrEditKept, result.kept);
    return {};
}

EditResult CommitEdit(RadioData& data, int channel, int column, std::string_view text) {
    const auto current = EditText(data.channels, channel, column);
    if (!current) return EditResult::Refused(Tr("the cell takes no text"));
    // An unchanged text counts as accepted, so opening and closing the editor leaves the transmit
    // frequency and the other derived fields as they are.
    if (text == *current) return {};
    return SetFromText(data, channel, column, text);
}

}  // namespace tq47
