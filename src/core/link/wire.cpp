/*
 * Encodes the lead's byte formats: additive checksums, 132-byte block frames, command frames, and
 * the pairwise byte exchange of block 0, which WireBlock applies and StoreWireBlock undoes.
 * BytesNotEchoed separates the radio's bytes from the echo of what was sent. The tuning repair
 * overwrites an identification block's segment table with a constant table.
 */
#include "core/link/wire.h"

#include <algorithm>
#include <cstdio>

namespace tq47::wire {

std::uint8_t Checksum(std::span<const std::uint8_t> bytes, std::uint8_t start) {
    // Summed in an unsigned int and masked once at the end, which equals adding modulo 256: start
    // 0 with bytes 0xFF and 0x02 sums to 0x101, which is masked to 0x01.
    unsigned sum = start;
    for (const auto b : bytes) sum += b;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::array<std::uint8_t, kBlockSize> WireBlock(const RadioImage& image, std::size_t block) {
    std::array<std::uint8_t, kBlockSize> out;
    // XOR with 1 exchanges neighbours only in block 0: wire byte 0 comes from image byte 1, 1 from
    // 0, 2 from 3, and so on. Other blocks XOR with 0 and copy straight.
    const std::size_t swap = block == 0 ? 1 : 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) out[i] = image[block * kBlockSize + (i ^ swap)];
    return out;
}

void StoreWireBlock(RadioImage& image, std::size_t block, std::span<const std::uint8_t, kBlockSize> data) {
    const std::size_t swap = block == 0 ? 1 : 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) image[block * kBlockSize + (i ^ swap)] = data[i];
}

std::array<std::uint8_t, kFrameSize> BlockFrame(std::uint8_t header, std::uint8_t block,
                                                std::span<const std::uint8_t, kBlockSize> data) {
    std::array<std::uint8_t, kFrameSize> frame;
    frame[0] = header;
    frame[1] = kFrameLength;
    frame[2] = block;
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    // Covers the first 131 bytes: the header, the length byte, the block number and all 128 data
    // bytes.
    frame[kFrameSize - 1] = Checksum(std::span(frame).first(kFrameSize - 1));
    return frame;
}

std::vector<std::uint8_t> BytesNotEchoed(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received) {
    std::vector<std::uint8_t> said;
    std::size_t next = 0;
    for (const auto b : received) {
        // Greedy in-order match: a received byte equal to the next unechoed sent byte counts as
        // echo. Sent {A, B} with received {A, X, B} leaves {X}; a radio byte that equals the next
        // sent byte is taken as echo.
        if (next < sent.size() && b == sent[next]) {
            ++next;
        } else {
            said.push_back(b);
        }
    }
    return said;
}

std::string ProductCodeText(std::uint16_t code) {
    char text[8];
    // Four upper-case hex digits, the 'h' and the terminator fit the 8-byte buffer for any 16-bit
    // code.
    std::snprintf(text, sizeof text, "%04Xh", code);
    return text;
}

std::vector<std::uint8_t> CommandFrame(std::uint8_t command, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 3);
    frame.push_back(command);
    // L counts the payload plus one, so a 2-byte payload gives L = 3 and a 5-byte frame once the
    // checksum is added.
    frame.push_back(static_cast<std::uint8_t>(payload.size() + 1));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(Checksum(frame));
    return frame;
}

std::uint16_t BlockProductCode(std::span<const std::uint8_t, kBlockSize> block) {
    // High byte first: the byte at kProductCodeByte is the upper half of the code.
    return static_cast<std::uint16_t>(block[kProductCodeByte] << 8 | block[kProductCodeByte + 1]);
}

// clang-format off
const std::array<std::uint8_t, kSegmentTableSize> kTuningRepairTable = {
    0x05, 0x14, 0x85, 0x8A, 0x8A, 0x85, 0x90, 0x93, 0x25, 0x81, 0x14, 0x05, 0xC8, 0x84, 0x88, 0x86,  // 5-20
    0x87, 0x8D, 0x8F, 0x1F, 0x81, 0x0E, 0x05, 0xE6, 0x83, 0x86, 0x07, 0x87, 0x8A, 0x8B, 0x16, 0x81,  // 21-36
    0x0B, 0x06, 0x04, 0x82, 0x84, 0x07, 0x85, 0x86, 0x87, 0x0D, 0x81, 0x08, 0x06, 0x22, 0x81, 0x82,  // 37-52
    0x05, 0x83, 0x83, 0x83, 0x06, 0x81, 0x02, 0x06, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 53-68
    0x00, 0x00, 0x06, 0x5E, 0x01, 0x04, 0x86, 0x03, 0x04, 0x03, 0x8D, 0x00, 0x00, 0x06, 0x7C, 0x02,  // 69-84
    0x0A, 0x8A, 0x05, 0x06, 0x05, 0x93, 0x00, 0x00, 0x06, 0x9A, 0x03, 0x12, 0x8C, 0x06, 0x08, 0x07,  // 85-100
    0x9B, 0x00, 0x04, 0x06, 0xB8, 0x05, 0x19, 0x88, 0x08, 0x0A, 0x08, 0xA1, 0x00, 0x0A, 0x07, 0x08,  // 101-116
};
// clang-format on

bool NeedsTuningRepair(std::span<const std::uint8_t, kBlockSize> block) {
    return block[kRepairFirst] == 0x05 && block[kRepairFirst + 1] == 0x3C;
}

void ApplyTuningRepair(std::span<std::uint8_t, kBlockSize> block) {
    std::copy(kTuningRepairTable.begin(), kTuningRepairTable.end(), block.begin() + kRepairFirst);
}

}  // namespace tq47::wire
