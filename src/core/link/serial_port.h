// The serial port over POSIX termios: 9600 baud, 8 data bits, no parity, two
// stop bits, raw; reads and writes bounded by poll() deadlines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/link/transport.h"

namespace tq47 {

constexpr std::size_t kPortQueueSize = 4096;

class CSerialPort final : public Transport {
public:
    CSerialPort() = default;
    ~CSerialPort() override { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the device exclusively with the radio's line settings and raises
    // DTR and RTS. On failure `error` says which device and why.
    bool Open(const std::string& device, std::string& error);
    // Drops DTR first, discards both queues, closes.
    void Close();
    bool IsOpen() const { return handle_ >= 0; }

    bool Write(const std::uint8_t* data, std::size_t count) override;
    int ReadByte(std::uint8_t& byte) override;
    int Read(std::uint8_t* data, std::size_t count) override;
    void PurgeReceive() override;
    void PurgeTransmit() override;
    void DelayMs(unsigned ms) override;
    void Sleep(unsigned ms) override;
    bool Disconnected() const override { return lost_; }
    std::string Name() const override { return device_; }

    // Line settings, fixed for the radio.
    static constexpr std::uint32_t baudRate = 9600;
    static constexpr std::uint8_t byteSize = 8;
    static constexpr std::uint8_t parity = 0;
    static constexpr std::uint8_t stopBits = 2;
    bool configured = false;

private:
    bool Configure();
    // True once (and clears it) when the driver counted a line error since
    // the last look.
    bool TakeLineError();
    // Waits until the modem says the far end may receive (CTS and DSR up).
    bool WaitClearToSend(std::int64_t deadlineNs);
    int ReadUntil(std::uint8_t* data, std::size_t count, std::int64_t totalMs);

    // The device reported a hang-up or an I/O error: it is gone.
    int Lost();

    int handle_ = -1;
    std::string device_;
    bool lost_ = false;
    bool hasErrorCounters_ = false;
    std::uint64_t errorCount_ = 0;
    bool hasModemLines_ = false;
    bool restoreLatency_ = false;  // Open asked the adapter for low latency
};

// Sleeps on the monotonic clock until about 1 ms before the deadline, then
// spins: the precision of a busy wait without burning a core for the whole wait.
void PreciseDelayMs(unsigned ms);

// What stands between the user and the device, for the open-failure text.
struct DeviceAccess {
    std::string group;           // the device's group, empty when unknown
    bool inGroupNow = false;     // this process has the group
    bool inGroupListed = false;  // the group database lists the user (a new login gets it)
    bool groupMayUse = true;     // the device's mode lets its group read and write it
};
DeviceAccess QueryDeviceAccess(const std::string& device);

// "DEVICE: no such device ...", "... permission denied ...", "... busy ...".
std::string DescribeOpenError(const std::string& device, int errnum, const DeviceAccess& access);

// A link opener for LinkHolder: the serial port on `device`; the reason of a
// failure is left in `error`.
std::unique_ptr<Transport> OpenSerialLink(const std::string& device, std::string& error);

}  // namespace tq47
