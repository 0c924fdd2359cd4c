/*
 * Carries out command-mode exchanges over a Transport. SendFrame empties both directions and
 * writes a frame byte by byte with its echo; SendCommand adds the one answer byte, and
 * ReceiveReply reads the length, data and checksum that follow an accepted command. WriteBlock and
 * RestartRadio retry those steps, and EnterCommandMode chains a restart, the command-mode byte and
 * a fixed wait. Single-byte waits go through ReadPatiently, which looks at the cancel token before
 * each read.
 */
#include "core/link/command.h"

#include <algorithm>

#include "core/link/wire.h"

namespace tq47 {
namespace {

constexpr int kAnswerReads = 10;
// ReceiveReply reads data in pieces of this size: a reply with L = 129 has 128 data bytes, read in
// eight pieces.
constexpr std::size_t kReplyChunk = 16;
// Kept apart from the transport's results 0, 1 and 2, which ReadPatiently passes through, so a
// caller can tell a cancel from a timeout.
constexpr int kReadCancelled = -1;
constexpr int kRestartTries = 3;
constexpr int kRestartAnswerReads = 5;  // a radio that stays silent this long will not answer
// The radio's three seconds to reach command mode, waited in pieces short
// enough for a cancel request to be seen at once.
constexpr unsigned kCommandModeWait = 3000;
constexpr unsigned kCancellableWaitPiece = 100;

bool IsBlockOrWordCommand(std::uint8_t command) { return command >= 0xF0 && command <= 0xF3; }
bool Cancelled(const CancelToken* cancel) { return cancel && cancel->Cancelled(); }

// Reads one byte, trying again while reads time out. 0, 1 (line error), 2,
// or kReadCancelled.
int ReadPatiently(Transport& port, std::uint8_t& byte, const CancelToken* cancel, int reads = kAnswerReads) {
    // A lost line ends the retries early, still reporting kTimedOut, so an unplugged lead does not
    // cost every read.
    for (int i = 0; i < reads; ++i) {
        if (Cancelled(cancel)) return kReadCancelled;
        const int r = port.ReadByte(byte);
        if (r != kTimedOut) return r;
        if (port.Disconnected()) break;
    }
    return kTimedOut;
}

// Emptying both buffers first drops leftovers of an earlier exchange, so each echo and the answer
// read next belong to this frame. Returns false at the first byte whose WriteEcho fails, and the
// rest of the frame is not sent.
bool SendFrame(Transport& port, std::uint8_t command, std::span<const std::uint8_t> payload) {
    port.PurgeTransmit();
    port.PurgeReceive();
    for (const std::uint8_t b : wire::CommandFrame(command, payload)) {
        if (!port.WriteEcho(b)) return false;
    }
    return true;
}

}  // namespace

// A failed send and any answer other than ACK, NAK or the command byte itself both give
// kCommandError. The 20 ms or 50 ms pause after an accept or a refusal spaces this exchange from
// the next one.
int SendCommand(Transport& port, std::uint8_t command, std::span<const std::uint8_t> payload,
                const CancelToken* cancel) {
    if (!SendFrame(port, command, payload)) return kCommandError;
    port.Sleep(50);
    std::uint8_t answer = 0;
    const int r = ReadPatiently(port, answer, cancel);
    if (r == kReadCancelled) return kCommandCancelled;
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

// Every failure gives 1. The data reads are retried as a whole, up to kAnswerReads times, but only
// while the last piece timed out, and each retry starts again at the first data byte.
int ReceiveReply(Transport& port, std::uint8_t command, std::uint8_t& length, std::vector<std::uint8_t>& data,
                 std::uint8_t expectedLength, const CancelToken* cancel) {
    data.clear();
    length = 0;
    if (ReadPatiently(port, length, cancel) != kArrived || length == 0) return 1;
    if (expectedLength != 0 && length != expectedLength) return 1;

    // L counts itself, so there are L - 1 data bytes: L = 129 gives 128.
    const std::size_t count = length - 1u;
    data.resize(count);
    int r = kTimedOut;
    for (int attempt = 0; attempt < kAnswerReads && r == kTimedOut; ++attempt) {
        if (Cancelled(cancel) || port.Disconnected()) return 1;
        r = kArrived;
        for (std::size_t at = 0; at < count && r == kArrived; at += kReplyChunk) {
            r = port.Read(data.data() + at, std::min(kReplyChunk, count - at));
        }
    }
    if (r != kArrived) return 1;

    std::uint8_t checksum = 0;
    if (ReadPatiently(port, checksum, cancel) != kArrived) return 1;
    // The sum is seeded with command + L, truncated to eight bits, so both bytes enter the
    // checksum together with the data.
    const std::uint8_t sum = wire::Checksum(data, static_cast<std::uint8_t>(command + length));
    const bool acknowledge = !IsBlockOrWordCommand(command);
    if (checksum != sum) {
        if (acknowledge) port.WriteEcho(wire::kNak);
        return 1;
    }
    if (acknowledge) port.WriteEcho(wire::kAck);
    return 0;
}

// The payload is the address byte followed by the block. Only the last attempt decides between 2
// and 1, so nine refusals followed by silence report 2.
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

// The answer to the restart is not checked: unless a cancel is seen, the command-mode byte follows
// 20 ms later. Without a token the result is always true.
bool EnterCommandMode(Transport& port, const CancelToken* cancel) {
    SendCommand(port, wire::kRestart, {}, cancel);
    if (Cancelled(cancel)) return false;
    port.Sleep(20);
    port.WriteEcho(wire::kCommandMode);
    if (!cancel) {
        port.Sleep(kCommandModeWait);
        return true;
    }
    for (unsigned waited = 0; waited < kCommandModeWait; waited += kCancellableWaitPiece) {
        if (Cancelled(cancel)) return false;
        port.Sleep(std::min(kCancellableWaitPiece, kCommandModeWait - waited));
    }
    return !Cancelled(cancel);
}

// Each try reads up to kAnswerReads answer bytes. A NAK ends the try, and other bytes and line
// errors are skipped. A failed send moves on to the next try after 200 ms, and a cancel or a lost
// line ends the whole restart with false.
bool RestartRadio(Transport& port, const CancelToken* cancel) {
    int silences = 0;
    for (int attempt = 0; attempt < kRestartTries && silences < 2; ++attempt) {
        if (attempt > 0) port.Sleep(200);
        if (Cancelled(cancel) || port.Disconnected()) return false;
        if (!SendFrame(port, wire::kRestart, {})) continue;
        port.Sleep(50);
        // The radio answers with READY once it is back in clone mode; a
        // radio that acknowledges first is taken at its word. One that stays
        // silent twice is not asked a third time.
        for (int i = 0; i < kAnswerReads; ++i) {
            std::uint8_t b = 0;
            const int r = ReadPatiently(port, b, cancel, kRestartAnswerReads);
            if (r == kReadCancelled) return false;
            if (r == kTimedOut) {
                ++silences;
                break;
            }
            if (r == kArrived && (b == wire::kReady || b == wire::kAck || b == wire::kRestart)) return true;
            if (r == kArrived && b == wire::kNak) break;
        }
    }
    return false;
}

}  // namespace tq47
