/*
 * Maps menu command ids to groups by id range, and decides what the view must refresh after each
 * kind of dialog closes. The refresh is returned as a kRefresh value for the caller to act on.
 * Some of these functions also reload the document's data from its image before returning.
 */
#include "core/app/command_flow.h"

#include "core/app/commands.h"
#include "core/document/radio_data.h"

namespace tq47 {

CommandGroup GroupOfCommand(int command) {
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

int AfterCommonDialog(int command, RadioData& data, const DialogOutcome& outcome) {
    // The option flag is cleared once it has been handled, and the group selection goes back to
    // group 0.
    if (command == cmd::kOption && data.optionChanged) {
        data.optionChanged = false;
        SelectGroup(data, 0);
    }
    // Every common dialog except Hardware and Marketing reloads all data from the image, so the
    // data reflects any edits made through the dialog.
    if (command != cmd::kHardware && command != cmd::kMarketing) LoadAllFromImage(data);
    // Band is checked first, so a Hardware dialog that changed both band and hardware returns only
    // kRefreshBand.
    if (command == cmd::kHardware && outcome.bandChanged) return kRefreshBand;
    if (command == cmd::kHardware && outcome.hardwareChanged) return kRefreshHeader;
    return kRefreshNone;
}

int AfterSignallingDialog(int command) {
    return command == cmd::kPagingCode || command == cmd::kTwoToneTable ? kRefreshChannels : kRefreshNone;
}

int AfterChannelAllocation(RadioData& data, const DialogOutcome& outcome) {
    // A cancelled allocation changes nothing, so there is no reload and no refresh.
    if (!outcome.accepted) return kRefreshNone;
    LoadAllFromImage(data);
    return kRefreshChannels;
}

}  // namespace tq47
