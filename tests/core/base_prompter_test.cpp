// The messages of the window's file and report commands: through the
// Prompter they keep the icons their boxes had, and their inserts.
#include <gtest/gtest.h>

#include "core/base/prompter.h"
#include "core/base/string_table.h"

namespace tq47 {
namespace {

// Each message id must keep the icon its box uses with an OK button, and the formatted text must
// carry the insert.
TEST(PrompterMessages, FileAndReportMessagesKeepTheirIconsAndInserts) {
    struct Case {
        int id;
        std::string insert;
        Icon icon;
        std::string text;
    };
    // The Apply Plan warnings case shows a "\r\n" in an insert coming out as "\n". A message
    // without a placeholder gets an empty insert.
    const Case cases[] = {
        {kMsgExportChannelsFailed, "/x/out.csv: Permission denied", Icon::kStop,
         "The channels could not be exported:\n/x/out.csv: Permission denied"},
        {kMsgImportChannelsFailed, "in.csv line 3: no frequency", Icon::kStop,
         "The channels could not be imported:\nin.csv line 3: no frequency"},
        {kMsgPlanRefused, "plan.tqd: the plan is for UHF radios", Icon::kStop,
         "The plan could not be applied:\nplan.tqd: the plan is for UHF radios"},
        {kMsgPlanWarnings, "a\r\nb", Icon::kExclamation, "Apply Plan:\na\nb"},
        {kMsgPlanNotes, "channel 3", Icon::kInformation,
         "The radio keeps these frequencies otherwise than the plan says:\nchannel 3"},
        {kMsgReportNotPrinted, "", Icon::kStop, "The report could not be printed."},
        {kMsgCannotWrite, JoinInserts({"r.pdf", "No space left on device"}), Icon::kStop,
         "Cannot write r.pdf:\nNo space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IconOfMessage(c.id, Buttons::kOk), c.icon);
        // JoinInserts packs two inserts for a message with two places, here the file name and the
        // system error.
        EXPECT_EQ(PlainText(FormatString(c.id, c.insert)), c.text);
    }
}

}  // namespace
}  // namespace tq47
