#include "core/link/command.h"

#include <algorithm>

#include "core/link/wire.h"

namespace tq47 {
namespace {

constexpr int kAnswerReads = 10;
constexpr std::size_t kReplyChunk = 16;

bool IsBlockOrWordCommand(std::uint8_t command) { return command >= 0xF0 && command <= 0xF3; }

// Reads one byte, trying again while reads time out. 0, 1 (line error) or 2.
int ReadPatiently(Transport& port, std::uint8_t& byte) {
    for (int i = 0; i < kAnswerReads; ++i) {
        const int r = port.ReadByte(byte);
        if (r != kTimedOut) return r;
    }
    return kTimedOut;
}

}  // namespace

int SendCommand(Transport& port, std::uint8_t command, std::span<const std::uint8_t> payload) {
    port.PurgeTransmit();
    port.PurgeReceive();
    for (const std::uint8_t b : wire::CommandFrame(command, payload)) {
        if (!port.WriteEcho(b)) return kCommandError;
    }
    port.Sleep(50);
    std::uint8_t answer = 0;
    const int r = ReadPatiently(port, answer);
    if (r == kLineError) return kCommandError;
    if (r == kTimedOut) return kCommandNoAnswer;
    if (answer == wire::kAck || answer == command) {
        port.Sleep(20);
        return kCommandAccepted;
    }
    if (answer == wire::kNak) {
        port.Sleep(50);
        return kCommandRefused;
    }
    return kCommandError;
}

int ReceiveReply(Transport& port, std::uint8_t command, std::uint8_t& length, std::vector<std::uint8_t>& data) {
    data.clear();
    if (ReadPatiently(port, length) != kArrived || length == 0) return 1;

    const std::size_t count = length - 1u;
    data.resize(count);
    int r = kTimedOut;
    for (int attempt = 0; attempt < kAnswerReads && r == kTimedOut; ++attempt) {
        r = kArrived;
        for (std::size_t at = 0; at < count && r == kArrived; at += kReplyChunk) {
            r = port.Read(data.data() + at, std::min(kReplyChunk, count - at));
        }
    }
    if (r != kArrived) return 1;

    std::uint8_t checksum = 0;
    if (ReadPatiently(port, checksum) != kArrived) return 1;
    const std::uint8_t sum = wire::Checksum(data, static_cast<std::uint8_t>(command + length));
    const bool acknowledge = !IsBlockOrWordCommand(command);
    if (checksum != sum) {
        if (acknowledge) port.WriteEcho(wire::kNak);
        return 1;
    }
    if (acknowledge) port.WriteEcho(wire::kAck);
    return 0;
}

int WriteBlock(Transport& port, std::uint8_t address, std::span<const std::uint8_t> block) {
    std::vector<std::uint8_t> payload;
    payload.reserve(block.size() + 1);
    payload.push_back(address);
    payload.insert(payload.end(), block.begin(), block.end());
    int r = kCommandError;
    for (int attempt = 0; attempt < 10; ++attempt) {
        r = SendCommand(port, wire::kCmdWriteBlock, payload);
        if (r == kCommandAccepted) return 0;
        port.Sleep(20);
    }
    return r == kCommandNoAnswer ? 2 : 1;
}

void EnterCommandMode(Transport& port) {
    SendCommand(port, wire::kRestart, {});
    port.Sleep(20);
    port.WriteEcho(wire::kCommandMode);
    port.Sleep(3000);
}

}  // namespace tq47
