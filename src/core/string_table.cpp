/*
 * Maps message ids to fixed texts and fills them in for display. Lookups go through one map that
 * is built on first use and kept for the life of the program. FormatString puts a text in place of
 * each "%1", and PlainText turns each "\r\n" into "\n" so the text suits a terminal.
 */
#include "core/string_table.h"

#include <map>

namespace tq47 {
namespace {

const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table = {
        {32, "Problem opening file\r\nFile Name = %1"},
        {33, "Problem writing to file"},
        {34, "Problem reading from file\r\nFile Name = %1"},
        {35, "Problem opening file\r\n%1"},
        {36, "Do  you want to write default file?"},
        {37, "The File cannot be Opened.\r\nThe File's format is invalid or not Supported"},
        {45, "Switch radio OFF, then back ON to start uploading"},
        {49, "The File's attribute is Read_Only.\r\nFile Name = %1"},
        {52,
         "One of key function is set to Dual Watch,\r\nPlease make sure at least one Group is PRI\r\n"
         "Enabled.  To set PRI, please click ChAnnel\r\nfrom top of main screen, next select Channel\r\n"
         "Allocations, then press <SPACE> to Enable PRI."},
        {80, "Problem with COM port"},
        {81, "Check that lead is connected to COM%1"},
        {82, "Upload Error!"},
        {83, "Upload is completed"},
        {84, "Download Error!"},
        {89, "Download is completed"},
        {90, "Upload Function"},
        {91, "Download Function"},
        {94, "Switch radio OFF, then back ON to start downloading"},
        {95, "Please wait"},
        {96, "Communication Time Out!"},
        {97, "Communication Error!"},
        {114, "Product Code was detected."},
        {61699, "Save changes to %1?"},
        {40001, "The document has no identification block: sending the radio's own in its place"},
    };
    return table;
}

}  // namespace

// An id not in the table gets a reference to a static empty string, so the result is never
// dangling; HasString tells a missing id from an empty text.
const std::string& StringText(int id) {
    static const std::string empty;
    const auto& table = Table();
    const auto it = table.find(id);
    return it == table.end() ? empty : it->second;
}

bool HasString(int id) { return Table().count(id) != 0; }

std::string FormatString(int id, const std::string& insert) {
    std::string text = StringText(id);
    // The search resumes after the inserted text, so a "%1" inside the insert is not replaced
    // again: "x%1y" with "a%1" gives "xa%1y".
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + insert.size())) {
        text.replace(at, 2, insert);
    }
    return text;
}

std::string PlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the '\r' of a "\r\n" pair is dropped; a lone '\r' stays. "A\r\nB" becomes "A\nB".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace tq47
