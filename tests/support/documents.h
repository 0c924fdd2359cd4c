// Documents the tests start from, and writing them as data files.
#pragma once

#include <random>
#include <string>

#include "core/document/radio_data.h"
#include "support/temp_dir.h"

namespace tq47::test {

// A new document as File New makes it, loaded into the working objects.
RadioData NewDocument();

// A document as a radio holds it: the first `channels` channels of group 1
// programmed, an identification block (product code 0x1268), alignment data
// with its checksum, and a TX offset of 5 MHz.
RadioData RadioDocument(int channels = 20);

// RadioDocument(6) as one radio of many: its own serial number and its own
// alignment data (bytes 4-25 counting up in steps of `alignment`).
RadioData RadioOfAFleet(std::uint8_t serial, std::uint8_t alignment);

// An image of random bytes, its working objects not loaded. With
// `plausibleGroups` the group table holds counts that add up to at most 200,
// so channels and priorities are read, not only repaired.
RadioData RandomImage(std::mt19937& rng, bool plausibleGroups);

// The rounds a random-image test runs: all of them in a plain build, a tenth
// under AddressSanitizer, where a round costs about ten times as much and a
// memory fault shows in the first rounds through the same code.
constexpr int RandomRounds(int rounds) {
#if defined(__SANITIZE_ADDRESS__)
    return rounds / 10 > 0 ? rounds / 10 : 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return rounds / 10 > 0 ? rounds / 10 : 1;
#else
    return rounds;
#endif
#else
    return rounds;
#endif
}

// Writes the document as `name` in `dir`; the path.
std::string SaveDocument(const TempDir& dir, const std::string& name, const RadioData& data);

}  // namespace tq47::test
