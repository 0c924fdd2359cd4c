// The parameter dialogs' texts as shown: words translated, numbers and the
// radio's own texts kept, English exactly as the tables hold it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "core/base/translation.h"
#include "core/dialogs/dialog_table.h"
#include "core/dialogs/dialog_texts.h"
#include "core/editor/cell_text.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

class DialogTexts : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage("", ""); }
};

constexpr const char* kPenalty[] = {"0 ", "6 ", "20", "60"};
constexpr const char* kTones[] = {" 682.5", " 592.5"};

std::string Formatted(const std::string& format, const char* item) {
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), item);
    return text;
}
std::string Formatted(const std::string& format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), number);
    return text;
}

TEST_F(DialogTexts, WordsAreTranslatedNumbersAndRadioTextsAreNot) {
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    const ValueList enabled{kDisabledEnabled};
    const ValueList bands{kBands};
    const ValueList tones{kTones};
    const ValueList penalty{kPenalty, "%s Secs"};
    const ValueList minutes{.format = "%-3d Mins", .first = 10, .step = 10, .count = 16};
    const ValueList level{.format = "%-2d", .count = 33};
    struct Case {
        const ValueList& list;
        int index;
        std::string shown;
    };
    const Case cases[] = {
        {enabled, 1, PseudoTranslate("Enabled")},  // the radio's padding is not a word
        {bands, 0, "VHF"},
        {tones, 1, " 592.5"},
        {penalty, 2, Formatted(PseudoTranslate("%s Secs"), "20")},
        {minutes, 1, Formatted(PseudoTranslate("%-3d Mins"), 20)},
        {level, 3, "3 "},
        {enabled, 2, "???"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownValueText(c.list, c.index), c.shown) << ValueText(c.list, c.index);
    }
    EXPECT_EQ(ShownText("H&ome Channel"), PseudoTranslate("H&ome Channel"));
    EXPECT_EQ(ShownText(" &1"), " &1") << "no words";
    EXPECT_EQ(ShownText("0 .. 255"), "0 .. 255");
    EXPECT_EQ(ShownText(nullptr), "");
}

// In English every item of every dialog's list reads exactly as the table
// has it, padding included; and so do the lines above the grid.
TEST_F(DialogTexts, EnglishIsTheTablesByteForByte) {
    for (const DialogTable* table : DialogTables()) {
        EXPECT_EQ(ShownText(table->name), table->name);
        for (const DialogControl& c : table->controls) {
            if (c.label) {
                EXPECT_EQ(ShownText(c.label), c.label);
            }
            for (int i = 0; i < c.values.Count(); ++i) {
                EXPECT_EQ(ShownValueText(c.values, i), ValueText(c.values, i)) << table->name << " " << c.id;
            }
        }
    }
    ChannelTable channels{};
    EXPECT_EQ(GroupLine(channels, 0).substr(0, 9), " Group   ");
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    EXPECT_EQ(GroupLine(channels, 0).find(" Group   "), std::string::npos) << "translated in the window";
}

// The template's list of dialog texts: each text once, the ones a view
// translates and none it leaves alone.
TEST_F(DialogTexts, TemplateListHoldsWhatTheViewTranslates) {
    std::set<std::string> listed;
    for (const auto& text : tq47::DialogTexts()) {
        EXPECT_TRUE(listed.insert(text.english).second) << "twice: " << text.english;
        EXPECT_TRUE(HasWords(text.english)) << text.english;
        EXPECT_EQ(text.format, text.english.find('%') != std::string::npos) << text.english;
    }
    for (const char* words : {"Power Saving", "H&ome Channel", "Specify Home Channel", "<SELECT>", "Enabled", "1 time",
                              "%s Secs", "%-3d Mins", "Monitor", "Lo Power"}) {
        EXPECT_TRUE(listed.count(words)) << words;
    }
    for (const char* kept : {"VHF", "DTMF", " 682.5", "682.5", "0 .. 255", "ACC 1", "Enabled ", "%-2d"}) {
        EXPECT_FALSE(listed.count(kept)) << kept;
    }
}

}  // namespace
}  // namespace tq47
