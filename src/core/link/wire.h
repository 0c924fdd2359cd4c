// What travels on the programming lead: the single protocol bytes, the block
// frames of clone mode and the command frames of command mode. Shared by the
// program and the virtual radio.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/radio_image.h"

namespace tq47::wire {

// Single bytes.
constexpr std::uint8_t kReady = 0x50;           // radio: in clone mode, waiting
constexpr std::uint8_t kReadyAck = 0x20;        // computer: answer to kReady
constexpr std::uint8_t kSendRequest = 0x70;     // computer: radio is to send its blocks
constexpr std::uint8_t kReceiveRequest = 0x60;  // computer: radio is to take blocks
constexpr std::uint8_t kCommandMode = 0x30;     // computer: radio is to take command frames
constexpr std::uint8_t kRestart = 0x38;         // restart into clone mode
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kBreakByte = 0x00;

// Block frames: header, 0x82, block number, 128 data bytes, checksum.
constexpr std::uint8_t kFrameLength = 0x82;
constexpr std::size_t kFrameSize = 132;
constexpr std::uint8_t kComputerHeader = 0x21;
constexpr std::uint8_t kMaintenanceHeader = 0x25;
constexpr std::size_t kLastBlock = kBlockCount - 1;  // 56, the identification and tuning block
inline bool IsFrameHeader(std::uint8_t b) { return (b >> 4) == 2; }

// Command frames: command, length L, L-1 payload bytes, checksum.
constexpr std::uint8_t kCmdReadBlock = 0xF2;
constexpr std::uint8_t kCmdWriteBlock = 0xF3;
constexpr std::uint8_t kCmdReadWord = 0xF0;
constexpr std::uint8_t kCmdWriteWord = 0xF1;
constexpr std::uint8_t kBlockReplyLength = 0x81;  // the read-block answer: 128 data bytes follow
constexpr std::uint8_t kIdentAddress = 0x37;      // command address of block 56
// Command address a names image block a + 1.
constexpr std::size_t BlockOfAddress(std::uint8_t address) { return std::size_t{address} + 1; }
constexpr std::uint8_t AddressOfBlock(std::size_t block) { return static_cast<std::uint8_t>(block - 1); }

// Sum of the bytes modulo 256.
std::uint8_t Checksum(std::span<const std::uint8_t> bytes, std::uint8_t start = 0);

// Block n of the image as it travels: block 0 with the two bytes of every
// 16-bit pair exchanged, the others in image order.
std::array<std::uint8_t, kBlockSize> WireBlock(const RadioImage& image, std::size_t block);
// Stores a block received in wire order into the image.
void StoreWireBlock(RadioImage& image, std::size_t block, std::span<const std::uint8_t, kBlockSize> data);

// A whole 132-byte block frame.
std::array<std::uint8_t, kFrameSize> BlockFrame(std::uint8_t header, std::uint8_t block,
                                                std::span<const std::uint8_t, kBlockSize> data);

// A command frame: command, L = payload size + 1, payload, checksum.
std::vector<std::uint8_t> CommandFrame(std::uint8_t command, std::span<const std::uint8_t> payload);

// What the far end said while the computer was sending: `received` (the
// echo with the radio's bytes mixed in) less the echo of `sent`, matched in
// order.
std::vector<std::uint8_t> BytesNotEchoed(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received);

// The product code of an identification and tuning block (bytes 117-118).
constexpr std::size_t kProductCodeByte = kProductCodeOffset - kIdentBlock;
std::uint16_t BlockProductCode(std::span<const std::uint8_t, kBlockSize> block);
// "1269h".
std::string ProductCodeText(std::uint16_t code);

// The tuning repair of the download: an identification block with 0x05 0x3C
// at bytes 5 and 6 gets its frequency segment table (bytes 5 to 116) from
// this table.
constexpr std::size_t kRepairFirst = kSegmentTableOffset - kIdentBlock;
extern const std::array<std::uint8_t, kSegmentTableSize> kTuningRepairTable;
bool NeedsTuningRepair(std::span<const std::uint8_t, kBlockSize> block);
void ApplyTuningRepair(std::span<std::uint8_t, kBlockSize> block);

}  // namespace tq47::wire
