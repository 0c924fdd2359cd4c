// The download (mode 1), the channel-block write (mode 3) and the command
// exchange under them, against a scripted radio.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/base/string_table.h"
#include "core/image/hardware.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"
#include "core/link/command.h"
#include "link_scripted_transport.h"

using namespace linktest;
using tq47::TransferResult;
namespace wire = tq47::wire;

namespace {

using Block = std::array<std::uint8_t, tq47::kBlockSize>;

// The radio's answer to the block read of its identification block.
Bytes IdentReply(const Block& ident) {
    // Builds the reply a radio gives to a block read: the read command, the reply length, the
    // block bytes, then a checksum computed over everything already in the buffer, so the command
    // and length bytes are included in the sum.
    Bytes out{wire::kCmdReadBlock, wire::kBlockReplyLength};
    out.insert(out.end(), ident.begin(), ident.end());
    out.push_back(wire::Checksum(out));
    return out;
}

// The base block is block kIdentBlockIndex of a pattern image. With needsRepair set, bytes 5 and 6
// are overwritten so that the download takes its tuning-repair path; the tests expect the repair
// write for true and no repair for false.
Block RadioIdent(bool needsRepair) {
    Block b = BlockOf(PatternImage(40), tq47::kIdentBlockIndex);
    if (needsRepair) {
        b[5] = 0x05;
        b[6] = 0x3C;
    }
    return b;
}

// What a band 0 radio says through a whole download.
void ScriptBand0(ScriptedTransport& port, const Block& ident, int acks = 57) {
    // The answers must be queued in the order the download reads them. A missing or extra answer
    // shifts every later one onto the wrong request.
    port.Say({wire::kReady});     // after the bare RESTART
    port.Say(IdentReply(ident));  // product check
    port.Say(IdentReply(ident));  // tuning repair read
    // The repair write's ACK is queued only when the block actually calls for it. This lets one
    // script serve radios that need the repair and radios that do not.
    if (wire::NeedsTuningRepair(ident)) port.Say({wire::kAck});
    port.Say({wire::kReady});  // after the restart frame
    // The default of 57 answers one ACK per block, for blocks 0 to 56. A smaller count leaves
    // block number `acks` unanswered, so the caller can script what happens to that block.
    for (int i = 0; i < acks; ++i) port.Say({wire::kAck});
}

// The block number is narrowed to one byte. The block numbers used here, 0 to 56, fit in it.
Bytes FrameOf(std::uint8_t header, std::size_t n, const Block& wireData) {
    const auto f = wire::BlockFrame(header, static_cast<std::uint8_t>(n), wireData);
    return Bytes(f.begin(), f.end());
}

// This is the exact frame the download should send for block n, built from the image's wire form
// of that block. Tests count how often it appears in the written stream.
Bytes ComputerFrame(const tq47::RadioImage& image, std::size_t n) {
    return FrameOf(wire::kComputerHeader, n, wire::WireBlock(image, n));
}

// These are the exact bytes written to read the identification block. Counting them in the written
// stream shows how many identification reads a run made.
const Bytes kReadIdent = {wire::kCmdReadBlock, 0x02, wire::kIdentAddress, 0x2B};

}  // namespace

// With a radio that needs no repair, the whole written stream is pinned: restart, command mode,
// two identification reads, the restart frame, the handshake, and then all 57 block frames in
// order.
TEST(LinkDownload, Band0BeginsWithABareRestartAndKeepsTheProtocolsPace) {
    Rig rig;
    ScriptBand0(*rig.port, RadioIdent(false));
    tq47::RadioImage image = PatternImage(7);
    // clang-format off
    const tq47::RadioImage sent = [&] {
        // The expected frames come from a copy with the download-cleared bytes zeroed, because
        // that is what the download sends. The failure test further down shows that the clearing
        // also reaches the caller's image.
        auto s = image;
        tq47::ClearDownloadClearedBytes(s);
        return s;
    }();
    // clang-format on

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);

    // No write-block frame appears between the second identification read and the restart frame.
    // That is because RadioIdent(false) needs no tuning repair.
    Bytes expected{wire::kRestart, wire::kCommandMode};
    expected.insert(expected.end(), kReadIdent.begin(), kReadIdent.end());  // product check
    expected.insert(expected.end(), kReadIdent.begin(), kReadIdent.end());  // repair read
    expected.insert(expected.end(), {0x38, 0x01, 0x39, wire::kReadyAck, wire::kReceiveRequest});
    for (std::size_t n = 0; n < 57; ++n) {
        const Bytes f = ComputerFrame(sent, n);
        expected.insert(expected.end(), f.begin(), f.end());
    }
    EXPECT_EQ(rig.port->Written(), expected);
    // The list fixes both the order and the length of each pause. Only one "D25" appears, before
    // the first block; the NAK test shows a second one before a repeated block.
    EXPECT_EQ(rig.port->Waits(), (std::vector<std::string>{
                                     "D50", "S1800",                      // command mode
                                     "S50", "S20",                        // product check exchange
                                     "D100", "D20", "D20", "D20", "D55",  // repair read
                                     "D200", "D20", "D20",                // restart frame
                                     "D50", "D1500",                      // handshake
                                     "D25",                               // first block
                                 }));
    // Block data go out four bytes a write, frame heads three; the rest
    // byte by byte.
    std::map<std::size_t, int> writesBySize;
    // Adding the comparison as 0 or 1 counts only write events, grouped by their size. A block
    // therefore takes 32 four-byte writes and one three-byte frame head, so 57 blocks give 57 × 32
    // and 57.
    for (const auto& e : rig.port->events) writesBySize[e.bytes.size()] += e.type == ScriptedTransport::Event::Write;
    EXPECT_EQ(writesBySize[4], 57 * 32);
    EXPECT_EQ(writesBySize[3], 57);
    EXPECT_EQ(rig.observer.titles, std::vector<int>{tq47::kMsgDownloadTitle});
    ASSERT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgDownloadCompleted});
    EXPECT_EQ(rig.observer.messages[0].icon, tq47::MessageIcon::Information);
    EXPECT_EQ(rig.observer.finished, 1);
    // A finished download leaves the link closed.
    EXPECT_FALSE(rig.LinkOpen());
}

// On band 1 the receive request and block 0 go out first, and only then restart and command mode.
// That is why the script's first answer is the ACK for block 0.
TEST(LinkDownload, Band1SendsBlockZeroFirstAndReadsTheIdentBlockOnce) {
    Rig rig;
    rig.port->Say({wire::kAck});    // block 0 of phase A taken
    rig.port->Say({wire::kReady});  // after the bare RESTART
    // The radio needs the repair, yet only one identification reply is queued and no repair ACK.
    // The assertions below check that band 1 reads the block once and never writes it back.
    rig.port->Say(IdentReply(RadioIdent(true)));
    rig.port->Say({wire::kReady});
    for (int i = 0; i < 57; ++i) rig.port->Say({wire::kAck});
    tq47::RadioImage image = PatternImage(7);

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandUhf), TransferResult::Completed);
    const Bytes written = rig.port->Written();
    Bytes start{wire::kReceiveRequest};
    const Bytes block0 = ComputerFrame(image, 0);
    start.insert(start.end(), block0.begin(), block0.end());
    start.insert(start.end(), {wire::kRestart, wire::kCommandMode});
    ASSERT_GE(written.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), written.begin()));
    EXPECT_EQ(FindAll(written, kReadIdent).size(), 1u);
    EXPECT_TRUE(FindAll(written, {wire::kCmdWriteBlock, wire::kFrameLength, wire::kIdentAddress}).empty());
    const auto waits = rig.port->Waits();
    // Only the first two pauses are pinned. They belong to the block-0 phase, which comes before
    // the restart.
    EXPECT_EQ(std::vector<std::string>(waits.begin(), waits.begin() + 2), (std::vector<std::string>{"S110", "S55"}));
}

TEST(LinkDownload, Band0RepairsTheTuningTableAndLeavesTheRestOfTheBlock) {
    Rig rig;
    const Block ident = RadioIdent(true);
    ScriptBand0(*rig.port, ident);
    tq47::RadioImage image = PatternImage(7);

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);

    // The expected repair frame is the radio's own block with the repair table copied in from byte
    // 5. It is sent as write-block command, frame length, identification address, block and
    // checksum.
    Block repaired = ident;
    std::copy(wire::kTuningRepairTable.begin(), wire::kTuningRepairTable.end(), repaired.begin() + 5);
    Bytes write{wire::kCmdWriteBlock, wire::kFrameLength, wire::kIdentAddress};
    write.insert(write.end(), repaired.begin(), repaired.end());
    write.push_back(wire::Checksum(write));
    EXPECT_EQ(FindAll(rig.port->Written(), write).size(), 1u);
    // Byte 4, just before the table, and byte 117 must keep the radio's values. This shows that
    // only the table range is rewritten.
    EXPECT_EQ(repaired[4], ident[4]);
    EXPECT_EQ(repaired[117], ident[117]);
    // The number of two-byte writes over the whole run is pinned at 64. A change in how any part
    // of the exchange is split into writes shows up here.
    int twoByteWrites = 0;
    for (const auto& e : rig.port->events)
        twoByteWrites += e.type == ScriptedTransport::Event::Write && e.bytes.size() == 2;
    EXPECT_EQ(twoByteWrites, 64);
}

TEST(LinkDownload, RefusedBlockIsSentAgainWithTheSameNumberAndBytes) {
    Rig rig;
    // Ten ACKs take blocks 0 to 9, and the NAK refuses block 10. The remaining 47 ACKs cover block
    // 10's resend plus blocks 11 to 56: 10 + 1 + 47 answers for 57 blocks.
    rig.port->Say({wire::kReady});
    rig.port->Say(IdentReply(RadioIdent(false)));
    rig.port->Say(IdentReply(RadioIdent(false)));
    rig.port->Say({wire::kReady});
    for (int i = 0; i < 10; ++i) rig.port->Say({wire::kAck});
    rig.port->Say({wire::kNak});
    for (int i = 0; i < 47; ++i) rig.port->Say({wire::kAck});
    tq47::RadioImage image = PatternImage(7);

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);
    // Finding the identical frame twice proves the resend keeps both the block number and the
    // bytes.
    EXPECT_EQ(FindAll(rig.port->Written(), ComputerFrame(image, 10)).size(), 2u);
    EXPECT_EQ(rig.observer.prompts.back(), tq47::kMsgPleaseWait);
    const auto waits = rig.port->Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), "D25"), 2);  // the first block and the repeat
}

TEST(LinkDownload, ABlockCountsAsTakenOnlyWhenTheRadioAcknowledgesIt) {
    struct Case {
        const char* name;
        // This answers block 10 only. Blocks 0 to 9 are already ACKed by ScriptBand0, and 46 ACKs
        // follow for blocks 11 to 56.
        std::function<void(ScriptedTransport&)> answerBlock10;
        TransferResult result;
        std::vector<int> messages;
        // This is how many times block 10's frame is expected in the written stream.
        std::size_t block10Sent;
    };
    // clang-format off
    const Case cases[] = {
        {"noise, then ACK", [](ScriptedTransport& p) { p.Say({0x33, wire::kAck}); }, TransferResult::Completed,
         {tq47::kMsgDownloadCompleted}, 1},
        {"noise, then silence: sent again",
         [](ScriptedTransport& p) {
             // One stray byte followed by nine silent reads makes block 10 go out again. The plain
             // "silence" case of ten silent reads instead ends the download with an error.
             p.Say({0x33});
             p.Silence(9);
             p.Say({wire::kAck});
         },
         TransferResult::Completed, {tq47::kMsgDownloadCompleted}, 2},
        {"the radio's READY: it restarted", [](ScriptedTransport& p) { p.Say({wire::kReady}); },
         TransferResult::Failed, {tq47::kMsgRadioRestarted}, 1},
        {"refused ten times",
         [](ScriptedTransport& p) {
             // Ten NAKs give ten sends of block 10 and then a failure. No eleventh attempt is
             // made.
             for (int i = 0; i < 10; ++i) p.Say({wire::kNak});
         },
         TransferResult::Failed, {tq47::kMsgDownloadError}, 10},
        {"silence", [](ScriptedTransport& p) { p.Silence(10); }, TransferResult::Failed, {tq47::kMsgDownloadError}, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Only ten block ACKs are queued, so block 10 meets exactly the answer the case scripts.
        ScriptBand0(*rig.port, RadioIdent(false), 10);
        c.answerBlock10(*rig.port);
        for (int i = 0; i < 46; ++i) rig.port->Say({wire::kAck});
        tq47::RadioImage image = PatternImage(7);

        EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), c.result);
        EXPECT_EQ(rig.observer.MessageIds(), c.messages);
        const Bytes written = rig.port->Written();
        EXPECT_EQ(FindAll(written, ComputerFrame(image, 10)).size(), c.block10Sent);
        // Block 11 appears once only when the download completes. Every failing case stops at
        // block 10.
        EXPECT_EQ(FindAll(written, ComputerFrame(image, 11)).size(), c.result == TransferResult::Completed ? 1u : 0u);
        EXPECT_FALSE(rig.LinkOpen());
    }
}

TEST(LinkDownload, TuningRepairIsTakenOnlyWithAnAck) {
    Rig rig;
    const Block ident = RadioIdent(true);
    rig.port->Say({wire::kReady});
    rig.port->Say(IdentReply(ident));
    rig.port->Say(IdentReply(ident));
    // Three bytes that are neither ACK nor NAK make the repair frame go out again. The ACK that
    // follows is then taken, so the repair write appears twice.
    rig.port->Say({0x33, 0x44, 0x55});  // neither ACK nor NAK: written again
    rig.port->Say({wire::kAck});
    rig.port->Say({wire::kReady});
    for (int i = 0; i < 57; ++i) rig.port->Say({wire::kAck});
    tq47::RadioImage image = PatternImage(7);

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);
    EXPECT_EQ(FindAll(rig.port->Written(), {wire::kCmdWriteBlock, wire::kFrameLength, wire::kIdentAddress}).size(), 2u);
}

TEST(LinkDownload, WrongProductCodeStopsBeforeAnythingIsWrittenButTheDownloadClearedBytesAreCleared) {
    Rig rig;
    Block ident = RadioIdent(false);
    // Byte 118 changes the product code that the check reads.
    ident[118] = 0x69;  // 0x1269
    rig.port->Say({wire::kReady});
    rig.port->Say(IdentReply(ident));
    // This READY answers the restart that leaves command mode after the failed check.
    rig.port->Say({wire::kReady});  // the restart out of command mode
    tq47::RadioImage image = PatternImage(7);
    // The cleared range is first filled with 0xAA. Zeros found there afterwards can then only come
    // from the download's own clearing, which happens even though the product check fails.
    tq47::FillRange(image, tq47::kDownloadClearedBytes, 0xAA);

    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Failed);
    ASSERT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgProductCodeFound});
    EXPECT_EQ(tq47::FormatString(tq47::kMsgProductCodeFound, rig.observer.messages[0].insert),
              "Product Code was detected.\r\nThe radio's product code is 1269h; only 1267h and 1268h are accepted.");
    for (std::size_t i = tq47::kDownloadClearedBytes.first; i <= tq47::kDownloadClearedBytes.last; ++i) {
        EXPECT_EQ(image[i], 0) << i;
    }
    // Every block frame begins with this header and length. Their absence shows that no block went
    // out.
    EXPECT_TRUE(FindAll(rig.port->Written(), {wire::kComputerHeader, wire::kFrameLength}).empty());
    EXPECT_FALSE(rig.LinkOpen());
}

// The product check, the serial guard and the tuning repair run in command
// mode: every end there restarts the radio, or says to switch it off and on
// when it does not take the restart. The next transfer would otherwise wait
// at the switch-off-and-on prompt for ever.
TEST(LinkDownload, EveryEndInCommandModeRestartsTheRadio) {
    struct Case {
        const char* name;
        bool wrongProduct;
        std::string requiredSerial;
        // No identification reply is queued in this case. The read is answered only by the cancel
        // raised before it.
        bool cancel;         // a cancel request while the identification block is read
        bool radioRestarts;  // the radio answers the restart
        TransferResult result;
        std::vector<int> messages;
    };
    // clang-format off
    const Case cases[] = {
        {"product code", true, "", false, true, TransferResult::Failed, {tq47::kMsgProductCodeFound}},
        {"product code, restart unanswered", true, "", false, false, TransferResult::Failed,
         {tq47::kMsgProductCodeFound, tq47::kMsgRadioNotRestarted}},
        {"another radio", false, "99999999", false, true, TransferResult::Failed, {tq47::kMsgOtherRadio}},
        {"another radio, restart unanswered", false, "99999999", false, false, TransferResult::Failed,
         {tq47::kMsgOtherRadio, tq47::kMsgRadioNotRestarted}},
        {"cancelled", false, "", true, false, TransferResult::Cancelled, {tq47::kMsgRadioNotRestarted}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Block ident = RadioIdent(false);
        if (c.wrongProduct) ident[118] = 0x69;
        // A serial that the radio's identification block does not match produces the
        // kMsgOtherRadio end.
        rig.ctx.requiredSerial = c.requiredSerial;
        rig.port->Say({wire::kReady});
        if (c.cancel) {
            // The hook runs before each read. It cancels once the identification read has been
            // written, so the cancel lands while that block is awaited.
            rig.port->beforeRead = [&rig] {
                if (!FindAll(rig.port->Written(), kReadIdent).empty()) rig.cancel.Cancel();
            };
        } else {
            rig.port->Say(IdentReply(ident));
        }
        // This READY answers the restart frame. Without it the case also expects
        // kMsgRadioNotRestarted.
        if (c.radioRestarts) rig.port->Say({wire::kReady});
        tq47::RadioImage image = PatternImage(7);
        // This starts as true so the test can see it set to false: no block was taken in any of
        // these ends.
        bool partly = true;

        EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf, &partly), c.result);
        EXPECT_EQ(rig.observer.MessageIds(), c.messages);
        EXPECT_FALSE(partly);
        const Bytes written = rig.port->Written();
        const auto commandMode = FindAll(written, {wire::kCommandMode});
        ASSERT_FALSE(commandMode.empty());
        const auto restarts = FindAll(written, {wire::kRestart, 0x01, 0x39});
        ASSERT_FALSE(restarts.empty());
        // The last restart frame must come after the last command-mode byte, so the radio is never
        // left in command mode.
        EXPECT_GT(restarts.back(), commandMode.back());
        EXPECT_TRUE(FindAll(written, {wire::kComputerHeader, wire::kFrameLength}).empty());
        EXPECT_FALSE(rig.LinkOpen());
    }
}

// A download that ends after the radio took blocks leaves it part old,
// part new: the caller says so (kMsgPartlyWritten).
TEST(LinkDownload, AnEndAfterTakenBlocksIsAPartlyWrittenMemory) {
    struct Case {
        const char* name;
        // This is how many ACKs ScriptBand0 queues, which is the number of blocks taken before
        // `then` scripts the ending.
        int acks;  // blocks the radio takes
        std::function<void(Rig&)> then;
        TransferResult result;
        bool partly;
    };
    // clang-format off
    const Case cases[] = {
        {"completed", 57, [](Rig&) {}, TransferResult::Completed, false},
        {"refused at block 0", 0, [](Rig& r) { for (int i = 0; i < 10; ++i) r.port->Say({wire::kNak}); },
         TransferResult::Failed, false},
        {"refused at block 10", 10, [](Rig& r) { for (int i = 0; i < 10; ++i) r.port->Say({wire::kNak}); },
         TransferResult::Failed, true},
        {"restarted at block 3", 3, [](Rig& r) { r.port->Say({wire::kReady}); }, TransferResult::Failed, true},
        {"cancelled at block 20", 20,
         [](Rig& r) {
             r.port->beforeRead = [&r] {
                 // One input is left when the twentieth ACK, for block 19, is still queued.
                 // Cancelling then leaves blocks 0 to 18 taken.
                 if (r.port->input.size() == 1) r.cancel.Cancel();  // before the last ACK is read
             };
         },
         TransferResult::Cancelled, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ScriptBand0(*rig.port, RadioIdent(false), c.acks);
        c.then(rig);
        tq47::RadioImage image = PatternImage(7);
        // This starts as the opposite of the expected value, so the check below passes only if
        // DownloadImage writes it.
        bool partly = !c.partly;
        EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf, &partly), c.result);
        EXPECT_EQ(partly, c.partly);
    }
}

TEST(LinkDownload, DocumentWithoutIdentBlockSendsTheRadiosOwnRepairedBlock) {
    Rig rig;
    const Block ident = RadioIdent(true);
    ScriptBand0(*rig.port, ident);
    tq47::RadioImage image = PatternImage(7);
    std::fill(image.begin() + tq47::kIdentBlock, image.end(), 0);  // a new document's block 56

    // The identification bytes of the document are zero. In their place, block 56 carries the
    // radio's own block with the tuning repair applied, and the user gets the kMsgKeepRadioIdent
    // note.
    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);
    Block repaired = ident;
    wire::ApplyTuningRepair(repaired);
    const Bytes frame56 = FrameOf(wire::kComputerHeader, 56, repaired);
    EXPECT_EQ(FindAll(rig.port->Written(), frame56).size(), 1u);
    EXPECT_EQ(rig.observer.notes, std::vector<int>{tq47::kMsgKeepRadioIdent});
    // The document itself is left as it was.
    EXPECT_TRUE(std::all_of(image.begin() + tq47::kIdentBlock, image.end(), [](auto b) { return b == 0; }));
}

TEST(LinkDownload, MaintenanceModeFramesCarryHeader25) {
    Rig rig;
    // The maintenance flag switches the header of every one of the 57 frames from kComputerHeader
    // to kMaintenanceHeader.
    rig.ctx.maintenance = true;
    ScriptBand0(*rig.port, RadioIdent(false));
    tq47::RadioImage image = PatternImage(7);
    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);
    EXPECT_EQ(FindAll(rig.port->Written(), {wire::kMaintenanceHeader, wire::kFrameLength}).size(), 57u);
}

TEST(LinkDownload, TenSilentReadsAfterABlockEndWithDownloadError) {
    Rig rig;
    ScriptBand0(*rig.port, RadioIdent(false), 5);
    // Nine silences and one line error after block 5 add up to ten reads without an answer. The
    // line error counts like silence, and block 5 is not sent again.
    rig.port->Silence(9);
    rig.port->LineError();
    tq47::RadioImage image = PatternImage(7);
    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Failed);
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgDownloadError});
    EXPECT_EQ(FindAll(rig.port->Written(), ComputerFrame(image, 5)).size(), 1u);
    EXPECT_TRUE(FindAll(rig.port->Written(), ComputerFrame(image, 6)).empty());
}

TEST(LinkDownload, SilentRadioIsAskedToBeSwitchedOn) {
    Rig rig;
    // After three unanswered reads the user is asked to switch the radio to download. A stray 0x13
    // then comes before the READY and is passed over.
    rig.port->Silence(3);  // nothing after the bare RESTART
    rig.port->Say({0x13, wire::kReady});
    rig.port->Say(IdentReply(RadioIdent(false)));
    rig.port->Say(IdentReply(RadioIdent(false)));
    rig.port->Say({wire::kReady});
    for (int i = 0; i < 57; ++i) rig.port->Say({wire::kAck});
    tq47::RadioImage image = PatternImage(7);
    EXPECT_EQ(tq47::DownloadImage(rig.ctx, image, tq47::kBandVhf), TransferResult::Completed);
    EXPECT_EQ(rig.observer.prompts.front(), tq47::kMsgSwitchToDownload);
}

TEST(LinkChannelBlocks, NineChannelsWriteBlocks6To8ToAddresses5To7ThenRestart) {
    Rig rig;
    // The link is opened here, and the three ACKs answer blocks 6 to 8. The READY answers the
    // restart.
    ASSERT_TRUE(rig.link.OpenLink());  // left open by the upload before alignment
    for (int i = 0; i < 3; ++i) rig.port->Say({wire::kAck});
    rig.port->Say({wire::kReady});
    const tq47::RadioImage image = PatternImage(5);
    // The radio is restarted before the user is told: it never waits in
    // command mode on the message box.
    Bytes sentWhenTold;
    // This records the written stream at the moment the message is shown. It lets the test prove
    // the restart frame was already sent.
    rig.observer.onMessage = [&](int) { sentWhenTold = rig.port->Written(); };

    EXPECT_EQ(tq47::WriteChannelBlocks(rig.ctx, image, 9), TransferResult::Completed);
    Bytes expected;
    for (std::size_t b = 6; b <= 8; ++b) {
        // The block address is the block number minus one, so block 6 goes to address 5 and block
        // 8 to address 7.
        std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(b - 1)};
        const Block data = BlockOf(image, b);
        payload.insert(payload.end(), data.begin(), data.end());
        const Bytes frame = wire::CommandFrame(wire::kCmdWriteBlock, payload);
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    expected.insert(expected.end(), {0x38, 0x01, 0x39});
    EXPECT_EQ(rig.port->Written(), expected);
    EXPECT_EQ(sentWhenTold, expected);
    // Progress runs up to the last block, 8, with one position reported per written block.
    EXPECT_EQ(rig.observer.range, 8);
    EXPECT_EQ(rig.observer.positions, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgDownloadCompleted});
    EXPECT_EQ(rig.observer.finished, 1);
    EXPECT_TRUE(rig.LinkOpen());  // the alignment command closes it
    // No second open: the channel write uses the link that was already open and leaves it open.
    EXPECT_EQ(rig.opens, 1);
}

TEST(LinkChannelBlocks, LastBlockFollowsTheAllocatedChannels) {
    // The table gives block 5 for no channels and then one more block per four channels, with a
    // cap at 55: 200 and 250 channels both end at block 55.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 6}, {4, 6}, {5, 7}, {9, 8}, {200, 55}, {250, 55}};
    for (const auto& [channels, last] : cases) EXPECT_EQ(tq47::LastChannelBlock(channels), last) << channels;
}

TEST(LinkChannelBlocks, SilenceAndRefusalEndWithoutTheFinishedNotice) {
    struct Case {
        std::uint8_t answer;  // 0: silence
        int message;
    };
    // A zero answer scripts silence instead of a byte. Twenty answers cover the two calls of ten
    // attempts noted below.
    for (const Case c : {Case{0, tq47::kMsgTimeOut}, Case{wire::kNak, tq47::kMsgCommError}}) {
        Rig rig;
        ASSERT_TRUE(rig.link.OpenLink());
        for (int i = 0; i < 20; ++i) {
            if (c.answer) {
                rig.port->Say({c.answer});
            } else {
                rig.port->Silence(10);
            }
        }
        const tq47::RadioImage image = PatternImage(5);
        EXPECT_EQ(tq47::WriteChannelBlocks(rig.ctx, image, 9), TransferResult::Failed);
        EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{c.message});
        // A failed write ends without the finished notice. Only the error message is shown.
        EXPECT_EQ(rig.observer.finished, 0);
        // Two calls of ten attempts each, all at block 6.
        EXPECT_EQ(FindAll(rig.port->Written(), {wire::kCmdWriteBlock, wire::kFrameLength, 5}).size(), 20u);
    }
}

TEST(LinkCommand, SendCommandOutcomes) {
    struct Case {
        std::vector<ScriptedTransport::Input> answer;
        int outcome;
        std::vector<std::string> waits;
    };
    using K = ScriptedTransport::Kind;
    // clang-format off
    const Case cases[] = {
        {{{K::Byte, wire::kAck}}, tq47::kCommandAccepted, {"S50", "S20"}},
        {{{K::Byte, 0x32}}, tq47::kCommandAccepted, {"S50", "S20"}},  // the command byte itself
        {{{K::Silence, 0}, {K::Byte, wire::kAck}}, tq47::kCommandAccepted, {"S50", "S20"}},
        {{{K::Byte, wire::kNak}}, tq47::kCommandRefused, {"S50", "S50"}},
        {{{K::Byte, 0x55}}, tq47::kCommandError, {"S50"}},
        {{{K::LineError, 0}}, tq47::kCommandError, {"S50"}},
        {std::vector<ScriptedTransport::Input>(10, {K::Silence, 0}), tq47::kCommandNoAnswer, {"S50"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ScriptedTransport port;
        port.input.assign(c.answer.begin(), c.answer.end());
        // A one-byte payload. The written frame is command, length 0x02, the byte 0x80 and a last
        // byte 0xB4, which here equals 0x32 + 0x02 + 0x80.
        const std::uint8_t level[] = {0x80};
        EXPECT_EQ(tq47::SendCommand(port, 0x32, level), c.outcome);
        EXPECT_EQ(port.Written(), (Bytes{0x32, 0x02, 0x80, 0xB4}));
        EXPECT_EQ(port.Waits(), c.waits);
        // Each send first purges the transmit side and then the receive side, before anything is
        // written.
        EXPECT_EQ(port.events[0].type, ScriptedTransport::Event::PurgeTx);
        EXPECT_EQ(port.events[1].type, ScriptedTransport::Event::PurgeRx);
    }
}

TEST(LinkCommand, ReceiveReplyChecksTheSumAndAcknowledgesOnlyNonBlockCommands) {
    struct Case {
        std::uint8_t command;
        bool goodSum;
        int result;
        Bytes written;
    };
    // clang-format off
    const Case cases[] = {
        {0x31, true, 0, {wire::kAck}},
        {0x31, false, 1, {wire::kNak}},
        {wire::kCmdReadWord, true, 0, {}},
        {wire::kCmdReadWord, false, 1, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ScriptedTransport port;
        const Bytes data{0x01, 0x02, 0x9A, 0x04};
        // The script starts at the length byte. The command is passed to ReceiveReply and is still
        // part of the checksum, as the expected sum below shows.
        port.Say({0x05});
        port.Say(data);
        const auto sum = wire::Checksum(Bytes{c.command, 0x05, 0x01, 0x02, 0x9A, 0x04});
        // Adding one spoils the sum. The cast keeps the result a single byte even when the sum is
        // 0xFF.
        port.Say({static_cast<std::uint8_t>(c.goodSum ? sum : sum + 1)});
        std::uint8_t length = 0;
        Bytes got;
        EXPECT_EQ(tq47::ReceiveReply(port, c.command, length, got), c.result);
        EXPECT_EQ(length, 5);
        // The length and data come back even when the sum is wrong. Only the result and the ACK or
        // NAK differ.
        EXPECT_EQ(got, data);
        // A non-block command is answered with ACK or NAK. The word-read command gets no answer
        // either way.
        EXPECT_EQ(port.Written(), c.written);
    }
}

TEST(LinkCommand, WriteBlockTriesTenTimes) {
    // An answer of -1 stands for silence: ten NAKs give result 1, and ten silent turns give result
    // 2.
    for (const auto& [answer, result] : {std::pair<int, int>{wire::kNak, 1}, {-1, 2}}) {
        ScriptedTransport port;
        for (int i = 0; i < 10; ++i) {
            if (answer >= 0) {
                port.Say({static_cast<std::uint8_t>(answer)});
            } else {
                port.Silence(10);
            }
        }
        const Block data{};
        EXPECT_EQ(tq47::WriteBlock(port, 5, data), result);
        // Either way the frame for address 5 is written exactly ten times before WriteBlock gives
        // up.
        EXPECT_EQ(FindAll(port.Written(), {wire::kCmdWriteBlock, wire::kFrameLength, 5}).size(), 10u);
    }
}
