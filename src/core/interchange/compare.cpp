#include "core/interchange/compare.h"

#include <cstring>

#include "core/document/image_compare.h"
#include "core/image/data_file.h"

namespace tq47 {

std::vector<Difference> CompareDocuments(const RadioData& first, const RadioData& second) {
    std::vector<Difference> out;
    for (const std::string& line : DescribeDifferences(first.image, second.image, true)) {
        // "where: first -> second"; the values never hold ": " before the
        // arrow's left side is found from the end.
        const std::size_t colon = line.find(": ");
        const std::size_t arrow = line.rfind(" -> ");
        if (colon == std::string::npos || arrow == std::string::npos || arrow < colon) {
            out.push_back({line, "", ""});
            continue;
        }
        out.push_back({line.substr(0, colon), line.substr(colon + 2, arrow - colon - 2), line.substr(arrow + 4)});
    }
    if (std::memcmp(&first.txOffset, &second.txOffset, sizeof(double)) != 0)
        out.push_back({"TX offset", TxOffsetText(first.txOffset), TxOffsetText(second.txOffset)});
    return out;
}

std::string DifferenceLine(const Difference& d) {
    if (d.first.empty() && d.second.empty()) return d.where;
    return d.where + ": " + d.first + " -> " + d.second;
}

}  // namespace tq47
