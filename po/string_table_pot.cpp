// Writes the string table as a gettext template: one entry per id, the id as
// its msgctxt (xgettext cannot read the table, and the id keeps two messages
// with the same English apart). Then the parameter dialogs' titles, labels,
// help lines and list words, which live in the dialog tables and are
// translated by their English where they are shown.
#include <cstdio>
#include <string>

#include "core/base/string_catalog.h"
#include "core/dialogs/dialog_texts.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tq47-string-pot OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out,
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n");
    for (const auto& [id, text] : tq47::EnglishStrings()) {
        if (text.empty()) continue;
        std::fprintf(out, "\n#. string table id %d\nmsgctxt \"%d\"\nmsgid %s\nmsgstr \"\"\n", id, id,
                     Quoted(text).c_str());
    }
    for (const auto& text : tq47::DialogTexts()) {
        std::fprintf(out, "\n#. %s\n%smsgid %s\nmsgstr \"\"\n", text.comment.c_str(),
                     text.format ? "#, c-format\n" : "", Quoted(text.english).c_str());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
