// The program's string table: message ids and their texts, used exactly as
// they stand. "%1" in a text is replaced by an insert (usually a file name);
// a text with "%2" takes two inserts, joined into one by JoinInserts.
#pragma once

#include <initializer_list>
#include <string>

namespace tq47 {

// Ids of the messages the core raises.
enum StringId : int {
    kMsgTooManyChannels = 6,  // channel allocation: the counts add up to more than 200
    kMsgOpenFailed = 32,      // "Problem opening file\r\nFile Name = %1"
    kMsgWriteFailed = 33,
    kMsgReadFailed = 34,
    kMsgCreateFailed = 35,
    kMsgWriteDefaultFile = 36,
    kMsgBadFormat = 37,
    kMsgReadOnly = 49,
    kMsgDualWatch = 52,
    kMsgCopyChannel = 53,  // paste of a channel number: "%1" source, "%2" destination
    kMsgGroupOutOfRange = 54,
    kMsgComPortProblem = 80,
    kMsgCheckLead = 81,
    kMsgUploadError = 82,
    kMsgUploadCompleted = 83,
    kMsgDownloadError = 84,
    kMsgDownloadCompleted = 89,
    kMsgUploadTitle = 90,
    kMsgDownloadTitle = 91,
    kMsgSwitchToUpload = 45,
    kMsgSwitchToDownload = 94,
    kMsgPleaseWait = 95,
    kMsgTimeOut = 96,
    kMsgCommError = 97,
    kMsgProductCode = 114,
    kMsgSaveChanges = 61699,
    // Texts of our own, from 40000 on.
    kMsgKeepRadioIdent = 40001,        // download: the document has no identification block
    kMsgNoAlignmentData = 40002,       // download: the document would wipe the radio's alignment
    kMsgRadioRestarted = 40003,        // download: the radio's READY between blocks
    kMsgPortDisconnected = 40004,      // the lead's device went away; %1 the device
    kMsgUploadProductCode = 40005,     // upload: "Upload Error!" with the code found (%1)
    kMsgProductCodeFound = 40006,      // download: "Product Code was detected." with the code found (%1)
    kMsgBadAlignmentChecksum = 40007,  // download: the adjustment words do not add up
    kMsgChangeBand = 40008,            // Hardware: the band question; %1 the new band ("VHF", "UHF")
    kMsgOtherRadio = 40009,            // download: the radio on the lead is another one (%1 its serial)
    kMsgOtherRadioAsk = 40010,         // download: the same, asked before anything is written
    kMsgBackupNotKept = 40011,         // a backup of the radio could not be kept; %1 why
    kMsgRadioHoldsDocument = 40012,    // verify after writing / compare with radio: no difference
    kStrBackupTitle = 40013,           // the gauge's title while the radio is read before a download
    kStrReadBackTitle = 40014,         // the gauge's title while the radio is read back or compared
    // Writing files and the radio, from 40550 on.
    kMsgOutputIsInput = 40550,          // a report or result named after a file it is made from; %1 that file
    kMsgOtherRadioCommandLine = 40551,  // kMsgOtherRadio as tq47 says it; %1 the radio's serial
    kMsgFolderNotWritable = 40552,      // "Problem opening file": %1 the file, %2 its folder, %3 why
    kMsgPartlyWritten = 40553,          // a download that ended after the radio took blocks
    // The window's file and report commands, from 41200 on.
    kMsgExportChannelsFailed = 41200,  // File > Export > Channels as CSV: %1 why
    kMsgExportDocumentFailed = 41201,  // File > Export > Document as JSON: %1 why
    kMsgImportChannelsFailed = 41202,  // File > Import > Channels from CSV: %1 the file and why
    kMsgPlanRefused = 41203,           // File > Apply Plan from: %1 the file and why
    kMsgPlanWarnings = 41204,          // a plan for another option unit: %1 what does not carry over, a line each
    kMsgPlanNotes = 41205,             // frequencies the radio keeps otherwise: %1 a line each
    kMsgBackupsFolderFailed = 41206,   // Help > Open Backups Folder: %1 the folder, or why there is none
    kMsgReportNotPrinted = 41207,      // File > Print: the printer did not take the report
    kMsgCannotWrite = 41208,           // Export as PDF: %1 the file, %2 why
    // The serial devices a lead could be on (tq47 ports, Configuration), from 41500 on.
    kStrPortReady = 41500,         // a device this user can open now
    kStrPortNoPermission = 41501,  // the device's mode keeps this user out
    kStrPortBusy = 41502,          // %1 the programs holding it ("ModemManager (pid 812)")
    kStrPortMissing = 41503,       // a device named on purpose that does not exist
    kMsgPortJoinGroup = 41504,     // no permission: %1 the device's group
    kMsgPortLogInAgain = 41505,    // no permission: %1 the group the user joined after logging in
    kMsgPortUdevRule = 41506,      // no permission, group root or no group access: %1 group, %2 udev rule, %3 mode
    kMsgPortStopModemManager = 41507,
    kMsgPortRemoveBrltty = 41508,
    kMsgPortEndHolder = 41509,    // busy: %1 the program, %2 its pid
    kMsgNoSerialDevices = 41510,  // no device at all: the hint at the cable's driver
    kMsgPortMayBeTaken = 41511,   // ready as far as can be seen; %1 a program that takes ports, run by another user
    // Programming a fleet (tq47 fleet, Radio > Program Several Radios), from 41600 on.
    kMsgFleetSkipped = 41600,           // a radio already done in this run; %1 its serial number
    kMsgFleetOtherRadio = 41601,        // the radio changed between the read and the write; %1 the one found
    kMsgFleetCheckLead = 41602,         // kMsgCheckLead with the lead's device (%1)
    kMsgFleetDiffers = 41603,           // the read-back differs from what was written; %1 the differences
    kMsgFleetStoppedReading = 41604,    // stopped while the radio was read
    kMsgFleetStoppedWriting = 41605,    // stopped before the radio took a block
    kMsgFleetStoppedVerifying = 41606,  // stopped while the radio was read back
    kMsgFleetNextRadio = 41607,         // the lead waits for the next radio to be switched on
    kMsgFleetLeadNotOpened = 41608,     // the lead's device did not open; %1 why
    kStrFleetPhaseWaiting = 41620,      // the phases of a lead, as its row shows them
    kStrFleetPhaseReading = 41621,
    kStrFleetPhaseWriting = 41622,
    kStrFleetPhaseVerifying = 41623,
    kStrFleetPhaseDone = 41624,
    kStrFleetResultProgrammed = 41630,  // the results of a radio, as the table and the CSV log say them
    kStrFleetResultVerified = 41631,
    kStrFleetResultFailed = 41632,
    kStrFleetResultSkipped = 41633,
    kStrFleetResultStopped = 41634,
    // Radio > Program Several Radios, from 41750 on (41750 is the command's prompt).
    kMsgFleetStopAndClose = 41751,  // closing the dialog while its leads run
    // The alignment's own, from 40200 on.
    kMsgRadioNotRestarted = 40200,          // alignment: the radio did not take the restart
    kMsgItemNotClosed = 40201,              // alignment: the radio did not close an item
    kMsgDaNotStored = 40202,                // alignment: the D/A word could not be written
    kMsgDaRestored = 40203,                 // alignment: the D/A checksum failed, the old D/A value is back
    kMsgDaInconsistent = 40204,             // alignment: the D/A checksum failed and the old value could not go back
    kMsgOfferUploadAfterAlignment = 40205,  // alignment done: read the radio into the document?
    kMsgDownloadUndoesAlignment = 40206,    // download of a document older than the radio's alignment
    kMsgAlignmentValueRefused = 40207,      // alignment: the radio did not take a value; %1 the value
    // The alignment dialogs.
    kMsgChangeChannelAdjust = 40220,  // "Change Channel  Error.", title kStrAdjustmentTitle
    kMsgChangeChannelAlign = 40221,   // "Change Channel Error.\n", title kStrAlignmentTitle
    kMsgSaveAligned = 40222,          // "Save the Aligned Data?"
    kStrAlignmentTitle = 40223,       // "Alignment"
    kStrAdjustmentTitle = 40224,      // "Adjustment"
    kStrNowLoading = 40225,           // "Now Loading... Please wait."
    kStrNowInitializing = 40226,      // "Now Initializing.. Please Wait."
    // Why an alignment item cannot start (its tooltip and the dialog's help bar).
    kStrItemWhyNoChannel = 40600,        // the group has no programmed channel
    kStrItemWhyNotOnChannel = 40601,     // the radio did not take the shown channel
    kStrItemWhyHighPowerBarred = 40602,  // the channel bars high power
    kStrItemWhyNoTone = 40603,           // the channel has no sub-audio tone
    kStrItemWhyOutOfReach = 40604,       // %1 the item, %2 its base, %3-%4 the slider's range
    // The channel editor's own, from 40100 on.
    kMsgHomeChannelOutside = 40100,  // allocation: the home channel (%1) left every group
    // The window's editor and dialogs, from 40650 on.
    kStrEditKept = 40650,     // status bar: an edit kept another value than given (%1 the value kept)
    kStrEditRefused = 40651,  // status bar: an edit was refused (%1 why)

    // Application shell.
    kStrGetStartedFirst = 100,  // 100..112: the Get Started text in pieces
    kStrGetStartedLast = 112,
    kStrVersion = 120,       // "1.18"
    kStrDocTemplate = 128,   // first part: the title in maintenance mode
    kStrFrameTitle = 129,    // "TQ47Win for TR-640"
    kStrVersionLine = 1006,  // "TQ47 Ver%1w"
    kStrAppTitle = 57344,    // "TQ47Win"
    kStrIdlePrompt = 57345,  // the status bar's idle text
};

// The text of a string id; an empty string when the table has none.
const std::string& StringText(int id);
bool HasString(int id);

// The text with every "%1" replaced by `insert`; an insert made by
// JoinInserts fills "%1", "%2", ... with its parts in order.
std::string FormatString(int id, const std::string& insert = {});
std::string JoinInserts(std::initializer_list<std::string> parts);

// The text with Windows line breaks turned into '\n' for terminals and logs.
std::string PlainText(const std::string& text);

}  // namespace tq47
