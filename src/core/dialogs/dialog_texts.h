// The parameter dialogs' texts a user reads, in the language in use, and
// the list of them the translation template is made from. The tables keep
// the English: scripts, `tq47 settings` and the report read them; a view
// translates at display time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

// Whether a title, label, help line or hint has anything to translate: a
// letter besides a frequency's unit ("&1", "0 .. 255" and "0..99.9MHz" have
// none).
bool HasWords(std::string_view text);

// Whether a list item reads as words ("Enabled ", "1 time", "+6db") rather
// than a number, a frequency or a text shown as the radio shows it ("VHF",
// "DTMF", "ACC 1", " 682.5", "5,6.25kHz", "OFF"): it has a lower-case
// letter besides a frequency's unit. Its outer spaces
// (kept for the radio's column widths) are not part of the words.
bool IsWordItem(std::string_view item);
// The item without its outer spaces, as the template holds it.
std::string ItemWords(std::string_view item);

// A title, label, help line or hint as shown: translated when it has words;
// null gives "".
std::string ShownText(const char* english);
// A list's item as a combo shows it: ValueText with the words of the item
// and of the list's format ("%s Secs") translated. In English exactly
// ValueText.
std::string ShownValueText(const ValueList& list, int index);

// One text of the dialogs for the template.
struct DialogText {
    std::string english;
    std::string comment;  // where it stands: "Scan Parameters: help line of 2105"
    bool format = false;  // a printf format ("%-3d Mins")
};
// Every text ShownText and ShownValueText translate in the fifteen dialogs,
// each once, in table order: the titles, labels, help lines, hints, and the
// lists' word items and formats, with the lists that follow the radio's
// firmware in each of their forms.
std::vector<DialogText> DialogTexts();

}  // namespace tq47
