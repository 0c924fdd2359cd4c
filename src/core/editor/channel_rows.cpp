/*
 * Turns the channel table into rows of cell texts and writes rows out as CSV, JSON or an aligned
 * text table. ChannelRows builds one TextRow per channel with CellText under a single cell
 * context, in the order ChannelRowHeader names. The three writers take any header and rows but
 * expect that shape, and RowsAsJson finds the Group and Programmed columns by their header text.
 */
#include "core/editor/channel_rows.h"

#include <algorithm>
#include <cstdio>

#include "core/base/text.h"
#include "core/editor/cell_text.h"

namespace tq47 {

TextRow ChannelRowHeader() {
    // Must list names in the same order ChannelRows pushes cells: Chn, Group, Programmed, then
    // columns 1 to 24.
    TextRow h = {ColumnInfo(kColChn).exportName, "Group", "Programmed"};
    for (int c = 1; c < kGridColumnCount; ++c) h.push_back(ColumnInfo(c).exportName);
    return h;
}

std::vector<TextRow> ChannelRows(const RadioData& data, int onlyGroup) {
    const CellContext ctx = MakeCellContext(data);
    std::vector<TextRow> rows;
    for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
        // A negative group means the channel is in none. With onlyGroup at -1 every channel is
        // kept, grouped or not.
        const int g = data.channels.GroupOf(n);
        if (onlyGroup >= 0 && g != onlyGroup) continue;
        TextRow row;
        row.push_back(CellText(data.channels, n, kColChn, ctx));
        row.push_back(g < 0 ? "" : std::to_string(g + 1));
        row.push_back(data.channels.channels[n].Programmed() ? "1" : "0");
        for (int c = 1; c < kGridColumnCount; ++c) row.push_back(CellText(data.channels, n, c, ctx));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CsvField(const std::string& s) {
    // Example: a,b"c becomes "a,b""c" with the surrounding quotes.
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string RowsAsCsv(const TextRow& header, const std::vector<TextRow>& rows) {
    std::string out;
    const auto line = [&out](const TextRow& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            out += CsvField(cells[i]);
        }
        out += "\r\n";
    };
    line(header);
    for (const auto& r : rows) line(r);
    return out;
}

std::string RowsAsJson(const TextRow& header, const std::vector<TextRow>& rows) {
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r ? ",\n  {" : "\n  {";
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (i) out += ", ";
            out += JsonString(header[i]) + ": ";
            // Cells are read for every header index, so each row needs at least as many cells as
            // the header.
            const std::string& v = rows[r][i];
            // Group is written without quotes, as the digits ChannelRows gives. When empty it
            // becomes null.
            if (header[i] == "Group")
                out += v.empty() ? "null" : v;
            else if (header[i] == "Programmed")
                out += v == "1" ? "true" : "false";
            else
                out += JsonString(v);
        }
        out += "}";
    }
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

std::string RowsAsTable(const TextRow& header, const std::vector<TextRow>& rows) {
    std::vector<std::size_t> width(header.size());
    // width has one entry per header cell, so rows may hold no more cells than the header.
    for (std::size_t i = 0; i < header.size(); ++i) width[i] = header[i].size();
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i) width[i] = std::max(width[i], r[i].size());
    std::string out;
    const auto line = [&](const TextRow& cells) {
        std::string l;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) l += "  ";
            l += cells[i];
            // Padding comes before the trim: header "Chn" over cell "1" gives "1" plus two spaces,
            // and spaces left at the end of a line are popped.
            l.append(width[i] - cells[i].size(), ' ');
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + '\n';
    };
    line(header);
    for (const auto& r : rows) line(r);
    return out;
}

}  // namespace tq47
