// Radio > Alignment as a whole against a scripted radio: what reaches the
// radio at each end, that it is never left in command mode, and that the
// document comes out of every end as it went in. Then the document's side:
// the offer to read the radio and the download that would undo an
// alignment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/alignment/alignment_sequence.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/document/image_compare.h"
#include "core/image/identification.h"
#include "core/link/clone.h"
#include "link_scripted_transport.h"
#include "scripted_prompter.h"
#include "support/alignment_fixture.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

using namespace aligntest;
using linktest::Acks;
using linktest::FindAll;
using linktest::RadioFrame;
using linktest::ScriptedTransport;
using Bytes = aligntest::Bytes;
using End = AlignmentDialogs::End;

using wire::kAck;
// The restart frame. A command-mode entry, as searched for at 211, is these three bytes followed
// by 0x30, so any search for this frame also matches every entry.
const Bytes kRestartFrame{0x38, 0x01, 0x39};

// What the ALIGNMENT dialog would do, as a test says.
struct Dialogs : AlignmentDialogs {
    // Defaults to passing the check, so only the case that overrides it is refused after the
    // upload.
    std::function<bool(CAlignment&)> ready = [](CAlignment&) { return true; };
    // Has no default here. The loop at 197 fills in a Cancel ending for cases that leave it empty,
    // and RadioAlignsHighPower sets its own.
    std::function<End(CAlignment&, Transport&, const CancelToken&)> run;
    // Counts calls to Run. The cases that never reach command mode assert it stays 0, which shows
    // that the dialog needs command mode.
    int runs = 0;
    bool Ready(CAlignment& state) override { return ready(state); }
    End Run(CAlignment& state, Transport& port, const CancelToken& cancel) override {
        ++runs;
        return run(state, port, cancel);
    }
};

// The radio's memory as the upload sends it: all 57 blocks.
void SayUpload(ScriptedTransport& port, const RadioImage& radio) {
    // Frames are queued in block order starting at 0, so the scripted port answers the upload's
    // reads in the order they are made.
    for (std::size_t n = 0; n < kBlockCount; ++n) port.Say(RadioFrame(radio, n));
}

// High power of channel 1 to 160, confirmed.
End AdjustHighPower(CAlignment& s, Transport& port, const CancelToken& cancel) {
    // Each step returns kFailed as soon as it does not succeed. Later steps then send nothing, and
    // the alignment sees a failed dialog.
    if (SelectChannel(s, port, cancel, 0, 0) != ChannelChange::kSelected) return End::kFailed;
    if (!StartItem(s, port, cancel, kItemHighPower)) return End::kFailed;
    if (SendItemValue(s, port, cancel, kItemHighPower, 160) != 0) return End::kFailed;
    const ItemEnd end = EndItem(s, port, cancel, kItemHighPower, true, 160);
    // kOk needs both flags: an item that closed without storing, or stored without closing, counts
    // as a failure.
    return end.closed && end.stored ? End::kOk : End::kFailed;
}
// The acknowledgements AdjustHighPower consumes, in order: 2 for the channel, 4 for the item
// setup, 1 for the value, 2 for the confirmed end, which is 9 in all.
constexpr int kAdjustHighPowerAcks = 2 + 4 + 1 + 2;

struct Sequence {
    linktest::Rig rig;
    Dialogs dialogs;
    // Passed to RunAlignment and never cancelled in this file. The cancellation cases use
    // rig.cancel instead.
    CancelToken abandon;
    // The upload replies are built from this memory, and the expected memory after a write starts
    // from it too.
    RadioImage radio = AlignDoc().image;  // what the radio holds
    RadioData document = test::RadioDocument(20);
    // Filled by the constructor: the image the document would have once its working objects are
    // stored.
    RadioImage documentBefore{};

    Sequence() {
        // An edit of the grid that only the working objects hold.
        document.channels.channels[5].tag = "EDITED  ";
        // The edit is stored into a copy, so the document's own image is left unstored. The checks
        // at 205 and 557 therefore show that RunAlignment itself stores the working objects and
        // still ends with the same image.
        RadioData stored = document;
        StoreAllToImage(stored);
        documentBefore = stored.image;
    }
    // Runs the whole alignment synchronously. Every reply it needs must already be queued on
    // rig.port.
    AlignmentOutcome Run() { return RunAlignment(document, rig.ctx, dialogs, abandon); }
    // Everything sent to the radio during the run, in order.
    Bytes Written() const { return rig.port->Written(); }

    // The radio's side of a whole High Power alignment: the upload, the item
    // in command mode, then `blockAcks` channel blocks taken (the next one
    // refused when `refused`), then the restart.
    void RadioAlignsHighPower(int blockAcks = 5, bool refused = false) {
        // The replies must be queued in the order the sequence reads them. Any gap or surplus
        // shifts every later reply onto the wrong request.
        SayUpload(*rig.port, radio);
        rig.port->Say({wire::kReady});
        // Consumed by AdjustHighPower's channel, setup, value and confirmed end.
        Acks(*rig.port, kAdjustHighPowerAcks);
        rig.port->Say({wire::kReady});  // command mode again
        Acks(*rig.port, blockAcks);     // blocks 6-10
        // When refused, twenty NAKs follow the accepted blocks, so the next channel block meets
        // only refusals before the restart's ready.
        for (int i = 0; refused && i < 20; ++i) rig.port->Say({wire::kNak});
        rig.port->Say({wire::kReady});  // the restart
        // Set last. The loop at 197 fills in run only when it is still empty, so this assignment
        // wins.
        dialogs.run = AdjustHighPower;
    }
};

TEST(AlignmentSequence, EveryEndRestoresTheDocumentAndLeavesTheRadioOutOfCommandMode) {
    // One row per way the alignment can end. Every row then goes through the same checks on the
    // document, the link and the bytes written.
    struct Case {
        const char* name;
        std::function<void(Sequence&)> setUp;
        TransferResult result;
        bool commandMode;  // the radio was put into command mode
        // Message ids in the order the observer receives them.
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"the upload fails",
         [](Sequence& q) {
             // Ten replies for block 0 built with RadioFrame's flag set. The row expects an upload
             // error, with no command mode and no restart.
             for (int i = 0; i < 10; ++i) q.rig.port->Say(RadioFrame(q.radio, 0, true));
         },
         TransferResult::Failed,
         false,
         {kMsgUploadError}},
        {"the upload is cancelled", [](Sequence& q) { q.rig.cancel.Cancel(); }, TransferResult::Cancelled, false, {}},
        {"the upload stops half-way: silence after block 30",
         [](Sequence& q) {
             // Blocks 0 through 30 inclusive (31 frames), then nothing. Running out of replies is
             // expected to end as Cancelled, not Failed, and with no message.
             for (std::size_t n = 0; n <= 30; ++n) q.rig.port->Say(RadioFrame(q.radio, n));
         },
         TransferResult::Cancelled,
         false,
         {}},
        {"refused after the upload",
         [](Sequence& q) {
             SayUpload(*q.rig.port, q.radio);
             // The upload succeeds, but the check refuses. Nothing is sent to enter command mode,
             // and the dialog never runs.
             q.dialogs.ready = [](CAlignment&) { return false; };
         },
         TransferResult::Failed,
         false,
         {kMsgUploadCompleted}},
        {"the dialog is cancelled",
         [](Sequence& q) {
             SayUpload(*q.rig.port, q.radio);
             q.rig.port->Say({wire::kReady});
             // The two acknowledgements are for SelectChannel. The ready at 135 answers the
             // restart.
             Acks(*q.rig.port, 2);
             q.rig.port->Say({wire::kReady});
             q.dialogs.run = [](CAlignment& s, Transport& port, const CancelToken& cancel) {
                 SelectChannel(s, port, cancel, 0, 0);
                 return End::kCancel;
             };
         },
         TransferResult::Cancelled,
         true,
         {kMsgUploadCompleted}},
        {"an error with an item open",
         [](Sequence& q) {
             SayUpload(*q.rig.port, q.radio);
             q.rig.port->Say({wire::kReady});
             // The dialog opens the D/A item and fails. The alignment must then end that item
             // itself before the restart, and this is where the last two acknowledgements go.
             Acks(*q.rig.port, 4 + 2);  // the setup; then the end: D/A, close
             q.rig.port->Say({wire::kReady});
             q.dialogs.run = [](CAlignment& s, Transport& port, const CancelToken& cancel) {
                 StartItem(s, port, cancel, kItemDa);
                 return End::kFailed;
             };
         },
         TransferResult::Failed,
         true,
         {kMsgUploadCompleted}},
        {"a cancel request with an item open",
         [](Sequence& q) {
             SayUpload(*q.rig.port, q.radio);
             q.rig.port->Say({wire::kReady});
             Acks(*q.rig.port, 4 + 2);
             q.rig.port->Say({wire::kReady});
             // Captures q by reference: the lambda runs inside q.Run(), while q is still alive.
             q.dialogs.run = [&q](CAlignment& s, Transport& port, const CancelToken& cancel) {
                 StartItem(s, port, cancel, kItemDa);
                 // Cancelling between the item's start and its value. The row still expects
                 // Cancelled and the restart as the last frame, so the open item is ended even
                 // after a cancel request.
                 q.rig.cancel.Cancel();  // Ctrl+C
                 return SendItemValue(s, port, cancel, kItemDa, 90) == 0 ? End::kOk : End::kCancel;
             };
         },
         TransferResult::Cancelled,
         true,
         {kMsgUploadCompleted}},
        {"a radio that does not take the restart",
         [](Sequence& q) {
             SayUpload(*q.rig.port, q.radio);
             q.rig.port->Say({wire::kReady});
             // The restart is refused. The alignment still reports Failed, and it adds the
             // not-restarted message after the upload message.
             for (int i = 0; i < 3; ++i) q.rig.port->Say({wire::kNak});
             q.dialogs.run = [](CAlignment&, Transport&, const CancelToken&) { return End::kFailed; };
         },
         TransferResult::Failed,
         true,
         {kMsgUploadCompleted, kMsgRadioNotRestarted}},
        {"OK",
         [](Sequence& q) { q.RadioAlignsHighPower(); },
         TransferResult::Completed,
         true,
         {kMsgUploadCompleted, kMsgDownloadCompleted}},
        {"OK, but a block is refused",
         [](Sequence& q) { q.RadioAlignsHighPower(0, true); },
         TransferResult::Failed,
         true,
         {kMsgUploadCompleted, kMsgCommError}},
    };
    // Each row gets a fresh Sequence, so its port, its observer and its document start clean.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sequence q;
        // Rows that do not reach the dialog still need a callable. An empty std::function would
        // throw if it were called.
        if (!q.dialogs.run) q.dialogs.run = [](CAlignment&, Transport&, const CancelToken&) { return End::kCancel; };
        c.setUp(q);
        const AlignmentOutcome outcome = q.Run();
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(q.rig.observer.MessageIds(), c.messages);

        // The document: its image as it was once the grid's edit was stored,
        // the edit kept, the working objects reloaded, the first group current.
        EXPECT_EQ(q.document.image, q.documentBefore);
        EXPECT_EQ(q.document.channels.channels[5].tag, "EDITED  ");
        EXPECT_EQ(q.document.cursor.group, 0);
        // Every ending, including a failed upload, closes the link.
        EXPECT_FALSE(q.rig.LinkOpen());

        const Bytes written = q.Written();
        // The four-byte entry sequence. The restart alone is one byte shorter, so the restart is
        // not mistaken for an entry.
        const bool enteredCommandMode = !FindAll(written, {0x38, 0x01, 0x39, 0x30}).empty();
        EXPECT_EQ(enteredCommandMode, c.commandMode);
        if (c.commandMode) {
            // Whatever happened after command-mode entry, the last thing the
            // radio was sent is the restart.
            ASSERT_GE(written.size(), 3u);
            // The radio's last frame is the restart, whether the dialog failed, was cancelled or
            // finished. Nothing may be sent after it.
            EXPECT_EQ(Bytes(written.end() - 3, written.end()), kRestartFrame);
        } else {
            // The entry sequence contains the restart bytes, so this also confirms that command
            // mode was never entered.
            EXPECT_TRUE(FindAll(written, kRestartFrame).empty());
            EXPECT_EQ(q.dialogs.runs, 0);
        }
        // Only the refused-block row ends with the communication error. Example: that row fails
        // but has already sent channel blocks, so wroteToRadio is true for it, just as it is for
        // the completed row.
        const bool blocksWritten = !c.messages.empty() && c.messages.back() == kMsgCommError;
        EXPECT_EQ(outcome.wroteToRadio, c.result == TransferResult::Completed || blocksWritten);
    }
}

// The radio holds the new alignment only when it acknowledged every write
// of the OK path; the outcome says how far the channel blocks went.
TEST(AlignmentSequence, AllWrittenOnlyWhenEveryBlockWasAcknowledged) {
    struct Case {
        const char* name;
        // Channel blocks start at block 6. Example: acks 2 means blocks 6 and 7 are taken, block 8
        // meets the NAKs, and channelBlocksWritten is 2.
        int acks;  // channel blocks taken before the refusals
        bool refused;
        TransferResult result;
    };
    const Case cases[] = {
        {"every block", 5, false, TransferResult::Completed},
        {"block 6 refused", 0, true, TransferResult::Failed},
        {"block 8 refused", 2, true, TransferResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sequence q;
        q.RadioAlignsHighPower(c.acks, c.refused);
        const AlignmentOutcome outcome = q.Run();
        EXPECT_EQ(outcome.result, c.result);
        // allWritten holds only when no block was refused. A partial write leaves it false, even
        // with some blocks taken.
        EXPECT_EQ(outcome.allWritten, !c.refused);
        EXPECT_EQ(outcome.channelBlocksWritten, c.acks);
        // The High Power item never touches the D/A word, so no row of this test writes it.
        EXPECT_FALSE(outcome.daWordWritten);
    }
}

TEST(AlignmentSequence, AnItemLeftOpenIsEndedUnconfirmedBeforeTheRestart) {
    Sequence q;
    SayUpload(*q.rig.port, q.radio);
    q.rig.port->Say({wire::kReady});
    // Four acknowledgements for the item setup, then two for the unconfirmed end the alignment
    // sends on its own.
    Acks(*q.rig.port, 4 + 2);
    q.rig.port->Say({wire::kReady});
    q.dialogs.run = [](CAlignment& s, Transport& port, const CancelToken& cancel) {
        StartItem(s, port, cancel, kItemHighPower);
        return End::kCancel;
    };
    q.Run();
    const Bytes written = q.Written();
    // The expected final bytes: the frame that ends the item, the close frame, then the restart,
    // with nothing between them.
    const Bytes tail = Cat({F(0x3B, {0x7F, kDa, kSettingA, kMicGainByte}), F(0x35), kRestartFrame});
    ASSERT_GE(written.size(), tail.size());
    // Only the tail is compared, because the upload and the setup bytes before it are covered
    // elsewhere.
    EXPECT_EQ(Bytes(written.end() - static_cast<std::ptrdiff_t>(tail.size()), written.end()), tail);
}

TEST(AlignmentSequence, OkStoresTheDaValueThenWritesTheChannelBlocks) {
    Sequence q;
    SayUpload(*q.rig.port, q.radio);
    q.rig.port->Say({wire::kReady});
    // The same nine acknowledgements as kAdjustHighPowerAcks, here for the D/A item's channel,
    // setup, value and end.
    Acks(*q.rig.port, 2 + 4 + 1 + 2);  // channel, setup, value, end
    // The D/A store: word 12 read and written, words 2-12 read back, the sum.
    RadioImage radio = q.radio;
    // Word w is bytes 2w and 2w+1 of the image, with the odd byte sent first. Example: word 12 is
    // sent as image[25] then image[24].
    const auto word = [&](int w) {
        return Bytes{radio[static_cast<std::size_t>(2 * w + 1)], radio[static_cast<std::size_t>(2 * w)]};
    };
    // A reply frame: ack, length 3, the two word bytes, then the low byte of cmd + 3 + both bytes.
    // Example: 0xF0 with bytes 0x12 and 0x34 sums to 0x139, which sends 0x39.
    const auto sayWord = [&](std::uint8_t cmd, const Bytes& w) {
        q.rig.port->Say({kAck, 0x03, w[0], w[1], static_cast<std::uint8_t>(cmd + 3 + w[0] + w[1])});
    };
    // The read of word 12 gets the old value. The local radio copy is changed only after this
    // reply is queued.
    sayWord(0xF0, word(12));
    radio[kDaByte] = 90;
    // After the D/A byte changes, the checksum is recomputed. The replies that follow therefore
    // echo the new value and the new sum, as the radio would.
    StoreAdjustmentChecksum(radio);
    sayWord(0xF1, word(12));
    for (int w = 2; w <= 11; ++w) sayWord(0xF0, word(w));
    // The last reply answers the write of word 1. The single written frame searched for at 307
    // starts with 0xF1, 0x04, 0x01.
    sayWord(0xF1, word(1));
    q.rig.port->Say({wire::kReady});
    // Five channel-block acknowledgements, taken after the ready at 289 answers the second
    // command-mode entry.
    Acks(*q.rig.port, 5);
    q.rig.port->Say({wire::kReady});
    q.dialogs.run = [](CAlignment& s, Transport& port, const CancelToken& cancel) {
        SelectChannel(s, port, cancel, 0, 0);
        StartItem(s, port, cancel, kItemDa);
        SendItemValue(s, port, cancel, kItemDa, 90);
        // Confirmed with the value just sent. kOk needs the store to have happened.
        return EndItem(s, port, cancel, kItemDa, true, 90).stored ? End::kOk : End::kFailed;
    };

    const AlignmentOutcome outcome = q.Run();
    EXPECT_EQ(outcome.result, TransferResult::Completed);
    EXPECT_TRUE(outcome.wroteToRadio);
    EXPECT_TRUE(outcome.daWordWritten);
    EXPECT_TRUE(outcome.allWritten);
    EXPECT_EQ(outcome.radioMemory[kDaByte], 90);
    // The outcome's memory must carry both the new D/A byte and a checksum that matches it.
    EXPECT_TRUE(AdjustmentChecksumMatches(outcome.radioMemory));
    const Bytes written = q.Written();
    const auto checksumAt = FindAll(written, {0xF1, 0x04, 0x01});
    const auto secondEntry = FindAll(written, {0x38, 0x01, 0x39, 0x30});
    const auto firstBlock = FindAll(written, {wire::kCmdWriteBlock, wire::kFrameLength, 5});
    ASSERT_EQ(checksumAt.size(), 1u);
    // Two entries are expected. The second, re-entering command mode after the D/A store, must
    // come before the first channel block is written.
    ASSERT_EQ(secondEntry.size(), 2u);
    ASSERT_EQ(firstBlock.size(), 1u);
    // The order is the checksum write, then the second entry, then the channel blocks. The blocks
    // therefore go to a radio whose adjustment data is already consistent.
    EXPECT_LT(checksumAt[0], secondEntry[1]);
    EXPECT_LT(secondEntry[1], firstBlock[0]);
    EXPECT_EQ(q.document.image, q.documentBefore);
}

TEST(AlignmentSequence, TheChannelBlocksCarryTheConfirmedValue) {
    Sequence q;
    q.RadioAlignsHighPower();
    const AlignmentOutcome outcome = q.Run();
    ASSERT_EQ(outcome.result, TransferResult::Completed);
    RadioImage expected = q.radio;
    // The only change from the uploaded memory. Every other byte must come back as it was read.
    expected[ChannelRecordOffset(0) + 20] = 0x0A;  // 160 = base 150 + 10
    EXPECT_EQ(outcome.radioMemory, expected);
    // Block 6 holds channel 0's record. The write frame is the leading 5 followed by that block's
    // bytes, and it must appear exactly once.
    Bytes payload{5};
    payload.insert(payload.end(), expected.begin() + 6 * kBlockSize, expected.begin() + 7 * kBlockSize);
    EXPECT_EQ(FindAll(q.Written(), wire::CommandFrame(wire::kCmdWriteBlock, payload)).size(), 1u);
}

// The radio must not wait in command mode while the user reads that the
// write is done: the restart goes first, and nothing follows the message.
TEST(AlignmentSequence, TheRadioIsRestartedBeforeTheWriteIsReported) {
    Sequence q;
    q.RadioAlignsHighPower();
    Bytes sentWhenTold;
    // Takes a copy of everything written at the moment the completion message is raised.
    q.rig.observer.onMessage = [&](int id) {
        if (id == kMsgDownloadCompleted) sentWhenTold = q.Written();
    };
    EXPECT_EQ(q.Run().result, TransferResult::Completed);
    ASSERT_GE(sentWhenTold.size(), 3u);
    EXPECT_EQ(Bytes(sentWhenTold.end() - 3, sentWhenTold.end()), kRestartFrame);
    // Equality with the final bytes proves that nothing was sent after the message.
    EXPECT_EQ(sentWhenTold, q.Written());
}

// The step machine alone: what each step's result leads to, and how the
// sequence ends. A front end only reports results; every decision below is
// the machine's.
TEST(AlignmentSequence, EachStepResultLeadsToItsNextStepAndEnding) {
    using S = AlignmentStep;
    using R = TransferResult;
    // What the I/O of each step gives, as far as the case gets.
    struct Results {
        // The defaults describe the fully successful path. Each case changes only the results it
        // is about.
        R upload = R::Completed;
        bool portOpen = true;
        bool ready = true;
        bool entered = true;  // the first command-mode entry
        AlignmentEnd end = AlignmentEnd::kOk;
        // Set together with an OK ending. The machine must still treat the run as cancelled and
        // write nothing.
        bool cancelRequest = false;  // Ctrl+C beside the dialog
        bool channelChanged = true;
        bool daChanged = false;
        AdjustSave save = AdjustSave::kSaved;
        bool saveCancelled = false;
        bool reentered = true;
        R blocks = R::Completed;
        bool blocksRestarted = true;
        bool left = true;
        bool disconnected = false;
    };
    struct Case {
        const char* name;
        std::function<void(Results&)> given;
        // Only the steps whose I/O the loop performed, so kEnded never appears here.
        std::vector<S> steps;  // the steps whose I/O ran, in order
        R result;
        std::vector<AlignmentMessage> messages;
        bool wrote = false;
        bool allWritten = false;
        bool channelChanged = false;
    };
    // The steps every case that reaches the dialog goes through first.
    const std::vector<S> toDialog{S::kUpload, S::kCheck, S::kEnterCommandMode, S::kDialog};
    // Appends a case's own tail to that common prefix.
    const auto then = [&](std::vector<S> more) {
        std::vector<S> all = toDialog;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Carries an empty argument, unlike the disconnection message, which names the port.
    const AlignmentMessage notRestarted{kMsgRadioNotRestarted, {}};
    const Case cases[] = {
        {"upload failed", [](Results& r) { r.upload = R::Failed; }, {S::kUpload}, R::Failed, {}},
        {"upload cancelled", [](Results& r) { r.upload = R::Cancelled; }, {S::kUpload}, R::Cancelled, {}},
        {"port gone after the upload",
         [](Results& r) { r.portOpen = false; },
         {S::kUpload},
         R::Failed,
         {{kMsgComPortProblem, {}}}},
        {"refused before anything is sent",
         [](Results& r) { r.ready = false; },
         {S::kUpload, S::kCheck},
         R::Failed,
         {}},
        {"command-mode entry cancelled",
         [](Results& r) { r.entered = false; },
         {S::kUpload, S::kCheck, S::kEnterCommandMode, S::kLeaveCommandMode},
         R::Cancelled,
         {}},
        {"dialog cancelled",
         [](Results& r) { r.end = AlignmentEnd::kCancel; },
         then({S::kLeaveCommandMode}),
         R::Cancelled,
         {}},
        {"OK beside a cancel request",
         [](Results& r) { r.cancelRequest = true; },
         then({S::kLeaveCommandMode}),
         R::Cancelled,
         {}},
        {"dialog failed",
         [](Results& r) { r.end = AlignmentEnd::kFailed; },
         then({S::kLeaveCommandMode}),
         R::Failed,
         {}},
        {"only a look",
         [](Results& r) { r.end = AlignmentEnd::kDone; },
         then({S::kLeaveCommandMode}),
         R::Completed,
         {}},
        {"only a look, restart not taken",
         [](Results& r) {
             r.end = AlignmentEnd::kDone;
             r.left = false;
         },
         then({S::kLeaveCommandMode}),
         R::Failed,
         {notRestarted}},
        {"cancelled, restart not taken on a pulled lead",
         [](Results& r) {
             r.end = AlignmentEnd::kCancel;
             r.left = false;
             r.disconnected = true;
         },
         then({S::kLeaveCommandMode}),
         R::Cancelled,
         {{kMsgPortDisconnected, "/dev/lead"}, notRestarted}},
        {"OK: the write restarts the radio",
         [](Results&) {},
         then({S::kReenterCommandMode, S::kWriteChannelBlocks}),
         R::Completed,
         {},
         true,
         true,
         true},
        {"OK: the write fails before the restart",
         [](Results& r) {
             r.blocks = R::Failed;
             r.blocksRestarted = false;
         },
         then({S::kReenterCommandMode, S::kWriteChannelBlocks, S::kLeaveCommandMode}),
         R::Failed,
         {},
         true,
         false,
         true},
        {"OK: second command-mode entry cancelled",
         [](Results& r) { r.reentered = false; },
         then({S::kReenterCommandMode, S::kLeaveCommandMode}),
         R::Cancelled,
         {},
         false,
         false,
         true},
        {"OK with a D/A value stored",
         [](Results& r) { r.daChanged = true; },
         then({S::kStoreAdjustData, S::kReenterCommandMode, S::kWriteChannelBlocks}),
         R::Completed,
         {},
         true,
         true,
         true},
        {"OK with a D/A value not stored, and not waited for: as Cancel",
         [](Results& r) {
             r.daChanged = true;
             r.save = AdjustSave::kNotChanged;
             r.saveCancelled = true;
         },
         then({S::kStoreAdjustData, S::kLeaveCommandMode}),
         R::Cancelled,
         {}},
        {"OK with a D/A value not stored: said, and the blocks still go",
         [](Results& r) {
             r.daChanged = true;
             r.save = AdjustSave::kNotChanged;
         },
         then({S::kStoreAdjustData, S::kReenterCommandMode, S::kWriteChannelBlocks}),
         R::Failed,
         {{kMsgDaNotStored, {}}},
         true,
         false,
         true},
        {"OK with a D/A checksum that failed twice",
         [](Results& r) {
             r.daChanged = true;
             r.save = AdjustSave::kInconsistent;
             r.saveCancelled = true;  // only "nothing stored" is taken as Cancel
         },
         then({S::kStoreAdjustData, S::kReenterCommandMode, S::kWriteChannelBlocks}),
         R::Failed,
         {{kMsgDaInconsistent, {}}},
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Results r;
        c.given(r);
        RadioData document = test::RadioDocument(20);
        document.channels.channels[5].tag = "EDITED  ";
        RadioData stored = document;
        StoreAllToImage(stored);
        AlignmentSequence sequence(document);
        std::vector<S> steps;
        std::vector<AlignmentMessage> messages;
        // The cap of 20 steps stops a machine that never reaches kEnded. The step comparison at
        // 546 then fails instead of the test hanging.
        while (sequence.Step() != S::kEnded && steps.size() < 20) {
            steps.push_back(sequence.Step());
            switch (sequence.Step()) {
            case S::kUpload: sequence.UploadEnded(r.upload, AlignDoc().image, r.portOpen); break;
            case S::kCheck: sequence.Checked(r.ready); break;
            case S::kEnterCommandMode: sequence.CommandModeEntered(r.entered); break;
            case S::kDialog:
                // Set on the machine's state before DialogEnded, so the step after the dialog can
                // decide whether the D/A data must be stored.
                sequence.State().daChanged = r.daChanged;
                sequence.DialogEnded(r.end, r.cancelRequest, r.channelChanged);
                break;
            case S::kStoreAdjustData: sequence.AdjustDataStored(r.save, r.saveCancelled); break;
            case S::kReenterCommandMode: sequence.CommandModeEntered(r.reentered); break;
            case S::kWriteChannelBlocks: {
                TransferJob job = sequence.ChannelBlocksJob();
                EXPECT_EQ(job.mode, kModeWriteChannelBlocks);
                // An arbitrary count. What decides the next step is radioRestarted: false brings
                // in the leave step.
                job.blocksWritten = 3;
                job.radioRestarted = r.blocksRestarted;
                sequence.ChannelBlocksEnded(r.blocks, job);
                break;
            }
            case S::kLeaveCommandMode: sequence.LeftCommandMode(r.left, r.disconnected, "/dev/lead"); break;
            case S::kEnded: break;
            }
            // Messages are drained after every step, so the order matches the order in which the
            // steps raised them.
            for (auto& m : sequence.TakeMessages()) messages.push_back(m);
        }
        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(sequence.Step(), S::kEnded);
        const AlignmentOutcome& out = sequence.Outcome();
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(out.wroteToRadio, c.wrote);
        EXPECT_EQ(out.allWritten, c.allWritten);
        EXPECT_EQ(out.channelChanged, c.channelChanged);
        // A D/A word counts as written when it changed and the save reported kSaved or
        // kInconsistent. Example: the checksum row fails overall but still expects true.
        EXPECT_EQ(out.daWordWritten,
                  r.daChanged && (r.save == AdjustSave::kSaved || r.save == AdjustSave::kInconsistent));
        // Every end: the document as it went in, its edit kept.
        EXPECT_EQ(document.image, stored.image);
        EXPECT_EQ(document.channels.channels[5].tag, "EDITED  ");
    }
}

// The window asks about the upload from the outcome: only after a write,
// and a channel changed by an OK that went on marks the document modified.
TEST(AlignmentSequence, TheUploadIsOfferedOnlyAfterAWrite) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, dir.Path()};
    doc.Data() = test::RadioDocument(20);
    LoadAllFromImage(doc.Data());
    // A look that changed a channel but wrote nothing: no offer is made, yet the document becomes
    // modified.
    AlignmentOutcome looked;
    looked.channelChanged = true;
    EXPECT_FALSE(OfferUploadAfterAlignment(doc, looked));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(doc.IsModified());

    AlignmentOutcome wrote;
    wrote.wroteToRadio = true;
    wrote.radioMemory = doc.Data().image;
    // With a write reported, the one question is the offer. No declines it, so the call returns
    // false.
    prompter.answers = {Answer::kNo};
    EXPECT_FALSE(OfferUploadAfterAlignment(doc, wrote));
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgOfferUploadAfterAlignment});
}

class DocumentAlignmentTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, dir.Path()};

    // The working objects are loaded from the image, so they and the image start in agreement.
    void SetUp() override {
        doc.Data() = test::RadioDocument(20);
        LoadAllFromImage(doc.Data());
    }
};

// After an alignment the document no longer holds what the radio does:
// the user is offered an upload, and a download of the older document asks
// first (Enter means No).
TEST_F(DocumentAlignmentTest, ADownloadThatWouldUndoAnAlignmentAsksFirst) {
    RadioImage radio = doc.Data().image;
    // One changed byte in channel 3's record makes the aligned memory differ from the document.
    radio[ChannelRecordOffset(3) + 21] = 0x85;  // a low power offset the alignment stored

    prompter.answers = {Answer::kNo};
    EXPECT_FALSE(doc.OnAlignmentFinished(&radio, false));
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgOfferUploadAfterAlignment});
    // Declining the offer leaves the document unmodified, because no channel changed in the
    // dialog.
    EXPECT_FALSE(doc.IsModified());

    prompter.answers = {Answer::kNo};
    EXPECT_FALSE(doc.BeforeDownload());
    EXPECT_EQ(prompter.questions.back(), kMsgDownloadUndoesAlignment);
    // The undo question defaults to No, so Enter alone does not throw the alignment away.
    EXPECT_TRUE(QuestionDefaultsToNo(kMsgDownloadUndoesAlignment));
    prompter.answers = {Answer::kYes};
    EXPECT_TRUE(doc.BeforeDownload());

    // Once the document holds the radio's alignment (an upload), no question.
    doc.Data().image = radio;
    LoadAllFromImage(doc.Data());
    const std::size_t asked = prompter.questions.size();
    EXPECT_TRUE(doc.BeforeDownload());
    EXPECT_EQ(prompter.questions.size(), asked);
}

// Taking the offered upload replaces the document with no undo step back:
// a modified document first gets File > New's save question.
TEST_F(DocumentAlignmentTest, TheOfferedUploadAsksToSaveAModifiedDocumentFirst) {
    struct Case {
        const char* name;
        bool modified;
        std::vector<Answer> answers;
        std::optional<std::string> saveAs;  // the Save As dialog, when it comes
        bool upload;
        std::vector<int> questions;
        bool modifiedAfter;
    };
    // Only the Yes row chooses this path. The check at 684 runs after all rows.
    const std::string saved = dir / "kept.tqd";
    const Case cases[] = {
        {"not modified: no save question", false, {Answer::kYes}, {}, true, {kMsgOfferUploadAfterAlignment}, false},
        {"no upload: no save question", true, {Answer::kNo}, {}, false, {kMsgOfferUploadAfterAlignment}, true},
        {"Cancel keeps the document",
         true,
         {Answer::kYes, Answer::kCancel},
         {},
         false,
         {kMsgOfferUploadAfterAlignment, kMsgSaveChanges},
         true},
        {"No lets the changes go",
         true,
         {Answer::kYes, Answer::kNo},
         {},
         true,
         {kMsgOfferUploadAfterAlignment, kMsgSaveChanges},
         false},
        {"Yes saves them first",
         true,
         {Answer::kYes, Answer::kYes},
         saved,
         true,
         {kMsgOfferUploadAfterAlignment, kMsgSaveChanges},
         false},
        {"Yes, but no file chosen: no upload",
         true,
         {Answer::kYes, Answer::kYes},
         std::nullopt,
         false,
         {kMsgOfferUploadAfterAlignment, kMsgSaveChanges},
         true},
    };
    RadioImage radio = doc.Data().image;
    radio[ChannelRecordOffset(3) + 21] = 0x85;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh prompter and document per row, with the fixture's data copied in, so answers and
        // questions never carry over between rows.
        test::ScriptedPrompter asked;
        CTQ47Doc d{asked, dir.Path()};
        d.Data() = doc.Data();
        d.SetModifiedFlag(c.modified);
        asked.answers.assign(c.answers.begin(), c.answers.end());
        // A Yes as the second answer brings up the Save As dialog. Its scripted result is the
        // row's saveAs, and nullopt means no file was chosen.
        const bool yesToSave = c.answers.size() > 1 && c.answers[1] == Answer::kYes;
        if (yesToSave) asked.files = {c.saveAs};
        EXPECT_EQ(d.OnAlignmentFinished(&radio, false), c.upload);
        EXPECT_EQ(asked.questions, c.questions);
        EXPECT_EQ(d.IsModified(), c.modifiedAfter);
        EXPECT_EQ(asked.fileDialogs, yesToSave ? 1 : 0);
    }
    // Only the Yes row chose a file, so this proves the save really ran before the upload.
    EXPECT_TRUE(std::filesystem::exists(saved));
}

// A download of another radio's document after an alignment: which radio is
// on the lead is asked first, since it decides what the alignment question
// means; the alignment question only after a Yes. The radio is read only
// once the document's own alignment data was asked about.
TEST_F(DocumentAlignmentTest, ADownloadAsksAboutAnotherRadioBeforeTheAlignment) {
    RadioImage aligned = doc.Data().image;
    aligned[ChannelRecordOffset(3) + 21] = 0x85;  // the alignment the document lacks
    prompter.answers = {Answer::kNo};
    // Records the alignment the document lacks, then clears the offer question so that each row
    // counts only its own.
    EXPECT_FALSE(doc.OnAlignmentFinished(&aligned, false));
    prompter.questions.clear();

    RadioImage other = aligned;
    // Flipping one bit of the first serial byte gives a second radio, and the assert checks that
    // the serials really differ.
    other[ident::kSerialFirst] = static_cast<std::uint8_t>(other[ident::kSerialFirst] ^ 0x10);
    const std::string otherSerial = SerialNumberFromImage(other);
    ASSERT_NE(otherSerial, SerialNumberFromImage(doc.Data().image));
    struct Case {
        const char* name;
        // nullopt stands for a read that failed. No question follows it, and the download does not
        // go ahead.
        std::optional<RadioImage> radio;  // what the read brings; nothing: it failed
        std::vector<Answer> answers;
        std::vector<int> questions;
        bool go;
        std::string requiredSerial;
    };
    const std::string own = SerialNumberFromImage(doc.Data().image);
    const Case cases[] = {
        {"another radio, No", other, {Answer::kNo}, {kMsgOtherRadioAsk}, false, own},
        {"another radio, Yes, then No to undoing the alignment",
         other,
         {Answer::kYes, Answer::kNo},
         {kMsgOtherRadioAsk, kMsgDownloadUndoesAlignment},
         false,
         ""},
        {"another radio, Yes and Yes",
         other,
         {Answer::kYes, Answer::kYes},
         {kMsgOtherRadioAsk, kMsgDownloadUndoesAlignment},
         true,
         ""},
        {"the document's own radio", aligned, {Answer::kYes}, {kMsgDownloadUndoesAlignment}, true, ""},
        {"the read failed: nothing asked", std::nullopt, {}, {}, false, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.questions.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        int reads = 0;
        const auto result = doc.BeforeDownload([&] {
            ++reads;
            return c.radio;
        });
        // The radio is read once in every row, even when the read fails or the answer is No.
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(prompter.questions, c.questions);
        EXPECT_EQ(result.go, c.go);
        if (c.go) {
            EXPECT_EQ(result.requiredSerial, c.requiredSerial);
        }
    }

    // Without a read, the download itself checks the serial number.
    prompter.questions.clear();
    prompter.answers = {Answer::kYes};
    // With no reader, nothing is read, and the result carries the document's own serial for the
    // download to check.
    const auto unread = doc.BeforeDownload(nullptr);
    EXPECT_TRUE(unread.go);
    EXPECT_EQ(unread.requiredSerial, own);

    // No to the document's own alignment question: the radio is not read.
    doc.Data().image[2] = static_cast<std::uint8_t>(doc.Data().image[2] ^ 0x01);
    prompter.questions.clear();
    prompter.answers = {Answer::kNo};
    int reads = 0;
    const auto refused = doc.BeforeDownload([&] {
        ++reads;
        return std::optional<RadioImage>(other);
    });
    EXPECT_FALSE(refused.go);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgBadAlignmentChecksum});
}

TEST_F(DocumentAlignmentTest, AnAlignmentThatWroteNothingOffersNothing) {
    // A null memory means nothing was written. No offer is made, and a later download asks
    // nothing.
    EXPECT_FALSE(doc.OnAlignmentFinished(nullptr, false));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(doc.BeforeDownload());
    // A channel changed in the dialog marks the document modified.
    EXPECT_FALSE(doc.OnAlignmentFinished(nullptr, true));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentAlignmentTest, AlignmentDifferencesAreTheWordsAndTheChannelsAlignmentBytes) {
    const RadioImage base = doc.Data().image;
    // Identical images never differ.
    EXPECT_FALSE(AlignmentDiffers(base, base));
    // Offsets 2 and 24 lie in words 1 and 12 under the mapping at 277. Bytes 18 and 23 are checked
    // on both the first and the last channel record.
    for (const std::size_t at :
         {std::size_t{2}, std::size_t{24}, ChannelRecordOffset(0) + 18, ChannelRecordOffset(199) + 23}) {
        RadioImage other = base;
        other[at] ^= 0x01;
        // The offset is streamed into the failure message, so a failing case names its byte.
        EXPECT_TRUE(AlignmentDiffers(base, other)) << at;
    }
    // Offsets 0 and 26 lie outside words 1 to 12. Bytes 19 and 24 of a channel record do not count
    // either.
    for (const std::size_t at :
         {std::size_t{0}, std::size_t{26}, ChannelRecordOffset(0) + 19, ChannelRecordOffset(0) + 24}) {
        RadioImage other = base;
        other[at] ^= 0x01;
        EXPECT_FALSE(AlignmentDiffers(base, other)) << at;
    }
}

}  // namespace
}  // namespace tq47
