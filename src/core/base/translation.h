// Translations of the texts a user reads. The English text is the key: the
// catalogs are gettext .mo files the build makes from po/<lang>.po, read
// here without the C library's gettext (which translates only when the
// matching locale is installed, and many machines have only C.UTF-8).
// English is what the code holds; with no language chosen every lookup
// gives the English back unchanged.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Marks a text in a static table for the catalog; it is translated where it
// is shown (Tr at display time).
#define N_(text) text

namespace tq47 {

// The text in the chosen language ("" stays "").
std::string Tr(std::string_view english);
// The same for a text whose translation depends on where it stands
// (gettext's msgctxt); the string table uses its id as the context.
std::string TrCtx(std::string_view context, std::string_view english);
// A menu text "&Open...\tCtrl+O": translated whole (the translator keeps
// the key text); the pseudo-language leaves the key text as it is.
std::string TrMenu(std::string_view english);

// `text` with %1 ... %9 replaced by the inserts, for a template translated
// first: the inserts (file names, values, the radio's texts) stay as they
// are, and a translation may put them in another order.
std::string FillIn(std::string_view text, const std::vector<std::string>& inserts);
// The translation of `english` in `context` ("" none) as long-lived text,
// or null when the language has none (English, or a text not in the
// catalog). For the string table, which hands out references.
const std::string* FindTranslation(std::string_view context, std::string_view english);

// A .mo file's entries, keyed "context\x04msgid" (or "msgid" without one);
// nothing when the bytes are not a catalog. Plural forms keep the first.
std::optional<std::map<std::string, std::string>> ParseMoCatalog(std::string_view bytes);

// The language made up from the English: letters with accents, in brackets,
// about 40 % longer, with placeholders ("%1", "%-4d"), '&' mnemonics, the
// letter a mnemonic marks, and line breaks kept, so clipped labels and
// English left over show on screen.
inline constexpr std::string_view kPseudoLanguage = "pseudo";
std::string PseudoTranslate(std::string_view english);

// Where the choice of language comes from, strongest first: tq47win's and
// tq47's --lang, the window's settings file, then the environment as gettext
// reads it (LANGUAGE, a colon-separated list, then LC_ALL, LC_MESSAGES,
// LANG).
struct LanguageSources {
    std::string option;
    std::string settings;
    std::string language;
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
};
LanguageSources LanguageSourcesFromEnvironment();

// The catalog to use: "" for English (C, POSIX, en*, or nothing with a
// catalog), else a name `hasCatalog` accepted ("de", "pt_BR", "pseudo"). A
// locale name "de_DE.UTF-8@euro" tries "de_DE", then "de". An explicit
// choice (option, settings) without a catalog falls back to English; "auto"
// or "" there means the desktop's.
std::string ChooseLanguage(const LanguageSources& sources, const std::function<bool(const std::string&)>& hasCatalog);

// The folder of the catalogs beside a program in `binDir`: TQ47_LOCALEDIR
// when set, else binDir/../share/locale (the build tree and an install
// alike). A catalog is <dir>/<lang>/LC_MESSAGES/tq47.mo.
std::string LocaleDir(const std::string& binDir);
bool CatalogExists(const std::string& localeDir, const std::string& language);
// The folder of the running program (from /proc/self/exe).
std::string ProgramDir();

// Uses `language` from now on ("" English, "pseudo", or a catalog in
// `localeDir`); false (and English) when its catalog cannot be read.
bool SetLanguage(const std::string& language, const std::string& localeDir);
// The language in use; "" for English.
std::string CurrentLanguage();

// Chooses and sets the language for a program: `option` from --lang,
// `settings` from the settings file. Returns the language set.
std::string SetLanguageFromSources(const std::string& option, const std::string& settings = {});

// The languages shipped, for the View > Language menu: code and the
// language's own name.
struct LanguageChoice {
    const char* code;  // "" follows the desktop
    const char* name;
};
std::span<const LanguageChoice> LanguageChoices();

}  // namespace tq47
