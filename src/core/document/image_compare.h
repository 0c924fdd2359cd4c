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

// One line per difference, "where: radio value -> expected value", for
// example "channel 12 receive: 150.00000 -> 151.00000". Bytes no field
// names are given by region and offset. The identification and tuning block
// is compared only when `compareIdentBlock`.
std::vector<std::string> DescribeDifferences(const RadioImage& radio, const RadioImage& expected,
                                             bool compareIdentBlock);

// True when the two images hold different alignment: the adjustment words
// (words 1 to 12, with the D/A value) or any channel record's alignment
// bytes (rec::kAlignmentBytes). A download of one into a radio holding the
// other would change the radio's alignment.
bool AlignmentDiffers(const RadioImage& a, const RadioImage& b);

}  // namespace tq47
