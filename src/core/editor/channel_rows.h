// The channels as rows of texts, every grid column as the grid shows it, and
// the forms they are written in: CSV, JSON and an aligned text table. The
// command line's channel list, the clipboard and the report share them.
#pragma once

#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47 {

using TextRow = std::vector<std::string>;

// "Chn", "Group", "Programmed", then the export names of columns 1 to 24.
TextRow ChannelRowHeader();
// One row per channel, in channel order: the Chn cell, the 1-based group
// (empty when in none), "1" or "0" for programmed, then the cells of
// columns 1 to 24. Only group `onlyGroup` (0-based) when it is 0 or more.
std::vector<TextRow> ChannelRows(const RadioData& data, int onlyGroup = -1);

// A CSV field: quoted, quotes doubled, when it holds a comma, a quote or a
// line break; as it is otherwise.
std::string CsvField(const std::string& text);

// The header and the rows as CSV lines ending in CRLF.
std::string RowsAsCsv(const TextRow& header, const std::vector<TextRow>& rows);
// An array of objects keyed by the header; "Group" is a number (null when
// empty), "Programmed" true for "1", every other value a string.
std::string RowsAsJson(const TextRow& header, const std::vector<TextRow>& rows);
// Columns padded to their widest text, two spaces apart, no trailing spaces.
std::string RowsAsTable(const TextRow& header, const std::vector<TextRow>& rows);

}  // namespace tq47
