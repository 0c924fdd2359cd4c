/*
 * ASCII-only text helpers over string_view: trimming returns views into the caller's text, while
 * the case and escaping helpers build new strings; EscapeControls uses IsControl and HexEscape for
 * each byte it rewrites.
 */
#include "core/base/text.h"

#include <algorithm>
#include <cstdio>

namespace tq47 {

std::string_view Trim(std::string_view text, std::string_view blanks) {
    // When text is all blanks, find_first_not_of gives npos and std::min clamps it to size, so
    // substr yields an empty view instead of throwing; "  ab " becomes "ab " here, then "ab" after
    // TrimRight.
    return TrimRight(text.substr(std::min(text.find_first_not_of(blanks), text.size())), blanks);
}

std::string_view TrimRight(std::string_view text, std::string_view blanks) {
    const std::size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string HexEscape(unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // c >> 4 picks the high nibble and c & 15 the low one, so 0x1B gives "\x1b".
    return {'\\', 'x', kDigits[c >> 4], kDigits[c & 15]};
}

std::string EscapeControls(std::string_view text, std::string_view keep) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte) && keep.find(c) == std::string_view::npos)
            out += HexEscape(byte);
        else
            out += c;
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace tq47
