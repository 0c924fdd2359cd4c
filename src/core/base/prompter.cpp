/*
 * Maps message string ids to the icon, default answer and title their dialogs use, and gives
 * Prompter a default detail handler.
 */
#include "core/base/prompter.h"

#include "core/base/string_table.h"

namespace tq47 {

// The detail text is ignored here, so a prompter that does not override this shows only the
// message.
void Prompter::MessageWithDetail(int stringId, const std::string& insert, const std::string&) {
    Message(stringId, insert);
}

Icon IconOfMessage(int stringId, Buttons buttons) {
    switch (stringId) {
    case kMsgUploadCompleted:
    case kMsgDownloadCompleted:
    case kMsgRadioHoldsDocument:
    case kMsgPlanNotes: return Icon::kInformation;
    case kMsgBackupNotKept:
    case kMsgPlanWarnings: return Icon::kExclamation;
    case kMsgGroupOutOfRange: return Icon::kQuestion;
    case kMsgSaveChanges:
    case kMsgHomeChannelOutside:
    case kMsgNoAlignmentData:
    case kMsgBadAlignmentChecksum:
    case kMsgOtherRadioAsk:
    case kMsgDownloadUndoesAlignment:
    case kMsgChangeBand:
    case kMsgFleetStopAndClose: return Icon::kExclamation;
    case kMsgDualWatch: return Icon::kQuestion;  // a warning with OK, shown with the question mark
    // An unlisted message with only OK gets the stop icon; with any other buttons it gets the
    // question mark.
    default: return buttons == Buttons::kOk ? Icon::kStop : Icon::kQuestion;
    }
}

bool QuestionDefaultsToNo(int stringId) {
    // True for exactly these five ids and false for every other.
    return stringId == kMsgNoAlignmentData || stringId == kMsgBadAlignmentChecksum || stringId == kMsgOtherRadioAsk ||
           stringId == kMsgDownloadUndoesAlignment || stringId == kMsgFleetStopAndClose;
}

int TitleOfMessage(int stringId) {
    switch (stringId) {
    case kMsgChangeChannelAdjust:
    case kMsgSaveAligned: return kStrAdjustmentTitle;
    case kMsgChangeChannelAlign:
    case kMsgItemNotClosed:
    case kMsgDaNotStored:
    case kMsgDaRestored:
    case kMsgDaInconsistent: return kStrAlignmentTitle;
    // Any message not listed gets the application title.
    default: return kStrAppTitle;
    }
}

}  // namespace tq47
