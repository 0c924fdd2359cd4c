// The main form: header texts, group and left lines, layout on resize, and
// the lock-key indicators.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "core/app/form_layout.h"
#include "core/app/lock_keys.h"
#include "core/document/radio_data.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

// The form as first laid out. The second row's labels and values have their
// own tops and heights, and the grid sits 6 pixels in from its frame's right
// and 8 from its bottom, so a rule that takes the wrong neighbour shows.
FormLayout SampleForm() {
    FormLayout f;
    f.headerFrame = {10, 5, 600, 60};
    for (int column = 0; column < 3; ++column) {
        f.labels[column * 2] = {14 + column * 200, 15, 70, 18};
        f.labels[column * 2 + 1] = {14 + column * 200, 38, 66, 16};
        f.values[column * 2] = {90 + column * 200, 14, 100, 20};
        f.values[column * 2 + 1] = {92 + column * 200, 37, 100, 19};
    }
    f.groupLine = {20, 72, 300, 18};
    f.leftLine = {450, 72, 140, 18};
    f.gridFrame = {10, 95, 600, 300};
    f.grid = {16, 101, 588, 286};
    return f;
}

// Worked out by hand from the form's rules: frames 15 pixels short of the
// right (and the grid frame of the bottom) edge, the grid keeping its inset,
// the left line's right side 25 from the right edge, header columns a third
// of (cx - 30) wide (integer division: 1001 gives 323), labels from x = 20,
// values from the serial value's left edge (90) to 10 short of the column's end.
struct ResizeCase {
    int cx, cy;
    Rect headerFrame, gridFrame, grid, leftLine;
    std::array<int, 3> labelX;  // top and second-row labels alike
    std::array<int, 3> valueX;  // both rows
    int valueWidth;
};

TEST(AppFormLayout, ResizeFollowsTheFormRules) {
    // clang-format off
    const ResizeCase cases[] = {
        {640, 500, {10, 5, 615, 60}, {10, 95, 615, 390}, {16, 101, 603, 376}, {475, 72, 140, 18},
         {20, 223, 426}, {90, 293, 496}, 123},
        {1001, 700, {10, 5, 976, 60}, {10, 95, 976, 590}, {16, 101, 964, 576}, {836, 72, 140, 18},
         {20, 343, 666}, {90, 413, 736}, 243},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cx);
        const FormLayout f = LayoutForm(SampleForm(), c.cx, c.cy);
        EXPECT_EQ(f.headerFrame, c.headerFrame);
        EXPECT_EQ(f.gridFrame, c.gridFrame);
        EXPECT_EQ(f.grid, c.grid);
        EXPECT_EQ(f.leftLine, c.leftLine);
        EXPECT_EQ(f.groupLine, (Rect{20, 72, 300, 18}));
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            // The second-row label takes the left and right of the one above
            // it, and keeps its own top and height.
            EXPECT_EQ(f.labels[column * 2], (Rect{c.labelX[column], 15, 70, 18}));
            EXPECT_EQ(f.labels[column * 2 + 1], (Rect{c.labelX[column], 38, 70, 16}));
            EXPECT_EQ(f.values[column * 2], (Rect{c.valueX[column], 14, c.valueWidth, 20}));
            EXPECT_EQ(f.values[column * 2 + 1], (Rect{c.valueX[column], 37, c.valueWidth, 19}));
            // A column's values end before the next column's labels begin.
            if (column < 2) {
                EXPECT_LT(f.values[column * 2].Right(), f.labels[column * 2 + 2].x);
            }
        }
    }
    // Far too narrow: nothing gets a negative size.
    const FormLayout tiny = LayoutForm(SampleForm(), 20, 20);
    EXPECT_EQ(tiny.gridFrame.height, 0);
    EXPECT_EQ(tiny.grid.width, 0);
    for (const Rect& v : tiny.values) EXPECT_GE(v.width, 0);
}

TEST(AppFormText, HeaderValues) {
    RadioData data;
    ResetImage(data);
    LoadAllFromImage(data);
    data.identification.serial = "9D010001";
    data.identification.firmware = 118;
    data.hardware.band = kBandVhf;
    data.hardware.channelStepSet = 2;
    auto t = HeaderTexts(data, 3, "Office_Laser");
    EXPECT_EQ(t[0], "9D010001");
    EXPECT_EQ(t[1], "VHF 1.25kHz");
    EXPECT_EQ(t[2], "TR-640       ");
    EXPECT_EQ(t[3], "1.18");
    EXPECT_EQ(t[4], "COM3");
    EXPECT_EQ(t[5], "Office_Laser");
    data.hardware.band = kBandUhf;
    data.hardware.channelStepSet = 0;
    data.identification.firmware = 105;
    t = HeaderTexts(data, 1, "");
    EXPECT_EQ(t[1], "UHF");
    EXPECT_EQ(t[3], "1.05");
}

TEST(AppLockKeys, ReadFromTheKeyboardLeds) {
    test::TempDir leds;
    const auto led = [&](const std::string& name, const char* brightness) {
        std::filesystem::create_directories(leds / name);
        test::WriteBytes(leds / name + "/brightness", std::vector<unsigned char>(brightness, brightness + 2));
    };
    EXPECT_EQ(ReadLockKeys(leds / "none"), LockKeys{});
    led("input3::capslock", "0\n");
    led("input3::numlock", "1\n");
    led("input3::scrolllock", "0\n");
    led("input7::capslock", "1\n");  // a second keyboard
    led("phy0-led", "1\n");
    EXPECT_EQ(ReadLockKeys(leds.Path()), (LockKeys{true, true, false}));
}

}  // namespace
}  // namespace tq47
