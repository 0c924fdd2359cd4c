/*
 * Sorts menu commands into groups by ranges of their ids and turns a closing dialog's model into
 * an outcome. After each kind of dialog it decides what to reload and which single refresh hint
 * the view gets.
 */
#include "core/dialogs/menu_dialog_flow.h"

#include "core/dialogs/hardware_dialog.h"
#include "core/document/radio_data.h"
#include "core/menus/commands.h"

namespace tq47 {

CommandGroup GroupOfCommand(int command) {
    // The ranges are inclusive and rest on the order of the cmd ids; a command in none of them is
    // kOther.
    if (command >= cmd::kHardware && command <= cmd::kMiscellaneous) return CommandGroup::kCommon;
    if (command >= cmd::kAni && command <= cmd::kTwoToneTable) return CommandGroup::kSignalling;
    if (command == cmd::kChannelAllocation) return CommandGroup::kChannel;
    if ((command >= cmd::kUpload && command <= cmd::kAlignment) || command == cmd::kToolUpload ||
        command == cmd::kToolDownload) {
        return CommandGroup::kRadio;
    }
    if (command >= cmd::kItemFirst && command <= cmd::kItemLast) return CommandGroup::kColumnItem;
    return CommandGroup::kOther;
}

DialogOutcome OutcomeOf(const DialogModel& model, bool accepted) {
    DialogOutcome outcome{accepted};
    // Only an accepted Hardware dialog reports its flags; a cancelled one, or any other model,
    // leaves both false.
    if (const auto* hw = dynamic_cast<const HardwareDialog*>(&model); hw && accepted) {
        outcome.bandChanged = hw->bandChanged;
        outcome.hardwareChanged = hw->hardwareChanged;
    }
    return outcome;
}

int AfterCommonDialog(int command, RadioData& data, const DialogOutcome& outcome) {
    const bool optionChanged = command == cmd::kOption && data.optionChanged;
    if (optionChanged) {
        // The flag is cleared so that a unit change is acted on only once, and group 0 is made
        // current before the reload.
        data.optionChanged = false;
        SelectGroup(data, 0);
    }
    if (command != cmd::kHardware && command != cmd::kMarketing) LoadAllFromImage(data);
    // One hint is returned, not a combination: a band change wins over other hardware changes, so
    // both flags together give kRefreshBand only.
    if (command == cmd::kHardware && outcome.bandChanged) return kRefreshBand;
    if (command == cmd::kHardware && outcome.hardwareChanged) return kRefreshHeader;
    return optionChanged ? kRefreshChannels : kRefreshNone;
}

int AfterSignallingDialog(int command) {
    return command == cmd::kPagingCode || command == cmd::kTwoToneTable ? kRefreshChannels : kRefreshNone;
}

int AfterChannelAllocation(RadioData& data, const DialogOutcome& outcome) {
    if (!outcome.accepted) return kRefreshNone;
    LoadAllFromImage(data);
    return kRefreshChannels;
}

}  // namespace tq47
