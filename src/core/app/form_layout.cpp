/*
 * Recomputes the main form's control rectangles for a new client size, and formats the header
 * panel's six value texts. LayoutForm starts from a copy of the first layout rather than the
 * previous result, so repeated resizes do not drift. The frames and grid are stretched first, then
 * the header labels and values are placed in three equal columns.
 */
#include "core/app/form_layout.h"

#include <algorithm>
#include <cstdio>

#include "core/base/translation.h"
#include "core/document/radio_data.h"
#include "core/editor/cell_text.h"

namespace tq47 {

// Translated where they are shown.
const std::array<const char*, kHeaderFields> kHeaderLabels = {N_("Serial No"),  N_("Freq Band"), N_("ProductType"),
                                                              N_("FW Version"), N_("COM Port"),  N_("Printer")};

namespace {

constexpr int kFrameMargin = 15;
constexpr int kLeftLineMargin = 25;
constexpr int kLabelX = 20;
constexpr int kValueGap = 10;

// Clamped at zero, so a window narrower than the control's left edge gives an empty rectangle,
// never a negative width.
void ReachRight(Rect& r, int right) { r.width = std::max(0, right - r.x); }
void ReachBottom(Rect& r, int bottom) { r.height = std::max(0, bottom - r.y); }

}  // namespace

FormLayout LayoutForm(const FormLayout& initial, int cx, int cy) {
    FormLayout out = initial;
    ReachRight(out.headerFrame, cx - kFrameMargin);
    ReachRight(out.gridFrame, cx - kFrameMargin);
    ReachBottom(out.gridFrame, cy - kFrameMargin);
    // The inset is measured on the first layout, so the gap between grid and frame stays the same
    // at every size.
    const int insetRight = initial.gridFrame.Right() - initial.grid.Right();
    const int insetBottom = initial.gridFrame.Bottom() - initial.grid.Bottom();
    ReachRight(out.grid, out.gridFrame.Right() - insetRight);
    ReachBottom(out.grid, out.gridFrame.Bottom() - insetBottom);
    out.leftLine.x = cx - kLeftLineMargin - initial.leftLine.width;

    // Example: cx 640 gives third 203, so the columns start at x 20, 223 and 426, and the first
    // column's values end at 213.
    const int third = (cx - 30) / 3;
    const Rect& serial = initial.labels[0];
    const int valueLeft = initial.values[0].x;
    for (int column = 0; column < 3; ++column) {
        Rect& top = out.labels[column * 2];
        // The top row of each column takes the serial label's y, width and height. The row below
        // keeps its own y and height and only moves across.
        top = {kLabelX + column * third, serial.y, serial.width, serial.height};
        Rect& below = out.labels[column * 2 + 1];
        below.x = top.x;
        below.width = top.width;
        for (int row = 0; row < 2; ++row) {
            Rect& value = out.values[column * 2 + row];
            value.x = valueLeft + column * third;
            ReachRight(value, kLabelX + (column + 1) * third - kValueGap);
        }
    }
    return out;
}

std::array<std::string, kHeaderFields> HeaderTexts(const RadioData& data, int comPort, const std::string& printer) {
    char buf[64];
    std::array<std::string, kHeaderFields> t;
    // The serial is left-justified and padded to at least 8 characters. buf holds at most 63
    // characters, so a longer serial is cut.
    std::snprintf(buf, sizeof buf, "%-8s", data.identification.serial.c_str());
    t[0] = buf;
    t[1] = BandText(data.hardware);
    std::snprintf(buf, sizeof buf, "%-13s", "TR-640");
    t[2] = buf;
    t[3] = FirmwareText(data.identification.firmware);
    std::snprintf(buf, sizeof buf, "COM%d", comPort);
    t[4] = buf;
    t[5] = printer;
    return t;
}

}  // namespace tq47
