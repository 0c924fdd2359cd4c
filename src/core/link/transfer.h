// What a transfer procedure needs around it: someone to report to, a cancel
// request to poll, and the link it opens, uses and closes.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/link/transport.h"

namespace tq47 {

enum class MessageIcon { Stop, Information };

// The access gauge and its message boxes, as the procedures see them. The
// window program posts these to its UI thread; the command line prints them.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void Title(int stringId) = 0;
    virtual void Prompt(int stringId) = 0;
    virtual void ProgressRange(int range) = 0;
    virtual void ProgressPos(int pos) = 0;
    // A message box; the procedure goes on when it returns.
    virtual void Message(int stringId, const std::string& insert, MessageIcon icon) = 0;
    virtual void Finished() = 0;
    // A line of progress output that needs no answer.
    virtual void Note(int stringId) { (void)stringId; }
};

// Set from any thread (or a signal handler); read at every cancel check.
class CancelToken {
public:
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    void Reset() { cancelled_.store(false, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
};

// The current link: at most one open port, opened by the upload and download
// themselves, left open by the upload for alignment and closed by its owner.
class LinkHolder {
public:
    // Returns the opened transport, or null when the port does not open.
    using Opener = std::function<std::unique_ptr<Transport>()>;

    explicit LinkHolder(Opener opener) : opener_(std::move(opener)) {}
    bool OpenLink();
    void CloseLink() { port_.reset(); }
    Transport* Port() const { return port_.get(); }

private:
    Opener opener_;
    std::unique_ptr<Transport> port_;
};

enum class TransferResult {
    Completed,  // "Upload is completed" / "Download is completed" was shown
    Failed,     // an error message was shown
    Cancelled,  // the cancel request was seen; no message
};

struct TransferContext {
    LinkHolder& link;
    TransferObserver& observer;
    const CancelToken& cancel;
    std::string portDigit = "1";  // the insert of "Check that lead is connected to COM%1"
    bool maintenance = false;     // the computer's frames carry the maintenance header
    // Download: the serial number the radio must have (the document's own
    // radio); another radio is refused before its channels are written.
    // Empty: any radio.
    std::string requiredSerial{};
};

}  // namespace tq47
