// Which column groups of the grid show: the sixteen column visibility flags,
// their View > Item menu entries and Visible dialog check boxes, and the
// values the settings file may hold for them.
#pragma once

#include <span>

#include "core/editor/cell_text.h"

namespace tq47 {

struct VisibilityItem {
    int flag;               // 0..15
    const char* menuText;   // View > Item entry
    const char* checkText;  // the Visible dialog's check box, with its mnemonic (translated where shown)
    int checkId;            // 2701..2716
};
std::span<const VisibilityItem> VisibilityItems();

// The Visible dialog's template: its help context is 0x20000 + this.
constexpr int kVisibleDialogTemplate = 169;

// A flag as read from the settings file: 0 and 1 stand, anything else is
// the flag's default (1, or 0 for Clock Shift and LCHK).
int NormalisedColumnFlag(int flag, int value);

// Enter in the Visible dialog: on a check box it flips that box and the
// dialog stays; on the OK button it takes the boxes.
enum class VisibleEnter { kFlipFocused, kAccept };
VisibleEnter OnVisibleEnter(bool focusOnOkButton);

}  // namespace tq47
