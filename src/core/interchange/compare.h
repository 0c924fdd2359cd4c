// Differences between two documents, by channel and field, the comparison
// verify uses, and the TX offset beside it: for tq47 diff, File > Compare
// with File and Radio > Compare with Radio.
#pragma once

#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47 {

struct Difference {
    std::string where;   // "channel 12 receive", "TX offset", "image 0x1234 (common area)"
    std::string first;   // the value in the first document (the radio's, when one is the radio)
    std::string second;  // the value in the second
};

// Every difference between the images (the identification and tuning block
// included) and the TX offsets of `first` and `second`. The working objects
// must have been stored into the images.
std::vector<Difference> CompareDocuments(const RadioData& first, const RadioData& second);

// "where: first -> second".
std::string DifferenceLine(const Difference& d);

}  // namespace tq47
