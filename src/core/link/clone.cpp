#include "core/link/clone.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/base/string_table.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"
#include "core/image/memory_map.h"
#include "core/link/command.h"
#include "core/link/wire.h"

namespace tq47 {
namespace {

using Block = std::array<std::uint8_t, kBlockSize>;
// The first bytes of the block-read answer and of the identification block write.
constexpr std::uint8_t kReadReplyHead[] = {wire::kCmdReadBlock, wire::kBlockReplyLength};
constexpr std::uint8_t kWriteIdentHead[] = {wire::kCmdWriteBlock, wire::kFrameLength, wire::kIdentAddress};
constexpr std::size_t kIdentStart = wire::kLastBlock * kBlockSize;  // 7168

Block ImageBlock(const RadioImage& image, std::size_t block) {
    Block out;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(block * kBlockSize), kBlockSize, out.begin());
    return out;
}

// Steps shared by the procedures: reporting, failing, cancel checks.
class Procedure {
public:
    Procedure(TransferContext& ctx, Transport& port) : ctx_(ctx), obs_(ctx.observer), port_(port) {}
    virtual ~Procedure() = default;
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

protected:
    // A cancel check that also notices a port that went away: the end to
    // return, or nothing to go on.
    std::optional<TransferResult> Stopped() {
        if (ctx_.cancel.Cancelled()) return TransferResult::Cancelled;
        if (port_.Disconnected()) return Fail(kMsgCommError);
        return std::nullopt;
    }
    // An error message. When the port went away, that is what the user is
    // told, whatever failed because of it.
    void ReportError(int stringId, const std::string& insert = {}) {
        if (port_.Disconnected()) {
            obs_.Message(kMsgPortDisconnected, port_.Name(), MessageIcon::Stop);
        } else {
            obs_.Message(stringId, insert, MessageIcon::Stop);
        }
    }
    // An error end: the message, what the procedure must still do to leave
    // the radio usable, then the finished notice.
    TransferResult Fail(int stringId, const std::string& insert = {}) {
        ReportError(stringId, insert);
        Leaving();
        obs_.Finished();
        return TransferResult::Failed;
    }
    // Before an error end is finished; the download takes the radio out of
    // command mode here.
    virtual void Leaving() {}
    TransferResult FailCheckLead() { return Fail(kMsgCheckLead, ctx_.portDigit); }
    TransferResult Complete(int stringId) {
        obs_.Message(stringId, {}, MessageIcon::Information);
        obs_.Finished();
        return TransferResult::Completed;
    }

    TransferContext& ctx_;
    TransferObserver& obs_;
    Transport& port_;
};

// Modes 0 and 2 once the link is open.
class Upload : Procedure {
public:
    Upload(TransferContext& ctx, Transport& port, bool checkProduct)
        : Procedure(ctx, port), checkProduct_(checkProduct) {}

    TransferResult Run(RadioImage& image) {
        if (const auto end = Stopped()) return *end;
        working_ = image;
        // Blocks 0, 1 and 56 are held aside until the whole upload succeeded.
        hold0_ = ImageBlock(working_, 0);
        hold1_ = ImageBlock(working_, 1);
        hold56_ = ImageBlock(working_, wire::kLastBlock);
        if (const auto end = Stopped()) return *end;
        obs_.ProgressRange(static_cast<int>(kBlockCount));

        std::size_t k = 0;
        while (k < kBlockCount) {
            if (const auto end = Stopped()) return *end;
            obs_.ProgressPos(static_cast<int>(k));

            std::uint8_t header = 0;
            if (const auto end = AwaitHeader(header)) return *end;
            bool fatal = false;
            const Frame frame = ReceiveFrame(header, fatal);
            if (fatal) return Fail(kMsgUploadError);

            if (const auto end = Stopped()) return *end;
            if (first_) {
                obs_.Prompt(kMsgPleaseWait);
                first_ = false;
            }
            const bool numbered = frame.numberArrived && frame.number <= wire::kLastBlock;
            obs_.ProgressPos(static_cast<int>(numbered ? frame.number : k));
            port_.Sleep(55);

            if (!frame.good || !numbered) {
                if (++failures_ > 9) return Fail(kMsgUploadError);
                port_.WriteEcho(wire::kNak);
                // The radio repeats the block it sent; a frame without a usable
                // number leaves the expected block as it was.
                if (numbered) k = frame.number;
            } else {
                failures_ = 0;
                Store(frame);
                port_.WriteEcho(wire::kAck);
                k = frame.number + 1u;
            }
        }

        if (checkProduct_ && !IsAcceptedProductCode(wire::BlockProductCode(hold56_))) {
            return Fail(kMsgUploadProductCode, wire::ProductCodeText(wire::BlockProductCode(hold56_)));
        }

        std::copy(hold0_.begin(), hold0_.end(), working_.begin());
        std::copy(hold1_.begin(), hold1_.end(), working_.begin() + kBlockSize);
        std::copy(hold56_.begin(), hold56_.end(), working_.begin() + kIdentStart);
        obs_.Message(kMsgUploadCompleted, {}, MessageIcon::Information);
        image = working_;
        obs_.Finished();
        return TransferResult::Completed;
    }

private:
    struct Frame {
        bool numberArrived = false;
        std::uint8_t number = 0;
        bool good = false;
        Block data{};
    };

    // Waits for a frame header, going back to the switch-off-and-on prompt
    // and the handshake whenever the radio is silent. Returns an end, or
    // nothing with `header` set.
    std::optional<TransferResult> AwaitHeader(std::uint8_t& header) {
        for (;;) {
            // Probing: ask in case the radio already waits; any silence leads
            // to the prompt.
            if (first_ && !port_.WriteEcho(wire::kSendRequest)) break;
            const int r = port_.ReadByte(header);
            if (r == kArrived && wire::IsFrameHeader(header)) return std::nullopt;
            if (r == kTimedOut) break;
            if (const auto end = Stopped()) return *end;
        }

        obs_.Prompt(kMsgSwitchToUpload);
        for (;;) {
            if (const auto end = Stopped()) return *end;
            std::uint8_t b = 0;
            if (port_.ReadByteOrFail(b) == 0 && b == wire::kReady) break;
        }

        port_.Sleep(50);
        if (!port_.WriteEcho(wire::kReadyAck)) return FailCheckLead();
        port_.Sleep(330);
        if (!port_.WriteEcho(wire::kSendRequest)) return FailCheckLead();
        failures_ = 0;
        for (;;) {
            if (const auto end = Stopped()) return *end;
            const int r = port_.ReadByte(header);
            if (r == kArrived && wire::IsFrameHeader(header)) return std::nullopt;
            if (r == kTimedOut) {
                if (++failures_ > 9) return Fail(kMsgUploadError);
                port_.WriteEcho(wire::kNak);
            }
        }
    }

    // Reads the rest of a frame into its own buffer: nothing reaches the
    // working copy before the checksum proved it. `fatal` when the length
    // byte is wrong.
    Frame ReceiveFrame(std::uint8_t header, bool& fatal) {
        Frame frame;
        std::uint8_t length = 0;
        if (port_.ReadByte(length) != kArrived || length != wire::kFrameLength) {
            fatal = true;
            return frame;
        }
        if (port_.ReadByte(frame.number) != kArrived) return frame;
        frame.numberArrived = true;
        unsigned sum = header + length + frame.number;
        for (auto& b : frame.data) {
            if (port_.ReadByte(b) != kArrived) return frame;
            sum += b;
        }
        std::uint8_t checksum = 0;
        frame.good = port_.ReadByte(checksum) == kArrived && checksum == (sum & 0xFF);
        return frame;
    }

    void Store(const Frame& frame) {
        switch (frame.number) {
        case 0:
            for (std::size_t i = 0; i < kBlockSize; ++i) hold0_[i ^ 1] = frame.data[i];
            break;
        case 1: hold1_ = frame.data; break;
        case wire::kLastBlock: hold56_ = frame.data; break;
        default: std::copy(frame.data.begin(), frame.data.end(), working_.begin() + frame.number * kBlockSize);
        }
    }

    const bool checkProduct_;
    RadioImage working_{};
    Block hold0_{}, hold1_{}, hold56_{};
    bool first_ = true;
    int failures_ = 0;
};

// Opens the link, or reports "Problem with COM port" and ends.
bool OpenOrReport(TransferContext& ctx) {
    if (ctx.link.OpenLink()) return true;
    ctx.observer.Message(kMsgComPortProblem, {}, MessageIcon::Stop);
    ctx.observer.Finished();
    return false;
}

TransferResult RunUpload(TransferContext& ctx, RadioImage& image, bool checkProduct, bool closeAtEnd) {
    ctx.observer.Title(kMsgUploadTitle);
    if (ctx.cancel.Cancelled()) return TransferResult::Cancelled;
    if (!OpenOrReport(ctx)) return TransferResult::Failed;
    const TransferResult result = Upload(ctx, *ctx.link.Port(), checkProduct).Run(image);
    if (closeAtEnd) ctx.link.CloseLink();
    return result;
}

// Mode 1 once the link is open.
class Download : Procedure {
public:
    Download(TransferContext& ctx, Transport& port, int band)
        : Procedure(ctx, port),
          band_(band),
          header_(ctx.maintenance ? wire::kMaintenanceHeader : wire::kComputerHeader) {}

    // Every end of the download after command-mode entry and before the
    // restart into clone mode leaves the radio restarted, or says to switch
    // it off and on: a radio left in command mode waits there, and the next
    // transfer would wait for ever at the switch-off-and-on prompt.
    TransferResult Run(RadioImage& image, bool* partlyWritten) {
        const TransferResult result = Steps(image);
        if (result == TransferResult::Cancelled) Leaving();
        if (partlyWritten) *partlyWritten = result != TransferResult::Completed && tookBlocks_;
        return result;
    }

private:
    void Leaving() override {
        if (!commandMode_) return;
        commandMode_ = false;
        // Cancelled or not, the restart goes out: it takes a few tries at most.
        if (!RestartRadio(port_)) obs_.Message(kMsgRadioNotRestarted, {}, MessageIcon::Stop);
    }

    TransferResult Steps(RadioImage& image) {
        ClearDownloadClearedBytes(image);
        if (const auto end = Stopped()) return *end;
        obs_.ProgressRange(static_cast<int>(kBlockCount));

        // Phases A (band 1 only) and B: reach clone mode's READY, with the
        // user's help when the radio does not answer.
        Phase phase;
        if (band_ == kBandUhf) phase = SendFirstBlock(image);
        if (phase.end) return *phase.end;
        if (band_ != kBandUhf || phase.acknowledged) phase = RestartBare();
        if (phase.end) return *phase.end;
        if (!phase.ready) {
            obs_.Prompt(kMsgSwitchToDownload);
            for (;;) {
                if (const auto end = Stopped()) return *end;
                std::uint8_t b = 0;
                if (port_.ReadByteOrFail(b) == 0 && b == wire::kReady) break;
            }
        }

        port_.DelayMs(50);
        if (!port_.WriteEcho(wire::kCommandMode)) return FailCheckLead();
        commandMode_ = true;
        obs_.Prompt(kMsgPleaseWait);
        port_.Sleep(1800);

        // Phase C: the radio's identification and tuning block.
        if (const auto end = ReadIdentBlock()) return *end;
        if (!IsAcceptedProductCode(wire::BlockProductCode(radioIdent_))) {
            return Fail(kMsgProductCodeFound, wire::ProductCodeText(wire::BlockProductCode(radioIdent_)));
        }
        if (!ctx_.requiredSerial.empty()) {
            RadioImage radio{};
            std::copy(radioIdent_.begin(), radioIdent_.end(), radio.begin() + kIdentBlock);
            const std::string serial = SerialNumberFromImage(radio);
            if (serial != ctx_.requiredSerial) return Fail(kMsgOtherRadio, serial);
        }
        if (band_ != kBandUhf) {
            if (const auto end = RepairRead()) return *end;
            if (wire::NeedsTuningRepair(radioIdent_)) {
                if (const auto end = RepairWrite()) return *end;
            }
        }

        // Phase D: back into clone mode and the blocks.
        if (const auto end = RestartFrame()) return *end;
        commandMode_ = false;
        port_.DelayMs(50);
        if (!port_.WriteEcho(wire::kReadyAck)) return FailCheckLead();
        if (const auto end = Stopped()) return *end;
        port_.DelayMs(1500);
        if (!port_.WriteEcho(wire::kReceiveRequest)) return FailCheckLead();
        return SendBlocks(image);
    }

    struct Phase {
        std::optional<TransferResult> end;
        bool acknowledged = false;  // phase A: the radio took block 0
        bool ready = false;         // phase B: READY came
    };

    TransferResult FailDownload() { return Fail(kMsgDownloadError); }

    // Phase A (band 1): RECEIVE_REQUEST and block 0 as a frame.
    Phase SendFirstBlock(const RadioImage& image) {
        Phase phase;
        if (!port_.WriteEcho(wire::kReceiveRequest)) return phase;
        port_.Sleep(110);
        const Block data = wire::WireBlock(image, 0);
        std::uint8_t sum = 0;
        auto send = [&](std::uint8_t b) {
            sum = static_cast<std::uint8_t>(sum + b);
            return port_.WriteEcho(b);
        };
        bool sent = send(header_) && send(wire::kFrameLength) && send(0);
        for (std::size_t i = 0; sent && i < kBlockSize; ++i) sent = send(data[i]);
        if (!sent) {
            phase.end = FailDownload();
            return phase;
        }
        port_.Sleep(55);
        port_.WriteEcho(sum);
        for (;;) {
            if ((phase.end = Stopped())) return phase;
            std::uint8_t b = 0;
            const int r = port_.ReadByte(b);
            if (r == kArrived && b == wire::kAck) {
                phase.acknowledged = true;
                tookBlocks_ = true;
                return phase;
            }
            if (r == kTimedOut) return phase;
        }
    }

    // Phase B: a bare RESTART; READY within three bytes.
    Phase RestartBare() {
        Phase phase;
        if ((phase.end = Stopped())) return phase;
        if (!port_.WriteEcho(wire::kRestart)) return phase;
        for (int i = 0; i < 3; ++i) {
            if ((phase.end = Stopped())) return phase;
            std::uint8_t b = 0;
            if (port_.ReadByte(b) == kArrived && b == wire::kReady) {
                phase.ready = true;
                return phase;
            }
        }
        return phase;
    }

    // Phase C, product check: the block-read exchange until it succeeds.
    std::optional<TransferResult> ReadIdentBlock() {
        const std::uint8_t address[] = {wire::kIdentAddress};
        for (;;) {
            if (const auto end = Stopped()) return *end;
            const int sent = SendCommand(port_, wire::kCmdReadBlock, address);
            if (sent == kCommandNoAnswer) continue;  // a silent radio is asked again, uncounted
            if (sent == kCommandAccepted) {
                std::uint8_t length = 0;
                std::vector<std::uint8_t> data;
                if (ReceiveReply(port_, wire::kCmdReadBlock, length, data) == 0 && length == wire::kBlockReplyLength) {
                    std::copy(data.begin(), data.end(), radioIdent_.begin());
                    return std::nullopt;
                }
            }
            if (++retries_ > 20) return FailDownload();
        }
    }

    // Phase C, tuning repair read: the block again, paced byte by byte.
    std::optional<TransferResult> RepairRead() {
        for (;;) {
            port_.DelayMs(100);
            port_.WriteEcho(wire::kCmdReadBlock);
            for (const std::uint8_t b : {std::uint8_t{0x02}, wire::kIdentAddress, std::uint8_t{0x2B}}) {
                port_.DelayMs(20);
                port_.WriteEcho(b);
            }
            bool good = false;
            std::uint8_t b = 0;
            if (port_.ReadByte(b) == kArrived && b == wire::kCmdReadBlock) {
                if (port_.ReadByte(b) != kArrived || b != wire::kBlockReplyLength) return FailDownload();
                Block data{};
                if (port_.Read(data.data(), data.size()) == kArrived) {
                    std::uint8_t checksum = 0;
                    const int r = port_.ReadByte(checksum);
                    port_.DelayMs(55);
                    const auto sum = wire::Checksum(data, wire::Checksum(kReadReplyHead));
                    if (r == kArrived && checksum == sum) {
                        radioIdent_ = data;
                        good = true;
                    }
                }
            }
            if (good) return std::nullopt;
            if (++retries_ > 9) return FailDownload();
            if (const auto end = Stopped()) return *end;
        }
    }

    // Phase C, tuning repair write.
    std::optional<TransferResult> RepairWrite() {
        for (;;) {
            port_.DelayMs(200);
            if (const auto end = Stopped()) return *end;
            Block repaired = radioIdent_;
            wire::ApplyTuningRepair(repaired);
            port_.WriteEcho(wire::kCmdWriteBlock);
            port_.DelayMs(20);
            port_.WriteEcho(wire::kFrameLength);
            port_.DelayMs(20);
            port_.WriteEcho(wire::kIdentAddress);
            for (std::size_t i = 0; i < kBlockSize; i += 2) port_.WriteEcho(repaired.data() + i, 2);
            port_.DelayMs(50);
            port_.WriteEcho(wire::Checksum(repaired, wire::Checksum(kWriteIdentHead)));

            // The radio answers a block write with ACK or NAK; anything else
            // (noise, or nothing within three reads) is a failed try.
            bool taken = false;
            for (int i = 0; i < 3; ++i) {
                if (const auto end = Stopped()) return *end;
                std::uint8_t b = 0;
                if (port_.ReadByte(b) != kArrived) continue;
                if (b == wire::kAck) taken = true;
                if (b == wire::kAck || b == wire::kNak) break;
            }
            if (taken) {
                radioIdent_ = repaired;
                return std::nullopt;
            }
            if (++retries_ > 9) return FailDownload();
            port_.DelayMs(200);
            if (const auto end = Stopped()) return *end;
        }
    }

    // Phase D: the restart frame, paced, until READY.
    std::optional<TransferResult> RestartFrame() {
        port_.DelayMs(200);
        int restarts = 0;
        for (;;) {
            if (!port_.WriteEcho(wire::kRestart)) return FailDownload();
            port_.DelayMs(20);
            if (!port_.WriteEcho(0x01)) return FailDownload();
            port_.DelayMs(20);
            if (!port_.WriteEcho(0x39)) return FailDownload();
            int r = kTimedOut;
            bool again = false;
            for (int i = 0; i < 10 && !again; ++i) {
                if (const auto end = Stopped()) return *end;
                std::uint8_t b = 0;
                r = port_.ReadByte(b);
                if (r == kArrived && b == wire::kReady) return std::nullopt;
                if (r == kTimedOut) {
                    if (restarts++ > 5) return FailDownload();
                    port_.DelayMs(200);
                    again = true;
                }
            }
            if (again) continue;
            // Ten reads that were neither READY nor a silence. The radio
            // answers the restart with READY only, so bytes are noise and
            // count as a failed restart; a line error means a bad lead.
            if (r != kArrived) return FailCheckLead();
            if (restarts++ > 5) return FailDownload();
            port_.DelayMs(200);
        }
    }

    TransferResult SendBlocks(const RadioImage& image) {
        const bool keepRadioIdent = !IsAcceptedProductCode(ProductCode(image));
        bool pleaseWait = true;
        int failures = 0;  // failed tries of the current block in a row
        for (std::size_t n = 0; n < kBlockCount;) {
            if (pleaseWait) {
                obs_.Prompt(kMsgPleaseWait);
                port_.DelayMs(25);
                pleaseWait = false;
            }
            obs_.ProgressPos(static_cast<int>(n));
            if (const auto end = Stopped()) return *end;

            Block data = wire::WireBlock(image, n);
            if (n == wire::kLastBlock && keepRadioIdent) {
                // Sending a blank identification block would erase the radio's
                // serial number, product code and factory tuning for good.
                if (failures == 0) obs_.Note(kMsgKeepRadioIdent);
                data = radioIdent_;
            }
            switch (SendBlock(n, data)) {
            case BlockAnswer::kAck:
                ++n;
                failures = 0;
                tookBlocks_ = true;
                break;
            case BlockAnswer::kRefused:
                if (++failures >= kBlockTries) return FailDownload();
                pleaseWait = true;
                break;
            case BlockAnswer::kRestarted: return Fail(kMsgRadioRestarted);
            case BlockAnswer::kNoAnswer: return FailDownload();
            }
        }
        return Complete(kMsgDownloadCompleted);
    }

    // A block is acknowledged only by ACK. The radio says nothing else while
    // it takes a frame: its power-on READY means it restarted and has lost
    // what it was given, and any other byte is noise, so the block is sent
    // again.
    enum class BlockAnswer { kAck, kRefused, kRestarted, kNoAnswer };
    static constexpr int kBlockTries = 10;

    BlockAnswer SendBlock(std::size_t n, const Block& data) {
        const auto frame = wire::BlockFrame(header_, static_cast<std::uint8_t>(n), data);
        // Header, block number and length in one write, the data four bytes
        // a write, then the checksum, whose echo need not come.
        std::vector<std::uint8_t> echo(wire::kFrameSize);
        const auto send = [&](std::size_t at, std::size_t count) {
            return port_.Write(frame.data() + at, count) && port_.Read(echo.data() + at, count) == kArrived;
        };
        bool sent = send(0, 3);
        for (std::size_t i = 3; sent && i < 3 + kBlockSize; i += 4) sent = send(i, 4);
        if (!sent) return BlockAnswer::kNoAnswer;
        if (!send(3 + kBlockSize, 1)) echo.pop_back();

        if (!std::equal(echo.begin(), echo.end(), frame.begin())) {
            // The radio spoke while the frame went out: take in everything
            // that is still coming and look at what the radio said.
            std::uint8_t b = 0;
            for (std::size_t i = 0; i < 2 * wire::kFrameSize && port_.ReadByte(b) == kArrived; ++i) echo.push_back(b);
            const auto said = wire::BytesNotEchoed(frame, echo);
            const bool restarted = std::find(said.begin(), said.end(), wire::kReady) != said.end();
            return restarted ? BlockAnswer::kRestarted : BlockAnswer::kRefused;
        }

        bool heard = false;
        for (int i = 0; i < 10; ++i) {
            std::uint8_t b = 0;
            if (port_.ReadByte(b) != kArrived) {
                if (port_.Disconnected()) break;
                continue;
            }
            if (b == wire::kAck) return BlockAnswer::kAck;
            if (b == wire::kNak) return BlockAnswer::kRefused;
            if (b == wire::kReady) return BlockAnswer::kRestarted;
            heard = true;
        }
        return heard ? BlockAnswer::kRefused : BlockAnswer::kNoAnswer;
    }

    const int band_;
    const std::uint8_t header_;
    std::uint8_t retries_ = 0;  // R, shared by the checks of phase C
    Block radioIdent_{};
    bool commandMode_ = false;  // COMMAND_MODE sent, the restart into clone mode not yet taken
    bool tookBlocks_ = false;   // the radio acknowledged a block of the image
};

// Mode 3 on the open link.
class ChannelBlocks : Procedure {
public:
    using Procedure::Procedure;

    TransferResult Run(const RadioImage& copy, int last, bool* restarted, int* written) {
        for (int b = 6; b <= last; ++b) {
            if (const auto end = Stopped()) return *end;
            const Block data = ImageBlock(copy, static_cast<std::size_t>(b));
            const auto address = wire::AddressOfBlock(static_cast<std::size_t>(b));
            int r = WriteBlock(port_, address, data);
            if (r != 0) r = WriteBlock(port_, address, data);
            // These two ends leave the gauge up until the user cancels it.
            if (r == 2) return Stop(kMsgTimeOut);
            if (r != 0) return Stop(kMsgCommError);
            if (written) *written = b - 5;
            obs_.ProgressPos(b);
        }
        // The radio is restarted before the user is told: it must not wait
        // in command mode while a message box does. Whether it took the
        // restart is left to the caller, which tries again and tells the
        // user when it did not.
        const bool back = RestartRadio(port_, &ctx_.cancel);
        if (restarted) *restarted = back;
        obs_.Message(kMsgDownloadCompleted, {}, MessageIcon::Information);
        obs_.Finished();
        return TransferResult::Completed;
    }

private:
    TransferResult Stop(int stringId) {
        ReportError(stringId);
        return TransferResult::Failed;
    }
};

}  // namespace

TransferResult UploadImage(TransferContext& ctx, RadioImage& image) { return RunUpload(ctx, image, true, true); }

TransferResult UploadForAlignment(TransferContext& ctx, RadioImage& image) {
    return RunUpload(ctx, image, false, false);
}

TransferResult DownloadImage(TransferContext& ctx, RadioImage& image, int band, bool* partlyWritten) {
    if (partlyWritten) *partlyWritten = false;
    if (ctx.cancel.Cancelled()) return TransferResult::Cancelled;
    ctx.observer.Title(kMsgDownloadTitle);
    if (!OpenOrReport(ctx)) return TransferResult::Failed;
    const TransferResult result = Download(ctx, *ctx.link.Port(), band).Run(image, partlyWritten);
    ctx.link.CloseLink();
    return result;
}

int LastChannelBlock(int allocatedChannels) {
    const int m = std::clamp(allocatedChannels, 0, static_cast<int>(kChannelCount));
    return 5 + (m + 3) / 4;
}

TransferResult WriteChannelBlocks(TransferContext& ctx, const RadioImage& image, int allocatedChannels, bool* restarted,
                                  int* written) {
    if (restarted) *restarted = false;
    if (written) *written = 0;
    if (ctx.cancel.Cancelled()) return TransferResult::Cancelled;
    ctx.observer.Title(kMsgDownloadTitle);
    Transport* port = ctx.link.Port();
    if (!port) {
        ctx.observer.Message(kMsgComPortProblem, {}, MessageIcon::Stop);
        ctx.observer.Finished();
        return TransferResult::Failed;
    }
    const RadioImage copy = image;
    const int last = LastChannelBlock(allocatedChannels);
    ctx.observer.ProgressRange(last);
    return ChannelBlocks(ctx, *port).Run(copy, last, restarted, written);
}

}  // namespace tq47
