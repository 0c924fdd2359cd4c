// Context help: every context the program opens has its topic in the help
// book, and the rules that pick a context.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

// tests/data may not exist, so the path is formed lexically.
const std::string kHelpDir =
    (std::filesystem::path(TQ47_TEST_DATA).parent_path().parent_path() / "resources" / "help").string() + "/";

TEST(AppHelp, EveryTopicHasItsAnchorInTheHelpBook) {
    std::set<int> seen;
    for (const auto& topic : HelpTopics()) {
        EXPECT_TRUE(seen.insert(topic.context).second) << topic.context;
        const std::string page = test::ReadFileBytes(kHelpDir + topic.page);
        ASSERT_FALSE(page.empty()) << topic.page;
        const std::string anchor = "name=\"h" + std::to_string(topic.context) + "\"";
        EXPECT_NE(page.find(anchor), std::string::npos)
            << topic.page << " lacks " << anchor << " (" << topic.title << ")";
    }
    // Every column the grid can ask for.
    for (int type = 0; type < 6; ++type) {
        for (int column = 0; column < 25; ++column) {
            EXPECT_TRUE(seen.count(ColumnHelpContext(column, type))) << column;
        }
    }
    EXPECT_FALSE(test::ReadFileBytes(kHelpDir + "index.html").empty());
}

TEST(AppHelp, ContextsOpenTheirTopicsOrTheContents) {
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {0x20066, "dialogs.html#h131174"},       // Hardware dialog
        {0x200A9, "dialogs.html#h131241"},       // Visible
        {0x200AE, "dialogs.html#h131246"},       // Configuration
        {0x10000 + cmd::kHardware, "dialogs.html#h131174"},  // F1 on the menu item
        {315, "grid.html#h315"},
        {0x20080, "index.html#h131200"},
        {0x5E81B, "index.html"}, {0x5E81C, "index.html"}, {0x5E81D, "index.html"}, {0x5E81E, "index.html"},
        {0x1E143, "index.html"}, {0x18049, "index.html"},
        {0x200A5, "index.html"},  // About
        {0x10000 + cmd::kFileNew, "index.html"},
        {12345, "index.html"},
        {-1, "index.html"},
    };
    // clang-format on
    for (const auto& [context, location] : cases) EXPECT_EQ(HelpLocation(context), location) << context;
}

}  // namespace
}  // namespace tq47
