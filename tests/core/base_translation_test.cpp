/*
 * Tests translation from end to end. A .mo catalog is built in memory and parsed in both byte
 * orders. The language is chosen from command line, settings and environment by precedence, and
 * the pseudo language lengthens texts while keeping marks and format codes. SetLanguage switches a
 * process-wide language that StringText, FormatString, Tr and TrMenu all follow, so the fixture
 * resets it after each test. The language menu and the ini setting that stores the choice are
 * checked last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/app/ini_file.h"
#include "core/app/language_setting.h"
#include "core/base/string_catalog.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/menus/commands.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

// A .mo file as msgfmt lays it out: header, the two tables, the texts.
std::string MoBytes(const std::map<std::string, std::string>& entries, bool bigEndian = false) {
    // The layout is a 28-byte header of seven words: magic, revision 0, entry count, the offsets
    // of the two tables, and a hash table of size 0 at offset 0. Next come n (length, offset)
    // pairs for the originals and n for the translations, then the NUL-terminated texts. With n =
    // 4, the tables sit at 28 and 60 and the texts start at 92. std::map iteration puts the
    // originals in sorted key order.
    std::string out;
    const auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Big-endian writes the most significant byte first, so the reader must learn the
            // order from the magic word alone.
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t text = translations + 8 * n;
    word(0x950412deU);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string texts;
    for (const auto& [id, str] : entries) {
        word(static_cast<std::uint32_t>(id.size()));
        word(text);
        // Lengths exclude the terminating NUL but offsets step over it.
        text += static_cast<std::uint32_t>(id.size() + 1);
        texts += id + '\0';
    }
    for (const auto& [id, str] : entries) {
        word(static_cast<std::uint32_t>(str.size()));
        word(text);
        text += static_cast<std::uint32_t>(str.size() + 1);
        texts += str + '\0';
    }
    // The texts follow the header and both tables, matching the offsets computed from 28 + 16n.
    return out + texts;
}

// The parser must drop the header entry (empty original) and any entry with an empty translation.
// A key may join a context to the text with byte 0x04; here "95" is the context.
TEST(Translation, ReadsMoCatalogsOfEitherByteOrder) {
    const std::map<std::string, std::string> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"&File", "&Datei"},
        {std::string("95") + '\x04' + "Please wait", "Bitte warten"},
        {"Untranslated", ""},
    };
    for (const bool bigEndian : {false, true}) {
        const auto catalog = ParseMoCatalog(MoBytes(entries, bigEndian));
        ASSERT_TRUE(catalog) << bigEndian;
        const std::map<std::string, std::string> expected = {
            {"&File", "&Datei"}, {std::string("95") + '\x04' + "Please wait", "Bitte warten"}};
        EXPECT_EQ(*catalog, expected) << "header and empty translations are left out";
    }
    const std::string good = MoBytes(entries);
    // 27 bytes is one short of the header, so parsing must fail rather than read past the end.
    EXPECT_FALSE(ParseMoCatalog(good.substr(0, 27)));
    // Cutting 8 bytes truncates the last text, so its offset plus length overruns the data.
    EXPECT_FALSE(ParseMoCatalog(good.substr(0, good.size() - 8))) << "a text runs past the end";
    EXPECT_FALSE(ParseMoCatalog("not a catalog at all, just some text here"));
}

// Sources are tried in the order of the comment on the struct field. A locale is cut to its
// language, or to language_territory when that catalog exists, so pt_BR matches but pt_PT does
// not; codeset and @modifier are dropped. C, POSIX and en mean English and stop the search,
// including inside the LANGUAGE list. A named setting with no catalog gives English, while "auto"
// falls through. "pseudo" is accepted though has() never reports it.
TEST(Translation, ChoosesTheLanguageByPrecedence) {
    // Stands in for the catalogs on disk: only de, es and pt_BR exist.
    const auto has = [](const std::string& name) { return name == "de" || name == "es" || name == "pt_BR"; };
    struct Case {
        LanguageSources sources;  // --lang, settings, LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {{"", "", "", "", "", ""}, ""},
        {{"", "", "", "", "", "de_DE.UTF-8"}, "de"},
        {{"", "", "", "", "", "C.UTF-8"}, ""},
        {{"", "", "", "", "", "POSIX"}, ""},
        {{"", "", "", "", "", "en_GB.UTF-8"}, ""},
        {{"", "", "", "", "", "fr_FR.UTF-8"}, ""},
        {{"", "", "", "", "", "pt_BR.UTF-8"}, "pt_BR"},
        {{"", "", "", "", "", "pt_PT.UTF-8"}, ""},
        {{"", "", "", "", "", "de_AT.UTF-8@euro"}, "de"},
        {{"", "", "", "", "es_ES.UTF-8", "de_DE.UTF-8"}, "es"},
        {{"", "", "", "C", "es_ES.UTF-8", "de_DE.UTF-8"}, ""},
        {{"", "", "", "de_CH.UTF-8", "es_ES.UTF-8", ""}, "de"},
        {{"", "", "fr:es:de", "", "", "de_DE.UTF-8"}, "es"},
        {{"", "", "fr:it", "", "", "de_DE.UTF-8"}, "de"},
        {{"", "", "en:de", "", "", "de_DE.UTF-8"}, ""},
        {{"", "", "pseudo", "", "", "C.UTF-8"}, "pseudo"},
        {{"", "es", "de", "", "", "de_DE.UTF-8"}, "es"},
        {{"", "auto", "de", "", "", ""}, "de"},
        {{"", "en", "", "", "", "de_DE.UTF-8"}, ""},
        {{"", "fr", "", "", "", "de_DE.UTF-8"}, ""},
        {{"de", "es", "", "", "", "C"}, "de"},
        {{"pseudo", "es", "", "", "", ""}, "pseudo"},
        {{"C", "es", "", "", "", "de_DE.UTF-8"}, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto& s = c.sources;
        // Every source is printed so a failed case shows the whole input.
        EXPECT_EQ(ChooseLanguage(s, has), c.expected)
            << "option=" << s.option << " settings=" << s.settings << " LANGUAGE=" << s.language
            << " LC_ALL=" << s.lcAll << " LC_MESSAGES=" << s.lcMessages << " LANG=" << s.lang;
    }
}

// Letters are replaced by accented look-alikes, the text is bracketed, and underscores lengthen
// it. Ampersand marks, "%1"-style inserts, printf conversions including "%%", and "\r\n" and tab
// are all left intact. Short texts such as "&File", "%10d" and "100%" get no padding.
TEST(Translation, PseudoLanguageIsLongerAndKeepsWhatMustStay) {
    EXPECT_EQ(PseudoTranslate("Save changes?"), "[Ŝåvé çĥåñĝéš?___]");
    EXPECT_EQ(PseudoTranslate(""), "");
    struct Case {
        const char* english;
        const char* expected;
    };
    const Case cases[] = {
        {"&File", "[&Fîļé]"},
        {"Save &As...", "[Ŝåvé &Aš...__]"},
        {"R&&D", "[Ŕ&&Ð]"},
        {"Ch%1 to Ch %2", "[Çĥ%1 ţö Çĥ %2___]"},
        {"%-4d of %s, %.1f%%", "[%-4d öƒ %s, %.1f%%_____]"},
        {"%1 cannot\r\nline\ttwo", "[%1 çåññöţ\r\nļîñé\tţŵö______]"},
        {"%10d", "[%10d]"},
        {"100%", "[100%]"},
    };
    for (const auto& c : cases) EXPECT_EQ(PseudoTranslate(c.english), c.expected) << c.english;
}

class TranslationInUse : public ::testing::Test {
protected:
    // SetLanguage changes process-wide state, so each test resets to English to keep the next one
    // independent.
    void TearDown() override { SetLanguage("", ""); }
};

TEST_F(TranslationInUse, StringTableAndMarkedTextsFollowTheLanguage) {
    const test::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    std::filesystem::create_directories(dir / "xx" / "LC_MESSAGES");
    // The catalog goes at <dir>/xx/LC_MESSAGES/tq47.mo, which is the path that CatalogExists and
    // SetLanguage are expected to look in.
    std::ofstream(dir / "xx" / "LC_MESSAGES" / "tq47.mo", std::ios::binary) << MoBytes({
        {std::string("95") + '\x04' + "Please wait", "Bitte warten"},
        {"&Open...\tCtrl+O", "Ö&ffnen...\tCtrl+O"},
    });
    const std::string english = StringText(kMsgPleaseWait);
    ASSERT_EQ(english, "Please wait");
    EXPECT_TRUE(CatalogExists(dir.string(), "xx"));
    EXPECT_FALSE(CatalogExists(dir.string(), "yy"));
    // A language without a catalog is refused and the current language stays English.
    EXPECT_FALSE(SetLanguage("yy", dir.string()));
    EXPECT_EQ(CurrentLanguage(), "");

    ASSERT_TRUE(SetLanguage("xx", dir.string()));
    EXPECT_EQ(CurrentLanguage(), "xx");
    EXPECT_EQ(StringText(kMsgPleaseWait), "Bitte warten");
    EXPECT_EQ(FormatString(kMsgPleaseWait), "Bitte warten");
    // EnglishText skips the catalog, so anything written to files is the same in every language.
    EXPECT_EQ(EnglishText(kMsgPleaseWait), "Please wait") << "files written stay English";
    // String-table texts are only found under their id context, so a bare lookup of the same
    // English misses.
    EXPECT_EQ(Tr("Please wait"), "Please wait") << "the string table's entries are keyed by id";
    // TrMenu matches the whole menu text, tab and accelerator included.
    EXPECT_EQ(TrMenu("&Open...\tCtrl+O"), "Ö&ffnen...\tCtrl+O");
    // An id with no entry in the catalog falls back to its English text.
    EXPECT_EQ(StringText(kMsgTimeOut), "Communication Time Out!") << "missing: the English";

    // The pseudo language needs no directory. TrMenu pseudo-translates only the part before the
    // tab, leaving the accelerator as it is.
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    EXPECT_EQ(StringText(kMsgPleaseWait), PseudoTranslate("Please wait"));
    EXPECT_EQ(TrMenu("&Open...\tCtrl+O"), PseudoTranslate("&Open...") + "\tCtrl+O") << "the key text stays";

    ASSERT_TRUE(SetLanguage("", {}));
    EXPECT_EQ(StringText(kMsgPleaseWait), "Please wait");
    EXPECT_EQ(Tr("&File"), "&File");
}

// Language commands must occupy consecutive ids from cmd::kLanguageFirst, in the order of
// LanguageChoices. Names are compared from index 1, so entry 0's text is not tied to its choice
// name.
TEST(Translation, LanguageMenuOffersEveryChoiceAndTheSettingKeepsIt) {
    std::vector<std::string> menu;
    for (const auto& entry : MainMenu()) {
        if (entry.kind == MenuEntryKind::kCommand && entry.id >= cmd::kLanguageFirst &&
            entry.id <= cmd::kLanguageLast) {
            // Each language command's id must equal kLanguageFirst plus its position in the menu.
            EXPECT_EQ(entry.id, cmd::kLanguageFirst + static_cast<int>(menu.size()));
            menu.emplace_back(entry.text);
        }
    }
    const auto choices = LanguageChoices();
    ASSERT_EQ(menu.size(), choices.size());
    for (std::size_t i = 1; i < choices.size(); ++i) EXPECT_EQ(menu[i], choices[i].name);

    const test::TempDir temp;
    IniFile store(temp / "TQ47Win.ini");
    EXPECT_EQ(LanguageSetting(store), "");
    // An empty setting maps to choice 0.
    EXPECT_EQ(LanguageChoiceIndex(LanguageSetting(store)), 0);
    SaveLanguageSetting(store, "de");
    // Flush writes the file so that a second IniFile on the same path reads the saved value back.
    ASSERT_TRUE(store.Flush());
    const IniFile reread(temp / "TQ47Win.ini");
    EXPECT_EQ(LanguageSetting(reread), "de");
    EXPECT_EQ(choices[static_cast<std::size_t>(LanguageChoiceIndex("de"))].code, std::string("de"));
    // An unknown code also maps to choice 0.
    EXPECT_EQ(LanguageChoiceIndex("fr"), 0);
}

}  // namespace
}  // namespace tq47
