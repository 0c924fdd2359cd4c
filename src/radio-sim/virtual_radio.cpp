/*
 * Simulates the radio's end of a serial programming lead as a state machine driven one byte at a
 * time. Receive sends each byte to a handler chosen by state: Idle picks a mode from a single
 * byte, Sending streams block frames from memory_ and moves on when ACKed, Receiving assembles and
 * stores the computer's block frames, and Command assembles length-prefixed frames that Answer
 * replies to. Every reply is appended to output_ and leaves only through TakeOutput. Time moves
 * only through the Nanos passed to Receive and Tick, and NextEvent tells the caller when Tick next
 * matters. Most armed faults are used up as they strike, either once or by countdown.
 */
#include "radio-sim/virtual_radio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "core/document/radio_data.h"
#include "core/link/wire.h"

namespace tq47::sim {
namespace {

constexpr std::uint8_t kRadioHeader = 0x22;
// Receive compares this with the time since the previous byte, so a frame survives only if each of
// its bytes arrives within one second of the one before.
constexpr Nanos kFrameGap = 1000 * kMillisecond;        // a frame left unfinished this long is dropped
constexpr std::size_t kAdjustWords = kAdjustWordCount;  // words 0-12: the first 26 bytes of block 0

// First-byte filter for command mode. It accepts 0x30–0x3E and 0xF0–0xF3, which is wider than
// CommandLength's table, so a byte let through here can still be refused as unknown once its whole
// frame has arrived.
bool IsCommand(std::uint8_t b) { return (b >= 0x30 && b <= 0x3E) || (b >= 0xF0 && b <= 0xF3); }

// The alignment's commands and the length byte each takes.
constexpr std::uint8_t kSelectChannel = 0x30, kReadStatus = 0x31, kSetLevel = 0x32, kSetDeviation = 0x33,
                       kOpenTxItem = 0x34, kCloseItem = 0x35, kApplyMaxDeviation = 0x36, kApplyDcsDeviation = 0x37,
                       kMaxDeviationMode = 0x3A, kSetDa = 0x3B, kToneFlag = 0x3E;
// The length byte each command must carry. It counts the payload plus the checksum: HandleCommand
// takes length - 1 payload bytes and expects 2 + length bytes in all. For example, kSetDeviation's
// 5 gives a 4-byte payload and a 7-byte frame.
int CommandLength(std::uint8_t cmd) {
    switch (cmd) {
    case kSelectChannel: return 3;
    case kSetLevel: return 2;
    case kSetDeviation: return 5;
    case kSetDa: return 5;
    case kReadStatus:
    case kOpenTxItem:
    case kCloseItem:
    case kApplyMaxDeviation:
    case kApplyDcsDeviation:
    case wire::kRestart:
    case kMaxDeviationMode:
    case kToneFlag: return 1;
    case wire::kCmdReadWord: return 2;
    case wire::kCmdWriteWord: return 4;
    case wire::kCmdReadBlock: return 2;
    case wire::kCmdWriteBlock: return wire::kFrameLength;
    default: return -1;  // not a command the radio knows
    }
}

// Two uppercase hex digits for log lines. The 8-byte buffer has room for wider values too.
std::string Hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}

}  // namespace

// The range check keeps the cast from wrapping; without it 0x130 would pass as 0x30.
bool IsKnownCommand(int cmd) { return cmd >= 0 && cmd <= 0xFF && CommandLength(static_cast<std::uint8_t>(cmd)) > 0; }

// Starts from a reset document image and overlays factory content. The checksum is stored only
// after the words it covers have been filled.
RadioImage FactoryMemory() {
    RadioData data;
    ResetImage(data);
    RadioImage image = data.image;
    Write(image, ident::kFirmware, 154);
    // Adjustment words 2-12 (each word's first byte the odd one) and their
    // checksum in word 1.
    for (std::size_t i = AdjustWordLowByte(kChecksumWord + 1); i < kAdjustWordsEndByte; ++i)
        image[i] = static_cast<std::uint8_t>(0x70 + 3 * i);
    StoreAdjustmentChecksum(image);

    // A view into the image itself, so the tuning repair writes straight into the ident block.
    auto ident = std::span<std::uint8_t, kBlockSize>(image.data() + kIdentBlock, kBlockSize);
    wire::ApplyTuningRepair(ident);  // a tuning table as the factory leaves it
    WriteProductCode(image, kProductCodeA);
    WriteSerialNumber(image, "9D010001");
    return image;
}

// A radio already on queues READY at once; otherwise it stays Off until Tick reaches powerOnAt_
// and calls Restart.
VirtualRadio::VirtualRadio(const RadioImage& memory, Faults faults, Nanos powerOnAt)
    : memory_(memory), faults_(std::move(faults)), powerOnAt_(powerOnAt) {
    if (powerOnAt_ <= 0) {
        state_ = State::Idle;
        Send(wire::kReady);
    }
}

void VirtualRadio::Log(const std::string& text) {
    if (log) log(text);
}

// Integer arithmetic avoids unsigned wrap. For example, level 140 with peak 128 gives distance 12
// and RSSI 226; a distance of 125 or more gives 0.
std::uint8_t VirtualRadio::Rssi() const {
    const int distance = std::abs(int{level_} - int{rssiPeak_});
    return static_cast<std::uint8_t>(std::max(0, 250 - 2 * distance));
}

// Only Off and Silent have a deadline. The command-mode silence is checked lazily in Receive and
// never reported here.
std::optional<Nanos> VirtualRadio::NextEvent() const {
    if (state_ == State::Off) return powerOnAt_;
    if (state_ == State::Silent) return silentUntil_;
    return std::nullopt;
}

void VirtualRadio::Tick(Nanos now) {
    if (state_ == State::Off && now >= powerOnAt_) {
        Log("switched on");
        Restart("power on");
    } else if (state_ == State::Silent && now >= silentUntil_) {
        // The silence followed a stored downloaded frame, so its held-back ACK goes out now and
        // reception continues, unless that frame was the last block.
        if (silentAckPending_) {
            Log("silence over: ACK block " + std::to_string(block_));
            silentAckPending_ = false;
            Send(wire::kAck);
            state_ = block_ == static_cast<int>(wire::kLastBlock) ? State::Idle : State::Receiving;
        } else {
            // The user switched the radio off and on; it resumes where it stopped.
            Log("silence over: switched off and on, resuming at block " + std::to_string(block_));
            // Restart is not called, so block_ keeps the next block of an interrupted upload, and
            // the next SEND_REQUEST streams from there.
            state_ = State::Idle;
            Send(wire::kReady);
        }
    }
}

// Clears the held ACK and both command silences before Restart. unplugged_ and any faults not yet
// used stay as they are.
void VirtualRadio::PowerCycle() {
    Log("switched off and on");
    silentAckPending_ = false;
    commandSilentUntil_ = 0;
    commandSilentForever_ = false;
    Restart("power cycle");
}

// Clearing the flag keeps the previous radio's finished transfer from being reported for this one.
void VirtualRadio::PutOn(const RadioImage& memory) {
    Log("the next radio is put on the lead");
    memory_ = memory;
    transferJustDone_ = false;
    PowerCycle();
}

// Appends to `out` rather than replacing its contents.
void VirtualRadio::TakeOutput(std::vector<std::uint8_t>& out) {
    out.insert(out.end(), output_.begin(), output_.end());
    output_.clear();
}

// Resets block_ to 0 and drops any partial frame, so streaming starts again from the first block.
void VirtualRadio::Restart(const char* why) {
    Log(std::string("READY (") + why + ")");
    if (transmitting_) Log("transmitter off");
    transmitting_ = false;
    state_ = State::Idle;
    block_ = 0;
    frame_.clear();
    Send(wire::kReady);
}

// Countdown per key: {5: 2} fails block 5 twice, then lets it through. Spent entries stay in the
// map at 0, and kAlways effectively never runs out.
bool VirtualRadio::TakeFault(std::map<int, int>& faults, int block) {
    const auto it = faults.find(block);
    if (it == faults.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

// One-shot: it fires for the block just finished, then the fault is cleared. While Silent, Receive
// drops every byte until Tick ends the silence.
bool VirtualRadio::TakeSilence(int block, Nanos now) {
    if (!faults_.silentAfter || faults_.silentAfter->first != block) return false;
    Log("silent for " + std::to_string(faults_.silentAfter->second) + " ms after block " + std::to_string(block));
    silentUntil_ = now + faults_.silentAfter->second * kMillisecond;
    faults_.silentAfter.reset();
    state_ = State::Silent;
    return true;
}

// Called with the number of bytes of the frame so far. The unplug strikes at exactly half a frame;
// the power cycle strikes at the configured byte count.
bool VirtualRadio::StrikeMidFrame(int block, std::size_t bytes) {
    if (faults_.unplugAt == block && bytes == wire::kFrameSize / 2) {
        Log("lead pulled in the frame of block " + std::to_string(block));
        faults_.unplugAt.reset();
        unplugged_ = true;
        return true;
    }
    if (faults_.powerCycleAt && faults_.powerCycleAt->first == block &&
        bytes == static_cast<std::size_t>(faults_.powerCycleAt->second)) {
        Log("switched off and on in the frame of block " + std::to_string(block));
        faults_.powerCycleAt.reset();
        PowerCycle();
        return true;
    }
    return false;
}

void VirtualRadio::Receive(std::uint8_t b, Nanos now) {
    if (unplugged_) return;
    transferJustDone_ = false;  // the computer goes on with this radio
    // A frame that stopped half-way is forgotten.
    if (!frame_.empty() && now - lastByte_ > kFrameGap) {
        Log("dropped an unfinished frame of " + std::to_string(frame_.size()) + " bytes");
        frame_.clear();
    }
    // Updated even for bytes that are then ignored, so the gap check and the silence deadlines
    // count from the latest byte.
    lastByte_ = now;
    // While the command-mode silence lasts, bytes are swallowed unanswered.
    if (state_ == State::Command && (commandSilentForever_ || now < commandSilentUntil_)) return;
    switch (state_) {
    case State::Off:
    case State::Silent: return;
    case State::Idle: return OnIdle(b);
    case State::Sending: return OnSending(b);
    case State::Receiving: return OnFrameByte(b);
    case State::Command: return OnCommandByte(b);
    }
}

// Single-byte requests; any other byte is ignored. SEND_REQUEST streams from block_, which is 0
// after Restart or a finished transfer, or the resume point after an upload silence.
void VirtualRadio::OnIdle(std::uint8_t b) {
    switch (b) {
    case wire::kReadyAck: Log("READY_ACK"); return;
    case wire::kSendRequest:
        Log("SEND_REQUEST: sending from block " + std::to_string(block_));
        state_ = State::Sending;
        return SendFrame();
    case wire::kReceiveRequest:
        Log("RECEIVE_REQUEST");
        state_ = State::Receiving;
        frame_.clear();
        return;
    case wire::kCommandMode:
        Log("COMMAND_MODE");
        state_ = State::Command;
        frame_.clear();
        return;
    case wire::kRestart: return Restart("RESTART");
    default: return;
    }
}

void VirtualRadio::SendFrame() {
    if (faults_.noise) {
        // Garbage the computer must skip: never a frame header, READY, ACK or NAK.
        const int count = 1 + static_cast<int>(noiseSeed_ % 4);
        for (int i = 0; i < count; ++i) {
            // A linear congruential step; only its top byte is sent.
            noiseSeed_ = noiseSeed_ * 1664525u + 1013904223u;
            std::uint8_t n = static_cast<std::uint8_t>(noiseSeed_ >> 24);
            if (wire::IsFrameHeader(n) || n == wire::kReady || n == wire::kAck || n == wire::kNak) n = 0xFF;
            Send(n);
        }
    }
    const auto data = wire::WireBlock(memory_, static_cast<std::size_t>(block_));
    auto frame = wire::BlockFrame(kRadioHeader, static_cast<std::uint8_t>(block_), data);
    const bool bad = TakeFault(faults_.badChecksum, block_);
    // XOR with a nonzero value always changes the trailing checksum byte.
    if (bad) frame.back() = static_cast<std::uint8_t>(frame.back() ^ 0x5A);
    Log("frame " + std::to_string(block_) + (bad ? " (bad checksum)" : ""));
    // Only the first half of the frame goes out before the lead is pulled.
    if (faults_.unplugAt == block_) {
        output_.insert(output_.end(), frame.begin(), frame.begin() + wire::kFrameSize / 2);
        StrikeMidFrame(block_, wire::kFrameSize / 2);
        return;
    }
    output_.insert(output_.end(), frame.begin(), frame.end());
}

// NAK resends the same block; any byte other than NAK, RESTART or ACK is ignored.
void VirtualRadio::OnSending(std::uint8_t b) {
    if (b == wire::kNak) {
        Log("NAK: block " + std::to_string(block_) + " again");
        return SendFrame();
    }
    if (b == wire::kRestart) return Restart("RESTART");
    if (b != wire::kAck) return;
    // done is the block just acknowledged; any silence is keyed to it. The final block ends the
    // transfer before any silence check.
    const int done = block_++;
    if (block_ == static_cast<int>(kBlockCount)) {
        Log("ACK: all 57 blocks sent");
        transferJustDone_ = true;
        block_ = 0;
        state_ = State::Idle;
        return;
    }
    if (TakeSilence(done, lastByte_)) return;
    SendFrame();
}

void VirtualRadio::OnFrameByte(std::uint8_t b) {
    // A frame can only start with a header byte; anything else except RESTART is dropped.
    if (frame_.empty()) {
        if (wire::IsFrameHeader(b)) {
            frame_.push_back(b);
        } else if (b == wire::kRestart) {
            Restart("RESTART");
        }
        return;
    }
    frame_.push_back(b);
    // The length is checked as soon as the second byte arrives, so a wrong one is NAKed without
    // waiting for the rest.
    if (frame_[1] != wire::kFrameLength) {
        Log("frame with length byte " + Hex(frame_[1]) + ": NAK");
        frame_.clear();
        return Send(wire::kNak);
    }
    // The block number is the frame's third byte, so mid-frame faults are checked from the third
    // byte on.
    if (frame_.size() > 2 && StrikeMidFrame(frame_[2], frame_.size())) return;
    if (frame_.size() == wire::kFrameSize) HandleFrame();
}

void VirtualRadio::HandleFrame() {
    const int n = frame_[2];
    // The checksum covers every byte but the last. A block number past the last block counts as
    // damage.
    const bool good = n <= static_cast<int>(wire::kLastBlock) &&
                      wire::Checksum(std::span(frame_).first(wire::kFrameSize - 1)) == frame_.back();
    if (!good) {
        Log("block frame " + std::to_string(n) + " damaged: NAK");
        frame_.clear();
        return Send(wire::kNak);
    }
    if (TakeFault(faults_.nak, n)) {
        Log("block frame " + std::to_string(n) + ": NAK (fault)");
        frame_.clear();
        return Send(wire::kNak);
    }
    wire::StoreWireBlock(memory_, static_cast<std::size_t>(n),
                         std::span<const std::uint8_t, kBlockSize>(frame_.data() + 3, kBlockSize));
    Log("block frame " + std::to_string(n) + " header " + Hex(frame_[0]) + ": stored");
    frame_.clear();
    // Keeps n so that Tick, after a silence, can tell whether the held ACK closes the transfer.
    block_ = n;
    if (TakeSilence(n, lastByte_)) {
        silentAckPending_ = true;
        return;
    }
    Send(wire::kAck);
    if (n == static_cast<int>(wire::kLastBlock)) {
        Log("all blocks received");
        transferJustDone_ = true;
        block_ = 0;
        state_ = State::Idle;
    }
}

void VirtualRadio::OnCommandByte(std::uint8_t b) {
    if (frame_.empty()) {
        if (IsCommand(b)) frame_.push_back(b);  // anything else (ACK, BREAK_BYTE, noise) is passed over
        return;
    }
    frame_.push_back(b);
    const std::size_t length = frame_[1];
    // A zero length cannot hold a checksum, so the frame is discarded without a reply.
    if (length == 0) {
        frame_.clear();
        return;
    }
    // The length byte is only checked against CommandLength once the frame is complete; a length
    // byte of 255 waits for 257 bytes.
    if (frame_.size() == 2 + length) HandleCommand();
}

void VirtualRadio::HandleCommand() {
    // Moved out first so that Answer and Restart find frame_ empty. Checks run in order: checksum,
    // known command, length, then the count and faults.
    const std::vector<std::uint8_t> frame = std::move(frame_);
    frame_.clear();
    const std::uint8_t cmd = frame[0];
    const std::size_t length = frame[1];
    const std::span<const std::uint8_t> payload(frame.data() + 2, length - 1);
    if (wire::Checksum(std::span(frame).first(frame.size() - 1)) != frame.back()) {
        Log("command " + Hex(cmd) + " damaged: NAK");
        return Send(wire::kNak);
    }
    auto refuse = [&](const char* why) {
        Log("command " + Hex(cmd) + " refused: " + why);
        Send(wire::kNak);
    };
    if (CommandLength(cmd) < 0) return refuse("unknown command");
    if (static_cast<int>(length) != CommandLength(cmd)) return refuse("length");

    // Only frames that passed those checks count towards the Nth-frame unplug.
    const int seen = ++commandsSeen_[cmd];
    if (faults_.unplugAtCommand && faults_.unplugAtCommand->first == cmd && faults_.unplugAtCommand->second == seen) {
        Log("lead pulled at command " + Hex(cmd));
        faults_.unplugAtCommand.reset();
        unplugged_ = true;
        return;
    }
    if (TakeFault(faults_.refuseCommand, cmd)) return refuse("fault");

    Answer(cmd, payload);

    // The silence is armed only if the answer left the radio in command mode; a restart command,
    // which leaves it Idle, arms none.
    if (faults_.silentAfterCommand && faults_.silentAfterCommand->first == cmd && state_ == State::Command) {
        const long ms = faults_.silentAfterCommand->second;
        Log("silent after command " + Hex(cmd) +
            (ms == Faults::kForever ? " until switched off and on" : " for " + std::to_string(ms) + " ms"));
        faults_.silentAfterCommand.reset();
        if (ms == Faults::kForever) {
            commandSilentForever_ = true;
        } else {
            // Measured from the arrival of the command's last byte.
            commandSilentUntil_ = lastByte_ + ms * kMillisecond;
        }
    }
}

void VirtualRadio::Answer(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
    auto refuse = [&](const char* why) {
        Log("command " + Hex(cmd) + " refused: " + why);
        Send(wire::kNak);
    };
    // Length, data, and a checksum that counts the command byte too; the
    // block read's answer starts with the command byte itself.
    auto reply = [&](bool withCommand, const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> out{static_cast<std::uint8_t>(data.size() + 1)};
        out.insert(out.end(), data.begin(), data.end());
        out.push_back(wire::Checksum(out, cmd));
        if (withCommand) Send(cmd);
        Send(out);
    };
    auto word = [&](std::size_t w) {
        return std::vector<std::uint8_t>{memory_[AdjustWordHighByte(w)], memory_[AdjustWordLowByte(w)]};
    };
    auto accept = [&](const std::string& what) {
        Log(what);
        Send(wire::kAck);
    };

    switch (cmd) {
    case wire::kCmdReadBlock: {
        // Addresses above the ident block are refused before BlockOfAddress is called.
        if (payload[0] > wire::kIdentAddress) return refuse("bad block address");
        const std::size_t block = wire::BlockOfAddress(payload[0]);
        Log("read block " + std::to_string(block));
        const auto data = wire::WireBlock(memory_, block);
        reply(true, std::vector<std::uint8_t>(data.begin(), data.end()));
        return;
    }
    case wire::kCmdWriteBlock: {
        if (payload[0] > wire::kIdentAddress) return refuse("bad block write");
        const std::size_t block = wire::BlockOfAddress(payload[0]);
        if (TakeFault(faults_.nak, static_cast<int>(block))) return refuse("fault");
        // The block data follows the one address byte.
        wire::StoreWireBlock(memory_, block, std::span<const std::uint8_t, kBlockSize>(payload.data() + 1, kBlockSize));
        return accept("write block " + std::to_string(block));
    }
    case wire::kRestart: return Restart("restart command");
    case kSelectChannel: {
        const std::uint8_t group = payload[0], position = payload[1];
        // The position is checked against that group's channel count, stored in memory at
        // grp::kCounts + group.
        if (group >= kGroupCount || position >= memory_[grp::kCounts + group]) return refuse("no such channel");
        group_ = group;
        position_ = position;
        return accept("select channel: group " + std::to_string(group_) + " position " + std::to_string(position_));
    }
    case kReadStatus:
        Log("read status: RSSI " + std::to_string(Rssi()));
        Send(wire::kAck);
        // The ACK comes first, then a 4-byte status reply whose third byte is the RSSI.
        reply(false, {0x00, group_, Rssi(), position_});
        return;
    case kSetLevel: level_ = payload[0]; return accept("set level " + std::to_string(level_));
    case kSetDeviation:
        // The payload is exactly 4 bytes, given the length check, so it fills deviation_.
        std::copy(payload.begin(), payload.end(), deviation_.begin());
        return accept("set deviation " + Hex(deviation_[0]) + " " + Hex(deviation_[1]) + " " + Hex(deviation_[2]) +
                      " " + Hex(deviation_[3]));
    case kOpenTxItem: transmitting_ = true; return accept("item opened: transmitter on");
    case kCloseItem:
        if (transmitting_) Log("transmitter off");
        transmitting_ = false;
        return accept("item closed");
    case kSetDa:
        if (payload[0] != 0x7F) return refuse("D/A payload");
        liveDa_ = payload[1];
        return accept("set D/A " + std::to_string(liveDa_) + " with " + Hex(payload[2]) + " " + Hex(payload[3]));
    case kApplyMaxDeviation: return accept("apply maximum deviation");
    case kApplyDcsDeviation: return accept("apply DCS deviation");
    case kMaxDeviationMode: return accept("maximum deviation mode");
    case kToneFlag: return accept("tone flag");
    case wire::kCmdReadWord:
        // Word addresses run from 0 to kAdjustWords - 1.
        if (payload[0] >= kAdjustWords) return refuse("bad word address");
        Log("read word " + std::to_string(payload[0]));
        Send(wire::kAck);
        reply(false, word(payload[0]));
        return;
    case wire::kCmdWriteWord:
        if (payload[0] >= kAdjustWords) return refuse("bad word address");
        memory_[AdjustWordHighByte(payload[0])] = payload[1];
        memory_[AdjustWordLowByte(payload[0])] = payload[2];
        Log("write word " + std::to_string(payload[0]));
        Send(wire::kAck);
        // The write is answered with the word read back from memory.
        reply(false, word(payload[0]));
        return;
    default: return refuse("unknown command");
    }
}

}  // namespace tq47::sim
