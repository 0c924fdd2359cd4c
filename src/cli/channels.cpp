// tq47 channels: every channel with the text of every grid column, exactly
// as the grid shows it, as a table, CSV or JSON.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/editor/cell_text.h"

namespace tq47::cli {
namespace {

const VerbHelp kHelp = {
    "tq47 channels [--format text|csv|json] [--group N] [-o OUT] FILE.tqd",
    "Lists channels 1 to 200 with the text of every grid column as the grid\n"
    "shows it (no column hidden), the group the channel belongs to (1 to 10,\n"
    "empty when none) and whether it is programmed.\n\n"
    "  --format text|csv|json  output form (default text: an aligned table)\n"
    "  --group N               only the channels of group N (1 to 10)\n"
    "  -o, --output OUT        write to OUT (whole or not at all) instead of stdout\n",
};

struct Row {
    std::vector<std::string> cells;  // Chn, Group, Programmed, then columns 1..24
};

std::vector<std::string> Header() {
    std::vector<std::string> h = {ColumnInfo(kColChn).exportName, "Group", "Programmed"};
    for (int c = 1; c < kGridColumnCount; ++c) h.push_back(ColumnInfo(c).exportName);
    return h;
}

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Csv(const std::vector<std::string>& header, const std::vector<Row>& rows) {
    std::string out;
    const auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            out += CsvField(cells[i]);
        }
        out += "\r\n";
    };
    line(header);
    for (const auto& r : rows) line(r.cells);
    return out;
}

std::string Json(const std::vector<std::string>& header, const std::vector<Row>& rows) {
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r ? ",\n  {" : "\n  {";
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (i) out += ", ";
            out += JsonString(header[i]) + ": ";
            const std::string& v = rows[r].cells[i];
            if (header[i] == "Group") out += v.empty() ? "null" : v;
            else if (header[i] == "Programmed") out += v == "1" ? "true" : "false";
            else out += JsonString(v);
        }
        out += "}";
    }
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

std::string Table(const std::vector<std::string>& header, const std::vector<Row>& rows) {
    std::vector<std::size_t> width(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) width[i] = header[i].size();
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.cells.size(); ++i) width[i] = std::max(width[i], r.cells[i].size());
    std::string out;
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string l;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) l += "  ";
            l += cells[i];
            l.append(width[i] - cells[i].size(), ' ');
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + '\n';
    };
    line(header);
    for (const auto& r : rows) line(r.cells);
    return out;
}

}  // namespace

int RunChannels(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string format = "text", group, output;
    bool missing = false;
    args.Value("--format", format, missing);
    args.Value("--group", group, missing);
    if (missing) return UsageError(kHelp, "an option needs a value");
    std::string file;
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;
    if (format != "text" && format != "csv" && format != "json") return UsageError(kHelp, "unknown format " + format);
    int onlyGroup = -1;
    if (!group.empty()) {
        char* end = nullptr;
        const long g = std::strtol(group.c_str(), &end, 10);
        if (*end != '\0' || g < 1 || g > 10) return UsageError(kHelp, "--group must be 1 to 10");
        onlyGroup = static_cast<int>(g - 1);
    }

    RadioData data;
    if (!LoadDocument(file, data)) return 1;

    const CellContext ctx = MakeCellContext(data);
    std::vector<Row> rows;
    for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
        const int g = data.channels.GroupOf(n);
        if (onlyGroup >= 0 && g != onlyGroup) continue;
        Row row;
        row.cells.push_back(CellText(data.channels, n, kColChn, ctx));
        row.cells.push_back(g < 0 ? "" : std::to_string(g + 1));
        row.cells.push_back(data.channels.channels[n].Programmed() ? "1" : "0");
        for (int c = 1; c < kGridColumnCount; ++c) row.cells.push_back(CellText(data.channels, n, c, ctx));
        rows.push_back(std::move(row));
    }
    const auto header = Header();
    const std::string text = format == "csv" ? Csv(header, rows) : format == "json" ? Json(header, rows) : Table(header, rows);
    return EmitOutput(text, output);
}

}  // namespace tq47::cli
