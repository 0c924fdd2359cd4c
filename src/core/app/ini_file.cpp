/*
 * Reads a settings file into a list of lines, each tagged with the section it falls under and, for
 * "key=value" lines, its unescaped key. The raw text of every line is kept, so comments and lines
 * it cannot parse survive a rewrite. Get, Set and Remove search that list for the first line with
 * a matching section and key. Set rewrites a line in place or inserts one, adding a section header
 * when needed. Flush joins the texts and writes them in one go, so changes reach the disk only
 * when it is called; names are %XX-escaped and values backslash-escaped on writing, and both are
 * undone on reading.
 */
#include "core/app/ini_file.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/base/text.h"
#include "core/image/data_file.h"

namespace tq47 {
namespace {

// Lines and their parts lose spaces, tabs and a CR (a file from Windows).
std::string TrimLine(std::string_view s) { return std::string(Trim(s, " \t\r")); }

// A hex digit's value 0..15, or -1 for any other character; callers test for -1 to decide whether
// an escape continues.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes a code point as UTF-8 in one to three bytes; callers pass at most four hex digits, so
// codes stay below 0x10000. Example: 0xE9 gives the bytes C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Section and key names: QSettings writes anything beyond letters, digits and
// "_-." as %XX.
std::string UnescapeName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A '%' becomes a byte only when two hex digits follow it; "%4" or "%zz" stay as written,
        // so a lone '%' does not swallow the characters after it.
        if (name[i] == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 && HexValue(name[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string EscapeName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        // Bytes from 0x80 up pass through unchanged, so UTF-8 names are kept as they are; others,
        // such as a space, become %XX, so "a b" is written "a%20b".
        if (plain || c >= 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // A file that does not exist counts as loaded and empty; any other open failure leaves
        // loaded_ false.
        loaded_ = errno == ENOENT;
        return;
    }
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        // The CR is dropped before the text is stored, so Flush writes the file back with "\n"
        // line ends only.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = TrimLine(line);
        // A line belongs to the section in effect before it; a header line then takes its own new
        // section, so Set can place a section's first key right after its header.
        Line entry{section, {}, line};
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            section = UnescapeName(trimmed.substr(1, trimmed.size() - 2));
            entry.section = section;
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
            const auto eq = trimmed.find('=');
            // Lines without '=' and comment lines keep an empty key, which Find and Get skip, so
            // they are preserved but never matched.
            if (eq != std::string::npos) entry.key = UnescapeName(TrimLine(trimmed.substr(0, eq)));
        }
        lines_.push_back(std::move(entry));
    }
    // Reaching end of file sets failbit, not badbit, so a complete read still counts as loaded.
    loaded_ = !in.bad();
}

std::vector<IniFile::Line>::iterator IniFile::Find(const std::string& section, const std::string& key) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        // Only the first matching line is returned, so with duplicate keys Set and Remove act on
        // the first one.
        if (!it->key.empty() && it->section == section && it->key == key) return it;
    }
    return lines_.end();
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
    for (const auto& line : lines_) {
        if (!line.key.empty() && line.section == section && line.key == key) {
            // A nonempty key means the trimmed line had an '=', so find never returns npos here;
            // the value is everything after the first '='.
            return UnescapeValue(line.text.substr(line.text.find('=') + 1));
        }
    }
    return std::nullopt;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    const std::string text = EscapeName(key) + "=" + EscapeValue(value);
    if (auto it = Find(section, key); it != lines_.end()) {
        it->text = text;
        return;
    }
    // After the last line of the section, before any blank lines that end it.
    auto insertAt = lines_.end();
    bool found = false;
    // Example: with lines "[A]", "x=1", "" and "[B]", the last non-blank line of A is "x=1", so
    // Set("A", "y", "2") inserts "y=2" before the blank line.
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->section != section) continue;
        found = true;
        if (!TrimLine(it->text).empty()) insertAt = it + 1;
    }
    if (!found) {
        // A new section gets a blank line before it unless the file is empty or already ends
        // blank; that blank line takes the previous section, so it stays with it.
        if (!lines_.empty() && !TrimLine(lines_.back().text).empty()) lines_.push_back({lines_.back().section, {}, ""});
        lines_.push_back({section, {}, "[" + EscapeName(section) + "]"});
        insertAt = lines_.end();
    }
    // The key is stored unescaped, the same form the constructor derives, so later lookups match
    // it.
    lines_.insert(insertAt, Line{section, key, text});
}

void IniFile::Remove(const std::string& section, const std::string& key) {
    if (auto it = Find(section, key); it != lines_.end()) lines_.erase(it);
}

bool IniFile::Flush() {
    std::string text;
    // Every line, the last too, ends with "\n"; an empty list writes an empty file.
    for (const auto& line : lines_) text += line.text + "\n";
    return WriteFileAtomically(path_, text.data(), text.size()) == 0;
}

std::string IniFile::EscapeValue(const std::string& value) {
    std::string out;
    bool quote = false;
    // This '@' and the copy the loop appends make a leading "@@", which UnescapeValue turns back
    // into one '@'.
    if (!value.empty() && value.front() == '@') out += '@';  // QSettings marks its own types with '@'
    // A \x escape reads as many hex digits as follow it, so a hex digit right
    // after one is escaped too, as QSettings does.
    bool afterHexEscape = false;
    for (unsigned char c : value) {
        // Text containing ';', ',' or '=' is quoted, so a reader does not split the value there.
        if (c == ';' || c == ',' || c == '=') quote = true;
        // The continue skips the reset below, so afterHexEscape stays set while escaped digits
        // follow, and a whole run of hex digits after a control character is escaped.
        if (afterHexEscape && HexValue(static_cast<char>(c)) >= 0) {
            out += HexEscape(c);
            continue;
        }
        afterHexEscape = false;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (IsControl(c)) {
                out += HexEscape(c);
                afterHexEscape = true;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // Leading or trailing spaces would be lost to trimming on reading, so such values are quoted
    // too; for example, a,b is written "a,b".
    if (quote || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

std::string IniFile::UnescapeValue(const std::string& raw) {
    // Quote characters are dropped wherever they occur, not only at the ends, and the text between
    // them has its escapes undone like any other.
    const std::string text = TrimLine(raw);
    std::string out;
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        // A backslash at the very end has nothing to escape and is kept as a literal character.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            unsigned code = 0;
            int digits = 0;
            // At most four digits are read, so "\x00e9" gives U+00E9, while "\x" with no digits
            // appends a NUL character.
            while (digits < 4 && i + 1 < text.size() && HexValue(text[i + 1]) >= 0) {
                code = code * 16 + static_cast<unsigned>(HexValue(text[++i]));
                ++digits;
            }
            AppendUtf8(out, code);
            break;
        }
        default: out += e; break;  // \\ \" \' \? \; \, \=
        }
    }
    // Undoes the doubled '@' that EscapeValue writes for a value starting with '@'.
    if (out.size() >= 2 && out[0] == '@' && out[1] == '@') out.erase(0, 1);
    return out;
}

}  // namespace tq47
