// The main frame's rules: its title, the clock pane, the window size limits,
// the Get Started and About texts, and what closing the window does.
#pragma once

#include <string>

namespace tq47 {

class CTQ47Doc;

// The frame's own title: string 129, or in maintenance mode the first part
// of string 128 ("TQ47Win for TR-640(M)").
std::string FrameTitle(bool maintenance);
// The window title: the document's title (its current file name) first.
std::string WindowTitle(const std::string& documentTitle, bool maintenance);

// The clock pane: " %i:%02i" of the local hour and minute.
std::string ClockText(int hour, int minute);

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

constexpr Size kDefaultWindowSize{640, 540};

// The size the window is created with from the stored "CX" and "CY": no
// larger than the maximized screen, no smaller than 640 x 540 unless the
// screen itself is smaller.
Size InitialWindowSize(Size stored, Size maximizedScreen);
// The smallest size the user can drag the window to.
Size MinimumTrackSize(Size maximizedScreen);

// The Get Started text: strings 100 to 112 with a blank line before 103,
// 104, 107 and 110.
std::string GetStartedText();
// "TQ47 Ver1.18w".
std::string AboutVersionText();

// Closing the main window. While a print job runs the question is never
// asked; a modified document then keeps the window open, since closing would
// drop the changes unasked. Otherwise a modified document asks the
// save-changes question, and Cancel (or a save that did not happen) keeps the
// window open.
enum class CloseDecision { kClose, kKeepOpen };
CloseDecision DecideClose(CTQ47Doc& doc, bool printing);

}  // namespace tq47
