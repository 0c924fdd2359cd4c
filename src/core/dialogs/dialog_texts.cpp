/*
 * Decides which English texts of the dialogs have words to translate, translates them at display
 * time, and gathers them for the translation template. ShownText and ShownValueText use the same
 * tests and the same trimmed items that DialogTexts collects, so every string a view passes to Tr
 * is one the template holds. Titles, labels, help lines and hints count any letter, while list
 * items count only lower-case ones.
 */
#include "core/dialogs/dialog_texts.h"

#include <cstdio>
#include <set>

#include "core/base/translation.h"
#include "core/dialogs/dialog_table.h"
#include "core/settings/emergency_block.h"
#include "core/settings/option_block.h"
#include "core/settings/panel_key_block.h"

namespace tq47 {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// A list's format has words when it has letters outside its conversions.
bool FormatHasWords(std::string_view format) {
    // After a "%" the loop skips to the conversion's letter, so flags, widths and the letter never
    // count: "%-2d msec" has words through "msec", and "%-3d" has none.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') {
            while (++i < format.size() && !IsLetter(format[i])) {}
            continue;  // the conversion's letter
        }
        if (IsLower(format[i])) return true;
    }
    return false;
}

// The letters of a text that are not a frequency's unit ("99.9MHz").
std::string Letters(std::string_view text) {
    std::string letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "Hz" is skipped, and an "M" or "k" just before it is taken back: "0..99.9MHz" gives
        // "", while "VHF" gives "VHF".
        if (text.substr(i, 2) == "Hz") {
            if (!letters.empty() && (letters.back() == 'M' || letters.back() == 'k')) letters.pop_back();
            ++i;
        } else if (IsLetter(text[i])) {
            letters += text[i];
        }
    }
    return letters;
}

}  // namespace

bool HasWords(std::string_view text) { return !Letters(text).empty(); }

bool IsWordItem(std::string_view item) {
    for (const char c : Letters(item)) {
        if (IsLower(c)) return true;
    }
    return false;
}

std::string ItemWords(std::string_view item) {
    const auto first = item.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(item.substr(first, item.find_last_not_of(' ') - first + 1));
}

std::string ShownText(const char* english) {
    if (!english) return {};
    return HasWords(english) ? Tr(english) : english;
}

std::string ShownValueText(const ValueList& list, int index) {
    const std::string english = ValueText(list, index);
    // An index outside the list, or an empty current language, gives ValueText unchanged.
    if (!list.Holds(index) || CurrentLanguage().empty()) return english;
    std::string item;
    if (!list.items.empty()) {
        item = list.items[static_cast<std::size_t>(index)];
        // The item is translated without its padding spaces, because the template holds the
        // trimmed form.
        if (IsWordItem(item)) item = Tr(ItemWords(item));
        if (!list.format) return item;
    }
    const std::string format = FormatHasWords(list.format ? list.format : "") ? Tr(list.format) : list.format;
    // The format is the table's or its translation, whose conversions
    // msgfmt --check-format holds to the English ones.
    char text[128];
    if (!list.items.empty()) {
        std::snprintf(text, sizeof text, format.c_str(), item.c_str());
    } else {
        // Numeric lists print first + index * step: with first 5 and step 5, index 3 prints 20
        // into "%-2d msec", giving "20 msec".
        std::snprintf(text, sizeof text, format.c_str(), list.first + index * list.step);
    }
    return text;
}

std::vector<DialogText> DialogTexts() {
    std::vector<DialogText> texts;
    std::set<std::string> seen;
    const auto add = [&](const char* english, const std::string& comment, bool format = false) {
        if (!english || !HasWords(english)) return;
        // The set drops a text already met in an earlier dialog, so each entry keeps the comment
        // of the first place it was found.
        if (seen.insert(english).second) texts.push_back({english, comment, format});
    };
    const auto addList = [&](const ValueList& list, const std::string& comment) {
        if (list.format && FormatHasWords(list.format)) add(list.format, comment, true);
        for (const char* item : list.items) {
            if (!IsWordItem(item)) continue;
            const std::string words = ItemWords(item);
            // Items are keyed by their trimmed words, so " Enabled " and "Enabled" share one
            // entry.
            if (seen.insert(words).second) texts.push_back({words, comment, false});
        }
    };
    for (const DialogTable* table : DialogTables()) {
        const std::string dialog = table->name;
        add(table->name, "title of a dialog");
        for (const DialogControl& c : table->controls) {
            const std::string id = std::to_string(c.id);
            add(c.label, dialog + ": label of " + id);
            add(c.help, dialog + ": help line of " + id);
            add(c.hint, dialog + ": input hint of " + id);
            addList(c.values, dialog + ": list item of " + id);
        }
    }
    // Lists that follow the radio's firmware, in their other forms.
    for (const std::uint32_t firmware : {0u, kFirmwareLongKeyHold, 0xFFFFFFFFu}) {
        addList(SubCpuList(firmware), "list item by firmware");
        addList(KeyHoldingTimeList(firmware), "list item by firmware");
        addList(EmergencyChannelList(firmware), "list item by firmware");
    }
    return texts;
}

}  // namespace tq47
