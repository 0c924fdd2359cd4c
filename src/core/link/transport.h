// The byte transport the radio protocols talk to: the serial port in the
// program, a scripted or in-process radio in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tq47 {

// Outcomes of every receive operation.
enum ReceiveOutcome : int {
    kArrived = 0,    // the requested bytes arrived
    kLineError = 1,  // the driver reported a line error; nothing was read
    kTimedOut = 2,   // the wait ran out, or the read failed
};

class Transport {
public:
    virtual ~Transport() = default;

    // Sends all `count` bytes or fails; true on success.
    virtual bool Write(const std::uint8_t* data, std::size_t count) = 0;
    // One byte, awaited for at most about 600 ms.
    virtual int ReadByte(std::uint8_t& byte) = 0;
    // Exactly `count` bytes or kTimedOut (500 ms plus 100 ms per byte, and
    // no more than 100 ms between two bytes).
    virtual int Read(std::uint8_t* data, std::size_t count) = 0;
    virtual void PurgeReceive() = 0;
    virtual void PurgeTransmit() = 0;
    // The protocol's precise pacing wait.
    virtual void DelayMs(unsigned ms) = 0;
    // The ordinary wait.
    virtual void Sleep(unsigned ms) = 0;
    // True once the device went away (a USB adapter unplugged, the far end
    // of a pseudo-terminal closed): every read and write fails from then on.
    virtual bool Disconnected() const { return false; }
    // The device, for messages.
    virtual std::string Name() const { return {}; }

    // Sends the bytes and swallows the lead's echo of them. The echo only
    // has to arrive; it is not compared with what was sent.
    bool WriteEcho(const std::uint8_t* data, std::size_t count);
    bool WriteEcho(std::uint8_t byte) { return WriteEcho(&byte, 1); }
    // ReadByte with a timeout folded into the error outcome: 0 or 1.
    int ReadByteOrFail(std::uint8_t& byte);
};

}  // namespace tq47
