// Two-tone signalling: the eighteen standard tone groups, the ten-entry
// 2-tone table (the group code bytes with the 2Tone unit) and the 2Tone
// parameters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/settings/dtmf_blocks.h"
#include "core/settings/field_rows.h"

namespace tq47 {

// Tone numbers run from 0 to 239 over the standard groups.
constexpr int kToneNumberEnd = 240;
constexpr int kToneGroupCount = 19;  // group 0 is "OFF        "

struct ToneGroup {
    const char* name;
    int base;                            // tone number of the first tone
    std::span<const char* const> tones;  // "%6s" frequency texts
};

// Group g (1-18); group 0 and unknown groups have no tones.
const ToneGroup& StandardToneGroup(int g);
// The group whose number range holds a tone number (1-18), 0 for none.
int ToneGroupOf(int number);
// Frequency text of a position in a group, "???" past its list.
std::string TwoToneText(int group, int position);
// The tone format a table in the image needs: user defined when it already
// is, or when an entry's two tones have no common standard group.
int ToneFormatOf(const RadioImage& image, int toneFormat);
// The 19 group names, "OFF        " first; "Standard", "User Defined".
ValueList ToneGroupList();
ValueList ToneFormatList();

struct TwoToneTable {
    // Entry n: two bytes from kOffset + 2n.
    static constexpr std::uint16_t kOffset = kGroupCodeTable;
    std::array<TwoToneEntry, kCodeCount> entries{};

    static std::span<const FieldRow<TwoToneTable>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    // Reading decides the tone format: an entry whose tones have no common
    // standard group turns the whole table into user-defined tones.
    void LoadFromImage(const RadioImage& image, int& toneFormat);
    void StoreToImage(RadioImage& image, int toneFormat) const;

    bool operator==(const TwoToneTable&) const = default;
};

struct TwoToneParams {
    std::uint8_t autoReset = 0;
    std::uint8_t groupCall = 0;
    std::uint8_t callTimes = 0;

    static std::span<const FieldRow<TwoToneParams>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    // Auto reset and group call belong to the 2Tone unit: read and written
    // only with it. Call times always.
    void LoadFromImage(const RadioImage& image, int optionType);
    void StoreToImage(RadioImage& image, int optionType) const;

    bool operator==(const TwoToneParams&) const = default;
};

}  // namespace tq47
