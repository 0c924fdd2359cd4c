// Radio > Alignment against the virtual radio in-process, on a virtual
// clock: every item changes what the radio holds, the RSSI follows the
// tuning, and the radio's faults end the alignment with the radio
// restarted, or with the user told to switch it off and on.
#include <gtest/gtest.h>

#include <functional>

#include "core/alignment/alignment_sequence.h"
#include "core/base/string_table.h"
#include "core/image/channel_table.h"
#include "radio-sim/virtual_radio.h"
#include "support/alignment_fixture.h"
#include "support/borrowed_transport.h"
#include "support/link_observer.h"
#include "support/radio_loopback.h"

namespace tq47 {
namespace {

using Observer = test::IdObserver;

using End = AlignmentDialogs::End;

// Each test sets `run` before calling `AlignBench::Run`; `Run` only forwards to it, so an unset
// `run` makes the call throw `std::bad_function_call`.
struct Dialogs : AlignmentDialogs {
    std::function<End(CAlignment&, Transport&, const CancelToken&)> run;
    End Run(CAlignment& state, Transport& port, const CancelToken& cancel) override { return run(state, port, cancel); }
};

// The members are built in declaration order, and that order matters. `line` is constructed on
// `radio`, `link`'s factory borrows `line`, and `ctx` holds `link`, `observer` and `cancel`.
// Moving a member above the one it uses would hand it an unconstructed object.
struct AlignBench {
    sim::VirtualRadio radio;
    test::RadioLoopback line;
    Observer observer;
    CancelToken cancel, abandon;
    LinkHolder link{[this] { return std::make_unique<test::BorrowedTransport>(line); }};
    TransferContext ctx{link, observer, cancel};
    Dialogs dialogs;
    RadioData document = test::RadioDocument(20);

    // `radio` starts from the alignment document's image and the given faults. The default builds
    // a radio without faults.
    explicit AlignBench(sim::Faults faults = {}) : radio(aligntest::AlignDoc().image, std::move(faults)), line(radio) {}
    // Only `cancel` travels inside `ctx`; `abandon` is passed to `RunAlignment` as a separate
    // token.
    AlignmentOutcome Run() { return RunAlignment(document, ctx, dialogs, abandon); }
};

// One item of one channel, confirmed, as the dialog would do it.
End Adjust(CAlignment& s, Transport& port, const CancelToken& cancel, int channel, int item, int value) {
    // Each step returns `kFailed` at its first refusal, so no later command reaches the radio.
    if (SelectChannel(s, port, cancel, 0, channel) != ChannelChange::kSelected) return End::kFailed;
    if (!StartItem(s, port, cancel, item)) return End::kFailed;
    if (SendLiveValue(s, port, cancel, item, value).result != 0) return End::kFailed;
    // `true` confirms the value, and the adjustment counts as `kOk` only when the item both closed
    // and stored.
    const ItemEnd end = EndItem(s, port, cancel, item, true, value);
    return end.closed && end.stored ? End::kOk : End::kFailed;
}

TEST(AlignmentVirtualRadio, EveryItemChangesWhatTheRadioHolds) {
    struct Case {
        const char* name;
        int channel, item, value;
        std::size_t at;  // image byte the item changes
        std::uint8_t expected;
    };
    // The bytes expected are not always the values sent: RX tune stores 140 as 140, but the power
    // and deviation items store other bytes. Each case pins down the exact byte at `at`.
    const Case cases[] = {
        {"RX tune", 0, kItemRxTune, 140, ChannelRecordOffset(0) + 18, 140},
        {"high power", 0, kItemHighPower, 160, ChannelRecordOffset(0) + 20, 0x0A},
        {"low power", 1, kItemLowPower, 120, ChannelRecordOffset(1) + 21, 0x8A},
        {"maximum deviation", 1, kItemMaxDeviation, 135, ChannelRecordOffset(1) + 22, 0x8A},
        {"CTCSS deviation", 1, kItemToneDeviation, 40, ChannelRecordOffset(1) + 23, 0x0F},
        {"DCS deviation", 2, kItemToneDeviation, 170, ChannelRecordOffset(2) + 23, 0x0A},
        {"D/A", 3, kItemDa, 90, kDaByte, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench per case, so no case starts from another case's writes.
        AlignBench bench;
        const RadioImage before = bench.radio.Memory();
        bench.dialogs.run = [&](CAlignment& s, Transport& port, const CancelToken& cancel) {
            const End end = Adjust(s, port, cancel, c.channel, c.item, c.value);
            // Checked inside the dialog, after `EndItem`: the item's end must already have
            // switched the transmitter off.
            EXPECT_FALSE(bench.radio.Transmitting());
            return end;
        };
        const AlignmentOutcome outcome = bench.Run();
        EXPECT_EQ(outcome.result, TransferResult::Completed);
        // Exactly these two messages, in this order; any extra message fails the case.
        EXPECT_EQ(bench.observer.messages, (std::vector<int>{kMsgUploadCompleted, kMsgDownloadCompleted}));

        RadioImage expected = before;
        expected[c.at] = c.expected;
        // The D/A byte is covered by the adjustment checksum, so the expected image gets its
        // checksum recomputed as well.
        if (c.item == kItemDa) StoreAdjustmentChecksum(expected);
        EXPECT_EQ(bench.radio.Memory(), expected);
        EXPECT_EQ(outcome.radioMemory, expected);
        EXPECT_FALSE(bench.radio.InCommandMode());
        EXPECT_FALSE(bench.radio.Transmitting());
    }
}

TEST(AlignmentVirtualRadio, TheRssiPeaksWhereTheReceiverIsTuned) {
    AlignBench bench;
    bench.radio.SetRssiPeak(100);
    std::vector<std::pair<int, int>> sweep;
    bench.dialogs.run = [&](CAlignment& s, Transport& port, const CancelToken& cancel) {
        SelectChannel(s, port, cancel, 0, 0);
        StartItem(s, port, cancel, kItemRxTune);
        // 60 to 140 in steps of 4 gives 21 values; 60 + 4·10 = 100, so the peak is among them.
        for (int v = 60; v <= 140; v += 4) {
            const LiveValueResult r = SendLiveValue(s, port, cancel, kItemRxTune, v);
            EXPECT_EQ(r.result, 0);
            // A missing RSSI is recorded as -1, which then breaks the strict rise or fall checked
            // below.
            sweep.emplace_back(v, r.rssi.value_or(-1));
        }
        // The item is ended unconfirmed and the dialog cancels, so the run ends `Cancelled` rather
        // than `Failed`.
        EndItem(s, port, cancel, kItemRxTune, false, 0);
        return End::kCancel;
    };
    EXPECT_EQ(bench.Run().result, TransferResult::Cancelled);
    // `max_element` returns the first of equal maxima, so a flat top would not land on 100 unless
    // 100 came first.
    const auto best =
        std::max_element(sweep.begin(), sweep.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(best->first, 100);
    // Each value is compared with the one before it. The value 100 must rise above 96; 104 must
    // fall below 100.
    for (std::size_t i = 1; i < sweep.size(); ++i) {
        if (sweep[i].first <= 100) {
            EXPECT_GT(sweep[i].second, sweep[i - 1].second) << sweep[i].first;
        } else {
            EXPECT_LT(sweep[i].second, sweep[i - 1].second) << sweep[i].first;
        }
    }
    // Cancelled: nothing of the sweep stays in the radio's memory.
    EXPECT_EQ(bench.radio.Memory(), aligntest::AlignDoc().image);
    // The radio's memory still equals the alignment document's image, and command mode must be
    // left even on a cancel.
    EXPECT_FALSE(bench.radio.InCommandMode());
}

TEST(AlignmentVirtualRadio, RadioFaultsEndTheAlignmentWithTheRadioRestartedOrTheUserTold) {
    // Builds a default `sim::Faults` and lets each case's lambda set only the fields it needs.
    auto faults = [](auto set) {
        sim::Faults f;
        set(f);
        return f;
    };
    struct Case {
        const char* name;
        sim::Faults faults;
        int item;
        TransferResult result;
        std::vector<int> messages;  // after "Upload is completed"
        bool restarted;             // the radio left command mode, its transmitter off
    };
    const Case cases[] = {
        {"the channel refused once",
         faults([](sim::Faults& f) { f.refuseCommand[0x30] = 1; }),
         kItemHighPower,
         TransferResult::Failed,
         {},
         true},
        {"every level refused",
         faults([](sim::Faults& f) { f.refuseCommand[0x32] = sim::Faults::kAlways; }),
         kItemHighPower,
         TransferResult::Failed,
         {},
         true},
        {"silent for 2 s after the item opened",
         faults([](sim::Faults& f) {
             f.silentAfterCommand = {{0x34, 2000}};
         }),
         kItemHighPower,
         TransferResult::Failed,
         {},
         true},
        {"dead after the item opened",
         faults([](sim::Faults& f) {
             f.silentAfterCommand = {{0x34, sim::Faults::kForever}};
         }),
         kItemHighPower,
         TransferResult::Failed,
         {kMsgRadioNotRestarted},
         false},
        {"the lead pulled at the value",
         faults([](sim::Faults& f) {
             f.unplugAtCommand = {{0x32, 2}};
         }),
         kItemHighPower,
         TransferResult::Failed,
         {kMsgPortDisconnected, kMsgRadioNotRestarted},
         false},
        {"word writes refused",
         faults([](sim::Faults& f) { f.refuseCommand[0xF1] = sim::Faults::kAlways; }),
         kItemDa,
         TransferResult::Failed,
         {kMsgDaNotStored, kMsgDownloadCompleted},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own radio with its own faults.
        AlignBench bench(c.faults);
        const RadioImage before = bench.radio.Memory();
        bench.dialogs.run = [&](CAlignment& s, Transport& port, const CancelToken& cancel) {
            // The D/A item is adjusted to 90; the other items to 160.
            return Adjust(s, port, cancel, 0, c.item, c.item == kItemDa ? 90 : 160);
        };
        // Time is measured on the loopback's virtual clock, not the wall clock.
        const sim::Nanos start = bench.line.now;
        const AlignmentOutcome outcome = bench.Run();
        EXPECT_EQ(outcome.result, c.result);
        std::vector<int> messages{kMsgUploadCompleted};
        messages.insert(messages.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(bench.observer.messages, messages);
        // `restarted` must match the radio leaving command mode; a case that was not restarted
        // expects the radio still in it.
        EXPECT_EQ(bench.radio.InCommandMode(), !c.restarted);
        // A radio that could not be restarted may still transmit: the user was told.
        EXPECT_EQ(bench.radio.Transmitting(), !c.restarted);
        // The channel blocks of a failed item are never written; the D/A
        // word keeps its old value.
        EXPECT_EQ(bench.radio.Memory()[ChannelRecordOffset(0) + 20], before[ChannelRecordOffset(0) + 20]);
        // Both checks hold for every case, including the one whose item is D/A.
        EXPECT_EQ(bench.radio.Memory()[kDaByte], before[kDaByte]);
        // Even a dead radio holds the alignment up for less than a minute.
        EXPECT_LT(bench.line.now - start, 60 * 1'000 * sim::kMillisecond);
    }
}

TEST(AlignmentVirtualRadio, CancelInTheMiddleOfAnItemEndsItAndRestartsTheRadio) {
    AlignBench bench;
    // The token in `ctx` is cancelled from inside the dialog, mid-item, while the radio is
    // transmitting.
    bench.dialogs.run = [&](CAlignment& s, Transport& port, const CancelToken& cancel) {
        SelectChannel(s, port, cancel, 0, 0);
        StartItem(s, port, cancel, kItemHighPower);
        SendLiveValue(s, port, cancel, kItemHighPower, 170);
        EXPECT_TRUE(bench.radio.Transmitting());
        bench.cancel.Cancel();  // Ctrl+C, Cancel
        return End::kCancel;
    };
    const RadioImage before = bench.radio.Memory();
    // `RunAlignment` must still end the item and restart the radio on the way out: transmitter
    // off, command mode left.
    EXPECT_EQ(bench.Run().result, TransferResult::Cancelled);
    EXPECT_FALSE(bench.radio.Transmitting());
    EXPECT_FALSE(bench.radio.InCommandMode());
    // The value was sent but never confirmed, so the memory is exactly as before.
    EXPECT_EQ(bench.radio.Memory(), before);
    EXPECT_EQ(bench.radio.LiveDa(), aligntest::kDa);  // the item's end put the D/A value back
}

}  // namespace
}  // namespace tq47
