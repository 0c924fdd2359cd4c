// Context help: every context the program opens has its topic in the help
// book, and the rules that pick a context.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

// tests/data may not exist, so the path is formed lexically.
const std::filesystem::path kSourceDir = std::filesystem::path(TQ47_TEST_DATA).parent_path().parent_path();
const std::string kHelpDir = (kSourceDir / "resources" / "help").string() + "/";
const std::string kPoDir = (kSourceDir / "po").string() + "/";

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

// A text as the window shows it: without its '&' mnemonic ("&&" is a plain
// '&') and without a trailing ':'.
std::string ShownLabel(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i >= text.size()) break;
        shown += text[i];
    }
    if (!shown.empty() && shown.back() == ':') shown.pop_back();
    return shown;
}

// The window texts of a .po file, each entry without a context (the string
// table's messages have one): each English text as shown, with what the
// window shows for it in that language (the same words with another
// mnemonic may have their own entry).
using WindowTexts = std::map<std::string, std::set<std::string>>;

WindowTexts ReadWindowTexts(const std::string& poPath) {
    std::ifstream in(poPath);
    WindowTexts texts;
    std::string context, id, str, line;
    std::string* field = nullptr;
    const auto finish = [&] {
        if (context.empty() && !id.empty() && !str.empty()) texts[ShownLabel(id)].insert(ShownLabel(str));
        context.clear(), id.clear(), str.clear();
        field = nullptr;
    };
    const auto unquote = [](const std::string& quoted) {
        std::string out;
        for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '\\') ++i;  // \" \\; labels hold no \n or \r
            out += quoted[i];
        }
        return out;
    };
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line[0] == '"' && field) {
            *field += unquote(line);
        } else if (line.rfind("msgctxt ", 0) == 0) {
            if (!id.empty()) finish();
            field = &context;
            *field = unquote(line.substr(8));
        } else if (line.rfind("msgid ", 0) == 0) {
            if (!id.empty()) finish();
            field = &id;
            *field = unquote(line.substr(6));
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &str;
            *field = unquote(line.substr(7));
        } else if (line[0] != '#') {
            field = nullptr;
        }
    }
    finish();
    return texts;
}

// What a page marks as the window's own words: <b class="ui"> and
// <span class="ui">, entities decoded and line breaks as spaces.
std::vector<std::string> MarkedLabels(const std::string& html) {
    static const std::regex kMarked(R"re(<(b|span) class="ui">([^<]*)</\1>)re");
    static const std::pair<std::string, std::string> kEntities[] = {
        {"&gt;", ">"}, {"&lt;", "<"}, {"&quot;", "\""}, {"&amp;", "&"}};
    std::vector<std::string> labels;
    for (std::sregex_iterator it(html.begin(), html.end(), kMarked), end; it != end; ++it) {
        std::string text = (*it)[2];
        for (const auto& [entity, plain] : kEntities) {
            for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
                text.replace(at, entity.size(), plain);
            }
        }
        std::replace(text.begin(), text.end(), '\n', ' ');
        labels.push_back(text);
    }
    return labels;
}

// The help book quotes dialog titles, field labels, the main window's header
// labels and the grid's column headers as the window shows them in the
// page's language: a label renamed in the .po but not in the pages fails
// here. A language's page marks the labels its English page marks, in the
// same order, each as that language's text for the English one.
TEST(AppHelp, EveryWindowLabelAPageQuotesIsTheWindowsTextInThatLanguage) {
    std::set<std::string> englishPages;
    for (const auto& entry : std::filesystem::directory_iterator(kHelpDir)) {
        if (entry.path().extension() == ".html") englishPages.insert(entry.path().filename().string());
    }
    for (const char* language : HelpBookLanguages()) {
        const WindowTexts texts = ReadWindowTexts(kPoDir + language + ".po");
        ASSERT_GT(texts.size(), 100u) << language;
        for (const std::string& page : englishPages) {
            const auto english = MarkedLabels(test::ReadFileBytes(kHelpDir + page));
            EXPECT_FALSE(english.empty()) << page << " marks no window label";
            const auto translated = MarkedLabels(test::ReadFileBytes(kHelpDir + language + "/" + page));
            EXPECT_EQ(translated.size(), english.size()) << language << "/" << page;
            for (std::size_t i = 0; i < english.size(); ++i) {
                const auto shown = texts.find(english[i]);
                ASSERT_NE(shown, texts.end()) << page << ": " << english[i] << " is no window text";
                if (i >= translated.size()) break;
                EXPECT_TRUE(shown->second.count(translated[i]))
                    << language << "/" << page << " quotes \"" << translated[i] << "\" for \"" << english[i]
                    << "\", the window shows \"" << *shown->second.begin() << "\"";
            }
        }
    }
    // The check reads the window's words: mnemonic and colon dropped, an
    // English label left in a German page is not a German text, and only
    // marked words count (keys and menu paths are not labels).
    const WindowTexts de = ReadWindowTexts(kPoDir + "de.po");
    EXPECT_EQ(de.at("Freq Band"), std::set<std::string>{"Frequenzband"});
    EXPECT_EQ(de.at("Transmit Timer"), std::set<std::string>{"Sendezeitbegrenzung"});  // "&Transmit Timer"
    EXPECT_FALSE(de.at("Freq Band").count("Freq Band"));
    EXPECT_EQ(ShownLabel("Sperr&zeit:"), "Sperrzeit");
    EXPECT_EQ(ShownLabel("ENC && DEC"), "ENC & DEC");
    const std::vector<std::string> marked{"Freq Band", "A > B"};
    EXPECT_EQ(MarkedLabels("<b>F2</b> <b class=\"ui\">Freq Band</b>, <span class=\"ui\">A &gt;\nB</span>"), marked);
}

}  // namespace
}  // namespace tq47
