#include "core/settings/field_colours.h"

namespace tq47 {

TextColours FieldColours(const PaletteColours& palette, FieldState state) {
    Rgb background = palette[state == FieldState::kEditing ? PaletteRole::kToolTipBase : PaletteRole::kWindow];
    background.a = 255;
    // Only the window's and the tooltip's roles: the field paints with its
    // own base and text.
    if (state == FieldState::kDisplay) return {ReadableText(palette[PaletteRole::kWindowText], background), background};
    return {ReadableText(palette[PaletteRole::kWindowText], background, {palette[PaletteRole::kToolTipText]}),
            background};
}

}  // namespace tq47
