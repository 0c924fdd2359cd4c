// The channel editor's rules driven by name, for scripts (tq47 edit): a
// column named as the channel list prints it and the text a user would type
// or paste into that cell; a group's count, tag and scan as the allocation
// dialog takes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/base/prompter.h"
#include "core/editor/allocation.h"
#include "core/editor/cell_edit.h"

namespace tq47 {

// "Programmed": the channel's programmed flag, which no grid column names.
constexpr int kColumnProgrammed = 100;

// A grid column by the name the channel list prints for it ("Receive",
// "PwrSaveRX", "W/N", ...; case does not matter), or "Programmed"; -1 for
// anything else.
int ColumnByName(std::string_view name);
// The name the channel list prints for a column.
const char* ColumnName(int column);

// One assignment to a channel (0-based). TAG and Receive are set from text
// as the editor commits them; Programmed takes "1" or "0"; every other
// column takes what a paste into it takes. Chn and Group are refused (the
// copy and the allocation have their own forms).
// A script's text is taken with blanks around it cut (but for TAG, where a
// leading space is part of the tag), and a text that then matches the
// column's own text with its padding ("67.0" for " 67.0") is that text. The
// text the cell shows now is always taken and changes nothing.
EditResult AssignCell(RadioData& data, int channel, int column, std::string_view text, Prompter& prompter);

// One assignment to a group in the allocation: "Count", "Tag" or "Scan"
// (case does not matter). Message 6 is the refusal's reason, not shown.
EditResult AssignGroup(ChannelAllocation& allocation, int group, std::string_view name, std::string_view text);

// A value as a script's message quotes it: control characters (NUL too) as
// \xNN, and at most kMaxQuotedValue bytes of it, then "...".
constexpr std::size_t kMaxQuotedValue = 80;
std::string QuotedValue(std::string_view text);

// A whole number in 1..`highest` as a script gives it: digits only,
// without sign or spaces; nothing otherwise.
std::optional<int> ParseIndex(std::string_view text, int highest);

}  // namespace tq47
