/*
 * Looks up user-visible texts in a language chosen at startup. ChooseLanguage picks a name from
 * the command line, the settings and the environment, SetLanguage loads that language's .mo
 * catalog, and Tr, TrCtx, TrMenu and FindTranslation then read it. One process-wide State, guarded
 * by one mutex, holds the language, the active catalog, every catalog loaded so far and a cache of
 * pseudo-language texts. FindTranslation hands out pointers into that state, so loaded catalogs
 * are kept; English is the fallback whenever nothing matches.
 */
#include "core/base/translation.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace tq47 {
namespace {

// Sits between context and English in catalog keys, the same byte gettext puts between msgctxt and
// msgid, so keys built by Key match those ParseMoCatalog reads.
constexpr char kContextSeparator = '\x04';
constexpr std::string_view kDomain = "tq47";

// Key("id", "Open") gives "id\x04Open", while an empty context gives plain "Open", the key of
// entries without msgctxt.
std::string Key(std::string_view context, std::string_view english) {
    std::string key;
    if (!context.empty()) {
        key.append(context);
        key += kContextSeparator;
    }
    key.append(english);
    return key;
}

// Members are read and written only with mutex held. catalog is null for English and pseudo,
// otherwise it points into loaded; pseudoTexts caches generated texts so FindTranslation can
// return a pointer that stays valid, as unordered_map elements keep their address when the map
// grows.
struct State {
    std::mutex mutex;
    std::string language;
    bool pseudo = false;
    const std::map<std::string, std::string>* catalog = nullptr;
    // Catalogs once loaded stay: the string table hands out references.
    std::map<std::string, std::unique_ptr<std::map<std::string, std::string>>> loaded;
    std::unordered_map<std::string, std::string> pseudoTexts;
};

State& TheState() {
    static State state;
    return state;
}

// Reads four bytes at offset as one word: bytes 01 02 03 04 give 0x04030201 little-endian and
// 0x01020304 big-endian. The caller must have checked that offset + 4 fits in bytes.
std::uint32_t Word(std::string_view bytes, std::size_t offset, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]));
        value |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return value;
}

// Accented stand-ins for the ASCII letters, upper case first.
constexpr const char* kUpperAccents[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                           "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Ŝ", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
constexpr const char* kLowerAccents[26] = {"å", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ɱ",
                                           "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "v", "ŵ", "ẋ", "ý", "ž"};

// The length of a printf conversion at text[i] ('%' there), 0 when none.
std::size_t PrintfLength(std::string_view text, std::size_t i) {
    // Skips flags, width, precision and length modifiers, then requires a conversion letter:
    // "%-4d" gives 4 and "%%" gives 2, but "%1 " gives 0 because the 1 is read as a width with no
    // conversion after it. at() yields NUL past the end, which stops every loop there.
    std::size_t j = i + 1;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (std::string_view("-+ #0").find(at(j)) != std::string_view::npos && at(j) != '\0') ++j;
    while (at(j) == '*' || (at(j) >= '0' && at(j) <= '9')) ++j;
    if (at(j) == '.') {
        ++j;
        while (at(j) == '*' || (at(j) >= '0' && at(j) <= '9')) ++j;
    }
    while (at(j) != '\0' && std::string_view("hlLqjzt").find(at(j)) != std::string_view::npos) ++j;
    if (at(j) != '\0' && std::string_view("diouxXeEfFgGaAcsp%").find(at(j)) != std::string_view::npos) {
        return j + 1 - i;
    }
    return 0;
}

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so a two-byte "é" counts
// once.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "" when nothing is left.
std::string LocaleName(std::string_view name) {
    const auto end = name.find_first_of(".@");
    return std::string(name.substr(0, end));
}

bool IsEnglish(const std::string& name) {
    return name == "C" || name == "POSIX" || name == "en" || name.rfind("en_", 0) == 0;
}

// The catalog for a locale name: "" English, nullopt when none fits.
std::optional<std::string> Resolve(std::string_view name, const std::function<bool(const std::string&)>& hasCatalog) {
    const std::string locale = LocaleName(name);
    if (locale.empty()) return std::nullopt;
    if (IsEnglish(locale)) return std::string{};
    if (locale == kPseudoLanguage || hasCatalog(locale)) return locale;
    const auto underscore = locale.find('_');
    if (underscore != std::string::npos && hasCatalog(locale.substr(0, underscore))) {
        return locale.substr(0, underscore);
    }
    return std::nullopt;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// Needs at least the 28-byte header, and the magic word read in either byte order fixes the order
// of every later word. Each table entry is eight bytes, length then offset; sums are done in 64
// bits so a huge index or offset cannot wrap past the bounds checks, and one entry out of bounds
// rejects the whole file.
std::optional<std::map<std::string, std::string>> ParseMoCatalog(std::string_view bytes) {
    if (bytes.size() < 28) return std::nullopt;
    bool bigEndian = false;
    if (Word(bytes, 0, false) == 0x950412deU) {
        bigEndian = false;
    } else if (Word(bytes, 0, true) == 0x950412deU) {
        bigEndian = true;
    } else {
        return std::nullopt;
    }
    const std::uint32_t count = Word(bytes, 8, bigEndian);
    const std::uint32_t originals = Word(bytes, 12, bigEndian);
    const std::uint32_t translations = Word(bytes, 16, bigEndian);
    const auto text = [&](std::uint32_t table, std::uint32_t i) -> std::optional<std::string_view> {
        const std::uint64_t entry = std::uint64_t{table} + std::uint64_t{i} * 8;
        if (entry + 8 > bytes.size()) return std::nullopt;
        const std::uint32_t length = Word(bytes, static_cast<std::size_t>(entry), bigEndian);
        const std::uint32_t offset = Word(bytes, static_cast<std::size_t>(entry + 4), bigEndian);
        if (std::uint64_t{offset} + length > bytes.size()) return std::nullopt;
        std::string_view s = bytes.substr(offset, length);
        return s.substr(0, s.find('\0'));  // a plural's first form
    };
    std::map<std::string, std::string> catalog;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto id = text(originals, i);
        const auto str = text(translations, i);
        if (!id || !str) return std::nullopt;
        // Skipping empty translations lets lookups of those texts fall back to the English;
        // emplace keeps the first of any duplicate keys.
        if (id->empty() || str->empty()) continue;  // the header; an untranslated text
        catalog.emplace(std::string(*id), std::string(*str));
    }
    return catalog;
}

// "Open %1" becomes "[Öþéñ %1_]": letters take their accented forms, %1 stays, and 7 characters
// call for 3 extra, of which the brackets give 2 and one underscore the rest.
std::string PseudoTranslate(std::string_view english) {
    if (english.empty()) return {};
    std::string out = "[";
    for (std::size_t i = 0; i < english.size(); ++i) {
        const char c = english[i];
        if (c == '%') {
            std::size_t length = PrintfLength(english, i);
            // PrintfLength rejects "%1" to "%9" because the digit reads as a width, so they are
            // kept here as two characters for FillIn to find after translation.
            if (length == 0 && i + 1 < english.size() && english[i + 1] >= '1' && english[i + 1] <= '9') length = 2;
            if (length > 0) {
                out.append(english.substr(i, length));
                i += length - 1;
                continue;
            }
        }
        if (c == '&' && i + 1 < english.size()) {
            out += c;
            out += english[++i];  // "&&", or the mnemonic's letter as it is
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            out += kLowerAccents[c - 'a'];
        } else if (c >= 'A' && c <= 'Z') {
            out += kUpperAccents[c - 'A'];
        } else {
            out += c;
        }
    }
    // About 40 % of the character count, rounded to nearest: (7 * 4 + 5) / 10 = 3. The two
    // brackets count toward it, so texts of up to 6 characters get no underscores.
    const std::size_t longer = (CodePoints(english) * 4 + 5) / 10;
    if (longer > 2) out.append(longer - 2, '_');
    out += ']';
    return out;
}

// The lock is held for the whole lookup. The pseudo cache is keyed by the English alone, so
// context makes no difference there; neither cache entries nor loaded catalogs are ever removed,
// so the returned pointer stays valid.
const std::string* FindTranslation(std::string_view context, std::string_view english) {
    if (english.empty()) return nullptr;
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.pseudo) {
        std::string key(english);
        auto it = state.pseudoTexts.find(key);
        if (it == state.pseudoTexts.end()) it = state.pseudoTexts.emplace(key, PseudoTranslate(english)).first;
        return &it->second;
    }
    if (!state.catalog) return nullptr;
    const auto it = state.catalog->find(Key(context, english));
    return it == state.catalog->end() ? nullptr : &it->second;
}

std::string TrCtx(std::string_view context, std::string_view english) {
    const std::string* found = FindTranslation(context, english);
    return found ? *found : std::string(english);
}

std::string Tr(std::string_view english) { return TrCtx({}, english); }

// In the pseudo-language only the part before the tab is converted, so "&Open...\tCtrl+O" keeps
// "\tCtrl+O" as it is; otherwise the whole text is one catalog key.
std::string TrMenu(std::string_view english) {
    const auto tab = english.find('\t');
    if (tab != std::string_view::npos && CurrentLanguage() == kPseudoLanguage) {
        return PseudoTranslate(english.substr(0, tab)) + std::string(english.substr(tab));
    }
    return Tr(english);
}

LanguageSources LanguageSourcesFromEnvironment() {
    LanguageSources sources;
    sources.language = Env("LANGUAGE");
    sources.lcAll = Env("LC_ALL");
    sources.lcMessages = Env("LC_MESSAGES");
    sources.lang = Env("LANG");
    return sources;
}

// The first explicit choice that is set and not "auto" decides even when it resolves to nothing,
// which gives English. LANGUAGE is tried entry by entry: "fr:de" with only a de catalog gives
// "de". Of LC_ALL, LC_MESSAGES and LANG only the first non-empty one is tried.
std::string ChooseLanguage(const LanguageSources& sources, const std::function<bool(const std::string&)>& hasCatalog) {
    for (const std::string* chosen : {&sources.option, &sources.settings}) {
        if (chosen->empty() || *chosen == "auto") continue;
        return Resolve(*chosen, hasCatalog).value_or(std::string{});
    }
    std::string_view list = sources.language;
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (auto found = Resolve(entry, hasCatalog)) return *found;
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    for (const std::string* locale : {&sources.lcAll, &sources.lcMessages, &sources.lang}) {
        if (locale->empty()) continue;
        return Resolve(*locale, hasCatalog).value_or(std::string{});
    }
    return {};
}

// For binDir "/opt/x/bin", lexically_normal folds the ".." to give "/opt/x/share/locale" without
// touching the disk.
std::string LocaleDir(const std::string& binDir) {
    const std::string fromEnv = Env("TQ47_LOCALEDIR");
    if (!fromEnv.empty()) return fromEnv;
    return (std::filesystem::path(binDir) / ".." / "share" / "locale").lexically_normal().string();
}

namespace {
std::filesystem::path CatalogPath(const std::string& localeDir, const std::string& language) {
    return std::filesystem::path(localeDir) / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}
}  // namespace

bool CatalogExists(const std::string& localeDir, const std::string& language) {
    std::error_code ec;
    return !language.empty() && std::filesystem::is_regular_file(CatalogPath(localeDir, language), ec);
}

// Falls back to "." when the link cannot be read, as on systems without /proc.
std::string ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Resets to English first, so every failing return leaves English in use. A catalog is parsed at
// most once per language and reused; after a failed read the map keeps an empty slot, which the
// next call for that language tries to fill again.
bool SetLanguage(const std::string& language, const std::string& localeDir) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.language.clear();
    state.pseudo = false;
    state.catalog = nullptr;
    if (language.empty()) return true;
    if (language == kPseudoLanguage) {
        state.language = language;
        state.pseudo = true;
        return true;
    }
    auto& slot = state.loaded[language];
    if (!slot) {
        std::ifstream in(CatalogPath(localeDir, language), std::ios::binary);
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = ParseMoCatalog(bytes);
        if (!parsed) return false;
        slot = std::make_unique<std::map<std::string, std::string>>(std::move(*parsed));
    }
    state.language = language;
    state.catalog = slot.get();
    return true;
}

std::string CurrentLanguage() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.language;
}

// Returns CurrentLanguage rather than the chosen name, so a catalog that fails to load reports ""
// (English).
std::string SetLanguageFromSources(const std::string& option, const std::string& settings) {
    LanguageSources sources = LanguageSourcesFromEnvironment();
    sources.option = option;
    sources.settings = settings;
    const std::string dir = LocaleDir(ProgramDir());
    const std::string language =
        ChooseLanguage(sources, [&](const std::string& name) { return CatalogExists(dir, name); });
    SetLanguage(language, dir);
    return CurrentLanguage();
}

namespace {
constexpr LanguageChoice kChoices[] = {
    {"", "Desktop Language"},
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
};
}  // namespace

std::span<const LanguageChoice> LanguageChoices() { return kChoices; }

// "%2 of %1" with {"a", "b"} gives "b of a". A placeholder beyond the inserts given, and any other
// '%', is copied unchanged.
std::string FillIn(std::string_view text, const std::vector<std::string>& inserts) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char digit = at + 1 < text.size() ? text[at + 1] : '\0';
        const auto n = static_cast<std::size_t>(digit - '1');
        if (text[at] == '%' && digit >= '1' && digit <= '9' && n < inserts.size()) {
            out += inserts[n];
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

}  // namespace tq47
