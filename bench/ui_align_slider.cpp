// The adjust dialog's slider to the wire: how long after a slider move the
// first byte of its value is written to the serial port, with tr640-sim at
// 9600 baud on a pseudo-terminal and the receiver tuning open (its live
// value is a level command and a status read for the RSSI). Then a burst of
// moves faster than the radio answers: how many values went out, and
// whether the radio ended on the slider's last position.
//
//   ui_align_slider [MOVES]     (default 30 single moves, one at a time)
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/alignment/alignment_protocol.h"
#include "core/link/clone.h"
#include "core/link/command.h"
#include "core/link/serial_port.h"
#include "core/link/transfer_job.h"
#include "support/borrowed_transport.h"
#include "support/child_process.h"
#include "ui/alignment/adjust_dialog.h"
#include "ui/alignment/command_mode_link.h"
#include "ui/app/qt_prompter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The port, with the time of the first write after each mark.
class StampedPort : public tq47::test::BorrowedTransport {
public:
    using BorrowedTransport::BorrowedTransport;
    bool Write(const std::uint8_t* d, std::size_t n) override {
        if (!written_.exchange(true)) firstWrite_ = Clock::now();
        ++writes;
        if (n > 0 && d[0] == tq47::align::kSetLevel) ++levels;
        return BorrowedTransport::Write(d, n);
    }
    void Mark() { written_ = false; }
    bool Written() const { return written_; }
    Clock::time_point FirstWrite() const { return firstWrite_; }
    std::atomic<int> writes{0};
    std::atomic<int> levels{0};

private:
    std::atomic<bool> written_{true};
    Clock::time_point firstWrite_;
};

struct Quiet : tq47::TransferObserver {
    void Title(int) override {}
    void Prompt(int) override {}
    void ProgressRange(int) override {}
    void ProgressPos(int) override {}
    void Message(int, const std::string&, tq47::MessageIcon) override {}
    void Finished() override {}
};

void Pump(const std::function<bool()>& until) {
    QElapsedTimer t;
    t.start();
    while (!until() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    tq47::test::SimProcess sim({"--baud", "9600"}, TQ47_SIM_BIN);

    // The radio's memory and command mode, as Radio > Alignment gets there.
    std::string error;
    tq47::LinkHolder holder([&] { return tq47::OpenSerialLink(sim.Device(), error); });
    Quiet quiet;
    tq47::CancelToken never;
    tq47::TransferContext ctx{holder, quiet, never};
    tq47::TransferJob upload;
    upload.mode = tq47::kModeUploadForAlignment;
    if (tq47::RunTransferJob(upload, ctx) != tq47::TransferResult::Completed || !holder.Port()) {
        std::fprintf(stderr, "the upload for alignment failed: %s\n", error.c_str());
        return 1;
    }
    StampedPort port(*holder.Port());
    tq47::RadioData data;
    data.image = upload.image;
    tq47::LoadAllFromImage(data);
    tq47::CAlignment state(data);
    state.LoadState(0);
    tq47::EnterCommandMode(port);
    const int channel = state.FirstProgrammedChannel(state.Group());
    if (tq47::SelectChannel(state, port, never, state.Group(), channel) != tq47::ChannelChange::kSelected ||
        !tq47::StartItem(state, port, never, tq47::kItemRxTune)) {
        std::fprintf(stderr, "the radio did not take the channel or the item\n");
        return 1;
    }

    CommandModeLink link(port, nullptr);
    tq47::AdjustSetup setup;
    setup.item = tq47::kItemRxTune;
    setup.value = *state.ShownValue(tq47::kItemRxTune);
    setup.showRssi = true;
    QtPrompter prompter;  // OK is never pressed here
    CAdjustDlg dialog(state, setup, link, prompter);
    dialog.show();
    QSlider* slider = dialog.Slider();

    // Single moves, each once the one before has been answered.
    std::vector<double> toWire;
    std::vector<double> answered;
    int at = 20;
    for (int i = 0; i < moves; ++i) {
        at = at >= 235 ? 20 : at + 7;
        port.Mark();
        const auto moved = Clock::now();
        slider->setValue(at);
        Pump([&] { return !dialog.Model().Sending(); });
        const auto done = Clock::now();
        if (!port.Written()) continue;
        toWire.push_back(std::chrono::duration<double, std::milli>(port.FirstWrite() - moved).count());
        answered.push_back(std::chrono::duration<double, std::milli>(done - moved).count());
    }
    std::sort(toWire.begin(), toWire.end());
    std::sort(answered.begin(), answered.end());
    auto pct = [](const std::vector<double>& v, double p) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
    };
    std::printf("slider move -> first byte on the port, %zu moves at 9600 baud:\n", toWire.size());
    std::printf("  median %.2f ms, 90%% %.2f ms, max %.2f ms   (limit 20 ms: max/limit %.3f)\n", pct(toWire, 0.5),
                pct(toWire, 0.9), toWire.empty() ? 0.0 : toWire.back(), (toWire.empty() ? 0.0 : toWire.back()) / 20.0);
    std::printf("  the radio's answer (level, status read): median %.1f ms\n", pct(answered, 0.5));

    // A burst: 60 moves 2 ms apart, far faster than the radio answers.
    port.levels = 0;
    const int before = dialog.Model().Value();
    int last = before;
    for (int i = 0; i < 60; ++i) {
        last = 30 + (i * 3) % 200;
        slider->setValue(last);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2) QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Pump([&] { return !dialog.Model().Sending(); });
    std::printf("burst of 60 moves 2 ms apart: %d values sent, the radio ends on %d, the slider on %d (%s)\n",
                port.levels.load(), dialog.Model().Value(), slider->value(),
                dialog.Model().Value() == slider->value() ? "same" : "DIFFERENT");

    dialog.reject();
    tq47::EndItem(state, port, never, tq47::kItemRxTune, false, 0);
    tq47::RestartRadio(port);
    return 0;
}
