// The rules of the two alignment dialogs: the ALIGNMENT dialog (group and
// channel lists, the channel's information, its six values and which of
// them can start) and the adjust dialog (slider, edit, arrows, RSSI). The
// window only shows what these models say and runs the exchanges they ask
// for (alignment_protocol.h) off its user-interface thread; a model never
// talks to the radio itself, so it can be asked anything at any time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_state.h"

namespace tq47 {

// A message box: a string-table text and the title it goes under.
struct DialogMessage {
    int textId;
    int titleId;
    bool operator==(const DialogMessage&) const = default;
};

// A channel the dialog wants the radio on (SelectChannel's arguments).
struct ChannelRequest {
    enum class Why { kOpening, kGroup, kChannel };
    int group;    // 0-9
    int channel;  // 0-based absolute
    Why why;
    bool operator==(const ChannelRequest&) const = default;
};

// What the channel information fields show.
struct ChannelInfo {
    std::string rxFrequency;  // "%3.6f" MHz
    std::string txFrequency;
    std::string bandwidth;  // "Wide", "Narrow"
    std::string rxTone;     // "None", "C-88.5", "D-023"
    std::string txTone;
};

// What the adjust dialog is set up with when item i starts.
struct AdjustSetup {
    int item = 0;
    int value = 0;  // the start value
    int minValue = 0;
    int maxValue = 255;
    int pageSize = 20;
    int lineSize = 1;
    int ticFrequency = 10;
    bool showRssi = false;  // receiver tuning shows the RSSI
};

class AlignmentDialogModel {
public:
    // The model of the dialog over `state`, which must outlive it.
    explicit AlignmentDialogModel(CAlignment& state);

    // Opening: the first group that has a programmed channel (the first
    // group when none has) becomes current with its first programmed
    // channel. The result is the channel the radio is to be put on, or
    // nothing when the group has none (every value then shows "Error").
    std::optional<ChannelRequest> Open();

    // The lists: groups that hold programmed channels ("%3d" of g + 1), and
    // the programmed channels of the current group ("%3d" of the number).
    std::vector<int> GroupChoices() const;  // 0-based groups
    std::vector<std::string> GroupTexts() const;
    int GroupIndex() const;                   // the current group's place in the list, or -1
    std::vector<int> ChannelChoices() const;  // 0-based absolute channels
    std::vector<std::string> ChannelTexts() const;
    int ChannelIndex() const;

    // The user chose another entry of a list: the channel the radio is to be
    // put on; nothing when there is nothing to ask (the same channel, which
    // the radio is on already, or a place outside the list).
    std::optional<ChannelRequest> GroupChosen(int index) const;
    std::optional<ChannelRequest> ChannelChosen(int index) const;
    // SelectChannel's answer to a request. The selection (and with a group
    // change the lists, bases and values) moves only when the radio took the
    // channel; the result is the message boxes to show, in order.
    std::vector<DialogMessage> ChannelAnswered(const ChannelRequest& request, ChannelChange result);
    // The radio is on the shown channel; until it is, no item starts.
    bool RadioOnChannel() const { return radioOnChannel_; }

    // The six items.
    bool ItemEnabled(int item) const;
    std::string ItemValueText(int item) const;  // "%d", or "Error"
    std::string ItemLabel(int item) const;      // with the power level and tone kind names
    // The label as the dialog shows it: translated (ItemLabel stays English
    // for the command line's item table).
    std::string ItemLabelText(int item) const;
    ChannelInfo Info() const;  // "Error" in every field without a channel
    // The same and the item's value as the dialog shows them: the words
    // translated, numbers and the radio's tone codes as they are (Info and
    // ItemValueText stay English for the command line's item table).
    ChannelInfo InfoText() const;
    std::string ItemValueShown(int item) const;
    // Why item i cannot start, for its tooltip; empty when it can, or
    // when it waits only for the item open now to end.
    std::string ItemWhyDisabled(int item) const;
    // The help bar: why items of the shown channel cannot start, each
    // reason once, one a line; empty when every item can.
    std::string HelpBarText() const;
    // The adjust dialog of an item that is enabled.
    std::optional<AdjustSetup> StartSetup(int item) const;

    // A channel was changed in the dialog: OK marks the document modified.
    bool ChannelChanged() const { return channelChanged_; }
    // OK stores a confirmed D/A value (SaveAdjustData) first.
    bool OkSavesAdjustData() const { return state_.daChanged; }

private:
    CAlignment& state_;
    bool radioOnChannel_ = false;
    bool channelChanged_ = false;
};

// The adjust dialog: where the slider and the edit stand, what each user
// action sends, and what comes back. A value is the radio's only once it
// took it (Value()); moves made while a value is on its way are coalesced,
// so the radio is never more than one value behind the slider.
class AdjustModel {
public:
    AdjustModel(const CAlignment& state, const AdjustSetup& setup);

    const AdjustSetup& Setup() const { return setup_; }
    std::string MinText() const;  // "%-3d"
    std::string MaxText() const;  // "%3d"
    // The value the radio took last: what OK stores.
    int Value() const { return value_; }
    // Where the slider and the edit stand: the value last asked for.
    int Position() const { return position_; }
    std::string EditText() const;  // "%3d"
    std::string RssiText() const;  // "%3d" of the last RSSI
    // A value is on its way to the radio.
    bool Sending() const { return inFlight_.has_value(); }

    // User actions. Each returns the value to send now (SendLiveValue), or
    // nothing: refused, unchanged, or kept until the value on its way is
    // answered.
    std::optional<int> SliderMoved(int position);
    // Enter in the edit, the edit losing the focus, a double-click; the
    // edit's text: a decimal number, truncated toward zero and clamped to
    // the slider's range.
    std::optional<int> ValueTyped(const std::string& text);
    // Right (+1) and Left (-1) in the edit.
    std::optional<int> ArrowKey(int step);
    // The exchange for `value` ended: the next value to send, if any.
    std::optional<int> SendEnded(int value, const LiveValueResult& result);

private:
    std::optional<int> Ask(int value);

    const CAlignment& state_;
    AdjustSetup setup_;
    int value_ = 0;
    int position_ = 0;
    int rssi_ = 0;
    std::optional<int> inFlight_;
    std::optional<int> pending_;
};

}  // namespace tq47
