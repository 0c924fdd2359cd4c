/*
 * Merges a plan document into a radio's document. The plan's image is the base. The radio's
 * identification and tuning block, adjustment words, option-unit type, market code and hardware
 * parameters are copied back over it, and the result is loaded into working objects. Each
 * programmed channel then has its frequencies re-entered through the editor's text path, with a
 * note for any frequency that ends up different. When the option units differ, UnitWarnings
 * compares loaded copies of plan and result by column, group and setting.
 */
#include "core/interchange/apply_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/dialogs/settings_script.h"
#include "core/editor/allocation.h"

#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"
#include "core/image/frequency.h"
#include "core/image/identification.h"

namespace tq47 {
namespace {

// rfind with position 0 is a prefix test; only "Option/Sub CPU" has to match exactly.
bool IsRadiosOwnKey(const std::string& key) {
    // The radio keeps its hardware parameters, option unit, market code and
    // serial number by design.
    return key.rfind("Hardware/", 0) == 0 || key.rfind("Marketing/", 0) == 0 || key == "Option/Sub CPU";
}

// Joins with ", ": {3, 7, 12} gives "3, 7, 12", and an empty list gives an empty string.
std::string Numbers(const std::vector<int>& numbers) {
    std::string out;
    for (const int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// What the plan shows that the radio, with its own option unit, does not:
// channel cells (frequencies aside: they are set anew and noted), group
// scan flags, and dialog settings.
std::vector<std::string> UnitWarnings(const RadioData& plan, const RadioData& work) {
    std::vector<std::string> out;
    // This is always the first warning and names both units, even when nothing else differs.
    out.push_back(FillIn(Tr("the plan is for the %1 option unit; this radio has %2 and keeps it"),
                         {OptionUnitName(plan.option.type), OptionUnitName(work.option.type)}));
    // Starts at column 1. The receive, transmit, clock-shift and option-bit columns are skipped;
    // the frequencies because ApplyPlan already notes them.
    for (int column = 1; column < kGridColumnCount; ++column) {
        if (column == kColReceive || column == kColTransmit || column == kColClockShiftRx ||
            column == kColClockShiftTx || column == kColOptionBit)
            continue;
        std::vector<int> channels;
        for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
            // Compared as displayed text, so two stored values that show the same are not
            // reported.
            if (CellText(plan, n, column) != CellText(work, n, column)) channels.push_back(n + 1);
        }
        if (!channels.empty())
            out.push_back(FillIn(Tr("%1 of channel(s) %2 does not carry over"),
                                 {ColumnInfo(column).exportName, Numbers(channels)}));
    }
    std::vector<int> groups;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        const GroupEntry& p = plan.channels.groups[static_cast<std::size_t>(g)];
        const GroupEntry& w = work.channels.groups[static_cast<std::size_t>(g)];
        // Only whether each flag is set counts, not its value.
        if ((p.flag1 != 0) != (w.flag1 != 0) || (p.flag2 != 0) != (w.flag2 != 0)) groups.push_back(g + 1);
    }
    if (!groups.empty())
        out.push_back(FillIn(Tr("the scan flags (QNS) of group(s) %1 do not carry over"), {Numbers(groups)}));
    std::map<std::string, std::string> shown;
    std::set<std::string> radioDialogs;
    for (const SettingLine& l : ListSettings(work, false)) {
        shown[l.key] = TrimRight(l.value);
        // A dialog is the key up to its first '/'. A key without '/' is its own dialog, since find
        // returns npos.
        radioDialogs.insert(l.key.substr(0, l.key.find('/')));
    }
    std::string lastDialog;
    for (const SettingLine& l : ListSettings(plan, false)) {
        // Keys the radio keeps for itself are never reported.
        if (IsRadiosOwnKey(l.key)) continue;
        const std::string dialog = l.key.substr(0, l.key.find('/'));
        const std::string value(TrimRight(l.value));
        const auto it = shown.find(l.key);
        if (!radioDialogs.count(dialog)) {
            // A whole dialog the radio's menus do not offer: named once.
            if (dialog != lastDialog)
                out.push_back(FillIn(Tr("the %1 settings do not carry over: this radio's menus have no %1"), {dialog}));
        } else if (it == shown.end()) {
            out.push_back(
                FillIn(Tr("setting %1 (%2) does not carry over: this radio does not show it"), {l.key, value}));
        } else if (it->second != value) {
            // Both values are compared with trailing blanks trimmed.
            out.push_back(FillIn(Tr("setting %1 does not carry over: %2 is %3 here"), {l.key, value, it->second}));
        }
        lastDialog = dialog;
    }
    return out;
}

}  // namespace

PlanResult ApplyPlan(const RadioData& plan, RadioData& radio) {
    PlanResult result;
    HardwareParams planHw, radioHw;
    planHw.LoadFromImage(plan.image);
    radioHw.LoadFromImage(radio.image);
    // Checked before anything is copied, so radio is left exactly as given when the bands differ.
    if (planHw.band != radioHw.band) {
        result.error =
            FillIn(Tr("the plan is for %1 radios; this radio is %2"), {BandName(planHw.band), BandName(radioHw.band)});
        return result;
    }
    RadioData work;
    work.image = plan.image;
    work.txOffset = plan.txOffset;
    // What belongs to the radio itself.
    std::copy_n(radio.image.begin() + kIdentBlock, kImageSize - kIdentBlock, work.image.begin() + kIdentBlock);
    // The first 2 * kAdjustWordCount bytes, the adjustment words, also come from the radio.
    std::copy_n(radio.image.begin(), 2 * kAdjustWordCount, work.image.begin());
    work.image[opt::kType.offset] = radio.image[opt::kType.offset];
    Write(work.image, ident::kMarketCode, Read(radio.image, ident::kMarketCode));
    // Stored after the copies, so the radio's hardware parameters replace whatever the plan image
    // held there.
    radioHw.StoreToImage(work.image);
    work.fileLoaded = true;
    work.uploaded = radio.uploaded;
    // Working objects are rebuilt from the merged image. Of plan's working fields, only txOffset
    // is taken.
    LoadAllFromImage(work);

    // Each channel's frequencies as typed into the radio's own document:
    // tuning bytes from its segment table, else the radio's own bytes.
    RadioData radioLoaded = radio;
    // The flag is set on a copy, so LoadAllFromImage reads the radio's channels without changing
    // radio itself.
    radioLoaded.fileLoaded = true;
    LoadAllFromImage(radioLoaded);
    for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
        ChannelEntry& c = work.channels.channels[static_cast<std::size_t>(n)];
        const ChannelEntry& own = radioLoaded.channels.channels[static_cast<std::size_t>(n)];
        // Runs before the programmed check, so unprogrammed channels also get the radio's tuning
        // bytes.
        c.CopyTuningFrom(own);
        if (!c.Programmed()) continue;
        const ChannelEntry& planned = plan.channels.channels[static_cast<std::size_t>(n)];
        const std::int32_t rx = planned.rxFrequency, tx = planned.txFrequency;
        // The transmit-off flag is saved before the texts are set and put back afterwards, so
        // retyping the transmit frequency cannot change it.
        const bool txOff = c.Field(rec::kTxOff) != 0;
        const EditResult r = SetFromText(work, n, kColReceive, FrequencyText(rx));
        const EditResult t = SetFromText(work, n, kColTransmit, FrequencyText(tx));
        c.SetField(rec::kTxOff, txOff ? 1u : 0u);
        const std::string channel = std::to_string(n + 1);
        if (!r.accepted || !t.accepted) {
            // A refused frequency gives one note: the receive reason if receive failed, otherwise
            // the transmit reason. The kept-value checks are then skipped.
            result.notes.push_back(FillIn(Tr("channel %1: %2"), {channel, r.accepted ? t.why : r.why}));
            continue;
        }
        if (c.rxFrequency != rx)
            result.notes.push_back(FillIn(Tr("channel %1 receive: %2 kept as %3"),
                                          {channel, FrequencyValueText(rx), FrequencyValueText(c.rxFrequency)}));
        // A transmit difference is not noted for a channel whose transmit is off.
        if (c.txFrequency != tx && !txOff)
            result.notes.push_back(FillIn(Tr("channel %1 transmit: %2 kept as %3"),
                                          {channel, FrequencyValueText(tx), FrequencyValueText(c.txFrequency)}));
    }
    // Stored before the comparison because the copies below are loaded from the image.
    StoreAllToImage(work);
    if (plan.option.type != work.option.type) {
        RadioData planLoaded = plan;
        planLoaded.fileLoaded = true;
        LoadAllFromImage(planLoaded);
        RadioData workLoaded = work;
        // workLoaded inherits fileLoaded = true from work.
        LoadAllFromImage(workLoaded);
        result.warnings = UnitWarnings(planLoaded, workLoaded);
    }
    // The radio's cursor is kept. radio is replaced only on this path, never after an error.
    work.cursor = radio.cursor;
    radio = std::move(work);
    return result;
}

}  // namespace tq47
