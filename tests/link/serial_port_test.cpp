// CSerialPort on a real pseudo-terminal: the test holds the far end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/link/serial_port.h"
#include "support/run_process.h"

namespace tq47 {
namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal pair; the test reads and writes the master side.
struct Pty {
    int master = -1;
    std::string device;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        device = ::ptsname(master);
    }
    ~Pty() { ::close(master); }
    void Say(std::initializer_list<std::uint8_t> bytes) {
        const std::vector<std::uint8_t> v(bytes);
        ASSERT_EQ(::write(master, v.data(), v.size()), static_cast<ssize_t>(v.size()));
    }
    // Everything that has arrived within `ms`.
    std::vector<std::uint8_t> Heard(int ms = 50) {
        std::vector<std::uint8_t> out;
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            std::uint8_t buf[8192];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }
};

// Waits until at least `count` bytes wait in the terminal's input queue, as
// seen through `fd` (any descriptor of the device, the line raw), at most
// `timeoutMs`: the far end's bytes pass through the kernel on their own time.
bool WaitQueued(int fd, int count, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count) return true;
        if (Clock::now() >= deadline) return false;
        ::usleep(1000);
    }
}

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// termios settings belong to the terminal, not to one descriptor, so a second descriptor opened
// here sees what the port set. A plain open with O_NOCTTY is expected to succeed while the port
// holds the device.
TEST(LinkSerialPort, OpensRawAt9600With8DataBitsNoParityTwoStopBits) {
    Pty pty;
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;
    // configured is a public member, so the test can read the port's own record that the line
    // settings were applied.
    EXPECT_TRUE(port.configured);

    const int fd = ::open(pty.device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&t), B9600);
    EXPECT_EQ(::cfgetispeed(&t), B9600);
    // CSIZE masks the data-bit field, so only CS8 passes. CSTOPB set means two stop bits, and
    // PARENB clear means no parity.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & PARENB);
    // These checks make the line raw: no line editing, echo or signal characters, no XON/XOFF or
    // CR translation on input, and no output processing. Every byte passes unchanged both ways.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(t.c_oflag & OPOST);
}

// 4097 is one byte more than the 4096 that the second write gets through, so the first write shows
// that an oversized write is refused whole.
TEST(LinkSerialPort, WriteOfMoreThanTheQueueFailsWithoutSendingAndAFullQueueIsSent) {
    Pty pty;
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;
    const std::vector<std::uint8_t> data(4097, 0x5A);

    EXPECT_FALSE(port.Write(data.data(), 4097));
    // The refused write must leave nothing on the line; 20 ms of quiet on the master is taken as
    // proof.
    EXPECT_TRUE(pty.Heard(20).empty());

    std::vector<std::uint8_t> heard;
    // The reader drains the master while Write runs, so Write is not left waiting on a full
    // pseudo-terminal buffer. Heard(200) returns only after 200 ms without new bytes.
    std::thread reader([&] { heard = pty.Heard(200); });
    EXPECT_TRUE(port.Write(data.data(), 4096));
    reader.join();
    EXPECT_EQ(heard.size(), 4096u);
}

TEST(LinkSerialPort, SilentLineTimesOutAfterAboutSixHundredMilliseconds) {
    Pty pty;
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;
    std::uint8_t b = 0;
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadByte(b), kTimedOut);
    EXPECT_GE(ElapsedMs(start), 600);  // never shorter than the protocol's timeout
    // The same silent line gives 1 from ReadByteOrFail, not kTimedOut: the two read calls report a
    // timeout differently.
    EXPECT_EQ(port.ReadByteOrFail(b), 1);
}

TEST(LinkSerialPort, ReadsDeliverWhatArrivesAndTimeOutWhenItIsTooLittle) {
    Pty pty;
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;

    pty.Say({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    std::uint8_t buf[16] = {};
    // Read waits for the whole count: ten bytes for a 16-byte request ends in kTimedOut.
    EXPECT_EQ(port.Read(buf, 16), kTimedOut);

    pty.Say({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // buf[9] is 10 whether these bytes are the first group or the second, since both groups are
    // the same.
    EXPECT_EQ(port.Read(buf, 10), kArrived);
    EXPECT_EQ(buf[9], 10);
    pty.Say({0x50});
    // Reading back 0x50 here shows the timed-out read left none of the first ten bytes queued.
    // Otherwise ReadByte would get 1.
    EXPECT_EQ(port.ReadByte(buf[0]), kArrived);
    EXPECT_EQ(buf[0], 0x50);
}

TEST(LinkSerialPort, WriteEchoNeedsTheLeadsEchoButSendsEitherWay) {
    Pty pty;
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;

    // Nobody echoes, so WriteEcho returns false. The master still hears the byte, so it was sent
    // anyway.
    EXPECT_FALSE(port.WriteEcho(0x70));
    EXPECT_EQ(pty.Heard(), std::vector<std::uint8_t>{0x70});

    // This thread stands in for a lead that echoes: it writes back everything heard, but only
    // after 300 ms of quiet. WriteEcho therefore has to wait at least that long for its echo.
    std::thread lead([&] {
        const auto heard = pty.Heard(300);
        ASSERT_EQ(::write(pty.master, heard.data(), heard.size()), static_cast<ssize_t>(heard.size()));
    });
    const std::uint8_t frame[] = {0x21, 0x82, 0x05};
    EXPECT_TRUE(port.WriteEcho(frame, 3));
    lead.join();
}

TEST(LinkSerialPort, BytesWaitingBeforeOpenAndPurgedBytesAreNotRead) {
    Pty pty;
    {
        // Someone had the device before; what the radio said then is gone.
        const int fd = ::open(pty.device.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios raw{};
        ASSERT_EQ(::tcgetattr(fd, &raw), 0);
        ::cfmakeraw(&raw);  // a line without its end counts as waiting
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &raw), 0);
        pty.Say({0x50, 0x50});
        // Waiting until both bytes sit in the input queue makes sure the later timeout comes from
        // the port discarding them, not from bytes still in transit.
        ASSERT_TRUE(WaitQueued(fd, 2, 5000));
        ::close(fd);
    }
    // Opened before the port takes the device for itself, to watch its queue.
    const int watch = ::open(pty.device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watch, 0);
    CSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.device, error)) << error;
    std::uint8_t b = 0;
    // The two bytes queued before Open are not delivered, so opening the port drops earlier input.
    EXPECT_EQ(port.ReadByte(b), kTimedOut);

    pty.Say({0x50});
    // The byte is confirmed queued before the purge. The timeout that follows therefore shows
    // PurgeReceive dropped it, rather than that it had not yet arrived.
    ASSERT_TRUE(WaitQueued(watch, 1, 5000));
    port.PurgeReceive();
    EXPECT_EQ(port.ReadByte(b), kTimedOut);
    ::close(watch);
}

TEST(LinkSerialPort, DelayMsWaitsAtLeastItsTime) {
    // Zero is included so that the smallest delay is also checked to return after at least its
    // time.
    for (unsigned ms : {0u, 1u, 20u}) {
        const auto start = Clock::now();
        PreciseDelayMs(ms);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(ms)) << ms;
    }
}

TEST(LinkSerialPort, SecondOpenIsRefusedAsBusyUntilTheFirstCloses) {
    Pty pty;
    CSerialPort first, second;
    std::string error;
    ASSERT_TRUE(first.Open(pty.device, error)) << error;
    EXPECT_FALSE(second.Open(pty.device, error));
    // The busy message starts with the device path. The next check asks for a program name in the
    // same text.
    EXPECT_NE(error.find(pty.device + ": busy"), std::string::npos) << error;
    EXPECT_NE(error.find("ModemManager"), std::string::npos);
    first.Close();
    // The same object that failed to open succeeds once the first port has closed, so a failed
    // Open leaves it reusable.
    EXPECT_TRUE(second.Open(pty.device, error)) << error;
}

// Another descriptor holding an exclusive flock is enough to make Open report busy. LOCK_NB keeps
// the test itself from blocking on the lock.
TEST(LinkSerialPort, ProgramHoldingALockMakesTheDeviceBusy) {
    Pty pty;
    const int other = ::open(pty.device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    CSerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open(pty.device, error));
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    ::close(other);
}

// The cases are a missing path, a regular file, and /dev/null, a character device that is not a
// terminal.
TEST(LinkSerialPort, OpenFailuresNameTheDeviceAndTheReason) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "file", "not a port");
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {dir / "ttyUSB9", ": no such device"},
        {dir / "file", ": not a serial device"},
        {"/dev/null", ": not a serial device"},
    };
    // clang-format on
    for (const auto& [device, reason] : cases) {
        CSerialPort port;
        std::string error;
        EXPECT_FALSE(port.Open(device, error));
        // rfind with position 0 matches only at the start, so the error must begin with the device
        // path followed by the reason.
        EXPECT_EQ(error.rfind(device + reason, 0), 0u) << error;
        EXPECT_FALSE(port.IsOpen());
    }
    std::string error;
    // OpenSerialLink fails the same way: it returns null and fills error.
    EXPECT_EQ(OpenSerialLink(dir / "ttyUSB9", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tq47
