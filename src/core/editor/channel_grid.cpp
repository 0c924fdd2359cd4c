/*
 * Holds the channel grid's layout between rebuilds, plus the helpers a view uses to size and
 * colour it. Rebuild reads the option type, the firmware and the cell context from the document.
 * It writes both header rows from HeaderText, picks the group's first channel and row count, then
 * hides columns by the visibility flags. ShowColumn and ToggleFlag change hidden columns
 * afterwards, and every change to headers_ ends in MergeHeaders, which recomputes spans_.
 * SameLayout compares this state so a caller can tell a cell redraw from a rebuild.
 */
#include "core/editor/channel_grid.h"

#include <algorithm>

#include "core/image/frequency.h"
#include "core/image/tones.h"

namespace tq47 {

ChannelGrid::ChannelGrid() = default;

RowColour RowColourOf(const ChannelEntry& entry) {
    return entry.Programmed() ? RowColour::kWindowText : RowColour::kInactiveCaptionText;
}

// One pass left to right: a text equal to the last span's text extends that span, and any other
// text starts a new one. With "Sub Audio" in columns 6, 7 and 8, the row holds one span {6, 8}.
// Two hidden neighbours, both " ", merge the same way.
std::vector<HeaderSpan> MergeEqualNeighbours(const HeaderRow& row) {
    std::vector<HeaderSpan> spans;
    for (int c = 0; c < kGridColumnCount; ++c) {
        if (!spans.empty() && spans.back().text == row[c]) {
            spans.back().last = c;
        } else {
            spans.push_back({c, c, row[c]});
        }
    }
    return spans;
}

// Integer division drops the remainder: 1000 twips give 66 pixels, not 67.
int DefaultColumnWidth(int column) { return ColumnInfo(column).widthTwips / kTwipsPerPixel; }

std::vector<std::string> ColumnSampleTexts(int column) {
    std::vector<std::string> texts;
    // A text over several columns needs room only in all of them together.
    const auto own = [column](bool reshown) {
        const std::string text = HeaderText(0, column, kOptionNone, reshown);
        const auto shared = [&](int c) {
            return c >= 0 && c < kGridColumnCount && HeaderText(0, c, kOptionNone, reshown) == text;
        };
        // The row-0 text counts only when neither neighbour carries the same text, that is, when
        // it cannot merge into a wider span.
        return !shared(column - 1) && !shared(column + 1);
    };
    for (bool reshown : {false, true}) {
        if (own(reshown)) texts.push_back(HeaderText(0, column, kOptionNone, reshown));
        for (int type = kOptionNone; type <= kOptionTrTrunk; ++type)
            texts.push_back(HeaderText(1, column, type, reshown));
    }
    switch (column) {
    case kColChn: texts.push_back("200"); break;
    case kColTag: texts.push_back("WWWWWWWW"); break;
    case kColReceive:
    case kColTransmit:
        texts.push_back(FrequencyText(88888888));
        texts.push_back("---.-----");
        break;
    case kColToneType:
    case kColDecode:
    case kColEncode:
        for (int kind : {kToneNone, kToneCtcss, kToneDcs}) texts.push_back(ToneKindText(kind));
        // One loop covers both tone tables: DCS texts for codes 0 to kDcsCount, and CTCSS texts
        // only while the code is within kCtcssCount.
        for (int code = 0; code <= kDcsCount; ++code) {
            if (code <= kCtcssCount) texts.push_back(ToneText(kToneCtcss, code));
            texts.push_back(ToneText(kToneDcs, code));
        }
        break;
    case kColSquelch:
        for (int s = 0; s < 16; ++s) texts.push_back(SquelchText(static_cast<std::uint8_t>(s)));
        break;
    case kColLockOut: texts.insert(texts.end(), {"--", "BC", "BT", "??"}); break;
    case kColPageSig:
        for (int type = kOptionNone; type <= kOptionTrTrunk; ++type) {
            for (int code = 0; code < 16; ++code) texts.push_back(PageSigText(code, CellContext{type, false}));
        }
        break;
    default:
        // One-letter columns: flags, power, scan and the like.
        texts.insert(texts.end(), {"v", "-", "W", "N", "H", "L", "P", "D", "U", "B", "1", "2", "3", "?"});
        break;
    }
    return texts;
}

void NextGroup(RadioData& data) { SelectGroup(data, data.cursor.group + 1); }

void ChannelGrid::Rebuild(RadioData& data, const VisibilityFlags& flags) {
    const ChannelTable& table = data.channels;
    optionType_ = data.option.type;
    const std::uint32_t firmware = ImageFirmware(data.image);
    dutyAllowed_ = DutyColumnAllowed(optionType_, firmware);
    context_ = MakeCellContext(data);
    // optionType_ is set before the headers are written, and the headers before any column is
    // hidden, because hiding overwrites them with blanks.
    for (int row = 0; row < kHeaderRows; ++row) {
        for (int c = 0; c < kGridColumnCount; ++c) headers_[row][c] = HeaderText(row, c, optionType_);
    }
    // The group's count, not the allocation's arithmetic: a group that ends
    // past the 200th channel shows only the channels that exist.
    firstChannel_ = table.GroupStart(data.cursor.group);
    const int count = table.groups[data.cursor.group].count;
    // Example: a group starting 10 channels before kChannelCount with a count of 20 gets 10 rows.
    // std::max keeps the count at 0 when the start lies past the end.
    rowCount_ = std::max(0, std::min(count, static_cast<int>(kChannelCount) - firstChannel_));
    data.cursor.channel = firstChannel_;
    for (int c = 0; c < kGridColumnCount; ++c) {
        // Every column is reset to shown first, so columns hidden by the previous layout do not
        // stay hidden. Hiding blanks the headers whatever rewriteHeaders says.
        hidden_[c] = false;
        if (!IsColumnVisible(c, flags, optionType_, firmware)) ShowColumn(c, false, false);
    }
    MergeHeaders();
}

void ChannelGrid::TrackCursor(ChannelCursor& cursor, int row) const {
    if (row >= 0 && row < rowCount_) cursor.channel = ChannelOfRow(row);
}

void ChannelGrid::ShowColumn(int column, bool show, bool rewriteHeaders) {
    // Showing without rewriteHeaders leaves the blank " " in the header cells, so only the hidden
    // flag and the width change.
    hidden_[column] = !show;
    for (int row = 0; row < kHeaderRows; ++row) {
        if (!show) {
            headers_[row][column].assign(1, ' ');
        } else if (rewriteHeaders) {
            headers_[row][column] = HeaderText(row, column, optionType_, true);
        }
    }
    MergeHeaders();
}

std::vector<int> ChannelGrid::ColumnsOfFlag(int flag) const {
    std::vector<int> columns;
    // Starts at column 1, so column 0 belongs to no flag. Column 20 is left out when the Duty rule
    // failed at the last Rebuild.
    for (int c = 1; c < kGridColumnCount; ++c) {
        if (ColumnInfo(c).visibilityFlag != flag) continue;
        if (c == kColDuty && !dutyAllowed_) continue;
        columns.push_back(c);
    }
    return columns;
}

void ChannelGrid::ToggleFlag(int flag, bool shown) {
    for (int c : ColumnsOfFlag(flag)) ShowColumn(c, shown, true);
}

bool ChannelGrid::SameLayout(const ChannelGrid& other) const {
    return rowCount_ == other.rowCount_ && firstChannel_ == other.firstChannel_ && optionType_ == other.optionType_ &&
           dutyAllowed_ == other.dutyAllowed_ && context_ == other.context_ && headers_ == other.headers_ &&
           hidden_ == other.hidden_;
}

void ChannelGrid::MergeHeaders() {
    for (int row = 0; row < kHeaderRows; ++row) spans_[row] = MergeEqualNeighbours(headers_[row]);
}

}  // namespace tq47
