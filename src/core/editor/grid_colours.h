// The colours the channel grid paints with, from the desktop palette: which
// palette role each state of a cell or header uses, kept legible (4.5:1) on
// any theme. The row colour of a channel picks the state.
#pragma once

#include "core/base/contrast.h"
#include "core/editor/channel_grid.h"

namespace tq47 {

enum class GridState {
    kProgrammed,     // a programmed channel's cell
    kNotProgrammed,  // a channel that is not programmed: dimmed text
    kSelected,       // a selected cell, programmed or not
    kHeader,         // the two fixed header rows, whatever columns are hidden
};

struct GridStateRoles {
    PaletteRole text;
    PaletteRole background;
};
// The palette roles a state is painted in before the legibility rule.
GridStateRoles RolesOf(GridState state);

GridState CellState(RowColour colour, bool selected);

// The text and background of `state`: its roles' colours, the text moved
// to a legible one where the palette's own does not read on the background.
TextColours GridColours(const PaletteColours& palette, GridState state);

}  // namespace tq47
