// The colours of a parameter dialog's edit field by state, from the desktop
// palette: in display state the window's text on the window, while editing
// the window's text on the tooltip background (the tooltip's own text where
// the window's does not read there, as on dark themes with light tooltips).
#pragma once

#include "core/base/contrast.h"

namespace tq47 {

enum class FieldState { kDisplay, kEditing };

TextColours FieldColours(const PaletteColours& palette, FieldState state);

}  // namespace tq47
