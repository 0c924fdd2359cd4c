/*
 * Models the ALIGNMENT dialog and its adjust dialog without any window code. AlignmentDialogModel
 * reads the CAlignment state to list the groups and channels that hold programmed channels, label
 * the items and explain why an item is disabled. It turns a group or channel choice into a
 * ChannelRequest for the caller to send to the radio, and ChannelAnswered moves the state once the
 * radio reports it is on that channel. AdjustModel keeps the slider position, the last value the
 * radio took, at most one value in flight and the newest value waiting, so one live value goes to
 * the radio at a time. English words and "Error" are translated only for display, by InfoWord.
 */
#include "core/alignment/alignment_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/channel_table.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

constexpr const char* kError = "Error";

// A word of the channel information or an item's value in the chosen
// language; anything else (numbers, tone codes) as it is.
std::string InfoWord(const std::string& english) {
    if (english == "Wide") return TrCtx("alignment", "Wide");
    if (english == "Narrow") return TrCtx("alignment", "Narrow");
    if (english == "None") return TrCtx("alignment", "None");
    if (english == kError) return TrCtx("alignment", "Error");
    return english;
}
// Eight spaces. ItemLabelText leaves a label of spaces untranslated, and ItemWhyDisabled trims
// them away.
constexpr const char* kBlankLabel = "        ";
// The items' labels are the memory map's field names, which stay English
// where they are keys; the dialog shows them translated.
constexpr const char* kItemLabels[] = {N_("RX Tune"),       N_("High Power"),      N_("Low Power"),
                                       N_("MAX Deviation"), N_("CTCSS Deviation"), N_("D/A")};
static_assert(std::size(kItemLabels) == kAlignItemCount);
// Checked at compile time: each dialog label equals the memory map's field name at the same index
// and the counts agree, so the translated labels stay in step with the English keys.
constexpr bool SameAsFieldNames() {
    for (std::size_t i = 0; i < std::size(kItemLabels); ++i) {
        if (std::string_view(kItemLabels[i]) != rec::kAlignmentItemNames[i]) return false;
    }
    return std::size(kItemLabels) == std::size(rec::kAlignmentItemNames);
}
static_assert(SameAsFieldNames());
// Indexed by PowerLevelCode's low two bits, so code 3 (or 7) shows a blank label.
constexpr const char* kPowerLevelNames[4] = {N_("Low3 (LH)"), N_("Low2 (LM)"), N_("Low1 (EL)"), kBlankLabel};
// Indexed by ToneKind from 0 to 2; kind 0 shows blank, other kinds are caught in ItemLabel.
constexpr const char* kToneDeviationNames[3] = {kBlankLabel, N_("CTCSS Dev"), N_("DCS Dev")};

std::string Format(const char* format, int value) {
    char text[32];
    // snprintf cuts the text to 31 characters.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Mhz(std::int32_t frequency) {
    char text[32];
    // The frequency is scaled by 0.00001: 15000000 gives "150.000000".
    std::snprintf(text, sizeof text, "%3.6f", frequency * 0.00001);
    return text;
}

std::string ToneInfo(int kind, std::uint8_t toneByte) {
    // Only the low seven bits are the tone code; the top bit is dropped.
    const int code = toneByte & 0x7F;
    if (kind == kToneCtcss) return "C-" + ToneText(kind, code);
    if (kind == kToneDcs) return "D-" + ToneText(kind, code);
    return "None";
}

}  // namespace

AlignmentDialogModel::AlignmentDialogModel(CAlignment& state) : state_(state) {}

std::optional<ChannelRequest> AlignmentDialogModel::Open() {
    // A fresh opening has no channel selected on the radio yet, and no channel change.
    radioOnChannel_ = false;
    channelChanged_ = false;
    const auto groups = GroupChoices();
    // With no group holding a programmed channel, the table's first selectable group is used;
    // otherwise the first group offered.
    const int group = groups.empty() ? state_.Data().channels.SelectableGroup(0) : groups.front();
    state_.LoadState(group);
    // If the loaded group has no channel there is nothing to request.
    if (state_.NoChannel()) return std::nullopt;
    return ChannelRequest{state_.Group(), state_.Channel(), ChannelRequest::Why::kOpening};
}

std::vector<int> AlignmentDialogModel::GroupChoices() const {
    std::vector<int> groups;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        if (state_.FirstProgrammedChannel(g) >= 0) groups.push_back(g);
    }
    return groups;
}

std::vector<std::string> AlignmentDialogModel::GroupTexts() const {
    std::vector<std::string> texts;
    // Shown 1-based, three wide: group 0 is "  1".
    for (const int g : GroupChoices()) texts.push_back(Format("%3d", g + 1));
    return texts;
}

int AlignmentDialogModel::GroupIndex() const {
    const auto groups = GroupChoices();
    const auto it = std::find(groups.begin(), groups.end(), state_.Group());
    // -1 when the current group is not among the choices.
    return it == groups.end() ? -1 : static_cast<int>(it - groups.begin());
}

std::vector<int> AlignmentDialogModel::ChannelChoices() const {
    std::vector<int> channels;
    const auto& table = state_.Data().channels;
    const int start = table.GroupStart(state_.Group());
    // The end is clamped to kChannelCount so a group's count never reaches past the table.
    const int end = std::min(start + table.GroupChannelCount(state_.Group()), static_cast<int>(kChannelCount));
    for (int n = start; n < end; ++n) {
        if (table.channels[static_cast<std::size_t>(n)].Programmed()) channels.push_back(n);
    }
    return channels;
}

std::vector<std::string> AlignmentDialogModel::ChannelTexts() const {
    std::vector<std::string> texts;
    for (const int n : ChannelChoices()) texts.push_back(Format("%3d", n + 1));
    return texts;
}

int AlignmentDialogModel::ChannelIndex() const {
    const auto channels = ChannelChoices();
    const auto it = std::find(channels.begin(), channels.end(), state_.Channel());
    return it == channels.end() ? -1 : static_cast<int>(it - channels.begin());
}

std::optional<ChannelRequest> AlignmentDialogModel::GroupChosen(int index) const {
    const auto groups = GroupChoices();
    if (index < 0 || index >= static_cast<int>(groups.size())) return std::nullopt;
    const int group = groups[static_cast<std::size_t>(index)];
    // Choosing the current group is no change only while the radio is on a channel; otherwise the
    // same group is asked for again.
    if (group == state_.Group() && radioOnChannel_) return std::nullopt;
    // A group change goes to that group's first programmed channel.
    return ChannelRequest{group, state_.FirstProgrammedChannel(group), ChannelRequest::Why::kGroup};
}

std::optional<ChannelRequest> AlignmentDialogModel::ChannelChosen(int index) const {
    const auto channels = ChannelChoices();
    if (index < 0 || index >= static_cast<int>(channels.size())) return std::nullopt;
    const int channel = channels[static_cast<std::size_t>(index)];
    if (channel == state_.Channel() && radioOnChannel_) return std::nullopt;
    return ChannelRequest{state_.Group(), channel, ChannelRequest::Why::kChannel};
}

std::vector<DialogMessage> AlignmentDialogModel::ChannelAnswered(const ChannelRequest& request, ChannelChange result) {
    const DialogMessage align{kMsgChangeChannelAlign, kStrAlignmentTitle};
    switch (result) {
    // Both answers put the radio on the channel; a group change reloads the state for the new
    // group before moving to the channel, and kToneFlagFailed also shows the align message.
    case ChannelChange::kSelected:
    case ChannelChange::kToneFlagFailed:
        // The radio is on the channel: so is the dialog.
        if (request.why == ChannelRequest::Why::kGroup) state_.LoadState(request.group);
        state_.MoveTo(request.group, request.channel);
        radioOnChannel_ = true;
        if (request.why == ChannelRequest::Why::kChannel) channelChanged_ = true;
        if (result == ChannelChange::kSelected) return {};
        return {align};
    // The selection failed: the adjust message comes first, then the align one, and
    // radioOnChannel_ is left as it was.
    case ChannelChange::kSelectFailed: return {DialogMessage{kMsgChangeChannelAdjust, kStrAdjustmentTitle}, align};
    case ChannelChange::kCloseFailed: return {align};
    case ChannelChange::kNotSelectable: return {};
    }
    return {};
}

bool AlignmentDialogModel::ItemEnabled(int item) const {
    // An item can be adjusted only with the radio on a channel, no other item open, and nothing
    // barring it.
    return radioOnChannel_ && state_.openItem < 0 && state_.BarOf(item) == ItemBar::kNone;
}

std::string AlignmentDialogModel::ItemWhyDisabled(int item) const {
    if (!IsAlignItem(item)) return {};
    const ItemBar bar = state_.BarOf(item);
    // A missing channel is reported before the not-on-channel reason.
    if (bar == ItemBar::kNoChannel) return PlainText(StringText(kStrItemWhyNoChannel));
    if (!radioOnChannel_) return PlainText(StringText(kStrItemWhyNotOnChannel));
    switch (bar) {
    case ItemBar::kNone:
    case ItemBar::kNoChannel: return {};
    case ItemBar::kHighPowerBarred: return PlainText(StringText(kStrItemWhyHighPowerBarred));
    case ItemBar::kNoTone: return PlainText(StringText(kStrItemWhyNoTone));
    case ItemBar::kOutOfReach: {
        std::string label = ItemLabelText(item);
        // Trailing spaces go; for a label of only spaces find_last_not_of gives npos, npos + 1
        // wraps to 0, and the whole label is erased.
        label.erase(label.find_last_not_of(' ') + 1);
        return PlainText(
            FormatString(kStrItemWhyOutOfReach, JoinInserts({label, Format("%d", state_.Base(item).value_or(0)), "0",
                                                             Format("%d", state_.MaxValue(item))})));
    }
    }
    return {};
}

std::string AlignmentDialogModel::HelpBarText() const {
    // Each distinct reason once, in item order, joined by newlines; empty when every item is
    // enabled.
    std::vector<std::string> reasons;
    for (int i = 0; i < kAlignItemCount; ++i) {
        const std::string why = ItemWhyDisabled(i);
        if (!why.empty() && std::find(reasons.begin(), reasons.end(), why) == reasons.end()) reasons.push_back(why);
    }
    std::string text;
    for (const auto& r : reasons) text += (text.empty() ? "" : "\n") + r;
    return text;
}

std::string AlignmentDialogModel::ItemValueText(int item) const {
    const auto value = state_.ShownValue(item);
    // An item without a value shows kError, translated later by ItemValueShown.
    return value ? Format("%d", *value) : kError;
}

std::string AlignmentDialogModel::ItemLabel(int item) const {
    if (!IsAlignItem(item)) return {};
    if (item == kItemLowPower) return kPowerLevelNames[state_.PowerLevelCode() & 3];
    if (item == kItemToneDeviation) {
        const int kind = state_.ToneKind();
        // Any tone kind outside 0 to 2 gets the blank label.
        return kind >= 0 && kind <= 2 ? kToneDeviationNames[kind] : kBlankLabel;
    }
    return kItemLabels[item];
}

std::string AlignmentDialogModel::ItemLabelText(int item) const {
    const std::string label = ItemLabel(item);
    return label.find_first_not_of(' ') == std::string::npos ? label : Tr(label);
}

ChannelInfo AlignmentDialogModel::Info() const {
    const ChannelEntry* e = state_.Entry();
    // Without a channel entry every field reads "Error".
    if (!e) return {kError, kError, kError, kError, kError};
    // The receive tone comes from attr[5] and the transmit tone from attr[4].
    return ChannelInfo{Mhz(e->rxFrequency), Mhz(e->txFrequency), state_.Narrow() ? "Narrow" : "Wide",
                       ToneInfo(e->toneKind, e->attr[5]), ToneInfo(e->toneKind, e->attr[4])};
}

ChannelInfo AlignmentDialogModel::InfoText() const {
    ChannelInfo info = Info();
    for (std::string* field : {&info.rxFrequency, &info.txFrequency, &info.bandwidth, &info.rxTone, &info.txTone})
        *field = InfoWord(*field);
    return info;
}

std::string AlignmentDialogModel::ItemValueShown(int item) const { return InfoWord(ItemValueText(item)); }

std::optional<AdjustSetup> AlignmentDialogModel::StartSetup(int item) const {
    // A disabled item gives no setup; an enabled one has a start value, which is dereferenced
    // here. minValue keeps AdjustSetup's default, and only RX Tune shows the RSSI.
    if (!ItemEnabled(item)) return std::nullopt;
    AdjustSetup setup;
    setup.item = item;
    setup.value = *state_.StartValue(item);
    setup.maxValue = state_.MaxValue(item);
    setup.showRssi = item == kItemRxTune;
    return setup;
}

AdjustModel::AdjustModel(const CAlignment& state, const AdjustSetup& setup)
    : state_(state), setup_(setup), value_(setup.value), position_(setup.value), rssi_(state.rssi) {}

std::string AdjustModel::MinText() const { return Format("%-3d", setup_.minValue); }
std::string AdjustModel::MaxText() const { return Format("%3d", setup_.maxValue); }
std::string AdjustModel::EditText() const { return Format("%3d", position_); }
std::string AdjustModel::RssiText() const { return Format("%3d", rssi_); }

std::optional<int> AdjustModel::Ask(int value) {
    // A value out of range or refused by CheckOffset is ignored.
    if (value < setup_.minValue || value > setup_.maxValue ||
        state_.CheckOffset(setup_.item, value) == kOffsetRefused) {
        return std::nullopt;  // the slider and the edit stay where they were
    }
    // No move: nothing to do.
    if (value == position_) return std::nullopt;
    position_ = value;
    // While a value is in flight, the newest move replaces any earlier waiting one.
    if (inFlight_) {
        pending_ = value;  // the newest move wins
        return std::nullopt;
    }
    // Back at the value the radio already holds: nothing is sent.
    if (value == value_) return std::nullopt;
    // The caller sends the returned value and reports the answer through SendEnded.
    inFlight_ = value;
    return value;
}

std::optional<int> AdjustModel::SliderMoved(int position) { return Ask(position); }

std::optional<int> AdjustModel::ValueTyped(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // Text that does not start with a number, or parses to infinity or NaN, counts as 0; a
    // fraction is cut toward zero and the result clamped. With 0..255: "12.7" gives 12, "abc"
    // gives 0, "999" gives 255.
    double whole = end == begin || !std::isfinite(parsed) ? 0.0 : std::trunc(parsed);
    whole = std::clamp(whole, double(setup_.minValue), double(setup_.maxValue));
    return Ask(static_cast<int>(whole));
}

std::optional<int> AdjustModel::ArrowKey(int step) {
    // One step per key, up or down whatever `step`'s size; a step past either end is ignored.
    const int next = position_ + (step > 0 ? 1 : -1);
    if (next < setup_.minValue || next > setup_.maxValue) return std::nullopt;
    return Ask(next);
}

std::optional<int> AdjustModel::SendEnded(int value, const LiveValueResult& result) {
    // An answer for a value no longer in flight is ignored.
    if (inFlight_ != value) return std::nullopt;
    inFlight_.reset();
    // Result 0 means the radio took the value: it becomes value_, and a reported RSSI updates the
    // reading.
    if (result.result == 0) {
        value_ = value;
        if (result.rssi) rssi_ = *result.rssi;
    }
    // A waiting value that differs from what the radio now holds is sent next.
    if (pending_ && *pending_ != value_) {
        inFlight_ = pending_;
        pending_.reset();
        return inFlight_;
    }
    pending_.reset();
    // Taken back, or nothing newer: the slider shows what the radio holds.
    position_ = value_;
    return std::nullopt;
}

}  // namespace tq47
