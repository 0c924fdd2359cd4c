#include "core/base/prompter.h"

#include "core/base/string_table.h"

namespace tq47 {

Icon IconOfMessage(int stringId, Buttons buttons) {
    switch (stringId) {
    case kMsgUploadCompleted:
    case kMsgDownloadCompleted: return Icon::kInformation;
    case kMsgGroupOutOfRange: return Icon::kQuestion;
    case kMsgSaveChanges:
    case kMsgHomeChannelOutside:
    case kMsgNoAlignmentData:
    case kMsgBadAlignmentChecksum: return Icon::kExclamation;
    default: return buttons == Buttons::kOk ? Icon::kStop : Icon::kQuestion;
    }
}

bool QuestionDefaultsToNo(int stringId) {
    return stringId == kMsgNoAlignmentData || stringId == kMsgBadAlignmentChecksum;
}

}  // namespace tq47
