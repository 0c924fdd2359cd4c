/*
 * Tests the contrast arithmetic and the colour pickers built on it. ContrastRatio and
 * RelativeLuminance are checked against fixed numbers. ReadableText and DimmedText are checked
 * against the kMinimumTextContrast floor. GridColours and FieldColours, which take a whole palette
 * and a grid or field state, are then run over three shared palettes. Hex and Name let every case
 * be written and reported as "#rrggbb/alpha", so a failed comparison prints colours a maintainer
 * can read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/base/contrast.h"
#include "core/editor/grid_colours.h"
#include "core/settings/field_colours.h"

namespace {

using tq47::ContrastRatio;
using tq47::GridState;
using tq47::kMinimumTextContrast;
using tq47::PaletteColours;
using tq47::PaletteRole;
using tq47::Rgb;

// Takes the red, green and blue bytes from a 0xRRGGBB value by shifting, and each cast keeps only
// the low eight bits. For example, 0x2A82DA gives r=0x2A, g=0x82 and b=0xDA. The alpha defaults to
// 255, which is fully opaque.
constexpr Rgb Hex(unsigned value, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), alpha};
}

std::string Name(Rgb c) {
    char text[16];
    // The longest output is '#', six hex digits, '/', three alpha digits and the terminating NUL,
    // which is 12 bytes, so 16 always fits.
    std::snprintf(text, sizeof text, "#%02x%02x%02x/%u", c.r, c.g, c.b, static_cast<unsigned>(c.a));
    return text;
}

// The expected ratios fit (lighter luminance + 0.05) / (darker + 0.05). For black and white that
// is 1.05 / 0.05 = 21, and a colour against itself gives 1, whichever argument comes first.
TEST(BaseContrast, RatioOfKnownPairs) {
    const struct {
        Rgb one, other;
        double ratio;
    } cases[] = {
        {Hex(0x000000), Hex(0xFFFFFF), 21.0},
        {Hex(0xFFFFFF), Hex(0x000000), 21.0},  // either order
        {Hex(0xFFFFFF), Hex(0xFFFFFF), 1.0},
        {Hex(0x777777), Hex(0xFFFFFF), 4.48},  // just misses 4.5:1
        {Hex(0x767676), Hex(0xFFFFFF), 4.54},  // the lightest grey that reads on white
        {Hex(0xFF0000), Hex(0xFFFFFF), 4.00},
        {Hex(0x0000FF), Hex(0xFFFFFF), 8.59},
        {Hex(0xFFFFFF), Hex(0x2A82DA), 3.96},  // white on a common dark theme's highlight
        {Hex(0xFFFFFF), Hex(0x2A2A2A), 14.35},
        // The opacity plays no part in the ratio itself.
        {Hex(0x777777, 10), Hex(0xFFFFFF), 4.48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.one) + " on " + Name(c.other));
        // Expected ratios are written to two decimals, so a tolerance of 0.005 accepts any value
        // that rounds to them.
        EXPECT_NEAR(ContrastRatio(c.one, c.other), c.ratio, 0.005);
    }
    // The linear part of the sRGB curve (channel 10 -> 10/255/12.92) and its power part.
    EXPECT_NEAR(tq47::RelativeLuminance(Hex(0x0A0A0A)), 10 / 255.0 / 12.92, 1e-9);
    // A channel of 0x80 (128/255, about 0.502) lies above the linear segment, so this exercises
    // the power curve of the sRGB formula.
    EXPECT_NEAR(tq47::RelativeLuminance(Hex(0x808080)), 0.21586, 1e-5);
    // With red and blue at zero, only green's weight in the luminance sum remains, so pure green
    // yields exactly that weight.
    EXPECT_NEAR(tq47::RelativeLuminance(Hex(0x00FF00)), 0.7152, 1e-9);
}

// From the cases: the preferred colour is kept when it reaches the floor, otherwise the case's
// fallback is used if it reads, and otherwise black or white. The braced second candidate pair
// starts with a mid grey that reads on none of these backgrounds. A translucent preferred colour
// is judged and returned as painted over the background: black at alpha 200 on white becomes 255 ×
// (1 − 200/255) = 55 = 0x37 per channel.
TEST(BaseContrast, ReadableTextKeepsWhatReadsAndReplacesWhatDoesNot) {
    const struct {
        Rgb preferred, background, fallback, expected;
    } cases[] = {
        {Hex(0x767676), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x767676)},
        {Hex(0x777777), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x000000)},
        {Hex(0x777777), Hex(0xFFFFFF), Hex(0x333333), Hex(0x333333)},
        {Hex(0xFFFFFF), Hex(0x2A82DA), Hex(0xEEEEEE), Hex(0x000000)},
        {Hex(0x000000), Hex(0x2A2A2A), Hex(0x000000), Hex(0xFFFFFF)},
        {Hex(0x000000), Hex(0x2A2A2A), Hex(0xDDDDDD), Hex(0xDDDDDD)},
        // Half-transparent black on white paints as #808080: too light.
        {Hex(0x000000, 128), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x000000)},
        {Hex(0x000000, 200), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x373737)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.preferred) + " on " + Name(c.background));
        const Rgb got = tq47::ReadableText(c.preferred, c.background, {Hex(0x808080), c.fallback});
        EXPECT_EQ(Name(got), Name(c.expected));
        // Whichever candidate wins, the returned colour must meet the minimum contrast against the
        // background.
        EXPECT_GE(ContrastRatio(got, c.background), kMinimumTextContrast);
    }
    // Black or white reads on any background.
    for (unsigned grey = 0; grey <= 0xFF; grey += 5) {
        // Multiplying by 0x010101 copies the grey byte into all three channels; 0x7D becomes
        // 0x7D7D7D. Stepping by 5 covers 0 through 255.
        const Rgb background = Hex(grey * 0x010101);
        // The preferred colour equals the background, so it never reads and is always replaced.
        // The worst case is the grey where black and white do equally well: (L+0.05)² = 1.05 ×
        // 0.05 gives L+0.05 ≈ 0.229, a ratio of about 4.58.
        EXPECT_GE(ContrastRatio(tq47::ReadableText(background, background), background), 4.58) << grey;
    }
}

// DimmedText must reach the floor and stay visibly below the normal text, under 0.8 of the text's
// own contrast. That covers both a too-faint placeholder and one copied from a theme of the other
// brightness.
TEST(BaseContrast, DimmedTextStaysDimButReadable) {
    const struct {
        Rgb dimmed, text, background;
    } cases[] = {
        {Hex(0x000000, 128), Hex(0x000000), Hex(0xFFFFFF)},  // a light theme's placeholder
        {Hex(0x000000, 128), Hex(0xFFFFFF), Hex(0x2A2A2A)},  // left over from a light theme
        {Hex(0xFFFFFF, 128), Hex(0xFFFFFF), Hex(0x2A2A2A)}, {Hex(0x2A2A2A), Hex(0xFFFFFF), Hex(0x2A2A2A)},  // invisible
        {Hex(0x595959), Hex(0x000000), Hex(0xFFFFFF)},  // already reads: kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.dimmed) + " / " + Name(c.text) + " on " + Name(c.background));
        const Rgb got = tq47::DimmedText(c.dimmed, c.text, c.background);
        EXPECT_GE(ContrastRatio(got, c.background), kMinimumTextContrast);
        // Still dimmer than the text, unless it had to become the text.
        EXPECT_LE(ContrastRatio(got, c.background), ContrastRatio(c.text, c.background));
        EXPECT_LT(ContrastRatio(got, c.background), 0.8 * ContrastRatio(c.text, c.background));
    }
    // 0x595959 on white is about 7:1. That reads and is under 0.8 × 21 = 16.8 for black text, so
    // it is returned unchanged.
    EXPECT_EQ(tq47::DimmedText(Hex(0x595959), Hex(0x000000), Hex(0xFFFFFF)), Hex(0x595959));
}

// A light desktop, a typical dark one (with white selected text and a white
// tooltip background, which do not read) and a high-contrast one.
PaletteColours Palette(Rgb window, Rgb windowText, Rgb base, Rgb text, Rgb highlight, Rgb highlightedText,
                       Rgb toolTipBase, Rgb toolTipText, Rgb placeholder) {
    // Only the roles set here are filled in; the test leaves other roles at whatever
    // PaletteColours starts with.
    PaletteColours p;
    p[PaletteRole::kWindow] = window;
    p[PaletteRole::kWindowText] = windowText;
    p[PaletteRole::kBase] = base;
    p[PaletteRole::kText] = text;
    // Buttons take the window colours, so each theme needs only nine arguments.
    p[PaletteRole::kButton] = window;
    p[PaletteRole::kButtonText] = windowText;
    p[PaletteRole::kHighlight] = highlight;
    p[PaletteRole::kHighlightedText] = highlightedText;
    p[PaletteRole::kToolTipBase] = toolTipBase;
    p[PaletteRole::kToolTipText] = toolTipText;
    p[PaletteRole::kPlaceholderText] = placeholder;
    return p;
}

const PaletteColours kLight = Palette(Hex(0xEFEFEF), Hex(0x000000), Hex(0xFFFFFF), Hex(0x000000), Hex(0x308CC6),
                                      Hex(0xFFFFFF), Hex(0xFFFFDC), Hex(0x000000), Hex(0x000000, 128));
// The dark theme's tooltip base and tooltip text are both white, which feeds the "dark editing"
// field case below.
const PaletteColours kDark = Palette(Hex(0x353535), Hex(0xFFFFFF), Hex(0x2A2A2A), Hex(0xFFFFFF), Hex(0x2A82DA),
                                     Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x000000, 128));
// Yellow text, a cyan highlight with black selected text, and green placeholder text, all on
// black.
const PaletteColours kHighContrast = Palette(Hex(0x000000), Hex(0xFFFFFF), Hex(0x000000), Hex(0xFFFF00), Hex(0x00FFFF),
                                             Hex(0x000000), Hex(0x000000), Hex(0xFFFFFF), Hex(0x00FF00));

// For each theme and each of the four grid states, the text must read on the background. The
// background must be exactly the palette colour of the state's background role, so only the text
// colour is ever adjusted.
TEST(GridColours, EveryStateReadsOnEveryTheme) {
    const struct {
        const char* name;
        const PaletteColours& palette;
    } themes[] = {{"light", kLight}, {"dark", kDark}, {"high contrast", kHighContrast}};
    for (const auto& theme : themes) {
        for (const GridState state :
             {GridState::kProgrammed, GridState::kNotProgrammed, GridState::kSelected, GridState::kHeader}) {
            SCOPED_TRACE(std::string(theme.name) + " state " + std::to_string(static_cast<int>(state)));
            const tq47::TextColours colours = tq47::GridColours(theme.palette, state);
            EXPECT_GE(ContrastRatio(colours.text, colours.background), kMinimumTextContrast);
            // RolesOf maps a state to the palette roles it draws from; comparing with that role's
            // entry pins the background down.
            EXPECT_EQ(colours.background, theme.palette[tq47::RolesOf(state).background]);
        }
        // Programmed and not programmed stay told apart.
        EXPECT_NE(tq47::GridColours(theme.palette, GridState::kProgrammed).text,
                  tq47::GridColours(theme.palette, GridState::kNotProgrammed).text)
            << theme.name;
    }
    // The palette's own colours wherever they read.
    EXPECT_EQ(tq47::GridColours(kDark, GridState::kProgrammed).text, Hex(0xFFFFFF));
    // Yellow on black already reads, so the palette's own text colour survives.
    EXPECT_EQ(tq47::GridColours(kHighContrast, GridState::kProgrammed).text, Hex(0xFFFF00));
    EXPECT_EQ(tq47::GridColours(kHighContrast, GridState::kNotProgrammed).text, Hex(0x00FF00));
    EXPECT_EQ(tq47::GridColours(kLight, GridState::kHeader).text, Hex(0x000000));
    // White on the dark theme's blue does not read: black does.
    EXPECT_EQ(tq47::GridColours(kDark, GridState::kSelected).text, Hex(0x000000));
}

TEST(GridColours, RowColourAndSelectionPickTheState) {
    using tq47::RowColour;
    EXPECT_EQ(tq47::CellState(RowColour::kWindowText, false), GridState::kProgrammed);
    EXPECT_EQ(tq47::CellState(RowColour::kInactiveCaptionText, false), GridState::kNotProgrammed);
    EXPECT_EQ(tq47::CellState(RowColour::kWindowText, true), GridState::kSelected);
    EXPECT_EQ(tq47::CellState(RowColour::kInactiveCaptionText, true), GridState::kSelected);
    // Not-programmed rows draw from the placeholder role, which is half-transparent black in the
    // light and dark palettes. That is why DimmedText's cases above matter for the grid.
    EXPECT_EQ(tq47::RolesOf(GridState::kNotProgrammed).text, PaletteRole::kPlaceholderText);
    EXPECT_EQ(tq47::RolesOf(GridState::kSelected).background, PaletteRole::kHighlight);
}

// From the cases, the display state uses the window background and the editing state uses the
// tooltip background. The text is the window text if it reads, else the tooltip text, else black
// or white.
TEST(FieldColours, WindowTextOnTheStateBackgroundOrTheTooltipText) {
    using tq47::FieldState;
    const struct {
        const char* name;
        const PaletteColours& palette;
        FieldState state;
        tq47::TextColours expected;
    } cases[] = {
        {"light display", kLight, FieldState::kDisplay, {Hex(0x000000), Hex(0xEFEFEF)}},
        {"light editing", kLight, FieldState::kEditing, {Hex(0x000000), Hex(0xFFFFDC)}},
        {"dark display", kDark, FieldState::kDisplay, {Hex(0xFFFFFF), Hex(0x353535)}},
        // White text on the white tooltip background: neither the window's
        // text nor the tooltip's reads, black does.
        {"dark editing", kDark, FieldState::kEditing, {Hex(0x000000), Hex(0xFFFFFF)}},
        {"high contrast editing", kHighContrast, FieldState::kEditing, {Hex(0xFFFFFF), Hex(0x000000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Results are compared through Name so a mismatch prints both colours in hex.
        const tq47::TextColours got = tq47::FieldColours(c.palette, c.state);
        EXPECT_EQ(Name(got.text), Name(c.expected.text));
        EXPECT_EQ(Name(got.background), Name(c.expected.background));
    }
    // A light yellow tooltip background where the dark theme's white window text fails but
    // 0x202020 tooltip text reads. It shows the tooltip text is the second choice.
    PaletteColours tooltip = kDark;
    tooltip[PaletteRole::kToolTipBase] = Hex(0xFFFFDC);
    tooltip[PaletteRole::kToolTipText] = Hex(0x202020);
    EXPECT_EQ(Name(tq47::FieldColours(tooltip, FieldState::kEditing).text), Name(Hex(0x202020)));
}

}  // namespace
