/*
 * Computes the frame's title, clock text, window size limits, help texts and close decision as
 * plain values for the window code. The texts come from the string table through StringText and
 * FormatString.
 */
#include "core/app/frame_rules.h"

#include <algorithm>
#include <cstdio>

#include "core/base/string_table.h"
#include "core/document/document.h"

namespace tq47 {

std::string FrameTitle(bool maintenance) {
    if (!maintenance) return StringText(kStrFrameTitle);
    const std::string& tmpl = StringText(kStrDocTemplate);
    // Keeps only the text before the first newline; a template without a newline is used whole.
    return tmpl.substr(0, tmpl.find('\n'));
}

std::string WindowTitle(const std::string& documentTitle, bool maintenance) {
    return documentTitle + " - " + FrameTitle(maintenance);
}

std::string ClockText(int hour, int minute) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %i:%02i", hour, minute);
    return buf;
}

namespace {

// With minimum 640: screen 800 and stored 2000 give 800, and stored 300 gives 640. On a 500-wide
// screen, stored 300 gives 500.
int ClampExtent(int stored, int minimum, int screen) {
    if (stored > screen) return screen;
    if (stored < minimum) return std::min(minimum, screen);
    return stored;
}

}  // namespace

Size InitialWindowSize(Size stored, Size screen) {
    return {ClampExtent(stored.width, kDefaultWindowSize.width, screen.width),
            ClampExtent(stored.height, kDefaultWindowSize.height, screen.height)};
}

Size MinimumTrackSize(Size screen) {
    return {std::min(kDefaultWindowSize.width, screen.width), std::min(kDefaultWindowSize.height, screen.height)};
}

std::string GetStartedText() {
    std::string text;
    for (int id = kStrGetStartedFirst; id <= kStrGetStartedLast; ++id) {
        // The separator is added before the string, so each of these strings starts a new
        // paragraph.
        if (id == 103 || id == 104 || id == 107 || id == 110) text += "\r\n\r\n";
        text += StringText(id);
    }
    return text;
}

std::string AboutVersionText() { return FormatString(kStrVersionLine, StringText(kStrVersion)); }

CloseDecision DecideClose(CTQ47Doc& doc, bool printing) {
    // No question is asked during printing, so a modified document can only keep the window open.
    if (printing) return doc.IsModified() ? CloseDecision::kKeepOpen : CloseDecision::kClose;
    return doc.AskSaveChanges() ? CloseDecision::kClose : CloseDecision::kKeepOpen;
}

}  // namespace tq47
