#include "core/interchange/compare.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/document/image_compare.h"
#include "core/image/data_file.h"

namespace tq47 {

namespace {

// The TX offset as the file stores it, for two offsets whose usual text is
// the same: the shortest decimal that tells doubles apart, or the stored
// bits when even that does not (two NaNs).
std::string ExactTxOffset(double mhz) {
    char text[48];
    std::snprintf(text, sizeof text, "%.17g MHz", mhz);
    return text;
}
std::string TxOffsetBits(double mhz) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &mhz, sizeof bits);
    char text[32];
    std::snprintf(text, sizeof text, "bits 0x%016llX", static_cast<unsigned long long>(bits));
    return text;
}

}  // namespace

std::vector<Difference> CompareDocuments(const RadioData& first, const RadioData& second) {
    std::vector<Difference> out;
    for (ImageDifference& d : ListDifferences(first.image, second.image, true))
        out.push_back({std::move(d.where), std::move(d.radio), std::move(d.expected)});
    if (std::memcmp(&first.txOffset, &second.txOffset, sizeof(double)) != 0) {
        Difference d{"TX offset", TxOffsetText(first.txOffset), TxOffsetText(second.txOffset)};
        if (d.first == d.second) d = {"TX offset", ExactTxOffset(first.txOffset), ExactTxOffset(second.txOffset)};
        if (d.first == d.second) d = {"TX offset", TxOffsetBits(first.txOffset), TxOffsetBits(second.txOffset)};
        out.push_back(std::move(d));
    }
    return out;
}

std::string DifferenceLine(const Difference& d) {
    if (d.first.empty() && d.second.empty()) return d.where;
    return d.where + ": " + d.first + " -> " + d.second;
}

}  // namespace tq47
