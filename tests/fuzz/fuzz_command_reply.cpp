// The command exchange of command mode against a radio side that is the
// input: SendCommand's wait for ACK, NAK or the echo of the command, the
// reply reader's length, data and checksum, and a block write's retries.
// Each ends with one of its documented results, and a reply never holds
// more than its length byte announced.
#include <vector>

#include "core/link/command.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tq47;
    fuzz::Input input(data, size);
    CancelToken cancel;
    fuzz::InputTransport port(input, cancel);
    port.echo = input.Byte() & 1;

    static constexpr std::uint8_t kCommands[] = {0xF2, 0xF3, 0x31, 0x32, 0xF0, 0xF1, 0x30, 0x33, 0x38};
    for (int exchanges = 0; exchanges < 8 && !input.Empty(); ++exchanges) {
        const std::uint8_t command = kCommands[input.Byte() % sizeof kCommands];
        std::vector<std::uint8_t> payload(input.Byte() % 4);
        for (auto& b : payload) b = input.Byte();
        switch (input.Byte() % 3) {
        case 0: {
            const int sent = SendCommand(port, command, payload);
            TQ47_FUZZ_CHECK(sent == kCommandAccepted || sent == kCommandError || sent == kCommandNoAnswer ||
                            sent == kCommandRefused);
            if (sent != kCommandAccepted) break;
            std::uint8_t length = 0;
            std::vector<std::uint8_t> reply;
            const int got = ReceiveReply(port, command, length, reply);
            TQ47_FUZZ_CHECK(got == 0 || got == 1);
            if (got == 0) TQ47_FUZZ_CHECK(reply.size() + 1 == length);
            break;
        }
        case 1: {
            std::vector<std::uint8_t> block(128);
            for (auto& b : block) b = input.Byte();
            const int written = WriteBlock(port, static_cast<std::uint8_t>(input.Byte() % 0x38), block);
            TQ47_FUZZ_CHECK(written >= 0 && written <= 2);
            break;
        }
        default: EnterCommandMode(port); break;
        }
    }
    return 0;
}
