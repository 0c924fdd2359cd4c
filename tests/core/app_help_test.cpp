// Context help: every context the program opens has its topic in the help
// book, and the rules that pick a context.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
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

TEST(AppHelp, TheLanguageInUsePicksItsPagesOrTheEnglish) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"en", ""}, {"en_GB", ""},
        {"de", "de/"}, {"es", "es/"},
        {"de_AT", "de/"}, {"es_MX.UTF-8", "es/"}, {"de@euro", "de/"},
        {"pseudo", ""},               // made up from the English: no pages of its own
        {"fr", ""}, {"pt_BR", ""},    // no pages: the English
        {"d", ""}, {"des", ""}, {"DE", ""},
    };
    // clang-format on
    for (const auto& [language, folder] : cases) EXPECT_EQ(HelpBookFolder(language), folder) << language;
    for (const char* language : HelpBookLanguages()) {
        EXPECT_EQ(HelpBookFolder(language), std::string(language) + "/");
    }
}

// What a page offers to be opened at (name= and id=) and what its links
// point at, each sorted.
struct PagePlaces {
    std::multiset<std::string> anchors;
    std::multiset<std::string> links;
};

PagePlaces ReadPlaces(const std::string& html) {
    PagePlaces places;
    static const std::regex kAnchor(R"re(\b(?:name|id)\s*=\s*"([^"]*)")re", std::regex::icase);
    static const std::regex kLink(R"re(\bhref\s*=\s*"([^"]*)")re", std::regex::icase);
    for (std::sregex_iterator it(html.begin(), html.end(), kAnchor), end; it != end; ++it) {
        places.anchors.insert((*it)[1]);
    }
    for (std::sregex_iterator it(html.begin(), html.end(), kLink), end; it != end; ++it) {
        places.links.insert((*it)[1]);
    }
    return places;
}

// Each language's page has exactly the anchors and link targets of its
// English page, and the language has no page the English lacks: an edit of
// one page that is not carried into the others fails here.
TEST(AppHelp, EveryTranslatedPageHasTheAnchorsAndLinksOfItsEnglishPage) {
    std::set<std::string> englishPages;
    for (const auto& entry : std::filesystem::directory_iterator(kHelpDir)) {
        if (entry.path().extension() == ".html") englishPages.insert(entry.path().filename().string());
    }
    ASSERT_TRUE(englishPages.count("index.html"));
    ASSERT_FALSE(HelpBookLanguages().empty());
    for (const char* language : HelpBookLanguages()) {
        const std::string folder = kHelpDir + language + "/";
        std::set<std::string> pages;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            pages.insert(entry.path().filename().string());
        EXPECT_EQ(pages, englishPages) << language;
        for (const std::string& page : englishPages) {
            const PagePlaces english = ReadPlaces(test::ReadFileBytes(kHelpDir + page));
            const std::string text = test::ReadFileBytes(folder + page);
            ASSERT_FALSE(text.empty()) << language << "/" << page;
            const PagePlaces translated = ReadPlaces(text);
            EXPECT_EQ(translated.anchors, english.anchors) << language << "/" << page;
            EXPECT_EQ(translated.links, english.links) << language << "/" << page;
            // A page names its language, so a screen reader speaks it so.
            EXPECT_NE(text.find("<html lang=\"" + std::string(language) + "\">"), std::string::npos)
                << language << "/" << page;
        }
    }
    // The check sees a drift: a lost anchor, a link to another place.
    const PagePlaces good = ReadPlaces(R"(<h2><a name="h300"></a>A</h2><a href="grid.html#h301">b</a>)");
    EXPECT_NE(ReadPlaces(R"(<h2>A</h2><a href="grid.html#h301">b</a>)").anchors, good.anchors);
    EXPECT_NE(ReadPlaces(R"(<h2><a name="h300"></a>A</h2><a href="grid.html#h302">b</a>)").links, good.links);
    EXPECT_EQ(ReadPlaces(R"(<a href="grid.html#h301">B</a><h2><a name="h300"></a>C</h2>)").links, good.links);
}

}  // namespace
}  // namespace tq47
