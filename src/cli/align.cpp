// tq47 align: one alignment item of one channel, from a script; or a look
// at a channel's alignment values.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/access_code_input.h"
#include "cli/link_session.h"
#include "cli/verbs.h"
#include "core/alignment/alignment_dialog.h"
#include "core/alignment/alignment_sequence.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 align --port DEVICE [--maintenance] --item ITEM [--channel N] --value V\n"
    "       tq47 align --port DEVICE [--maintenance] --show [--channel N]",
    {
        N_("Aligns the radio live, as Radio > Alignment does, for one item of one\n"
           "channel: reads the radio (Upload), puts it into command mode, selects the\n"
           "channel, starts the item, sends V, ends the item confirmed and stores it\n"
           "(the D/A value: its word and checksum in the radio), writes the channel\n"
           "blocks back and restarts the radio. No file is read or written: afterwards\n"
           "read the radio (tq47 read) so that your data file holds the new alignment;\n"
           "writing an older file would undo it.\n"),
        N_("--show prints the channel and its alignment values and the radio's RSSI,\n"
           "and restarts the radio without changing anything.\n"),
        N_("  --port DEVICE  the programming lead's serial device, e.g. /dev/ttyUSB0\n"
           "  --maintenance  maintenance mode; asks for the access code (see\n"
           "                 set-access-code)\n"
           "  --item ITEM    rx-tune (RX Tune), high-power (High Power), low-power\n"
           "                 (Low Power), max-dev (MAX Deviation), tone-dev (CTCSS or\n"
           "                 DCS Deviation) or da (D/A, radio-wide)\n"
           "  --channel N    the channel, 1 to 200 (default: the first programmed\n"
           "                 channel of the first group that has one)\n"
           "  --value V      the value as shown: 0 to 255 (tone-dev on a CTCSS channel\n"
           "                 0 to 51); for the power and deviation items the radio\n"
           "                 keeps it as an offset from its base, which must stay\n"
           "                 within -127..+127\n"),
        N_("Refused after the upload and before any command reaches the radio, with\n"
           "nothing written: a channel that is not programmed, an item the channel\n"
           "does not have (high power barred, no sub-audio tone), a value whose offset\n"
           "would leave -127..+127 or that is past the item's range.\n"),
        N_("The line 'ITEM of channel N: OLD -> NEW' and 'The radio holds the new\n"
           "alignment' come only when the radio acknowledged every write; when it\n"
           "did not take the value (a write refused or cut off, Ctrl+C before the\n"
           "write), tq47 says it was not written and what the radio keeps.\n"),
        N_("Ctrl+C ends the item unconfirmed and restarts the radio; a second one\n"
           "ends tq47 at once. Exit 0 when done, 1 after an error or a refusal, 130\n"
           "after Ctrl+C.\n")
    },
};
// clang-format on

struct ItemName {
    const char* option;
    int item;
};
// The option words accepted by --item, paired with their item numbers. ParseAlignArgs and OptionOf
// both search this table.
constexpr ItemName kItemNames[] = {
    {"rx-tune", kItemRxTune},       {"high-power", kItemHighPower},   {"low-power", kItemLowPower},
    {"max-dev", kItemMaxDeviation}, {"tone-dev", kItemToneDeviation}, {"da", kItemDa},
};

// Reverse lookup from an item number to its option word, used in messages and in Show's listing.
// Any item not in kItemNames prints as "?".
const char* OptionOf(int item) {
    for (const auto& n : kItemNames) {
        if (n.item == item) return n.option;
    }
    return "?";
}

struct AlignArgs {
    std::string port;
    bool maintenance = false;
    bool show = false;
    int item = -1;
    int channel = 0;  // 1-based; 0 for the default one
    int value = -1;
};

// A whole decimal number within [low, high], or nothing.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    // Digits only, so signs, spaces and "+5" are refused. At most 6 digits keeps atoi far below
    // int overflow. "0255" gives 255, while "-1" and "1e3" give nothing.
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const int v = std::atoi(text.c_str());
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Returns -1 to go on. Any other value is the exit code: 0 after help, the usage error's code, or
// 1 when the access code is refused. RunAlign stops on any value of 0 or more.
int ParseAlignArgs(int argc, char** argv, AlignArgs& args) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args scan(argc, argv);
    bool missing = false;
    std::string item, channel, value;
    scan.Value("--port", args.port, missing);
    const bool hasItem = scan.Value("--item", item, missing);
    const bool hasChannel = scan.Value("--channel", channel, missing);
    const bool hasValue = scan.Value("--value", value, missing);
    args.maintenance = scan.Flag("--maintenance");
    args.show = scan.Flag("--show");
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::vector<std::string> rest;
    std::string unknown;
    if (!scan.Positionals(rest, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (!rest.empty()) return UsageError(kHelp, Fill(Tr("unexpected argument %1"), {rest[0]}));
    if (args.port.empty()) return UsageError(kHelp, Tr("--port DEVICE is needed, for example --port /dev/ttyUSB0"));
    // Exactly one of --show and --item is accepted: both together, or neither, is a usage error.
    if (args.show == hasItem) return UsageError(kHelp, Tr("give either --item ITEM with --value V, or --show"));
    if (hasItem) {
        // Every entry is compared. When none matches, item stays -1 and is refused just below.
        for (const auto& n : kItemNames) {
            if (item == n.option) args.item = n.item;
        }
        if (args.item < 0) return UsageError(kHelp, Fill(Tr("unknown item '%1'"), {item}));
        if (!hasValue) return UsageError(kHelp, Tr("--item needs --value V"));
        // Only 0..255 is checked here. The item's own maximum and the offset from its base need
        // the radio's data, so Ready checks them.
        const auto v = WholeNumber(value, 0, 255);
        if (!v) return UsageError(kHelp, Fill(Tr("--value takes a whole number from 0 to 255, not '%1'"), {value}));
        args.value = *v;
    } else if (hasValue) {
        return UsageError(kHelp, Tr("--show takes no --value"));
    }
    if (hasChannel) {
        const auto n = WholeNumber(channel, 1, static_cast<int>(kChannelCount));
        if (!n)
            return UsageError(kHelp, Fill(Tr("--channel takes a channel number from 1 to 200, not '%1'"), {channel}));
        args.channel = *n;
    }
    // The access code is asked for only after every argument has passed, so a usage error never
    // prompts for it.
    if (args.maintenance && !AskMaintenanceCode()) return 1;
    return -1;
}

// Flushes each line, so lines on stdout and stderr appear in the order they were said, even when
// both go to one terminal or file.
void Say(std::FILE* out, const std::string& text) {
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
}

std::string Number(int v) { return std::to_string(v); }

// Returns the untranslated N_ text; callers pass it through Tr. kNone gives an empty string.
const char* BarText(ItemBar bar) {
    switch (bar) {
    case ItemBar::kNone: return "";
    case ItemBar::kNoChannel: return N_("there is no channel");
    case ItemBar::kHighPowerBarred: return N_("the channel has no high power");
    case ItemBar::kNoTone: return N_("the channel has no sub-audio tone");
    case ItemBar::kOutOfReach: return N_("no value of 0-51 lies within 127 of the item's base");
    }
    return "";
}

// The ALIGNMENT dialog's part, as a script: one item, or a look.
class AlignScript : public AlignmentDialogs {
public:
    // Keeps a reference to args, so the AlignArgs must outlive the script. In RunAlign both are
    // locals of the same scope.
    explicit AlignScript(const AlignArgs& args) : args_(args) {}

    // Picks the channel, then runs the refusal checks. Each check prints its reason and returns
    // false; true means the script may go on. With --show it prints the listing and returns true
    // without any item checks.
    bool Ready(CAlignment& state) override {
        const auto& table = state.Data().channels;
        if (args_.channel > 0) {
            // --channel is 1-based: 1 gives channel_ 0. A negative GroupOf, or a record that is
            // not programmed, is refused.
            channel_ = args_.channel - 1;
            group_ = table.GroupOf(channel_);
            if (group_ < 0 || !table.channels[static_cast<std::size_t>(channel_)].Programmed()) {
                PrintError(Fill(Tr("channel %1 is not programmed in the radio; nothing was changed"),
                                {Number(args_.channel)}));
                return false;
            }
        } else {
            // Without --channel, the dialog model's Open picks the channel; no pick means the
            // radio has no programmed channel.
            AlignmentDialogModel model(state);
            const auto request = model.Open();
            if (!request) {
                PrintError(Tr("the radio has no programmed channel; nothing was changed"));
                return false;
            }
            group_ = request->group;
            channel_ = request->channel;
        }
        // For the checks below; the radio is put on the channel before
        // anything is adjusted.
        state.LoadState(group_);
        state.MoveTo(group_, channel_);
        if (args_.show) {
            Show(state);
            return true;
        }

        const int item = args_.item;
        // The checks run in this order: the item barred on this channel, the value past MaxValue,
        // and the offset outside -127..+127. The first one that fails ends Ready.
        if (const ItemBar bar = state.BarOf(item); bar != ItemBar::kNone) {
            PrintError(Fill(Tr("%1 cannot be aligned on channel %2: %3; nothing was changed"),
                            {OptionOf(item), Number(channel_ + 1), Tr(BarText(bar))}));
            return false;
        }
        if (args_.value > state.MaxValue(item)) {
            PrintError(Fill(Tr("%1 runs from 0 to %2 on channel %3; nothing was changed"),
                            {OptionOf(item), Number(state.MaxValue(item)), Number(channel_ + 1)}));
            return false;
        }
        // The base is read only once the offset is refused. Value 200 with base 50 reports an
        // offset of 150, which is outside ±127.
        if (state.CheckOffset(item, args_.value) == kOffsetRefused) {
            const int base = *state.Base(item);
            PrintError(Fill(Tr("%1 %2 is %3 from its base %4: the offset must stay within -127..+127; nothing was "
                               "changed"),
                            {OptionOf(item), Number(args_.value), Number(args_.value - base), Number(base)}));
            return false;
        }
        // The value shown before any change, kept for the "OLD -> NEW" line.
        before_ = *state.ShownValue(item);
        return true;
    }

    // Cancellation is checked right after each exchange with the radio and gives kCancel. A step
    // the radio refuses gives kFailed after its message. --show ends with kDone after the RSSI,
    // and an item stored ends with kOk.
    End Run(CAlignment& state, Transport& port, const CancelToken& cancel) override {
        const ChannelChange change = SelectChannel(state, port, cancel, group_, channel_);
        if (cancel.Cancelled()) return End::kCancel;
        if (change != ChannelChange::kSelected) {
            PrintMessage(kMsgChangeChannelAlign);
            PrintError(Fill(Tr("the radio did not take channel %1"), {Number(channel_ + 1)}));
            return End::kFailed;
        }
        if (args_.show) {
            // With --show only the RSSI is read on the selected channel; no item is started.
            const std::uint8_t rssi = ReadRssi(state, port, cancel);
            if (cancel.Cancelled()) return End::kCancel;
            Say(stdout, "RSSI " + Number(rssi));
            return End::kDone;
        }

        const int item = args_.item;
        const AlignmentDialogModel model(state);
        const std::string name = model.ItemLabel(item);
        Say(stderr, Fill(Tr("Adjusting %1 of channel %2"), {name, Number(channel_ + 1)}));
        const bool started = StartItem(state, port, cancel, item);
        if (cancel.Cancelled()) return End::kCancel;
        if (!started) {
            PrintError(Fill(Tr("the radio did not take the start of %1"), {name}));
            return End::kFailed;
        }
        // A non-zero result means the radio refused the value; the item is then left without
        // EndItem.
        const LiveValueResult live = SendLiveValue(state, port, cancel, item, args_.value);
        if (cancel.Cancelled()) return End::kCancel;
        if (live.result != 0) {
            PrintMessage(kMsgAlignmentValueRefused, Number(args_.value));
            return End::kFailed;
        }
        if (live.rssi) Say(stderr, "RSSI " + Number(*live.rssi));
        // The item's end goes to the radio whatever Ctrl+C says now.
        const CancelToken never;
        const ItemEnd end = EndItem(state, port, never, item, true, args_.value);
        // Closed but not stored is a separate case: the item ended, but the value could not be
        // kept, so nothing was written.
        if (!end.closed) {
            PrintMessage(kMsgItemNotClosed);
            return End::kFailed;
        }
        if (!end.stored) {
            PrintError(Fill(Tr("%1 %2 could not be stored; nothing was written"), {name, Number(args_.value)}));
            return End::kFailed;
        }
        // Said once the writes are over: the radio may yet not take it.
        name_ = name;
        after_ = *state.ShownValue(item);
        confirmed_ = true;
        return End::kOk;
    }

    // After the sequence: what the radio holds of a value the item confirmed.
    void SayWhatTheRadioHolds(const AlignmentOutcome& outcome) const {
        // Silent unless Run reached its end, since name_, after_ and confirmed_ are set only
        // there.
        if (!confirmed_) return;
        const std::string change =
            Fill(Tr("%1 of channel %2: %3 -> %4"), {name_, Number(channel_ + 1), Number(before_), Number(after_)});
        // Every write was acknowledged, so the change is printed on stdout and the advice on
        // stderr.
        if (outcome.allWritten) {
            Say(stdout, change);
            Say(stderr,
                Tr("The radio holds the new alignment: read it (tq47 read) before writing a data file into it."));
            return;
        }
        // The D/A value goes in as a word of its own; the other values with
        // the channel block that holds the channel's record.
        bool taken = outcome.daWordWritten;
        // For a channel item, the record's block index is its offset divided by kBlockSize, and
        // the value counts as taken when more than block - 6 channel blocks were written. A record
        // in block 10 needs 5 or more.
        if (args_.item != kItemDa) {
            const int block = static_cast<int>(ChannelRecordOffset(static_cast<std::size_t>(channel_)) / kBlockSize);
            taken = outcome.channelBlocksWritten > block - 6;
        }
        if (taken) {
            Say(stdout, change);
            Say(stderr,
                Tr("The radio took the new value, but not every write was acknowledged: read it (tq47 read) to see "
                   "what it holds before writing a data file into it."));
        } else {
            PrintError(Fill(Tr("%1 %2 of channel %3 was not written: the radio keeps %4."),
                            {name_, Number(after_), Number(channel_ + 1), Number(before_)}));
        }
    }

private:
    // Prints the channel's frequencies and tones, then one line per item from 0 to kAlignItemCount
    // - 1. Each line has the option word, label and value, plus the reason when the item is barred
    // here.
    void Show(CAlignment& state) const {
        const AlignmentDialogModel model(state);
        const ChannelInfo info = model.InfoText();
        Say(stdout, Fill(Tr("Channel %1, group %2: RX %3 MHz, TX %4 MHz, %5, RX tone %6, TX tone %7"),
                         {Number(channel_ + 1), Number(group_ + 1), info.rxFrequency, info.txFrequency, info.bandwidth,
                          info.rxTone, info.txTone}));
        for (int item = 0; item < kAlignItemCount; ++item) {
            // snprintf cuts an over-long line at 127 characters instead of writing past the
            // buffer.
            char line[128];
            std::snprintf(line, sizeof line, "  %-11s %-15s %5s", OptionOf(item), model.ItemLabel(item).c_str(),
                          model.ItemValueText(item).c_str());
            std::string text = line;
            if (const ItemBar bar = state.BarOf(item); bar != ItemBar::kNone)
                text += "  " + Fill(Tr("(not here: %1)"), {Tr(BarText(bar))});
            Say(stdout, text);
        }
    }

    const AlignArgs& args_;
    int group_ = 0;
    int channel_ = 0;
    int before_ = 0;
    int after_ = 0;
    std::string name_;
    bool confirmed_ = false;  // the item ended confirmed with the value stored
};

}  // namespace

// Parses the arguments, runs the alignment through the link session, then reports what the radio
// holds. The exit code is the transfer's.
int RunAlign(int argc, char** argv) {
    AlignArgs args;
    if (const int code = ParseAlignArgs(argc, argv, args); code >= 0) return code;

    // The alignment works on the radio's own memory; the document it
    // restores at the end is only a stand-in here.
    RadioData document;
    ResetImage(document);
    LoadAllFromImage(document);
    AlignScript script(args);
    const CancelToken never;
    AlignmentOutcome outcome;
    // outcome is captured by reference, so after the transfer it holds what RunAlignment returned.
    // If the lambda never ran it keeps its defaults, and the script then says nothing, because
    // confirmed_ is false.
    const int code = RunLinkTransfer(args.port, [&](TransferContext& ctx) {
        ctx.maintenance = args.maintenance;
        outcome = RunAlignment(document, ctx, script, never);
        return outcome.result;
    });
    // What the window offers as an upload: a data file read before now
    // would undo the alignment when it is written. Said only when every
    // write was acknowledged; otherwise what the radio holds.
    script.SayWhatTheRadioHolds(outcome);
    return code;
}

}  // namespace tq47::cli
