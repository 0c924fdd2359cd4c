// The command exchange of command mode: a frame out, byte by byte with its
// echo, and the radio's answer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/link/transport.h"

namespace tq47 {

enum CommandOutcome : int {
    kCommandAccepted = 0,
    kCommandError = 1,
    kCommandNoAnswer = 2,
    kCommandRefused = 4,
};

// Sends command, L = payload size + 1, the payload and the checksum, and
// waits for the answer: ACK or the command byte itself accepts, NAK refuses.
int SendCommand(Transport& port, std::uint8_t command, std::span<const std::uint8_t> payload);

// Reads the reply that follows an accepted command: length byte L, L - 1
// data bytes, checksum over command, L and data. 0 or 1. Replies other than
// those of the block and word commands are acknowledged (or refused).
int ReceiveReply(Transport& port, std::uint8_t command, std::uint8_t& length, std::vector<std::uint8_t>& data);

// Writes one 128-byte block at a command address; up to ten attempts.
// 0 written, 1 error or refused, 2 no answer.
int WriteBlock(Transport& port, std::uint8_t address, std::span<const std::uint8_t> block);

// Leaves clone mode for command mode: restart, then COMMAND_MODE, then the
// radio's three seconds to get there.
void EnterCommandMode(Transport& port);

}  // namespace tq47
