// What the main frame does around the dialogs of the Common, Signalling and
// Channel menus: the working objects are stored into the image before the
// dialog (StoreAllToImage), and afterwards reloaded where the menu says so;
// the result is the refresh hint for the view.
#pragma once

namespace tq47 {

struct RadioData;

enum RefreshHint : int {
    kRefreshNone = 0,
    kRefreshChannels = 1,  // current group again, grid redrawn, menu masks chosen
    kRefreshHeader = 2,    // header panel redrawn
    kRefreshBand = 4,      // band changed: the new band's default file
};

enum class CommandGroup { kOther, kCommon, kSignalling, kChannel, kRadio, kColumnItem };
CommandGroup GroupOfCommand(int command);

// What a dialog reports when it closes.
struct DialogOutcome {
    bool accepted = false;
    bool bandChanged = false;      // Hardware: the band changed
    bool hardwareChanged = false;  // Hardware: other hardware parameters changed
};

class DialogModel;

// What a parameter dialog's model reports when its dialog closes.
DialogOutcome OutcomeOf(const DialogModel& model, bool accepted);

// After a Common dialog: after Option a changed option unit makes group 0
// current; every dialog but Hardware and Marketing reloads the working
// objects; the Hardware dialog's changes choose the hint, and a changed
// option unit asks for the channels' refresh, which also sets the menus
// to the new unit (no command of the old unit stays reachable).
int AfterCommonDialog(int command, RadioData& data, const DialogOutcome& outcome);
// After a Signalling dialog: no reload; Paging Code and 2Tone Table redraw
// the channels, since they may have cleared codes from them.
int AfterSignallingDialog(int command);
// After Channel Allocations: on OK reload and redraw the channels.
int AfterChannelAllocation(RadioData& data, const DialogOutcome& outcome);

}  // namespace tq47
