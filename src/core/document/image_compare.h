// What differs between the image read from a radio and the image a download
// would write: by field name and channel, not only by offset.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/image/memory_map.h"
#include "core/image/radio_image.h"

namespace tq47 {

// Every declared field of the image (the image's and the settings'), for
// naming the owner of a byte no decoded field explains.
std::span<const FieldDecl> DeclaredFields();
// The fields of one channel record (offsets within the record).
const std::vector<FieldDecl>& ChannelRecordFields();

struct ImageDifference {
    std::string where;     // "channel 12 receive"
    std::string radio;     // the value in the first image
    std::string expected;  // the value in the second
};

// Every difference, field by field: the decoded values (frequencies, tones,
// tags, ...) where they differ, then every other declared field whose bits
// differ, by name, and bits no field declares by region and offset. Each
// changed bit is reported. The identification and tuning block is compared
// only when `compareIdentBlock`.
std::vector<ImageDifference> ListDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock);

// The same, one line per difference, "where: radio value -> expected value",
// for example "channel 12 receive: 150.00000 -> 151.00000".
std::vector<std::string> DescribeDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock);

// True when the two images hold different alignment: the adjustment words
// (words 1 to 12, with the D/A value) or any channel record's alignment
// bytes (rec::kAlignmentBytes). A download of one into a radio holding the
// other would change the radio's alignment.
bool AlignmentDiffers(const RadioImage& a, const RadioImage& b);

}  // namespace tq47
