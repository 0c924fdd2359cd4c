// The gauge as the link tests see it, and a link to a radio on a serial
// device: what a procedure said (prompts, messages and notes by id) and a
// hook on each prompt, for the person at the radio.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/link/serial_port.h"
#include "core/link/transfer.h"

namespace tq47::test {

struct IdObserver : TransferObserver {
    std::function<void(int)> onPrompt;
    std::vector<int> prompts, messages, notes;
    void Title(int) override {}
    void Prompt(int id) override {
        prompts.push_back(id);
        if (onPrompt) onPrompt(id);
    }
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int id, const std::string&, MessageIcon) override { messages.push_back(id); }
    void Finished() override {}
    void Note(int id) override { notes.push_back(id); }
};

// The procedures open the device when they start and close it at their end.
struct SerialLink {
    explicit SerialLink(const std::string& device) : holder([device, this] { return OpenSerialLink(device, error); }) {}
    std::string error;
    LinkHolder holder;
    IdObserver observer;
    CancelToken cancel;
    TransferContext ctx{holder, observer, cancel};
};

}  // namespace tq47::test
