// One plan, many radios. A plan (a document made for one radio, or for
// none) goes into another radio's own document: the plan's groups,
// channels, tags, signalling and settings; the radio's identification and
// tuning block (serial number, segment table), option unit, market code,
// hardware parameters and adjustment words stay the radio's. Every
// channel's frequencies are then set as typing them would set them, so its
// tuning bytes come from the radio's segment table, or stay the radio's own
// where no segment holds the frequency.
#pragma once

#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47 {

struct PlanResult {
    std::string error;               // refused: the bands differ, ...
    std::vector<std::string> notes;  // frequencies the radio keeps otherwise than the plan says
    // A plan made for another option unit: the units named, then each
    // channel column, group value and setting that does not carry over.
    std::vector<std::string> warnings;
    bool Ok() const { return error.empty(); }
};

// `radio` becomes the plan applied to it (working objects and image) when
// Ok(); it stays as it was otherwise. The working objects of both must have
// been stored into their images.
PlanResult ApplyPlan(const RadioData& plan, RadioData& radio);

}  // namespace tq47
