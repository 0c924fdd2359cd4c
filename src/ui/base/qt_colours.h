// The desktop palette as the core's plain colours and back, for the views
// that paint by the core's colour rules.
#pragma once

#include <QColor>
#include <QPalette>

#include "core/base/contrast.h"

inline tq47::Rgb ToRgb(const QColor& c) {
    const QColor rgb = c.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue()), static_cast<std::uint8_t>(rgb.alpha())};
}

inline QColor ToQColor(tq47::Rgb c) { return QColor(c.r, c.g, c.b, c.a); }

// One colour group of `palette`.
inline tq47::PaletteColours PaletteColoursOf(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active) {
    using tq47::PaletteRole;
    tq47::PaletteColours colours;
    const auto set = [&](PaletteRole role, QPalette::ColorRole qt) { colours[role] = ToRgb(palette.color(group, qt)); };
    set(PaletteRole::kWindow, QPalette::Window);
    set(PaletteRole::kWindowText, QPalette::WindowText);
    set(PaletteRole::kBase, QPalette::Base);
    set(PaletteRole::kText, QPalette::Text);
    set(PaletteRole::kButton, QPalette::Button);
    set(PaletteRole::kButtonText, QPalette::ButtonText);
    set(PaletteRole::kHighlight, QPalette::Highlight);
    set(PaletteRole::kHighlightedText, QPalette::HighlightedText);
    set(PaletteRole::kToolTipBase, QPalette::ToolTipBase);
    set(PaletteRole::kToolTipText, QPalette::ToolTipText);
    set(PaletteRole::kPlaceholderText, QPalette::PlaceholderText);
    return colours;
}
