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

// A common dark theme, as a desktop sets it: white texts, a blue selection
// with white text on it and white tooltips (neither the selection's nor the
// tooltip's white text reads). For the screenshots and the contrast test.
inline QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}
