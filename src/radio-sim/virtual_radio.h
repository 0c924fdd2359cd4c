// The TR-640's side of the programming lead as a state machine: bytes that
// fully arrived from the computer go in, the bytes the radio sends come out.
// Time is passed in (nanoseconds on any monotonic scale), so the same radio
// runs behind a pseudo-terminal in real time and in-process on a virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image/radio_image.h"

namespace tq47::sim {

using Nanos = std::int64_t;
constexpr Nanos kMillisecond = 1'000'000;

struct Faults {
    std::map<int, int> badChecksum;                  // block -> how many times its frame goes out with a wrong sum
    std::map<int, int> nak;                          // block -> how many times the computer's frame is refused
    std::optional<std::pair<int, int>> silentAfter;  // block, milliseconds
    bool noise = false;                              // line garbage before every frame the radio streams
    // Download: switched off and on when this many bytes of the computer's
    // frame of the block have arrived (the block is not stored).
    std::optional<std::pair<int, int>> powerCycleAt;  // block, byte
    // The lead is pulled half-way through the frame of the block, whichever
    // way it goes.
    std::optional<int> unplugAt;

    // Command mode.
    std::map<int, int> refuseCommand;  // command -> how many of its frames are refused with NAK
    // After answering this command the radio says nothing and takes nothing
    // for this many milliseconds (kForever: until switched off and on).
    std::optional<std::pair<int, long>> silentAfterCommand;  // command, milliseconds
    // The lead is pulled when the Nth frame (from 1) of the command arrives,
    // before the radio answers it.
    std::optional<std::pair<int, int>> unplugAtCommand;  // command, N
    static constexpr long kForever = -1;
    static constexpr int kAlways = 1'000'000'000;
};

// A command the radio takes in command mode.
bool IsKnownCommand(int cmd);

// The level at which the RSSI peaks unless told otherwise.
constexpr std::uint8_t kDefaultRssiPeak = 128;

// The memory of a radio fresh from the factory: a new document's image with
// firmware 1.54, adjustment words and their checksum, and an identification
// and tuning block (product code 0x1267, serial 9D010001, a tuning table).
RadioImage FactoryMemory();

class VirtualRadio {
public:
    // `powerOnAt`: when the radio is switched on; 0 or less: on from the start.
    VirtualRadio(const RadioImage& memory, Faults faults, Nanos powerOnAt = 0);

    // A byte from the computer has fully arrived.
    void Receive(std::uint8_t byte, Nanos now);
    // Runs the radio's own timers (power-on, the end of a silence).
    void Tick(Nanos now);
    std::optional<Nanos> NextEvent() const;
    // Switched off and back on: READY, clone mode, streaming from block 0.
    void PowerCycle();

    // The next radio is put on the lead and switched on: its memory, READY.
    void PutOn(const RadioImage& memory);
    // The last byte from the computer completed a whole upload or download
    // (all 57 blocks): the computer may be done with this radio.
    bool TransferJustDone() const { return transferJustDone_; }

    // Moves the bytes the radio has sent since the last call onto `out`.
    void TakeOutput(std::vector<std::uint8_t>& out);
    const RadioImage& Memory() const { return memory_; }
    bool InCommandMode() const { return state_ == State::Command; }
    // The lead was pulled: nothing goes either way any more.
    bool Unplugged() const { return unplugged_; }
    // The third status byte: 250 - 2 x |level - peak|, at least 0.
    std::uint8_t Rssi() const;
    void SetRssiPeak(std::uint8_t level) { rssiPeak_ = level; }

    // What the alignment left in the radio's live state (not its memory).
    bool Transmitting() const { return transmitting_; }  // an item opened, not closed
    std::uint8_t Level() const { return level_; }
    std::uint8_t LiveDa() const { return liveDa_; }  // the D/A value last set
    std::uint8_t MaxDeviation() const { return deviation_[1]; }
    std::uint8_t DcsDeviation() const { return deviation_[0]; }
    std::pair<std::uint8_t, std::uint8_t> ToneDeviationCode() const { return {deviation_[2], deviation_[3]}; }
    std::pair<int, int> SelectedChannel() const { return {group_, position_}; }

    // Receives one line per exchange when set.
    std::function<void(const std::string&)> log;

private:
    enum class State { Off, Idle, Sending, Receiving, Command, Silent };

    void Log(const std::string& text);
    void Send(std::uint8_t b) { output_.push_back(b); }
    void Send(const std::vector<std::uint8_t>& bytes) { output_.insert(output_.end(), bytes.begin(), bytes.end()); }
    void Restart(const char* why);
    void SendFrame();
    void OnIdle(std::uint8_t b);
    void OnSending(std::uint8_t b);
    void OnFrameByte(std::uint8_t b);
    void OnCommandByte(std::uint8_t b);
    void HandleFrame();
    void HandleCommand();
    void Answer(std::uint8_t cmd, std::span<const std::uint8_t> payload);
    bool TakeFault(std::map<int, int>& faults, int block);
    bool TakeSilence(int block, Nanos now);
    // The faults that strike in the middle of a frame; true when one did.
    bool StrikeMidFrame(int block, std::size_t bytes);

    RadioImage memory_;
    Faults faults_;
    State state_ = State::Off;
    Nanos powerOnAt_ = 0;
    Nanos silentUntil_ = 0;
    bool silentAckPending_ = false;    // a download silence ends with the held-back ACK
    int block_ = 0;                    // the block being streamed, or the one to resume at
    std::vector<std::uint8_t> frame_;  // a block or command frame being received
    Nanos lastByte_ = 0;
    std::uint8_t level_ = 0;
    std::uint8_t rssiPeak_ = kDefaultRssiPeak;
    std::uint8_t group_ = 0, position_ = 0;
    bool transmitting_ = false;
    std::uint8_t liveDa_ = 0;
    std::array<std::uint8_t, 4> deviation_{};
    std::map<int, int> commandsSeen_;  // command -> frames of it taken
    Nanos commandSilentUntil_ = 0;     // command mode: deaf and dumb until then
    bool commandSilentForever_ = false;
    std::uint32_t noiseSeed_ = 0x2545F491u;
    bool unplugged_ = false;
    bool transferJustDone_ = false;
    std::vector<std::uint8_t> output_;
};

}  // namespace tq47::sim
