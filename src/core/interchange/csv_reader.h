// Reading CSV text as other programs write it: fields separated by commas,
// quoted fields that may hold commas, doubled quotes and line breaks, lines
// ending in LF or CRLF, a UTF-8 byte order mark at the start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq47 {

struct CsvRecord {
    int line = 0;  // 1-based line of the file the record starts on
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRecord> records;
    std::string error;  // empty when the whole text was read
};

// The records of `text`. Blank lines and lines whose first character is
// '#' are skipped. A quote left open at the end, a quote in the middle of an
// unquoted field, or a NUL byte ends the reading with an error naming the
// line; `records` then holds nothing.
CsvTable ReadCsv(std::string_view text);

}  // namespace tq47
