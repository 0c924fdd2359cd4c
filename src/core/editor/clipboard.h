// Clipboard copy and paste on the channel grid. Copy takes the texts of the
// selected cells as they show; paste takes a text into one cell when it is
// a valid text of that cell's column and stores it as if the user had set
// that value. A channel number pasted into Chn copies a whole channel,
// restricted to the visible columns, after asking.
#pragma once

#include <string>
#include <string_view>

#include "core/base/prompter.h"
#include "core/editor/cell_edit.h"
#include "core/editor/cell_text.h"

namespace tq47 {

class ChannelGrid;

// Pasted text longer than this is refused outright: no cell text comes near.
constexpr std::size_t kMaxPasteText = 64;

// The grid's clip text of data rows first..last and columns first..last:
// cell texts separated by a tab, rows by a carriage return. Hidden columns
// are left out: what is copied is what is seen.
std::string ClipText(const ChannelTable& table, const ChannelGrid& grid, int firstRow, int lastRow, int firstColumn,
                     int lastColumn);

// Pastes `text` into the cell of `channel` (0-based) and `column`. Every
// refusal changes nothing: an empty text, a channel that is not programmed
// (but for Chn), a text that is not one of the column's texts, an
// unavailable signalling code, No to the copy question. `flags` limit a
// channel copy; `prompter` asks message 53 first.
EditResult PasteText(RadioData& data, int channel, int column, std::string_view text, const VisibilityFlags& flags,
                     Prompter& prompter);

// Copies channel `source` onto channel `dest` (both 0-based), restricted to
// the fields of the set flags. The destination takes the source's
// programmed bit (channel 1 stays programmed); a destination left not
// programmed is no priority channel any more.
void CopyChannel(RadioData& data, int source, int dest, const VisibilityFlags& flags);

// A decimal number at the start of `text` after blanks, with its sign, as
// the number columns read pasted text; values beyond +-9999 stay there.
// Nothing when no digit follows.
std::optional<int> LeadingNumber(std::string_view text);

}  // namespace tq47
