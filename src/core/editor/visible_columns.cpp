/*
 * Keeps one visibility item per column flag, in flag order, shared by the menu and the Visible
 * dialog, plus the rules for a flag value read from settings and for Enter in that dialog.
 */
#include "core/editor/visible_columns.h"

#include "core/base/translation.h"

namespace tq47 {
namespace {

// Entry i has flag i and check box id 2701 + i, so a flag indexes this table directly.
constexpr VisibilityItem kItems[kVisibilityFlagCount] = {
    {0, "Pri", N_("Pr&i"), 2701},
    {1, "W/N", N_("&W/N"), 2702},
    {2, "TAG", N_("&TAG"), 2703},
    {3, "Frequency", N_("&Frequency"), 2704},
    {4, "Sub Audio", N_("S&ub Audio"), 2705},
    {5, "Power Save", N_("Power Sa&ve"), 2706},
    {6, "Power", N_("&Power"), 2707},
    {7, "Scan", N_("&Scan"), 2708},
    {8, "TOT", N_("T&OT"), 2709},
    {9, "Squelch", N_("S&quelch"), 2710},
    {10, "ANI", N_("&ANI"), 2711},
    {11, "Encr", N_("&Encr"), 2712},
    {12, "Lock Out", N_("&Lock Out"), 2713},
    {13, "Page/Sig", N_("Pa&ge/Sig"), 2714},
    {14, "Clock Shift", N_("&Clock Shift"), 2715},
    {15, "LCHK", N_("L&CHK"), 2716},
};

}  // namespace

std::span<const VisibilityItem> VisibilityItems() { return kItems; }

int NormalisedColumnFlag(int flag, int value) {
    if (value == 0 || value == 1) return value;
    const VisibilityFlags defaults = DefaultVisibilityFlags();
    // Any other value falls back to the default: flag 3 with value 7 gives defaults[3], and a flag
    // outside 0..15 gives 1.
    return flag >= 0 && flag < kVisibilityFlagCount ? defaults[static_cast<std::size_t>(flag)] : 1;
}

VisibleEnter OnVisibleEnter(bool focusOnOkButton) {
    return focusOnOkButton ? VisibleEnter::kAccept : VisibleEnter::kFlipFocused;
}

}  // namespace tq47
