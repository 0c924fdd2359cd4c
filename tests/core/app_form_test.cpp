// The main form: header texts, group and left lines, layout on resize, and
// the lock-key indicators.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/form_layout.h"
#include "core/app/lock_keys.h"
#include "core/document/radio_data.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

FormLayout SampleForm() {
    FormLayout f;
    f.headerFrame = {10, 5, 600, 60};
    for (int k = 0; k < kHeaderFields; ++k) {
        f.labels[k] = {14 + (k / 2) * 200, 15 + (k % 2) * 22, 70, 18};
        f.values[k] = {90 + (k / 2) * 200, 14 + (k % 2) * 22, 100, 20};
    }
    f.groupLine = {20, 72, 300, 18};
    f.leftLine = {450, 72, 140, 18};
    f.gridFrame = {10, 95, 600, 300};
    f.grid = {16, 101, 588, 288};
    return f;
}

TEST(AppFormLayout, ResizeFollowsTheFormRules) {
    for (int cx : {640, 1001}) {
        SCOPED_TRACE(cx);
        const FormLayout f = LayoutForm(SampleForm(), cx, 500);
        const int third = (cx - 30) / 3;
        EXPECT_EQ(f.headerFrame, (Rect{10, 5, cx - 15 - 10, 60}));
        EXPECT_EQ(f.gridFrame, (Rect{10, 95, cx - 15 - 10, 500 - 15 - 95}));
        EXPECT_EQ(f.grid.Right(), f.gridFrame.Right() - 6);
        EXPECT_EQ(f.grid.Bottom(), f.gridFrame.Bottom() - 6);
        EXPECT_EQ(f.leftLine, (Rect{cx - 25 - 140, 72, 140, 18}));
        EXPECT_EQ(f.groupLine, SampleForm().groupLine);
        for (int column = 0; column < 3; ++column) {
            const Rect& top = f.labels[column * 2];
            const Rect& below = f.labels[column * 2 + 1];
            EXPECT_EQ(top, (Rect{20 + column * third, 15, 70, 18}));
            EXPECT_EQ(below, (Rect{20 + column * third, 37, 70, 18}));
            for (int row = 0; row < 2; ++row) {
                const Rect& v = f.values[column * 2 + row];
                EXPECT_EQ(v.x, 90 + column * third);
                EXPECT_EQ(v.Right(), 20 + (column + 1) * third - 10);
                EXPECT_EQ(v.y, 14 + row * 22);
            }
        }
    }
    // Far too narrow: nothing gets a negative size.
    const FormLayout tiny = LayoutForm(SampleForm(), 20, 20);
    EXPECT_GE(tiny.gridFrame.height, 0);
    EXPECT_GE(tiny.values[5].width, 0);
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
