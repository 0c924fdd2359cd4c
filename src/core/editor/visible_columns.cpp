#include "core/editor/visible_columns.h"

namespace tq47 {
namespace {

constexpr VisibilityItem kItems[kVisibilityFlagCount] = {
    {0, "Pri", "Pr&i", 2701},
    {1, "W/N", "&W/N", 2702},
    {2, "TAG", "&TAG", 2703},
    {3, "Frequency", "&Frequency", 2704},
    {4, "Sub Audio", "S&ub Audio", 2705},
    {5, "Power Save", "Power Sa&ve", 2706},
    {6, "Power", "&Power", 2707},
    {7, "Scan", "&Scan", 2708},
    {8, "TOT", "T&OT", 2709},
    {9, "Squelch", "S&quelch", 2710},
    {10, "ANI", "&ANI", 2711},
    {11, "Encr", "&Encr", 2712},
    {12, "Lock Out", "&Lock Out", 2713},
    {13, "Page/Sig", "Pa&ge/Sig", 2714},
    {14, "Clock Shift", "&Clock Shift", 2715},
    {15, "LCHK", "L&CHK", 2716},
};

}  // namespace

std::span<const VisibilityItem> VisibilityItems() { return kItems; }

int NormalisedColumnFlag(int flag, int value) {
    if (value == 0 || value == 1) return value;
    const VisibilityFlags defaults = DefaultVisibilityFlags();
    return flag >= 0 && flag < kVisibilityFlagCount ? defaults[static_cast<std::size_t>(flag)] : 1;
}

VisibleEnter OnVisibleEnter(bool focusOnOkButton) {
    return focusOnOkButton ? VisibleEnter::kAccept : VisibleEnter::kFlipFocused;
}

}  // namespace tq47
