// Lends a transport to a LinkHolder, which destroys what it holds when the
// link closes; the test keeps the real one and looks at it afterwards.
#pragma once

#include "core/link/transport.h"

namespace tq47::test {

class BorrowedTransport : public Transport {
public:
    explicit BorrowedTransport(Transport& t) : t_(t) {}
    bool Write(const std::uint8_t* d, std::size_t n) override { return t_.Write(d, n); }
    int ReadByte(std::uint8_t& b) override { return t_.ReadByte(b); }
    int Read(std::uint8_t* d, std::size_t n) override { return t_.Read(d, n); }
    void PurgeReceive() override { t_.PurgeReceive(); }
    void PurgeTransmit() override { t_.PurgeTransmit(); }
    void DelayMs(unsigned ms) override { t_.DelayMs(ms); }
    void Sleep(unsigned ms) override { t_.Sleep(ms); }
    bool Disconnected() const override { return t_.Disconnected(); }
    std::string Name() const override { return t_.Name(); }

private:
    Transport& t_;
};

}  // namespace tq47::test
