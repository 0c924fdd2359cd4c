// The virtual radio wired straight to the protocol in-process, on a virtual
// clock: an ideal lead with the echo, no latency and, when asked, the line
// time of every byte. Waits and read timeouts advance the clock instead of
// taking time, so long protocol pauses cost nothing in a test, and the clock
// at the end is the protocol's own duration: the floor a real link can
// approach.
#pragma once

#include <algorithm>
#include <deque>

#include "core/link/transport.h"
#include "radio-sim/virtual_radio.h"

namespace tq47::test {

class RadioLoopback : public Transport {
public:
    // `byteTime`: line time of one byte (11 bits at 9600 baud: 1145833 ns).
    explicit RadioLoopback(sim::VirtualRadio& radio, bool echo = true, sim::Nanos byteTime = 0)
        : radio_(radio), echo_(echo), byteTime_(byteTime) {
        // A port opens with an empty receive queue.
        std::vector<std::uint8_t> before;
        radio_.TakeOutput(before);
    }

    sim::Nanos now = 1;  // the virtual clock
    long lineBytes = 0;  // bytes that crossed the wire, each counted once

    bool Write(const std::uint8_t* data, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            if (radio_.Unplugged()) {
                lost_ = true;
                return false;
            }
            Advance(byteTime_);
            ++lineBytes;
            if (echo_) in_.push_back(data[i]);
            radio_.Receive(data[i], now);
            Collect();
        }
        return true;
    }
    int ReadByte(std::uint8_t& byte) override { return ReadWithin(&byte, 1, 600); }
    int Read(std::uint8_t* data, std::size_t count) override {
        return ReadWithin(data, count, 500 + 100 * static_cast<long>(count));
    }
    void PurgeReceive() override { in_.clear(); }
    void PurgeTransmit() override {}
    void DelayMs(unsigned ms) override { Advance(sim::Nanos{ms} * sim::kMillisecond); }
    void Sleep(unsigned ms) override { Advance(sim::Nanos{ms} * sim::kMillisecond); }
    // A pulled lead: what was on the wire still arrives, then reads fail.
    bool Disconnected() const override { return lost_; }
    std::string Name() const override { return "/dev/ttyV0"; }

private:
    // The radio's bytes take their line time as they are sent.
    void Collect() {
        std::vector<std::uint8_t> said;
        radio_.TakeOutput(said);
        for (auto b : said) {
            now += byteTime_;
            ++lineBytes;
            in_.push_back(b);
        }
    }
    // Moves the clock on, letting the radio's timers fire on the way.
    void Advance(sim::Nanos by) {
        const sim::Nanos until = now + by;
        while (const auto event = radio_.NextEvent()) {
            if (*event > until) break;
            now = std::max(now, *event);
            radio_.Tick(now);
            Collect();
        }
        now = std::max(now, until);
    }
    int ReadWithin(std::uint8_t* data, std::size_t count, long timeoutMs) {
        const sim::Nanos deadline = now + timeoutMs * sim::kMillisecond;
        for (std::size_t i = 0; i < count; ++i) {
            while (in_.empty()) {
                if (radio_.Unplugged()) {
                    lost_ = true;
                    return kTimedOut;
                }
                const auto event = radio_.NextEvent();
                if (!event || *event > deadline) {
                    now = std::max(now, deadline);
                    return kTimedOut;
                }
                Advance(std::max<sim::Nanos>(*event - now, 0));
            }
            data[i] = in_.front();
            in_.pop_front();
        }
        return kArrived;
    }

    sim::VirtualRadio& radio_;
    bool echo_;
    sim::Nanos byteTime_;
    std::deque<std::uint8_t> in_;
    bool lost_ = false;
};

}  // namespace tq47::test
