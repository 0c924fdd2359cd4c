// A transport whose far end is a script: the bytes, line errors and silences
// the radio produces, in order. Everything the protocol does is logged:
// writes, waits and purges. The lead's echo is produced automatically.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "../support/borrowed_transport.h"
#include "core/image/radio_image.h"
#include "core/link/transfer.h"
#include "core/link/transport.h"
#include "core/link/wire.h"

namespace linktest {

using Bytes = std::vector<std::uint8_t>;

class ScriptedTransport : public tq47::Transport {
public:
    enum class Kind { Byte, LineError, Silence };
    struct Input {
        Kind kind;
        std::uint8_t byte;
    };
    struct Event {
        enum Type { Write, Delay, Sleep, PurgeRx, PurgeTx } type;
        Bytes bytes;
        unsigned ms = 0;
    };

    // The radio's side.
    void Say(std::span<const std::uint8_t> bytes) {
        for (auto b : bytes) input.push_back({Kind::Byte, b});
    }
    void Say(std::initializer_list<std::uint8_t> bytes) { Say(std::span(bytes.begin(), bytes.size())); }
    void Silence(int count = 1) {
        for (int i = 0; i < count; ++i) input.push_back({Kind::Silence, 0});
    }
    void LineError() { input.push_back({Kind::LineError, 0}); }

    bool echo = true;
    std::function<void()> beforeRead;  // e.g. to raise a cancel request
    // When the script has run out, reads time out; this many of those end the
    // test by cancelling the procedure instead of letting it wait for ever.
    tq47::CancelToken* guard = nullptr;
    int reads = 0;
    std::deque<Input> input;
    std::vector<Event> events;

    bool Write(const std::uint8_t* data, std::size_t count) override {
        events.push_back({Event::Write, Bytes(data, data + count)});
        if (echo) echo_.insert(echo_.end(), data, data + count);
        return true;
    }
    int ReadByte(std::uint8_t& byte) override { return Read(&byte, 1); }
    int Read(std::uint8_t* data, std::size_t count) override {
        ++reads;
        if (beforeRead) beforeRead();
        for (std::size_t i = 0; i < count; ++i) {
            if (!echo_.empty()) {
                data[i] = echo_.front();
                echo_.pop_front();
                continue;
            }
            if (input.empty()) {
                if (++idleReads_ > 1000 && guard) guard->Cancel();
                return tq47::kTimedOut;
            }
            const Input in = input.front();
            if (in.kind == Kind::LineError && i > 0) return tq47::kTimedOut;
            input.pop_front();
            if (in.kind == Kind::LineError) return tq47::kLineError;
            if (in.kind == Kind::Silence) return tq47::kTimedOut;
            data[i] = in.byte;
        }
        return tq47::kArrived;
    }
    void PurgeReceive() override {
        echo_.clear();
        events.push_back({Event::PurgeRx, {}});
    }
    void PurgeTransmit() override { events.push_back({Event::PurgeTx, {}}); }
    void DelayMs(unsigned ms) override { events.push_back({Event::Delay, {}, ms}); }
    void Sleep(unsigned ms) override { events.push_back({Event::Sleep, {}, ms}); }

    // Every byte written, in order.
    Bytes Written() const {
        Bytes out;
        for (const auto& e : events) {
            if (e.type == Event::Write) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
        }
        return out;
    }
    // The waits, as "D50" (DelayMs) and "S1800" (Sleep), in order.
    std::vector<std::string> Waits() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.type == Event::Delay) out.push_back("D" + std::to_string(e.ms));
            if (e.type == Event::Sleep) out.push_back("S" + std::to_string(e.ms));
        }
        return out;
    }

private:
    std::deque<std::uint8_t> echo_;
    int idleReads_ = 0;
};

// Records what the gauge would show.
struct RecordingObserver : tq47::TransferObserver {
    struct Msg {
        int id;
        std::string insert;
        tq47::MessageIcon icon;
    };
    std::vector<int> titles, prompts, notes;
    std::vector<int> positions;
    int range = -1;
    std::vector<Msg> messages;
    int finished = 0;
    // Called as each message is shown, e.g. to look at what the radio was
    // sent by then.
    std::function<void(int id)> onMessage;

    void Title(int id) override { titles.push_back(id); }
    void Prompt(int id) override { prompts.push_back(id); }
    void ProgressRange(int r) override { range = r; }
    void ProgressPos(int p) override { positions.push_back(p); }
    void Message(int id, const std::string& insert, tq47::MessageIcon icon) override {
        messages.push_back({id, insert, icon});
        if (onMessage) onMessage(id);
    }
    void Finished() override { ++finished; }
    void Note(int id) override { notes.push_back(id); }
    std::vector<int> MessageIds() const {
        std::vector<int> ids;
        for (const auto& m : messages) ids.push_back(m.id);
        return ids;
    }
};

// A procedure's surroundings with the scripted transport as its port.
struct Rig {
    ScriptedTransport script;
    ScriptedTransport* port = &script;
    bool failOpen = false;
    int opens = 0;
    tq47::LinkHolder link{[this]() -> std::unique_ptr<tq47::Transport> {
        if (failOpen) return nullptr;
        ++opens;
        return std::make_unique<tq47::test::BorrowedTransport>(script);
    }};
    RecordingObserver observer;
    tq47::CancelToken cancel;
    tq47::TransferContext ctx{link, observer, cancel};

    Rig() { script.guard = &cancel; }
    bool LinkOpen() const { return link.Port() != nullptr; }
};

// A recognisable image: every byte differs from its neighbours and the
// identification block carries an accepted product code.
// The radio's acknowledgements, n times.
inline void Acks(ScriptedTransport& port, int n) {
    for (int i = 0; i < n; ++i) port.Say({tq47::wire::kAck});
}

inline tq47::RadioImage PatternImage(std::uint8_t seed) {
    tq47::RadioImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + i / 128 + seed);
    tq47::WriteProductCode(image, tq47::kProductCodeA);
    return image;
}

inline std::array<std::uint8_t, tq47::kBlockSize> BlockOf(const tq47::RadioImage& image, std::size_t n) {
    std::array<std::uint8_t, tq47::kBlockSize> b;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(n * tq47::kBlockSize), b.size(), b.begin());
    return b;
}

// The radio's frame of image block n.
inline Bytes RadioFrame(const tq47::RadioImage& image, std::size_t n, bool badChecksum = false) {
    auto f = tq47::wire::BlockFrame(0x22, static_cast<std::uint8_t>(n), tq47::wire::WireBlock(image, n));
    if (badChecksum) f.back() = static_cast<std::uint8_t>(f.back() + 1);
    return Bytes(f.begin(), f.end());
}

// Where `needle` occurs in `hay`, every time.
inline std::vector<std::size_t> FindAll(const Bytes& hay, const Bytes& needle) {
    std::vector<std::size_t> at;
    if (needle.empty() || hay.size() < needle.size()) return at;
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<std::ptrdiff_t>(i))) at.push_back(i);
    }
    return at;
}

}  // namespace linktest
