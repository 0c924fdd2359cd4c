// The main form: the header panel's texts and where its controls go when
// the window is resized.
#pragma once

#include <array>
#include <string>

namespace tq47 {

struct RadioData;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

// The header panel is three columns of two label/value rows:
// column 0 "Serial No" / "Freq Band", column 1 "ProductType" / "FW Version",
// column 2 "COM Port" / "Printer". Index = column * 2 + row.
constexpr int kHeaderFields = 6;
extern const std::array<const char*, kHeaderFields> kHeaderLabels;

struct FormLayout {
    Rect headerFrame;
    std::array<Rect, kHeaderFields> labels;
    std::array<Rect, kHeaderFields> values;
    Rect groupLine;
    Rect leftLine;
    Rect gridFrame;
    Rect grid;
};

// The layout for a client width `cx` and height `cy`, from the form as it
// was first laid out: the frames reach to 15 pixels short of the right edge
// (the grid frame and the grid also of the bottom), the left line ends 25
// pixels from the right edge, and the header columns share (cx - 30) / 3.
// The grid keeps its inset inside its frame.
FormLayout LayoutForm(const FormLayout& initial, int cx, int cy);

// The header values, in label order. (The group and left lines are the
// channel editor's: GroupLine and LeftLine.)
std::array<std::string, kHeaderFields> HeaderTexts(const RadioData& data, int comPort, const std::string& printer);

}  // namespace tq47
