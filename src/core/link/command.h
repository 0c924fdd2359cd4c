// The command exchange of command mode: a frame out, byte by byte with its
// echo, and the radio's answer.
//
// Every exchange here may take a cancel token: it is looked at before each
// read, so a cancel request ends a wait for a silent radio within one read
// timeout (about 600 ms) instead of ten.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/link/transfer.h"
#include "core/link/transport.h"

namespace tq47 {

enum CommandOutcome : int {
    kCommandAccepted = 0,
    kCommandError = 1,
    kCommandNoAnswer = 2,
    kCommandCancelled = 3,  // the cancel request was seen while waiting for the answer
    kCommandRefused = 4,
};

// Sends command, L = payload size + 1, the payload and the checksum, and
// waits for the answer: ACK or the command byte itself accepts, NAK refuses.
int SendCommand(Transport& port, std::uint8_t command, std::span<const std::uint8_t> payload,
                const CancelToken* cancel = nullptr);

// Reads the reply that follows an accepted command: length byte L, L - 1
// data bytes, checksum over command, L and data. 0 or 1. Replies other than
// those of the block and word commands are acknowledged (or refused).
// `expectedLength`, when not 0, is the only L the caller takes: any other
// fails before a data byte is read (a noisy length byte must not make the
// exchange wait for hundreds of bytes that never come).
int ReceiveReply(Transport& port, std::uint8_t command, std::uint8_t& length, std::vector<std::uint8_t>& data,
                 std::uint8_t expectedLength = 0, const CancelToken* cancel = nullptr);

// Writes one 128-byte block at a command address; up to ten attempts.
// 0 written, 1 error or refused, 2 no answer.
int WriteBlock(Transport& port, std::uint8_t address, std::span<const std::uint8_t> block);

// Leaves clone mode for command mode: restart, then COMMAND_MODE, then the
// radio's three seconds to get there. With a cancel token the three seconds
// are waited in short pieces; false when the cancel request ended them.
bool EnterCommandMode(Transport& port, const CancelToken* cancel = nullptr);

// Sends the restart frame 38 01 39 and waits for the radio to say it took
// it: READY (back in clone mode), ACK or the command byte. Up to three tries,
// two when the radio stays silent; false when none was answered (the radio may still be in command mode,
// possibly transmitting: the user has to switch it off and on).
bool RestartRadio(Transport& port, const CancelToken* cancel = nullptr);

}  // namespace tq47
