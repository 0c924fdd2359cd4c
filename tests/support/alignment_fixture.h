// A radio's memory for the alignment tests: known bases, D/A value and
// settings, and a few channels that differ in what alignment cares about.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/alignment/alignment_state.h"
#include "core/document/radio_data.h"
#include "core/link/wire.h"
#include "support/documents.h"

namespace aligntest {

using Bytes = std::vector<std::uint8_t>;

// Base index -> value: high 150; low 110, 120, 130 (also the fixed level);
// maximum deviation 140 wide, 145 narrow; CTCSS 30 wide, 25 narrow; DCS
// 160 wide, 165 narrow.
constexpr std::array<std::uint8_t, 10> kBases = {150, 110, 120, 130, 140, 145, 30, 25, 160, 165};
constexpr std::uint8_t kDa = 77;
constexpr std::uint8_t kSettingA = 16;
constexpr std::uint8_t kMicGainByte = 0x7A;  // MIC gain list position 2

enum Tone { kNoTone = 0, kCtcss = 1, kDcs = 2 };

// Record bytes of channel n: byte 0 (narrow bit 3, high power barred bit 2,
// level code bits 1-0), its sub-audio tone, the receive tone byte's bit 7,
// and the alignment bytes 18, 20, 21, 22, 23.
inline void SetChannel(tq47::RadioData& d, std::size_t n, std::uint8_t byte0, Tone tone,
                       std::array<std::uint8_t, 5> align, bool toneFlag = false) {
    namespace rec = tq47::rec;
    const tq47::Bytes r(d.image.data() + tq47::ChannelRecordOffset(n), tq47::kChannelRecordSize);
    const unsigned code = tone != kNoTone ? 5u : rec::kNoTone;
    r[0] = byte0;
    Write(r, rec::kToneIsDcs, tone == kDcs ? 1u : 0u);
    Write(r, rec::kToneActive, tone != kNoTone ? 3u : 0u);
    Write(r, rec::kTxPowerSave, 0);
    Write(r, rec::kEncodeTone, code);
    Write(r, rec::kRxPowerSave, toneFlag ? 1u : 0u);
    Write(r, rec::kDecodeTone, code);
    for (std::size_t i = 0; i < align.size(); ++i) r[rec::kAlignmentBytes[i]] = align[i];
}

// Group 1 holds channels 1-20, all programmed:
//   channel 1: wide, level code 0, no tone, RX tune 128, offsets 0
//   channel 2: narrow, level code 2, CTCSS, RX tune 100, offsets -5, +3, -16, +5
//   channel 3: wide, level code 3, DCS, high power barred, RX tune 0,
//              offsets +127, -127, 0, -1
//   channel 4: wide, level code 1, CTCSS, the tone flag; offsets 0
inline tq47::RadioData AlignDoc() {
    tq47::RadioData d = tq47::test::RadioDocument(20);
    for (std::size_t i = 0; i < kBases.size(); ++i) d.image[tq47::kBaseBytes[i]] = kBases[i];
    d.image[tq47::kDaByte] = kDa;
    Write(d.image, tq47::PowerMiscBlock::kBeepLevel, kSettingA);
    Write(d.image, tq47::PowerMiscBlock::kMicGain, kMicGainByte);
    SetChannel(d, 0, 0x00, kNoTone, {128, 0, 0, 0, 0});
    SetChannel(d, 1, 0x0A, kCtcss, {100, 0x85, 0x03, 0x90, 0x05});
    SetChannel(d, 2, 0x07, kDcs, {0, 0x7F, 0xFF, 0x00, 0x81});
    SetChannel(d, 3, 0x01, kCtcss, {90, 0, 0, 0, 0}, true);
    tq47::StoreAdjustmentChecksum(d.image);
    tq47::LoadAllFromImage(d);
    return d;
}

// A state on channel n (0-based) of group 1.
inline void OnChannel(tq47::CAlignment& s, int n) {
    s.LoadState(0);
    s.MoveTo(0, n);
}

// A command frame's bytes.
inline Bytes F(std::uint8_t command, std::initializer_list<std::uint8_t> payload = {}) {
    return tq47::wire::CommandFrame(command, std::span(payload.begin(), payload.size()));
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace aligntest
