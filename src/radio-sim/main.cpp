// tr640-sim: the TR-640 at the far end of the programming lead, on a
// pseudo-terminal. See kHelp for what it does and how to start it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/base/string_table.h"
#include "core/image/data_file.h"
#include "core/link/wire.h"
#include "radio-sim/virtual_radio.h"

namespace {

using tq47::sim::kMillisecond;
using tq47::sim::Nanos;

constexpr Nanos kPacingSpin = 100'000;

constexpr const char* kHelp = R"(usage: tr640-sim [options]

The TR-640 portable transceiver at the far end of its programming lead, on a
pseudo-terminal. The first line it prints is the device a programmer opens,
for example:

    $ tr640-sim --link /tmp/tr640 &
    /dev/pts/7
    $ tq47 read --port /tmp/tr640 radio.tqd

It runs until SIGINT or SIGTERM. SIGUSR1 switches the radio off and on.

The lead: every byte the computer sends comes back as its echo, whether or
not the radio is on (unless --no-echo).

Clone mode: the radio sends READY (0x50) when it is switched on and after a
restart. It then takes READY_ACK (0x20), SEND_REQUEST (0x70: it streams the 57
block frames, header 0x22, block 0 pair-swapped, waiting for ACK or NAK after
each and repeating a block after NAK), RECEIVE_REQUEST (0x60: it takes block
frames, answering ACK, or NAK for a damaged frame or a block number above 56),
COMMAND_MODE (0x30) and RESTART (0x38). SEND_REQUEST is taken with or without
the handshake before it. A frame left unfinished for a second is dropped.

Command mode: frames of command, length L, L-1 payload bytes, checksum. A
damaged frame, one of the wrong length and an unknown command get NAK.
  F2 read block      answered F2 81, 128 bytes, checksum (addresses 00-37)
  F3 write block     stored, ACK (addresses 00-37; address a is block a+1)
  F0 read word       ACK, then 03, the word's two bytes, checksum (words 0-12)
  F1 write word      stored; ACK, then 03, the word's two bytes, checksum
  38 restart         READY, back in clone mode, the transmitter off
  30 select channel  ACK; NAK for a group above 9 or a position past the
                     group's channel count
  31 read status     ACK, then 05, four status bytes (0, group, RSSI,
                     position), checksum; the RSSI is 250 - 2 x |level - peak|,
                     at least 0, so a sweep of the level shows one maximum
  32 set level       ACK; the level the RSSI depends on
  33 set deviation   ACK (DCS deviation, maximum deviation, two tone characters)
  34 open TX item    ACK; the transmitter is on until 35 or a restart
  35 close item      ACK; the transmitter off
  3B set D/A         ACK (7F, the D/A value, two setting bytes); NAK without 7F
  36 37 3A 3E        ACK (apply maximum deviation, apply DCS deviation,
                     maximum deviation mode, tone flag)
The bare byte 00 between deviation values and other bytes outside a frame
are passed over.

Options:
  --image FILE.tqd         start from this data file's image (default: a new
                           document's image with a factory identification
                           block: product code 0x1267, serial 9D010001,
                           firmware 1.54, adjustment words with checksum)
  --save FILE.tqd          store the radio's memory there on exit; with
                           --next-image, each radio taken off the lead before
                           is stored as FILE-1.tqd, FILE-2.tqd, ... in turn
  --next-image FILE.tqd    stand for several radios, one after another: once
                           a whole upload or download was done and the
                           computer has said nothing since for two seconds,
                           this radio (another serial number and alignment)
                           is put on the lead and switched on (READY). May be
                           repeated: the images follow in the order given
  --link PATH              make PATH a symbolic link to the device
  --baud N                 send at the line rate of N baud, 11 bits a byte,
                           echo included; bytes from the computer take their
                           line time before the radio sees them. Without it
                           the radio answers as fast as it can
  --power-on-delay SECONDS the radio is switched on this late
  --bad-checksum BLOCK[:TIMES]
                           the frame of BLOCK goes out with a wrong checksum
                           (TIMES times, default 1); may be repeated
  --nak BLOCK[:TIMES]      refuse the computer's BLOCK with NAK (clone frames
                           and block writes); may be repeated
  --silent-after BLOCK:MS  upload: after BLOCK is acknowledged the radio goes
                           quiet for MS ms, then is switched off and on and
                           streams on from the next block after the
                           handshake (use MS of 1000 or more: a READY that
                           comes while the computer still expects a frame is
                           missed, as with the real radio). Download: the ACK
                           of BLOCK comes MS ms late
  --noise                  one to four garbage bytes (never 0x20-0x2F, READY,
                           ACK or NAK) before every frame the radio streams
  --power-cycle-at BLOCK[:BYTE]
                           download: the radio is switched off and on when
                           BYTE bytes (3 to 132, default 66) of the
                           computer's frame of BLOCK have arrived; the block
                           is not stored
  --unplug-at BLOCK        the lead is pulled half-way through the frame of
                           BLOCK, in either direction: the device hangs up
                           and stays gone until the simulator ends
  --unplug-at cmd:CMD[:N]  command mode: the lead is pulled when the Nth
                           frame (default 1) of command CMD arrives, before
                           the radio answers it; cmd:32:2 pulls it in the
                           middle of an item
  --refuse-command CMD[:TIMES]
                           command mode: refuse command CMD with NAK, TIMES
                           times (default 1) or 'always'; may be repeated
  --silent-after-command CMD[:MS]
                           command mode: after answering CMD the radio takes
                           and says nothing for MS ms (default: until it is
                           switched off and on, SIGUSR1)
  --rssi-peak LEVEL        the level (0-255) at which the RSSI peaks (default
                           128)
  --product-code CODE      the identification block's product code (0x1269)

CMD is a command byte in hex (32 or 0x32).
  --no-echo                the lead does not echo
  -v                       log every exchange to stderr
  -h, --help               this text
)";

volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gPowerCycle = 0;

void OnStop(int) { gStop = 1; }
void OnPowerCycle(int) { gPowerCycle = 1; }

Nanos Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanos{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "tr640-sim: %s\n(tr640-sim --help describes the options)\n", problem.c_str());
    std::exit(2);
}

long ParseNumber(const std::string& text, const char* what) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || errno || v < 0) Usage(std::string("bad ") + what + ": '" + text + "'");
    return v;
}

// "A" or "A:B" into two numbers; `second` keeps its value when absent.
void ParsePair(const std::string& text, const char* what, long& first, long& second, bool secondRequired) {
    const auto colon = text.find(':');
    if (colon == std::string::npos && secondRequired) Usage(std::string("bad ") + what + ": '" + text + "'");
    first = ParseNumber(text.substr(0, colon), what);
    if (colon != std::string::npos) second = ParseNumber(text.substr(colon + 1), what);
}

// A command byte, in hex with or without 0x; one the radio knows.
int ParseCommand(const std::string& text) {
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(digits.c_str(), &end, 16);
    if (digits.empty() || *end || errno || !tq47::sim::IsKnownCommand(static_cast<int>(v))) {
        Usage("bad command byte: '" + text + "' (a command the radio knows, in hex)");
    }
    return static_cast<int>(v);
}

// "CMD" or "CMD:REST": the command and what follows the colon (empty when none).
int SplitCommand(const std::string& text, std::string& rest) {
    const auto colon = text.find(':');
    rest = colon == std::string::npos ? "" : text.substr(colon + 1);
    return ParseCommand(text.substr(0, colon));
}

// After a whole transfer, the computer quiet this long means the dealer
// takes the radio off the lead and puts the next one on. Longer than any
// pause inside a programming session (the 1.5 s before a download's
// blocks come after a restart, so never right after a whole transfer).
constexpr Nanos kNextRadioQuiet = 2000 * kMillisecond;

struct Options {
    std::string image, save, link;
    std::vector<std::string> nextImages;
    long baud = 0;
    long rssiPeak = tq47::sim::kDefaultRssiPeak;
    double powerOnDelay = 0;
    long productCode = -1;
    bool echo = true;
    bool verbose = false;
    tq47::sim::Faults faults;
};

// Faults at a block of the clone exchange: true when `arg` is one of
// those options (its value taken by `value`).
template <typename TakeValue>
bool ParseBlockFault(const std::string& arg, TakeValue&& value, tq47::sim::Faults& faults) {
    if (arg == "--bad-checksum" || arg == "--nak") {
        long block = 0, times = 1;
        ParsePair(value(), "block", block, times, false);
        if (block > 56) Usage("block numbers run from 0 to 56");
        (arg == "--nak" ? faults.nak : faults.badChecksum)[static_cast<int>(block)] += static_cast<int>(times);
    } else if (arg == "--silent-after") {
        long block = 0, ms = 0;
        ParsePair(value(), "BLOCK:MS", block, ms, true);
        if (block > 56) Usage("block numbers run from 0 to 56");
        faults.silentAfter = {static_cast<int>(block), static_cast<int>(std::min(ms, 86'400'000L))};
    } else if (arg == "--power-cycle-at") {
        long block = 0, byte = static_cast<long>(tq47::wire::kFrameSize / 2);
        ParsePair(value(), "BLOCK[:BYTE]", block, byte, false);
        if (block > 56) Usage("block numbers run from 0 to 56");
        if (byte < 3 || byte > static_cast<long>(tq47::wire::kFrameSize)) Usage("BYTE runs from 3 to 132");
        faults.powerCycleAt = {static_cast<int>(block), static_cast<int>(byte)};
    } else if (arg == "--unplug-at") {
        const std::string v = value();
        if (v.rfind("cmd:", 0) == 0) {
            std::string rest;
            const int cmd = SplitCommand(v.substr(4), rest);
            const long n = rest.empty() ? 1 : ParseNumber(rest, "frame count");
            if (n < 1 || n > 1'000'000) Usage("N counts the command's frames from 1");
            faults.unplugAtCommand = {cmd, static_cast<int>(n)};
        } else {
            const long block = ParseNumber(v, "block");
            if (block > 56) Usage("block numbers run from 0 to 56");
            faults.unplugAt = static_cast<int>(block);
        }
    } else if (arg == "--noise") {
        faults.noise = true;
    } else {
        return false;
    }
    return true;
}

// Faults in command mode: true when `arg` is one of those options.
template <typename TakeValue>
bool ParseCommandFault(const std::string& arg, TakeValue&& value, tq47::sim::Faults& faults) {
    if (arg == "--refuse-command") {
        std::string rest;
        const int cmd = SplitCommand(value(), rest);
        long times = 1;
        if (rest == "always") {
            times = tq47::sim::Faults::kAlways;
        } else if (!rest.empty()) {
            times = std::min(ParseNumber(rest, "times"), long{tq47::sim::Faults::kAlways});
        }
        int& count = faults.refuseCommand[cmd];
        count = static_cast<int>(std::min(long{count} + times, long{tq47::sim::Faults::kAlways}));
    } else if (arg == "--silent-after-command") {
        std::string rest;
        const int cmd = SplitCommand(value(), rest);
        const long ms =
            rest.empty() ? tq47::sim::Faults::kForever : std::min(ParseNumber(rest, "milliseconds"), 86'400'000L);
        faults.silentAfterCommand = {cmd, ms};
    } else {
        return false;
    }
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (arg == "--image") {
            o.image = value();
        } else if (arg == "--save") {
            o.save = value();
        } else if (arg == "--next-image") {
            o.nextImages.push_back(value());
        } else if (arg == "--link") {
            o.link = value();
        } else if (arg == "--baud") {
            o.baud = ParseNumber(value(), "baud rate");
            if (o.baud == 0) Usage("bad baud rate: 0");
        } else if (arg == "--power-on-delay") {
            const std::string v = value();
            char* end = nullptr;
            o.powerOnDelay = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(o.powerOnDelay >= 0) || o.powerOnDelay > 1e6) Usage("bad delay: '" + v + "'");
        } else if (ParseBlockFault(arg, value, o.faults) || ParseCommandFault(arg, value, o.faults)) {
            continue;
        } else if (arg == "--rssi-peak") {
            o.rssiPeak = ParseNumber(value(), "level");
            if (o.rssiPeak > 255) Usage("levels run from 0 to 255");
        } else if (arg == "--product-code") {
            o.productCode = ParseNumber(value(), "product code");
            if (o.productCode > 0xFFFF) Usage("product codes have 16 bits");
        } else if (arg == "--no-echo") {
            o.echo = false;
        } else if (arg == "-v") {
            o.verbose = true;
        } else {
            Usage("unknown option '" + arg + "'");
        }
    }
    return o;
}

// The single wire: one byte at a time, in both directions. Bytes from the
// computer are echoed and handed to the radio when their line time is over.
class Line {
public:
    Line(int master, tq47::sim::VirtualRadio& radio, const Options& o)
        : master_(master), radio_(radio), echo_(o.echo), byteTime_(o.baud ? 11'000'000'000LL / o.baud : 0) {}

    void FromComputer(const std::uint8_t* data, std::size_t n, Nanos now) {
        for (std::size_t i = 0; i < n; ++i) queue_.push_back({data[i], true, now, 0});
    }

    // Moves everything that is due; returns when the next byte is due, or 0.
    Nanos Run(Nanos now) {
        Collect(now);
        for (;;) {
            if (queue_.empty()) return 0;
            Entry& e = queue_.front();
            if (e.due == 0) {
                // A byte that was already waiting follows the one before it
                // without a gap, however late this loop woke up.
                lineFree_ = std::max(lineFree_, e.queued) + byteTime_;
                e.due = lineFree_;
            }
            if (e.due > now) return e.due;
            const Entry done = e;
            queue_.pop_front();
            if (!done.fromComputer || echo_) Put(done.byte);
            if (done.fromComputer) {
                // The radio answers from the moment the byte arrived.
                radio_.Receive(done.byte, done.due);
                Collect(done.due);
            }
        }
    }

    void Flush() {
        while (!pending_.empty()) {
            const ssize_t n = ::write(master_, pending_.data(), pending_.size());
            if (n <= 0) return;
            pending_.erase(pending_.begin(), pending_.begin() + n);
        }
    }
    bool HasPending() const { return !pending_.empty(); }
    // Nothing is on its way in either direction.
    bool Quiet() const { return queue_.empty() && pending_.empty(); }
    void SetConnected(bool connected) {
        connected_ = connected;
        if (!connected_) pending_.clear();
    }

private:
    struct Entry {
        std::uint8_t byte;
        bool fromComputer;
        Nanos queued;  // when it was ready to go
        Nanos due;     // when its last bit is on the line
    };

    void Collect(Nanos at) {
        std::vector<std::uint8_t> said;
        radio_.TakeOutput(said);
        for (auto b : said) queue_.push_back({b, false, at, 0});
    }

    // With nobody at the other end the bytes are lost, as on an unplugged lead.
    void Put(std::uint8_t b) {
        if (!connected_) return;
        pending_.push_back(b);
        Flush();
    }

    int master_;
    tq47::sim::VirtualRadio& radio_;
    bool echo_;
    Nanos byteTime_;
    Nanos lineFree_ = 0;
    bool connected_ = true;
    std::deque<Entry> queue_;
    std::vector<std::uint8_t> pending_;
};

int OpenPty(std::string& path) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
    const char* name = ::ptsname(master);
    if (!name) return -1;
    path = name;
    // Raw from the start, so that a programmer that opens it sees no line
    // discipline before it sets its own.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
    return master;
}

// The radio's memory at the start: the factory's, or a data file's, with
// the product code asked for. False (the reason printed) when the file
// cannot be read.
bool StartMemory(const Options& options, tq47::RadioImage& memory, double& txOffset) {
    memory = tq47::sim::FactoryMemory();
    txOffset = 0.0;
    if (!options.image.empty()) {
        const auto r = tq47::ReadDataFile(options.image, memory, txOffset);
        if (!r.Ok()) {
            std::fprintf(stderr, "tr640-sim: %s\n", tq47::PlainText(tq47::FormatString(r.messageId, r.insert)).c_str());
            return false;
        }
    }
    if (options.productCode >= 0) {
        tq47::WriteProductCode(memory, static_cast<std::uint16_t>(options.productCode));
    }
    return true;
}

// The radios that follow the first on the lead (--next-image). False (the
// reason printed) when one cannot be read.
bool NextMemories(const Options& options, std::vector<tq47::RadioImage>& next) {
    for (const std::string& file : options.nextImages) {
        tq47::RadioImage memory{};
        double txOffset = 0.0;
        const auto r = tq47::ReadDataFile(file, memory, txOffset);
        if (!r.Ok()) {
            std::fprintf(stderr, "tr640-sim: %s\n", tq47::PlainText(tq47::FormatString(r.messageId, r.insert)).c_str());
            return false;
        }
        next.push_back(memory);
    }
    return true;
}

// "radio.tqd" and 2 -> "radio-2.tqd".
std::string NumberedSave(const std::string& save, int n) {
    const bool tqd = save.size() > 4 && save.compare(save.size() - 4, 4, ".tqd") == 0;
    return (tqd ? save.substr(0, save.size() - 4) : save) + "-" + std::to_string(n) + (tqd ? ".tqd" : "");
}

// The radios of --next-image, put on the lead one after another.
struct NextRadios {
    std::vector<tq47::RadioImage> memories;
    std::size_t taken = 0;  // how many were put on the lead so far
    double txOffset = 0.0;  // for --save

    bool Due(const tq47::sim::VirtualRadio& radio) const { return taken < memories.size() && radio.TransferJustDone(); }
    // The radio on the lead goes (stored as --save says), the next comes on.
    void PutOn(tq47::sim::VirtualRadio& radio, const Options& options) {
        if (!options.save.empty()) {
            const auto r =
                tq47::WriteDataFile(NumberedSave(options.save, static_cast<int>(taken) + 1), radio.Memory(), txOffset);
            if (!r.Ok()) {
                std::fprintf(stderr, "tr640-sim: %s\n",
                             tq47::PlainText(tq47::FormatString(r.messageId, r.insert)).c_str());
            }
        }
        radio.PutOn(memories[taken++]);
    }
};

// The pseudo-terminal, with the link to it asked for: its master side, or
// -1 (the reason printed).
int OpenDevice(const Options& options, std::string& path) {
    const int master = OpenPty(path);
    if (master < 0) {
        std::fprintf(stderr, "tr640-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return -1;
    }
    if (!options.link.empty()) {
        struct stat st {};
        if (::lstat(options.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(options.link.c_str());
        if (::symlink(path.c_str(), options.link.c_str()) != 0) {
            std::fprintf(stderr, "tr640-sim: cannot make the link %s: %s\n", options.link.c_str(),
                         std::strerror(errno));
            return -1;
        }
    }
    return master;
}

// SIGINT and SIGTERM stop, SIGUSR1 switches the radio off and on. The
// handlers only run inside ppoll (with the mask left in `waiting`), so no
// flag is missed between a check and the wait.
void CatchSignals(sigset_t& waiting) {
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    sa.sa_handler = OnPowerCycle;
    ::sigaction(SIGUSR1, &sa, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, &waiting);
}

// How long to wait for the device before `wake` (0: nothing is due).
Nanos WaitBefore(Nanos wake, bool paced, bool hungUp) {
    Nanos wait = wake ? std::max<Nanos>(wake - Now(), 0) : 3'600'000 * kMillisecond;
    // A paced byte goes out on time: sleep to shortly before it is due and
    // spin the rest, as DelayMs does; a wake-up from sleep comes late by
    // a tenth of a millisecond or more on a busy machine.
    if (paced && wake) {
        if (wait <= kPacingSpin) {
            while (Now() < wake) {}
            wait = 0;
        } else {
            wait -= kPacingSpin;
        }
    }
    // With nobody at the other end poll reports the hang-up at once; look
    // again every few milliseconds instead of spinning.
    if (hungUp) wait = std::min(wait, 5 * kMillisecond);
    return wait;
}

// The radio on the device until SIGINT or SIGTERM. `master` is -1 after
// the lead was pulled.
void Serve(int& master, tq47::sim::VirtualRadio& radio, const Options& options, NextRadios& next, Nanos start,
           const sigset_t& waiting) {
    Line line(master, radio, options);
    bool hungUp = false;
    Nanos lastHeard = start;  // the last byte from the computer
    while (!gStop) {
        const Nanos now = Now();
        if (gPowerCycle) {
            gPowerCycle = 0;
            radio.PowerCycle();
        }
        if (next.Due(radio) && line.Quiet() && now - lastHeard >= kNextRadioQuiet) next.PutOn(radio, options);
        radio.Tick(now);
        Nanos wake = line.Run(now);
        if (next.Due(radio)) {
            const Nanos swap = std::max(lastHeard + kNextRadioQuiet, now + kMillisecond);
            wake = wake ? std::min(wake, swap) : swap;
        }
        if (radio.Unplugged()) {
            // What was on the wire before the pull still arrives; then the
            // device hangs up for good.
            line.Flush();
            ::close(master);
            master = -1;
            while (!gStop) ::ppoll(nullptr, 0, nullptr, &waiting);
            break;
        }
        if (const auto event = radio.NextEvent()) wake = wake ? std::min(wake, *event) : *event;

        pollfd p{master, static_cast<short>(POLLIN | (line.HasPending() ? POLLOUT : 0)), 0};
        const Nanos wait = WaitBefore(wake, options.baud != 0, hungUp);
        const timespec ts{static_cast<time_t>(wait / 1'000'000'000), static_cast<long>(wait % 1'000'000'000)};
        const int r = hungUp ? ::ppoll(nullptr, 0, &ts, &waiting) : ::ppoll(&p, 1, &ts, &waiting);
        if (r < 0 && errno != EINTR) break;
        if (hungUp) {
            // Probe: a zero-timeout poll tells whether someone opened the device.
            p.revents = 0;
            ::poll(&p, 1, 0);
        }
        if (p.revents & POLLIN) {
            std::uint8_t buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                lastHeard = Now();
                line.FromComputer(buf, static_cast<std::size_t>(n), lastHeard);
            }
        }
        const bool nowHungUp = (p.revents & POLLHUP) && !(p.revents & POLLIN);
        if (nowHungUp != hungUp && options.verbose) {
            std::fprintf(stderr, "[%9.3f] %s\n", double(Now() - start) / 1e9,
                         nowHungUp ? "programmer closed the device" : "programmer opened the device");
        }
        hungUp = nowHungUp;
        line.SetConnected(!hungUp);
        if (p.revents & POLLOUT) line.Flush();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    tq47::RadioImage memory{};
    double txOffset = 0.0;
    if (!StartMemory(options, memory, txOffset)) return 1;
    NextRadios next;
    next.txOffset = txOffset;
    if (!NextMemories(options, next.memories)) return 1;
    std::string path;
    int master = OpenDevice(options, path);
    if (master < 0) return 1;

    // A radio that is on from the start was switched on before anyone could
    // open the device: its READY went nowhere.
    const Nanos start = Now();
    const Nanos powerOnAt = options.powerOnDelay > 0 ? start + static_cast<Nanos>(options.powerOnDelay * 1e9) : 0;
    tq47::sim::VirtualRadio radio(memory, options.faults, powerOnAt);
    radio.SetRssiPeak(static_cast<std::uint8_t>(options.rssiPeak));
    std::vector<std::uint8_t> unheard;
    radio.TakeOutput(unheard);

    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    sigset_t waiting;
    CatchSignals(waiting);
    if (options.verbose) {
        radio.log = [start](const std::string& text) {
            std::fprintf(stderr, "[%9.3f] %s\n", double(Now() - start) / 1e9, text.c_str());
        };
    }
    Serve(master, radio, options, next, start, waiting);

    int status = 0;
    if (!options.save.empty()) {
        const auto r = tq47::WriteDataFile(options.save, radio.Memory(), txOffset);
        if (!r.Ok()) {
            std::fprintf(stderr, "tr640-sim: %s\n", tq47::PlainText(tq47::FormatString(r.messageId, r.insert)).c_str());
            status = 1;
        }
    }
    if (!options.link.empty()) ::unlink(options.link.c_str());
    if (master >= 0) ::close(master);
    return status;
}
