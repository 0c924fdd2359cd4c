/*
 * Resolves script column and field names and routes each assignment through the editor's own entry
 * points. AssignCell sends Programmed to the Chn column action and TAG and Receive to SetFromText.
 * Every other column goes through PasteText with all visibility flags on, after its text is
 * trimmed and tone codes are padded back to the table's text. AssignGroup hands Count, Tag and
 * Scan to the allocation's methods.
 */
#include "core/editor/channel_script.h"

#include <cctype>
#include <cstdio>

#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/editor/clipboard.h"
#include "core/editor/column_actions.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compares byte by byte through tolower; the cast to unsigned char keeps bytes above 127
        // out of negative values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The tone table's own text ("  67.0" padded as the column shows it) for a
// trimmed text of it; the text itself when none matches.
std::string ToneTableText(const ChannelEntry& c, std::string_view trimmed) {
    if (c.toneKind != kToneCtcss && c.toneKind != kToneDcs) return std::string(trimmed);
    const int count = c.toneKind == kToneDcs ? kDcsCount : kCtcssCount;
    // Trimmed table texts are compared, so "67.0" yields the padded text the cell shows, which
    // PasteToneCode needs exactly.
    for (int code = 0; code <= count; ++code) {
        const std::string text = ToneText(c.toneKind, code);
        if (Trim(text, kBlanks) == trimmed) return text;
    }
    return std::string(trimmed);
}

}  // namespace

std::string QuotedValue(std::string_view text) {
    std::string out = "'";
    // Escaping covers only the first kMaxQuotedValue bytes. An 81-byte text shows 80 of them and
    // "...", while an 80-byte text shows all of them without it.
    out += EscapeControls(text.substr(0, kMaxQuotedValue));
    if (text.size() > kMaxQuotedValue) out += "...";
    return out + "'";
}

int ColumnByName(std::string_view name) {
    // Checked before the grid's names and returned as 100, outside the grid's column range.
    if (SameName(name, "Programmed")) return kColumnProgrammed;
    for (int c = 0; c < kGridColumnCount; ++c) {
        if (SameName(name, ColumnInfo(c).exportName)) return c;
    }
    return -1;
}

const char* ColumnName(int column) {
    if (column == kColumnProgrammed) return "Programmed";
    return column >= 0 && column < kGridColumnCount ? ColumnInfo(column).exportName : "?";
}

std::optional<int> ParseIndex(std::string_view text, int highest) {
    // At most four digits keep the value under 10000, so it cannot overflow. Leading zeros pass
    // ("007" is 7) and "0" fails the range check.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > highest) return std::nullopt;
    return value;
}

EditResult AssignCell(RadioData& data, int channel, int column, std::string_view text, Prompter& prompter) {
    if (channel < 0 || channel >= static_cast<int>(kChannelCount)) return EditResult::Refused(Tr("no such channel"));
    switch (column) {
    case kColumnProgrammed: {
        if (text != "0" && text != "1") return EditResult::Refused(FillIn(Tr("%1 takes 1 or 0"), {"Programmed"}));
        const bool on = text == "1";
        const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
        if (c.Programmed() == on) return {};
        // Reached only when the state would change: channel 0 cannot be switched either way.
        if (channel == 0) return EditResult::Refused(Tr("channel 1 is always programmed"));
        // Hands the change to the Chn column's action, run only when the flag differs from the one
        // asked for.
        return ColumnAction(data, channel, kColChn);
    }
    case kColChn: return EditResult::Refused(FillIn(Tr("a channel is copied with %1"), {"--copy"}));
    case kColTag: return SetFromText(data, channel, column, text);
    case kColReceive: return SetFromText(data, channel, column, Trim(text, kBlanks));
    default: {
        if (column < 0 || column >= kGridColumnCount) return EditResult::Refused(Tr("no such column"));
        const std::string_view trimmed = Trim(text, kBlanks);
        const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
        // What the column shows is a text of the column, even where the
        // paste would not set it (a signalling code the table lacks now).
        if (c.Programmed() && !trimmed.empty() && trimmed == Trim(CellText(data, channel, column), kBlanks)) return {};
        const std::string pasted =
            column == kColDecode || column == kColEncode ? ToneTableText(c, trimmed) : std::string(trimmed);
        // The whole channel is the script's to change: nothing is hidden.
        VisibilityFlags all;
        all.fill(1);
        return PasteText(data, channel, column, pasted, all, prompter);
    }
    }
}

EditResult AssignGroup(ChannelAllocation& allocation, int group, std::string_view name, std::string_view text) {
    if (SameName(name, "Count")) return allocation.CommitCount(group, text);
    if (SameName(name, "Tag")) return allocation.CommitTag(group, text);
    if (SameName(name, "Scan")) return allocation.ChooseScanText(group, text);
    return EditResult::Refused(FillIn(Tr("a group takes %1, %2 and %3"), {"Count", "Tag", "Scan"}));
}

}  // namespace tq47
