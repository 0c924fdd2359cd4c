/*
 * Turns a control's label, heading and help texts into what a screen reader says. SpokenLabel
 * handles labels with mnemonic marks, and the local Collapsed handles plain text; SpokenName and
 * SpokenDescription join the two kinds.
 */
#include "core/base/spoken_text.h"

#include "core/base/text.h"

namespace tq47 {
namespace {

// Runs of spaces as one, none at the ends.
std::string Collapsed(std::string_view text) {
    std::string out;
    for (const char c : Trim(text, kBlanks)) {
        // Tabs count as spaces, so a tab beside a space collapses into one.
        const char k = c == '\t' ? ' ' : c;
        if (k == ' ' && !out.empty() && out.back() == ' ') continue;
        out += k;
    }
    return out;
}

}  // namespace

std::string SpokenLabel(std::string_view label) {
    std::string text;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == '&') {
            // A doubled '&' stands for one ampersand and both characters are consumed; a single
            // '&', even the last character, is dropped.
            if (i + 1 < label.size() && label[i + 1] == '&') {
                text += '&';
                ++i;
            }
            continue;
        }
        // "(&A)": the mnemonic of a label whose text has no such letter.
        if (c == '(' && i + 3 < label.size() && label[i + 1] == '&' && label[i + 2] != '&' && label[i + 3] == ')') {
            i += 3;
            continue;
        }
        // Spaces are skipped while the text is still empty, so a leading space is never added.
        if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
        text += c;
    }
    return std::string(Trim(text));
}

std::string SpokenName(std::string_view line, std::string_view what) {
    const std::string first = SpokenLabel(line);
    const std::string second = Collapsed(what);
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + ", " + second;
}

std::string SpokenDescription(std::string_view help, std::string_view hint) {
    std::string text = Collapsed(help);
    const std::string_view more = Trim(hint, kBlanks);
    // A hint starting with '<' or '[' adds nothing, so only the description is read.
    if (more.empty() || more.front() == '<' || more.front() == '[') return text;
    if (text.empty()) return std::string(more);
    return text + " (" + std::string(more) + ")";
}

}  // namespace tq47
