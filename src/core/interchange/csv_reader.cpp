/*
 * Splits CSV text into records of fields in one pass over the characters. An outer loop sits at
 * record starts and skips blank lines and '#' comment lines; an inner loop builds one record
 * character by character. The inner loop tracks two flags: whether it is inside quotes, and
 * whether the current field began with a quote. A running line count is kept for error messages.
 * Any malformed input abandons the work and returns a fresh table that holds only an error.
 */
#include "core/interchange/csv_reader.h"

#include "core/base/translation.h"

namespace tq47 {
namespace {

// Builds a new table rather than marking the one being filled, so a failed read never hands back a
// partial list of records.
CsvTable Failed(int line, const std::string& what) {
    CsvTable t;
    t.error = FillIn(Tr("line %1: %2"), {std::to_string(line), what});
    return t;
}

}  // namespace

CsvTable ReadCsv(std::string_view text) {
    // The UTF-8 byte order mark is dropped only at the very start; anywhere else it would be field
    // text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CsvTable table;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        // At the start of a record: skip blank lines and comments.
        if (text[i] == '\n' || text[i] == '\r') {
            // A lone CR between records is skipped without counting a line. A CRLF pair counts
            // once, through its LF.
            if (text[i] == '\n') ++line;
            ++i;
            continue;
        }
        if (text[i] == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        CsvRecord record;
        record.line = line;
        std::string field;
        bool quoted = false;     // inside quotes
        bool wasQuoted = false;  // the field began with a quote
        bool done = false;
        while (!done) {
            if (i >= text.size()) {
                // Names the line the record started on, not the current one, because an open
                // quoted field may have run over many lines.
                if (quoted) return Failed(record.line, Tr("a quoted field is never closed"));
                record.fields.push_back(std::move(field));
                break;
            }
            const char c = text[i++];
            // Checked before the quote handling, so a NUL is refused inside quoted fields too.
            if (c == '\0') return Failed(line, Tr("holds a NUL byte"));
            if (quoted) {
                if (c == '"') {
                    // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b. Any
                    // other quote closes the field.
                    if (i < text.size() && text[i] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    // A line break inside quotes stays in the field, but the count still advances
                    // so later errors name the right line.
                    if (c == '\n') ++line;
                    field += c;
                }
                continue;
            }
            switch (c) {
            case ',':
                record.fields.push_back(std::move(field));
                field.clear();
                wasQuoted = false;
                break;
            case '"':
                // A quote may only open a field. So ab" fails here, and so does a second quote
                // after a closed one, such as "a"" followed by text.
                if (!field.empty() || wasQuoted) return Failed(line, Tr("a quote inside an unquoted field"));
                quoted = wasQuoted = true;
                break;
            case '\r':
                // In a CRLF pair the CR is skipped and the LF ends the record. A lone CR falls
                // through and ends the record as an LF would.
                if (i < text.size() && text[i] == '\n') break;  // CRLF: the LF ends the record
                [[fallthrough]];
            case '\n':
                ++line;
                record.fields.push_back(std::move(field));
                // A trailing comma leaves an empty last field: a, followed by LF gives the two
                // fields "a" and "".
                done = true;
                break;
            default:
                if (wasQuoted) return Failed(line, Tr("text after a closing quote"));
                field += c;
            }
        }
        // A last record with no line break after it reaches this point through the end-of-text
        // branch above.
        table.records.push_back(std::move(record));
    }
    return table;
}

}  // namespace tq47
