/*
 * Opens a serial device for exclusive use with fixed raw line settings (9600 baud, 8 data bits, no
 * parity, 2 stop bits) and gives timed writes and reads measured on the monotonic clock. Open must
 * succeed before Write or the reads do anything. It records three things: whether the port has
 * modem lines, a baseline for the driver's error counters, and whether low latency was switched
 * on, which Close then undoes. Reads return kArrived, kTimedOut or kLineError. A hang-up sets
 * lost_, and from then on every read returns kTimedOut at once until Open is called again. When
 * opening fails, QueryDeviceAccess and DescribeOpenError turn the errno into advice about groups
 * and permissions.
 */
#include "core/link/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tq47 {
namespace {

// One millisecond in nanoseconds; every deadline here is an absolute monotonic time in
// nanoseconds, so 5 ms from now is NowNs() + 5 * kMs.
constexpr std::int64_t kMs = 1'000'000;  // nanoseconds

std::int64_t NowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock is used so that changes to the wall clock never move a deadline.
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

timespec ToTimespec(std::int64_t ns) {
    // Splits nanoseconds into seconds and remainder, e.g. 2'500'000'000 becomes {2, 500'000'000}.
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

void SleepUntilNs(std::int64_t deadline) {
    const timespec ts = ToTimespec(deadline);
    // The sleep targets an absolute time, so retrying after a signal does not lengthen the wait;
    // clock_nanosleep returns the error number itself instead of setting errno.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

// Waits for `events` on the descriptor until the deadline; the poll result.
int PollUntil(int fd, short events, std::int64_t deadline, short& revents) {
    for (;;) {
        // The time left is recomputed on each pass, so a ppoll interrupted by a signal resumes
        // with only the remaining time.
        const std::int64_t left = deadline - NowNs();
        pollfd p{fd, events, 0};
        // A deadline already past becomes a zero timeout, which makes the call a single
        // non-waiting check.
        const timespec ts = ToTimespec(std::max<std::int64_t>(left, 0));
        const int r = ::ppoll(&p, 1, &ts, nullptr);
        if (r < 0 && errno == EINTR) continue;
        revents = p.revents;
        // The return value is 0 on timeout, positive when revents is set, and negative on a poll
        // error other than EINTR.
        return r;
    }
}

std::uint64_t LineErrorTotal(const serial_icounter_struct& c) {
    // Only changes in this sum matter: TakeLineError compares it with the total stored at Open or
    // at the last check.
    return std::uint64_t(c.frame) + std::uint64_t(c.overrun) + std::uint64_t(c.parity) + std::uint64_t(c.brk) +
           std::uint64_t(c.buf_overrun);
}

}  // namespace

bool CSerialPort::Open(const std::string& device, std::string& error) {
    // Closing first means reopening releases the previous device, its lock and its settings.
    Close();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // errno is saved before QueryDeviceAccess, whose library calls may overwrite it.
        error = DescribeOpenError(device, e, QueryDeviceAccess(device));
        return false;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        error = DescribeOpenError(device, ENOTTY, {});
        return false;
    }
    // Exclusive use: a second opener gets EBUSY, and programs that lock the
    // device the usual way (flock) find it taken, and we find theirs.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // Any flock failure is reported as busy, whatever errno flock set.
        error = DescribeOpenError(device, EBUSY, {});
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    handle_ = fd;
    device_ = device;
    lost_ = false;

    // A failed Configure goes through Close, which also drops the lock and exclusive mode taken
    // just above.
    configured = Configure();
    if (!configured) {
        Close();
        error = device + ": the device refused the line settings (9600 baud, 8 data bits, no parity, 2 stop bits)";
        return false;
    }
    // The lead draws on DTR and RTS. A pseudo-terminal has no modem lines.
    int lines = TIOCM_DTR | TIOCM_RTS;
    // WaitClearToSend checks CTS and DSR only when this succeeded.
    hasModemLines_ = ::ioctl(fd, TIOCMBIS, &lines) == 0;
    // A USB adapter holds received bytes back until its latency timer runs
    // out (16 ms on FTDI chips unless asked otherwise), and every write
    // waits for its echo, about 2000 times a download: ask for low latency,
    // and give the old setting back on close. Nothing the radio hears
    // changes; ports without the setting (a pseudo-terminal) refuse it.
    serial_struct serial{};
    // The flag is set only when it was clear, and restoreLatency_ becomes true only if the change
    // took, so Close clears only a setting this code made.
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0 && !(serial.flags & ASYNC_LOW_LATENCY)) {
        serial.flags |= ASYNC_LOW_LATENCY;
        restoreLatency_ = ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
    }
    ::tcflush(fd, TCIOFLUSH);  // start with empty queues, as a freshly opened port has
    serial_icounter_struct counters{};
    hasErrorCounters_ = ::ioctl(fd, TIOCGICOUNT, &counters) == 0;
    // Errors counted before this open become the baseline, so they are never reported as line
    // errors.
    errorCount_ = hasErrorCounters_ ? LineErrorTotal(counters) : 0;
    return true;
}

// Sets raw mode without hardware or software flow control. CLOCAL ignores the modem-status lines
// for opening and reading, and VMIN and VTIME at 0 make read return at once with whatever is
// queued, leaving all timing to ppoll.
bool CSerialPort::Configure() {
    termios t{};
    if (::tcgetattr(handle_, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CRTSCTS);
    t.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
    // Damaged bytes and breaks are dropped; the driver's counters report them.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | PARMRK);
    t.c_iflag |= IGNBRK | IGNPAR;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    if (::tcsetattr(handle_, TCSANOW, &t) != 0) return false;
    // tcsetattr succeeds when any change took; check that all of them did.
    termios now{};
    if (::tcgetattr(handle_, &now) != 0) return false;
    // Only data size, stop bits and parity are compared, along with both speeds; a driver that
    // silently kept one stop bit would clear CSTOPB and fail this check.
    const tcflag_t format = CSIZE | CSTOPB | PARENB;
    return (now.c_cflag & format) == (t.c_cflag & format) && ::cfgetospeed(&now) == B9600 &&
           ::cfgetispeed(&now) == B9600;
}

// Drops DTR, discards both queues, restores the latency flag and releases exclusive mode. lost_ is
// left as it is; Open resets it.
void CSerialPort::Close() {
    if (handle_ < 0) return;
    int dtr = TIOCM_DTR;
    ::ioctl(handle_, TIOCMBIC, &dtr);
    ::tcflush(handle_, TCIOFLUSH);
    serial_struct serial{};
    if (restoreLatency_ && ::ioctl(handle_, TIOCGSERIAL, &serial) == 0) {
        serial.flags &= ~ASYNC_LOW_LATENCY;
        ::ioctl(handle_, TIOCSSERIAL, &serial);
    }
    restoreLatency_ = false;
    ::ioctl(handle_, TIOCNXCL);
    ::close(handle_);
    handle_ = -1;
    configured = false;
}

bool CSerialPort::WaitClearToSend(std::int64_t deadline) {
    // With no modem lines, or when their state cannot be read, sending starts at once.
    if (!hasModemLines_) return true;
    for (;;) {
        int lines = 0;
        if (::ioctl(handle_, TIOCMGET, &lines) != 0) return true;
        if ((lines & TIOCM_CTS) && (lines & TIOCM_DSR)) return true;
        if (NowNs() >= deadline) return false;
        // Polls about every 2 ms, never sleeping past the deadline.
        SleepUntilNs(std::min(deadline, NowNs() + 2 * kMs));
    }
}

bool CSerialPort::Write(const std::uint8_t* data, std::size_t count) {
    // A write larger than kPortQueueSize is refused whole, before anything is sent.
    if (handle_ < 0 || count > kPortQueueSize) return false;
    // One deadline covers both the clear-to-send wait and the writes: 5 s plus 100 ms per byte, so
    // 10 bytes allow 6000 ms.
    const std::int64_t deadline = NowNs() + (5000 + 100 * static_cast<std::int64_t>(count)) * kMs;
    if (!WaitClearToSend(deadline)) return false;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(handle_, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            // These errors mean the device is gone; setting lost_ makes the next read fail at once
            // instead of waiting.
            if (errno == EIO || errno == ENXIO || errno == ENODEV) lost_ = true;
            return false;
        }
        short revents = 0;
        const int r = PollUntil(handle_, POLLOUT, deadline, revents);
        // A timeout or poll error returns false without marking the port lost.
        if (r <= 0) return false;
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lost_ = true;
            return false;
        }
    }
    return true;
}

// Reports the loss as a timeout to the caller, while lost_ keeps every later read from waiting.
int CSerialPort::Lost() {
    lost_ = true;
    return kTimedOut;
}

// Returns true once for each rise in the counters and moves the baseline up, so a second call
// returns false until new errors arrive.
bool CSerialPort::TakeLineError() {
    if (!hasErrorCounters_) return false;
    serial_icounter_struct counters{};
    if (::ioctl(handle_, TIOCGICOUNT, &counters) != 0) return false;
    const std::uint64_t total = LineErrorTotal(counters);
    if (total == errorCount_) return false;
    errorCount_ = total;
    return true;
}

int CSerialPort::ReadUntil(std::uint8_t* data, std::size_t count, std::int64_t totalMs) {
    if (handle_ < 0 || lost_) return kTimedOut;
    // A line error seen since the last check is reported before anything is read; bytes already
    // queued are left for the next call.
    if (TakeLineError()) return kLineError;
    const std::int64_t deadline = NowNs() + totalMs * kMs;
    std::int64_t lastByte = 0;
    std::size_t got = 0;
    while (got < count) {
        // No more than 100 ms between two bytes once the first has come.
        const std::int64_t limit = got > 0 ? std::min(deadline, lastByte + 100 * kMs) : deadline;
        if (NowNs() >= limit) break;
        short revents = 0;
        // Any result other than a timeout without readable data, including a poll error or
        // POLLHUP, ends in Lost() below.
        if (PollUntil(handle_, POLLIN, limit, revents) == 0) break;
        if (revents & POLLIN) {
            const ssize_t n = ::read(handle_, data + got, count - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
                lastByte = NowNs();
                continue;
            }
            // A read of 0 bytes falls through to Lost().
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        // A hang-up, or a read that finds the end of the device: it is gone
        // (unplugged, or the far end of a pseudo-terminal closed). The
        // procedures look for this at their next check and end at once.
        return Lost();
    }
    // On a partial read the bytes received stay in data, but the result is kTimedOut.
    return got == count ? kArrived : kTimedOut;
}

// A single byte gets 600 ms.
int CSerialPort::ReadByte(std::uint8_t& byte) { return ReadUntil(&byte, 1, 600); }

int CSerialPort::Read(std::uint8_t* data, std::size_t count) {
    // The timeout grows with the length: 4 bytes allow 500 + 400 = 900 ms.
    return ReadUntil(data, count, 500 + 100 * static_cast<std::int64_t>(count));
}

void CSerialPort::PurgeReceive() {
    if (handle_ >= 0) ::tcflush(handle_, TCIFLUSH);
}

void CSerialPort::PurgeTransmit() {
    if (handle_ >= 0) ::tcflush(handle_, TCOFLUSH);
}

void CSerialPort::DelayMs(unsigned ms) { PreciseDelayMs(ms); }

void CSerialPort::Sleep(unsigned ms) { SleepUntilNs(NowNs() + std::int64_t{ms} * kMs); }

void PreciseDelayMs(unsigned ms) {
    const std::int64_t deadline = NowNs() + std::int64_t{ms} * kMs;
    // Sleeps until 1 ms before the deadline, then spins through the last millisecond for
    // precision; a delay of 1 ms or less is spun entirely.
    if (deadline - NowNs() > kMs) SleepUntilNs(deadline - kMs);
    while (NowNs() < deadline) {}
}

DeviceAccess QueryDeviceAccess(const std::string& device) {
    // If stat fails, the result has an empty group and every flag false.
    DeviceAccess access;
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) return access;
    const gid_t gid = st.st_gid;
    if (const group* g = ::getgrgid(gid)) access.group = g->gr_name;
    access.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);

    // inGroupNow counts only this process's effective and supplementary groups, i.e. the current
    // session.
    access.inGroupNow = ::getegid() == gid;
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(n));
        const int got = ::getgroups(n, groups.data());
        for (int i = 0; i < got; ++i) access.inGroupNow = access.inGroupNow || groups[i] == gid;
    }

    if (const passwd* pw = ::getpwuid(::geteuid())) {
        // getgrouplist returns -1 and sets count to the needed size when 64 entries are too few,
        // so the list is resized and fetched again.
        int count = 64;
        std::vector<gid_t> listed(static_cast<std::size_t>(count));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &count) < 0) {
            listed.resize(static_cast<std::size_t>(count));
            ::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &count);
        }
        listed.resize(static_cast<std::size_t>(std::max(count, 0)));
        // inGroupListed reads the group database, which also shows groups added since login.
        access.inGroupListed = std::find(listed.begin(), listed.end(), gid) != listed.end();
    }
    return access;
}

std::string DescribeOpenError(const std::string& device, int errnum, const DeviceAccess& access) {
    // For permission errors the checks run in order: no group name, already in the group, group is
    // root or lacks read/write, joined but not in this session, otherwise the usermod command.
    switch (errnum) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return device + ": no such device. Check that the programming lead is plugged in and the device name is right.";
    case EACCES:
    case EPERM: {
        std::string text = device + ": permission denied.";
        if (access.group.empty()) return text + " Check the device's permissions (ls -l " + device + ").";
        const std::string group = "'" + access.group + "'";
        if (access.inGroupNow) {
            return text + " You are in its group " + group +
                   ", but the device does not let the group read and write it (ls -l " + device + ").";
        }
        if (access.group == "root" || !access.groupMayUse) {
            // Joining the group would not help (or would mean joining root).
            return text + " The device is only accessible by root (its group " + group +
                   (access.groupMayUse ? "" : " may not use it") +
                   "). Give the adapter a group its users may join with a udev rule, for example a file "
                   "/etc/udev/rules.d/50-serial-adapter.rules holding: SUBSYSTEM==\"tty\", "
                   "KERNEL==\"ttyUSB[0-9]*\", GROUP=\"dialout\", MODE=\"0660\"; plug the adapter in "
                   "again and join that group (sudo usermod -aG dialout $USER).";
        }
        if (access.inGroupListed) {
            return text + " The device belongs to group " + group +
                   "; you were added to it, but this login does not have it yet: log out and back in.";
        }
        return text + " The device belongs to group " + group + " and you are not in it. Fix: sudo usermod -aG " +
               access.group + " $USER, then log out and back in.";
    }
    case EBUSY:
    // EWOULDBLOCK comes from flock's LOCK_NB when another process holds the lock.
    case EWOULDBLOCK:
        return device +
               ": busy: another program holds it (for example ModemManager or a terminal program). Close that "
               "program, or stop ModemManager with: sudo systemctl stop ModemManager";
    case ENOTTY: return device + ": not a serial device.";
    default: return device + ": " + std::strerror(errnum);
    }
}

std::unique_ptr<Transport> OpenSerialLink(const std::string& device, std::string& error) {
    auto port = std::make_unique<CSerialPort>();
    // On failure the port is destroyed and error holds the description from Open.
    if (!port->Open(device, error)) return nullptr;
    return port;
}

}  // namespace tq47
