#include "core/base/prompter.h"

#include "core/base/string_table.h"

namespace tq47 {

Icon IconOfMessage(int stringId, Buttons buttons) {
    switch (stringId) {
    case kMsgUploadCompleted:
    case kMsgDownloadCompleted: return Icon::kInformation;
    case kMsgSaveChanges:
    case kMsgNoAlignmentData:
    case kMsgBadAlignmentChecksum:
    case kMsgDownloadUndoesAlignment: return Icon::kExclamation;
    default: return buttons == Buttons::kOk ? Icon::kStop : Icon::kQuestion;
    }
}

bool QuestionDefaultsToNo(int stringId) {
    return stringId == kMsgNoAlignmentData || stringId == kMsgBadAlignmentChecksum ||
           stringId == kMsgDownloadUndoesAlignment;
}

}  // namespace tq47
