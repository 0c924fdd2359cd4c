/*
 * Holds the Hardware Parameters table and the model behind it. Load copies the hardware
 * parameters, the TX offset and the panel block out of RadioData and clears both change flags.
 * Select, Confirm and Commit then change only those copies, and Store writes them back and
 * rewrites the whole image. Combo indexes map straight onto the stored fields, except the squelch
 * delay, which is offset by 5, and the two DCS polarities, which share one byte as its high and
 * low nibble. OutcomeOf reads the two change flags to choose the view's refresh.
 */
#include "core/dialogs/hardware_dialog.h"

#include "core/base/string_table.h"
#include "core/image/memory_map.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

// Each item is padded to 14 characters, the width of the longest.
constexpr const char* kStepSets[] = {"5,6.25kHz     ", "5,6.25,2.5kHz ", "5,6.25,1.25kHz"};
constexpr const char* kDcsPolarity[] = {"Normal", "Inverted"};
constexpr ValueList kSquelchDelays{.format = "%-2d msec", .first = 5, .count = 27};            // 5-31 ms
constexpr ValueList kNoiseAttacks{.format = "%-2d msec", .first = 5, .step = 5, .count = 16};  // 5-80 ms
constexpr ValueList kNoiseHysteresis{.format = "%-2d", .count = 16};
constexpr int kSquelchDelayFirst = 5;

// MHz to 10 Hz, halves away from zero; at most 99.99 MHz. The reference
// oscillator at most 40.95 MHz, the most its four 12-bit words hold.
constexpr CommitRule kMhzRule = DecimalRule(kNoLowerBound, 99.99, "%5.2fMHz", 0.00001);
constexpr CommitRule kRefXtalRule = DecimalRule(kNoLowerBound, kMaxReferenceOscillator, "%5.2fMHz", 0.00001);
// 5-320 ms in steps of 5; the code is the time / 5 - 1.
constexpr CommitRule kReleaseRule = IntegerRule(5, 320, "%-3d msec", 5);
constexpr CommitRule kPllRule = IntegerRule(0, 255, "%-3d");

// Turns a stored code into milliseconds: code 0 is 5 ms and code 63 is 320 ms.
int ReleaseMs(int code) { return (code + 1) * 5; }

}  // namespace

ValueList StepSetList(int band) {
    const std::span<const char* const> all = kStepSets;
    // UHF gets a one-item list, and Selection and Select both check indexes against whatever this
    // returns.
    return {band == kBandUhf ? all.first(1) : all};
}

// The table is built once, on the first call, in tab order; every control except the band is
// enabled only in maintenance mode.
const DialogTable& HardwareTable() {
    // clang-format off
    static const DialogTable table{kDlgHardware, "Hardware Parameters", DialogMenu::kCommon, false, {
        Combo(kHwBand, "&Freq Band", {kBands}, 1, nullptr)
            .Help("Change operating frequency band", kSelectHint),
        // The hint says what the radio holds (a larger value is kept as 40.92).
        Edit(kHwRefXtal, "Ref &XTAL", 5, 1, kRefXtalRule, "hardware: reference oscillator word")
            .Help("Master Oscillator Frequency", "0..40.92MHz").MaintenanceOnly(),
        Edit(kHwFirstIf, "&1st IF", 5, 1, kMhzRule, "hardware: first IF / 5")
            .Help("First Intermediate Frequency Offset", "0..99.9MHz").MaintenanceOnly(),
        Combo(kHwLocalOffset, "&Local Offset", {kInjectionSides}, 1, "hardware: injection side")
            .Help("Hide Side/Low Side Injection", kSelectHint).MaintenanceOnly(),
        Combo(kHwChannelStep, "Channel &Step", {kStepSets}, 2, "hardware: channel step set")
            .Help("Channel Spacing", kSelectHint).MaintenanceOnly()
            .Partial("set 3 is in no band's list, and UHF offers set 0 only"),
        Combo(kHwSquelchDelay, "SQ &Delay", kSquelchDelays, 5, "hardware: squelch delay")
            .Help("Squelch Stabilization Time", kSelectHint).MaintenanceOnly()
            .Partial("the delay is 5-31 ms: the list item is the delay - 5"),
        Edit(kHwSquelchRelease, "S&Q Release Time", 3, 2, kReleaseRule, "hardware: squelch release code")
            .Help("SQuelch Release Time", "5..320 msec").MaintenanceOnly(),
        Combo(kHwNoiseAttack, "&Noise SQ Attack Time", kNoiseAttacks, 4, "hardware: noise squelch attack")
            .Help("Noise Squelch Attack Time", "5..80 msec").MaintenanceOnly(),
        Combo(kHwNoiseHysteresis, "Noise SQ &Hysteresis", kNoiseHysteresis, 4, "hardware: noise squelch hysteresis")
            .Help("Noise Squelch Hysteresis", "0..15 msec").MaintenanceOnly(),
        Combo(kHwDcsRx, "DCS &RX Data", {kDcsPolarity}, 1, "hardware: DCS receive inverted")
            .Help("DCS Receive Data Polarity", kSelectHint).MaintenanceOnly(),
        Combo(kHwDcsTx, "DCS &TX Data", {kDcsPolarity}, 1, "hardware: DCS transmit inverted")
            .Help("DCS Transmit Data Polarity", kSelectHint).MaintenanceOnly(),
        Edit(kHwScanPllB, "Scan &PLL B Register", 3, 2, kPllRule, "hardware: scan PLL B register")
            .Help("Scan PLL B register for high speed scan", "0..255").MaintenanceOnly(),
    }};
    // clang-format on
    return table;
}

void HardwareDialog::Load(const RadioData& data) {
    hardware = data.hardware;
    txOffset = data.txOffset;
    panel.LoadFromImage(data.image, data.channels.groups);
    // Clearing the flags here keeps a reopened dialog from reporting changes made while it was
    // last open.
    bandChanged = false;
    hardwareChanged = false;
}

void HardwareDialog::Store(RadioData& data) {
    panel.StoreToImage(data.image, data.option.type);
    // ChangeBand runs while data.hardware still holds the previous parameters; the edited copy is
    // put in only after it.
    if (bandChanged) ChangeBand(data, hardware.band);
    data.hardware = hardware;
    data.txOffset = txOffset;
    StoreAllToImage(data);
}

void HardwareDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    // Everything the working objects write, the channel records included.
    for (const auto& f : ImageFieldTable()) {
        if (!f.readOnly) out.push_back(f);
    }
    for (const ByteRange range : kStoreRebuiltRanges) {
        out.push_back(Decl("rebuilt on store", static_cast<std::uint16_t>(range.first),
                           static_cast<std::uint16_t>(range.last - range.first + 1)));
    }
    // The channel area is declared as one field covering kChannelCount records, and all sizes are
    // narrowed to 16 bits.
    out.push_back(Decl("channel records", static_cast<std::uint16_t>(kChannelArea),
                       static_cast<std::uint16_t>(kChannelCount * kChannelRecordSize)));
    PanelKeyBlock::AppendDecls(out);
}

ValueList HardwareDialog::Items(int id) const {
    // The step list follows the band held in the copy, so after a band Select it already matches
    // the new band.
    if (id == kHwChannelStep) return StepSetList(hardware.band);
    return DialogModel::Items(id);
}

int HardwareDialog::Selection(int id) const {
    int value = -1;
    switch (id) {
    case kHwBand: value = hardware.band; break;
    case kHwLocalOffset: value = hardware.injectionSide; break;
    case kHwChannelStep: value = hardware.channelStepSet; break;
    // The list starts at 5 ms, so a stored delay of 12 is index 7.
    case kHwSquelchDelay: value = hardware.squelchDelay - kSquelchDelayFirst; break;
    case kHwNoiseAttack: value = hardware.noiseSquelchAttack; break;
    case kHwNoiseHysteresis: value = hardware.noiseSquelchHysteresis; break;
    case kHwDcsRx: value = hardware.dcsPolarity >> 4; break;
    case kHwDcsTx: value = hardware.dcsPolarity & 0x0F; break;
    default: return -1;
    }
    // A stored value that the current list does not hold shows as no selection (-1).
    return Items(id).Holds(value) ? value : -1;
}

bool HardwareDialog::Select(int id, int index) {
    if (!Items(id).Holds(index)) return false;
    const auto v = static_cast<std::uint8_t>(index);
    switch (id) {
    case kHwBand:
        // Choosing the current band again changes nothing, so its defaults and the flag stay as
        // they were.
        if (v == hardware.band) return true;
        hardware.SetBandDefaults(v);
        txOffset = BandTxOffset(v);
        bandChanged = true;
        return true;
    case kHwLocalOffset:
        hardware.injectionSide = v;
        hardwareChanged = true;
        return true;
    case kHwChannelStep:
        hardware.channelStepSet = v;
        hardwareChanged = true;
        return true;
    // These three controls do not set hardwareChanged, so changing only them never asks for a
    // header refresh.
    case kHwSquelchDelay: hardware.squelchDelay = static_cast<std::uint8_t>(v + kSquelchDelayFirst); return true;
    case kHwNoiseAttack: hardware.noiseSquelchAttack = v; return true;
    case kHwNoiseHysteresis: hardware.noiseSquelchHysteresis = v; return true;
    // Each sets only its own nibble.
    case kHwDcsRx:
        hardware.dcsPolarity = static_cast<std::uint8_t>((hardware.dcsPolarity & 0x0F) | v << 4);
        return true;
    // With a polarity byte of 0x10 (RX inverted), choosing TX index 1 gives 0x11.
    case kHwDcsTx: hardware.dcsPolarity = static_cast<std::uint8_t>((hardware.dcsPolarity & 0xF0) | v); return true;
    default: return false;
    }
}

std::string HardwareDialog::Text(int id) const {
    switch (id) {
    case kHwRefXtal: return FormatNumber(kRefXtalRule, hardware.referenceOscillator);
    case kHwFirstIf: return FormatNumber(kMhzRule, hardware.firstIf);
    case kHwSquelchRelease: return FormatNumber(kReleaseRule, ReleaseMs(hardware.squelchReleaseCode));
    case kHwScanPllB: return FormatNumber(kPllRule, hardware.scanPllB);
    default: return {};
    }
}

bool HardwareDialog::Confirm(int id, int index, Prompter& prompter) {
    // Only the band combo with a new index asks; any other choice goes ahead without a prompt, and
    // only Yes lets the band change.
    if (id != kHwBand || index == hardware.band) return true;
    return prompter.Ask(kMsgChangeBand, BandName(index), Buttons::kYesNo) == Answer::kYes;
}

bool HardwareDialog::Commit(int id, std::string_view typed) {
    // The typed text is checked against the table entry's rule and length, so the table and the
    // switch below must agree on ids.
    const DialogControl* c = Table().Find(id);
    if (!c || !c->IsEdit()) return false;
    // The name is qualified because the member Commit hides the free function of the same name.
    const double value = tq47::Commit(c->commit, Filtered(id, typed), c->maxLength).number;
    switch (id) {
    case kHwRefXtal:
        hardware.referenceOscillator = StoredReferenceOscillator(value);
        hardwareChanged = true;
        return true;
    case kHwFirstIf:
        // The band is passed along with the value, so the stored first IF depends on the band
        // selected at the time of the commit.
        hardware.firstIf = StoredFirstIf(value, hardware.band);
        hardwareChanged = true;
        return true;
    // This reverses ReleaseMs: 320 ms gives code 63, and 5 ms gives 0.
    case kHwSquelchRelease: hardware.squelchReleaseCode = static_cast<std::uint8_t>(value / 5 - 1); return true;
    case kHwScanPllB: hardware.scanPllB = static_cast<std::uint8_t>(value); return true;
    default: return false;
    }
}

}  // namespace tq47
