// What the fuzz targets share: taking an input apart, a prompter with fixed
// answers, a new document with grouped channels, a scratch file, a transport
// whose far end is the input, and a check that stops the run on a broken
// promise.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <string>

#include "core/base/prompter.h"
#include "core/document/radio_data.h"
#include "core/link/transfer.h"
#include "core/link/transport.h"

namespace tq47::fuzz {

// A promise the code under test broke: reported like a crash, so the
// fuzzer keeps the input.
#define TQ47_FUZZ_CHECK(condition)                                                       \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// Takes an input apart front to back; past its end every read gives zeros
// and empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // lo..hi, from one byte (two when the range needs them).
    int Range(int lo, int hi) {
        const unsigned span = static_cast<unsigned>(hi - lo) + 1;
        unsigned v = Byte();
        if (span > 256) v = v << 8 | Byte();
        return lo + static_cast<int>(v % span);
    }
    // Bytes up to the next NUL (taken, not kept) or the end, at most `max`.
    std::string Text(std::size_t max = 256) {
        std::string text;
        while (pos_ < size_ && text.size() < max) {
            const char c = static_cast<char>(data_[pos_++]);
            if (c == '\0') break;
            text += c;
        }
        return text;
    }
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// No person to ask: messages are dropped, questions answered with `answer`.
class QuietPrompter : public Prompter {
public:
    Answer answer = Answer::kNo;
    int messages = 0;
    void Message(int, const std::string&) override { ++messages; }
    Answer Ask(int, const std::string&, Buttons) override { return answer; }
    std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
};

// A new document as a file gives it, its first groups holding `counts`
// channels, all programmed.
inline RadioData GroupedDocument(std::initializer_list<std::uint8_t> counts) {
    RadioData data;
    ResetImage(data);
    data.fileLoaded = true;
    LoadAllFromImage(data);
    std::size_t group = 0, channel = 0;
    for (const std::uint8_t count : counts) {
        data.channels.groups[group++].count = count;
        for (int n = 0; n < count; ++n) data.channels.channels[channel++].SetProgrammed(true);
    }
    StoreAllToImage(data);
    return data;
}

// A file in the temporary folder that each run fills anew; removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const char* suffix) {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/tq47-fuzz-XXXXXX" + suffix;
        fd_ = ::mkstemps(path_.data(), static_cast<int>(std::string(suffix).size()));
        if (fd_ < 0) std::abort();
    }
    ~ScratchFile() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    const std::string& Fill(const void* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        if (size && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
        return path_;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// A port whose far end is the input: each byte is one the radio sends, but
// 0xFE, which takes the byte after it: 0 a line error, 1 a silence (a read
// that times out), 2 the lead pulled out, anything else a 0xFE itself. The
// lead echoes what the computer writes. When the input has run out, reads
// time out; after a few hundred of those the cancel token is set, as a
// person would press Cancel, so a procedure that waits for ever ends.
class InputTransport : public Transport {
public:
    InputTransport(Input& input, CancelToken& cancel) : input_(input), cancel_(cancel) {}
    bool echo = true;
    std::size_t written = 0;

    bool Write(const std::uint8_t* data, std::size_t count) override {
        if (gone_) return false;
        written += count;
        if (echo) echo_.insert(echo_.end(), data, data + count);
        return true;
    }
    int ReadByte(std::uint8_t& byte) override { return Read(&byte, 1); }
    int Read(std::uint8_t* data, std::size_t count) override {
        if (gone_) return kTimedOut;
        for (std::size_t i = 0; i < count; ++i) {
            if (!echo_.empty()) {
                data[i] = echo_.front();
                echo_.pop_front();
                continue;
            }
            if (input_.Empty()) {
                if (++idle_ > 300) cancel_.Cancel();
                return kTimedOut;
            }
            std::uint8_t b = input_.Byte();
            if (b == 0xFE) {
                switch (input_.Byte()) {
                case 0: return kLineError;
                case 1: return kTimedOut;
                case 2: gone_ = true; return kTimedOut;
                default: break;
                }
            }
            data[i] = b;
        }
        return kArrived;
    }
    void PurgeReceive() override { echo_.clear(); }
    void PurgeTransmit() override {}
    void DelayMs(unsigned) override {}
    void Sleep(unsigned) override {}
    bool Disconnected() const override { return gone_; }
    std::string Name() const override { return "/dev/fuzz"; }

private:
    Input& input_;
    CancelToken& cancel_;
    std::deque<std::uint8_t> echo_;
    int idle_ = 0;
    bool gone_ = false;
};

// The gauge, counting what it was told.
struct CountingObserver : TransferObserver {
    int messages = 0, finished = 0, lastMessage = 0;
    void Title(int) override {}
    void Prompt(int) override {}
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int id, const std::string&, MessageIcon) override {
        ++messages;
        lastMessage = id;
    }
    void Finished() override { ++finished; }
};

}  // namespace tq47::fuzz
