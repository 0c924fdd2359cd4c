// The single actions on a grid cell (Space or a double click): toggles,
// cycles, the priority action, the tone kind step; F3's DCS complement; and
// the pickers the Dec, Enc, SC, SQ and Page/Sig cells open, with the value a
// picker returns stored back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/editor/cell_edit.h"

namespace tq47 {

// Columns whose action opens a picker instead of changing the cell at once.
bool ColumnOpensPicker(int column);

// The action of a cell that opens no picker. A channel that is not
// programmed takes only the Chn action. Refused: Encr with the radio's
// no-encryption flag, Opt without the SUBSIG unit, LCHK without DCS.
EditResult ColumnAction(RadioData& data, int channel, int column);

// Pri: the channel becomes its group's priority channel, or stops being it.
// A channel in no group is refused with message 54.
EditResult PriorityAction(RadioData& data, int channel);

// F3 on Dec or Enc of a programmed DCS channel: the code becomes its
// complement (bit 7 kept). Codes beyond the table are left alone.
EditResult ComplementDcs(RadioData& data, int channel, int column);

// The signalling codes a channel may take now: none at all with no option
// unit and no DTMF receiver; 0 to 3 with SCM-150 and SCMD-250; otherwise 0
// and each code 1 to 10 whose entry of the signalling code table is not
// empty (every code with SUBSIG).
std::vector<int> AvailableSignallingCodes(const RadioData& data);
// Sets byte 3 bits 4-0 for code n (bit 4 marks a code), and switches ANI off
// for a code with SUBSIG, SCM-150 or SCMD-250.
void SetSignallingCode(ChannelEntry& entry, int code, int optionType);
bool SignallingCutsAni(int optionType);  // SUBSIG, SCM-150, SCMD-250

// A list picker: its items, the value each stands for, the item of the
// channel's present value (-1 when that value is not offered: nothing is
// selected then, and OK without a selection changes nothing).
struct Picker {
    std::string caption;
    int columnWidth = 0;  // pixels of one column of the list
    std::vector<std::string> items;
    std::vector<int> values;
    int selected = -1;
    int helpContext = 0;

    // The value item `row` stands for; nothing for no item.
    std::optional<int> ValueOf(int row) const;
    int RowOf(int value) const;  // -1 when not offered
};

// How a picker's list is laid out: columns filled top to bottom, at most
// `maxRows` items a column, and every column in view at once, so nothing
// is out of sight behind a sideways scroll. A column is the picker's width
// unless the widest item (`widestItem` pixels, margins included) needs more.
struct PickerLayout {
    int rows = 0;
    int columns = 0;
    int columnWidth = 0;
    int Width() const { return columns * columnWidth; }
};
PickerLayout LayOutPicker(const Picker& picker, int widestItem, int maxRows = 12);

Picker TonePicker(int kind, int code, int column);
Picker ScanPicker(int attribute);
Picker SquelchPicker(int nibble);
Picker SignallingPicker(const RadioData& data, int code);

// The picker the action of a cell opens, or nothing with `refusal` set when
// it opens none (a channel that is not programmed, Dec or Enc without a
// tone kind).
std::optional<Picker> PickerFor(const RadioData& data, int channel, int column, EditResult& refusal);

// Stores a value a picker returned: Dec (and Enc with it when both were
// Off), Enc, the scan attribute, the squelch nibble or the signalling code.
// A value the column cannot hold is refused.
EditResult ApplyPicked(RadioData& data, int channel, int column, int value);

}  // namespace tq47
