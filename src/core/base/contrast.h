// Colours of the desktop palette as plain sRGB values, and how legible a
// text colour is on a background: the relative luminance and contrast ratio
// of WCAG 2, and the rules that keep a text at 4.5:1 or better whatever the
// desktop's theme (light, dark, high contrast).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tq47 {

// 8-bit sRGB channels and an opacity (255 = opaque).
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Rgb&) const = default;
};

// 0 (black) to 1 (white), from the linearised channels; the opacity is ignored.
double RelativeLuminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 to 21, either order.
double ContrastRatio(Rgb one, Rgb other);
// What a text needs on its background to read well (WCAG 2, level AA).
inline constexpr double kMinimumTextContrast = 4.5;

// `over` painted on the opaque `under`, its opacity mixed in the way painters
// blend (per channel, in sRGB); opaque result.
Rgb Composite(Rgb over, Rgb under);
// `from` moved `fraction` (0..1) of the way to `to`; opaque result.
Rgb Mix(Rgb from, Rgb to, double fraction);

// `preferred` when it reads on `background`, else the first of `fallbacks`
// that does, else black or white, whichever reads better (one of them always
// reaches 4.58:1). Translucent colours count as painted on the background.
Rgb ReadableText(Rgb preferred, Rgb background, std::initializer_list<Rgb> fallbacks = {});

// A dimmed text: `dimmed` painted on `background` when it still reads, else
// moved towards the readable form of `text` just far enough that it does.
Rgb DimmedText(Rgb dimmed, Rgb text, Rgb background);

// The desktop palette's roles the window paints with, one colour group.
enum class PaletteRole {
    kWindow,
    kWindowText,
    kBase,
    kText,
    kButton,
    kButtonText,
    kHighlight,
    kHighlightedText,
    kToolTipBase,
    kToolTipText,
    kPlaceholderText,
    kCount,
};

struct PaletteColours {
    std::array<Rgb, static_cast<std::size_t>(PaletteRole::kCount)> colours{};
    Rgb& operator[](PaletteRole role) { return colours[static_cast<std::size_t>(role)]; }
    const Rgb& operator[](PaletteRole role) const { return colours[static_cast<std::size_t>(role)]; }
};

// A text colour and the background it is painted on.
struct TextColours {
    Rgb text;
    Rgb background;
    bool operator==(const TextColours&) const = default;
};

}  // namespace tq47
