#include "core/editor/grid_colours.h"

namespace tq47 {

GridStateRoles RolesOf(GridState state) {
    switch (state) {
    case GridState::kProgrammed: return {PaletteRole::kText, PaletteRole::kBase};
    case GridState::kNotProgrammed: return {PaletteRole::kPlaceholderText, PaletteRole::kBase};
    case GridState::kSelected: return {PaletteRole::kHighlightedText, PaletteRole::kHighlight};
    case GridState::kHeader: return {PaletteRole::kButtonText, PaletteRole::kButton};
    }
    return {PaletteRole::kText, PaletteRole::kBase};
}

GridState CellState(RowColour colour, bool selected) {
    if (selected) return GridState::kSelected;
    return colour == RowColour::kWindowText ? GridState::kProgrammed : GridState::kNotProgrammed;
}

TextColours GridColours(const PaletteColours& palette, GridState state) {
    const GridStateRoles roles = RolesOf(state);
    Rgb background = palette[roles.background];
    background.a = 255;
    if (state == GridState::kNotProgrammed) {
        // Dimmed as the desktop dims placeholder texts, as far as it stays legible.
        return {DimmedText(palette[roles.text], palette[PaletteRole::kText], background), background};
    }
    // A header is a button; a cell text that fails on the base may still
    // read in the window's text colour.
    const Rgb second = state == GridState::kHeader ? palette[PaletteRole::kWindowText] : palette[PaletteRole::kText];
    return {ReadableText(palette[roles.text], background, {second}), background};
}

}  // namespace tq47
