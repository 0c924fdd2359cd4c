// The shipped translations against the template the build makes from the
// sources: every text has a finished entry in each language, with the same
// placeholders and the same '&' mnemonic.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/dialogs/dialog_table.h"

namespace {

// One catalog entry: msgctxt, msgid and the singular msgstr with escapes already undone, plus
// whether a "#," flag line marked it fuzzy.
struct PoEntry {
    std::string context;
    std::string id;
    std::string str;
    bool fuzzy = false;
};

// Takes one quoted .po string and returns its contents: the first and last characters are dropped
// as the quotes, \n, \r and \t become control characters, any other escaped character stands for
// itself, and a backslash right before the closing quote is kept literally.
std::string Unescape(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 2 < quoted.size()) {
            c = quoted[++i];
            switch (c) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: break;  // \" and \\ stand for themselves
            }
        }
        out += c;
    }
    return out;
}

// The entries of a .po or .pot file, keyed "context\x04msgid"; the header and
// obsolete entries (#~) are left out.
std::map<std::string, PoEntry> ReadPo(const std::string& path) {
    std::ifstream in(path);
    std::map<std::string, PoEntry> entries;
    PoEntry entry;
    std::string* field = nullptr;
    // Stores the entry gathered so far unless its msgid is empty, which drops the header, then
    // starts afresh.
    const auto finish = [&] {
        if (!entry.id.empty()) entries[entry.context + '\x04' + entry.id] = entry;
        entry = PoEntry{};
        field = nullptr;
    };
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line.rfind("#,", 0) == 0) {
            if (line.find("fuzzy") != std::string::npos) entry.fuzzy = true;
        } else if (line[0] == '#') {
            continue;
        } else if (line[0] == '"' && field) {
            *field += Unescape(line);
        } else {
            const auto space = line.find(' ');
            const std::string keyword = line.substr(0, space);
            if (keyword == "msgctxt") {
                // A new msgctxt or msgid ends the previous entry even when no blank line separated
                // them.
                if (!entry.id.empty()) finish();
                field = &entry.context;
            } else if (keyword == "msgid") {
                if (!entry.id.empty()) finish();
                field = &entry.id;
            } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
                field = &entry.str;
            } else {
                field = nullptr;  // msgid_plural, further plural forms
                // With field null, the continuation lines after these keywords are dropped too.
                continue;
            }
            *field += Unescape(line.substr(space + 1));
        }
    }
    // The last entry needs no trailing blank line.
    finish();
    return entries;
}

// "%1".."%9" and printf conversions, in order of appearance, sorted.
std::vector<std::string> Placeholders(const std::string& text) {
    // Matches printf conversions with flags, width, precision and length ("%-4d"), numbered
    // %1..%9, and %%; the whole match text is compared, so "%d" and "%-4d" differ.
    static const std::regex pattern(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[hlLqjzt]*[diouxXeEfgGcs]|%[1-9]|%%)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    // Sorting makes reordered placeholders equal: "%2 und %1" and "%1 and %2" both give {%1, %2}.
    std::sort(found.begin(), found.end());
    return found;
}

// Counts single '&' marks; "&&" is an escaped ampersand and is skipped as a pair, so "a && b"
// gives 0.
int Mnemonics(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        ++count;
    }
    return count;
}

TEST(TranslationCatalog, EveryShippedLanguageIsCompleteAndKeepsPlaceholders) {
    const auto pot = ReadPo(TQ47_POT_FILE);
    ASSERT_GT(pot.size(), 250u) << "the template holds the string table and the marked texts";
    std::vector<std::string> languages;
    // Languages come from the .po files present, and the expected list must match exactly, so an
    // added or removed file fails here.
    for (const auto& file : std::filesystem::directory_iterator(TQ47_PO_DIR)) {
        if (file.path().extension() == ".po") languages.push_back(file.path().stem().string());
    }
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "es"}));
    for (const auto& language : languages) {
        const auto po = ReadPo(std::string(TQ47_PO_DIR) + "/" + language + ".po");
        // Every template entry is looked up by its context and msgid key; a missing key records
        // one failure and the remaining checks for that entry are skipped.
        for (const auto& [key, english] : pot) {
            const std::string where =
                language + ": " + (english.context.empty() ? "" : "[" + english.context + "] ") + english.id;
            const auto it = po.find(key);
            if (it == po.end()) {
                ADD_FAILURE() << "missing in " << where;
                continue;
            }
            const PoEntry& entry = it->second;
            EXPECT_FALSE(entry.fuzzy) << where;
            EXPECT_FALSE(entry.str.empty()) << where;
            EXPECT_EQ(Placeholders(entry.str), Placeholders(english.id)) << where << "\n -> " << entry.str;
            // A mnemonic is only required when the English text has exactly one; texts with none
            // or several are not checked.
            if (Mnemonics(english.id) == 1) {
                EXPECT_EQ(Mnemonics(entry.str), 1) << where << "\n -> " << entry.str;
            }
        }
    }
}

// A frequency's unit is no word to translate ("0..99.9MHz", "5,6.25kHz").
std::string WithoutUnits(const std::string& text) { return std::regex_replace(text, std::regex("[kM]Hz"), ""); }
// For example, "5,6.25kHz" has no letter once the unit is stripped.
bool HasLetter(const std::string& text) {
    const std::string words = WithoutUnits(text);
    return std::any_of(words.begin(), words.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}
// Only lower case counts, so all-capital radio texts and codes are not taken as words.
bool HasLowerCase(const std::string& text) {
    const std::string words = WithoutUnits(text);
    return std::any_of(words.begin(), words.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The dialog tables hold their texts in English; the template must have
// every title, label, help line and hint with words in it, and every list
// item in words (without the padding the radio's columns give it).
TEST(TranslationCatalog, TemplateHoldsEveryParameterDialogText) {
    const auto pot = ReadPo(TQ47_POT_FILE);
    const auto expectIn = [&](const char* text, const std::string& where) {
        if (!text || !HasLetter(text)) return;
        // A key of "\x04" plus the text is an entry with an empty context.
        EXPECT_TRUE(pot.count(std::string("\x04") + text)) << where << ": " << text;
    };
    for (const tq47::DialogTable* table : tq47::DialogTables()) {
        expectIn(table->name, "title");
        for (const tq47::DialogControl& c : table->controls) {
            const std::string where = std::string(table->name) + " " + std::to_string(c.id);
            expectIn(c.label, where + " label");
            expectIn(c.help, where + " help line");
            expectIn(c.hint, where + " hint");
            for (std::string item : c.values.items) {
                if (!HasLowerCase(item)) continue;  // a code or the radio's own text
                // Leading and trailing spaces are trimmed before lookup; an all-space item never
                // reaches here, since it has no lower case.
                item.erase(0, item.find_first_not_of(' '));
                item.erase(item.find_last_not_of(' ') + 1);
                expectIn(item.c_str(), where + " list item");
            }
            // A format with words besides its conversion ("%s Secs", not "%-2d").
            const std::string format = c.values.format ? c.values.format : "";
            // Conversions are removed before looking for lower case, so a bare specifier never
            // demands a template entry.
            if (HasLowerCase(std::regex_replace(format, std::regex("%[-+ #0-9.]*[a-z]"), ""))) {
                expectIn(c.values.format, where + " list format");
            }
        }
    }
}

// Pins the checker itself: a renumbered placeholder or a dropped width must be told apart, while a
// reordering must not.
TEST(TranslationCatalog, PlaceholderCheckCatchesWhatTranslatorsGetWrong) {
    EXPECT_NE(Placeholders("Kanal %1 nach %3"), Placeholders("Ch%1 to Ch %2"));
    EXPECT_EQ(Placeholders("%2 und %1"), Placeholders("%1 and %2"));
    EXPECT_NE(Placeholders("%d Kanäle"), Placeholders("%-4d channels"));
    EXPECT_EQ(Placeholders("%-4d Kanäle"), Placeholders("%-4d channels"));
    EXPECT_EQ(Mnemonics("&Datei"), 1);
    EXPECT_EQ(Mnemonics("Datei"), 0);
    EXPECT_EQ(Mnemonics("a && b"), 0);
}

}  // namespace
