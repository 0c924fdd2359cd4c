#include "core/link/transport.h"

#include <array>

namespace tq47 {

bool Transport::WriteEcho(const std::uint8_t* data, std::size_t count) {
    if (!Write(data, count)) return false;
    // Writes never exceed the port's 4096-byte queue, so neither does the echo.
    std::array<std::uint8_t, 4096> echo;
    return count <= echo.size() && Read(echo.data(), count) == kArrived;
}

int Transport::ReadByteOrFail(std::uint8_t& byte) { return ReadByte(byte) == kArrived ? 0 : 1; }

}  // namespace tq47
