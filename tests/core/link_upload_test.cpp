// The upload (modes 0 and 2) against a scripted radio: exact bytes on the
// wire, the waits, and what reaches the image.
#include <gtest/gtest.h>

#include "core/base/string_table.h"
#include "core/link/clone.h"
#include "link_scripted_transport.h"

using namespace linktest;
using tq47::TransferResult;
namespace wire = tq47::wire;

namespace {

constexpr std::uint8_t kAck = wire::kAck;
constexpr std::uint8_t kNak = wire::kNak;

// Queues the radio's frames for blocks from through to, both ends included, so 0 to 56 gives the
// 57 frames of a whole image.
void SayBlocks(ScriptedTransport& port, const tq47::RadioImage& radio, std::size_t from, std::size_t to) {
    for (std::size_t n = from; n <= to; ++n) port.Say(RadioFrame(radio, n));
}

Bytes Repeat(std::uint8_t b, std::size_t n) { return Bytes(n, b); }

// Joins byte runs in order; the tests use it with Repeat to spell out the full written stream,
// such as the request byte followed by 57 acknowledgements.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(LinkUpload, BlocksInOrderAreAcknowledgedAndReplaceTheImage) {
    Rig rig;
    tq47::RadioImage radio = PatternImage(3);
    radio[0] = 0x34;  // block 0 travels pair-swapped: 12 34 on the wire
    radio[1] = 0x12;
    SayBlocks(*rig.port, radio, 0, 56);
    // Offsets 3 and 4 of the frame hold radio[1] then radio[0], which pins the swap in the frame
    // itself rather than leaving it to the image comparison.
    ASSERT_EQ(RadioFrame(radio, 0)[3], 0x12);
    ASSERT_EQ(RadioFrame(radio, 0)[4], 0x34);

    // Seed 99 differs from the radio's seed 3, so an equal image afterwards shows that every block
    // was replaced.
    tq47::RadioImage image = PatternImage(99);
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Completed);

    EXPECT_EQ(image, radio);
    // The request byte, then one acknowledgement per frame, 57 in all; nothing is sent after the
    // last block.
    EXPECT_EQ(rig.port->Written(), Concat({{wire::kSendRequest}, Repeat(kAck, 57)}));
    // Each of the 57 waits is a Sleep(55) and there is no DelayMs, so the per-block pause is
    // checked by kind as well as by length.
    EXPECT_EQ(rig.port->Waits(), std::vector<std::string>(57, "S55"));
    EXPECT_EQ(rig.observer.titles, std::vector<int>{tq47::kMsgUploadTitle});
    EXPECT_EQ(rig.observer.prompts, std::vector<int>{tq47::kMsgPleaseWait});
    EXPECT_EQ(rig.observer.range, 57);
    ASSERT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgUploadCompleted});
    EXPECT_EQ(rig.observer.messages[0].icon, tq47::MessageIcon::Information);
    EXPECT_EQ(rig.observer.finished, 1);
    // UploadImage closes the link when it is done; compare mode 2, which leaves it open.
    EXPECT_FALSE(rig.LinkOpen());
}

TEST(LinkUpload, RadioStartingMidStreamRunsOnFromItsBlock) {
    Rig rig;
    const tq47::RadioImage radio = PatternImage(3);
    SayBlocks(*rig.port, radio, 30, 56);
    const tq47::RadioImage before = PatternImage(99);
    tq47::RadioImage image = before;

    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Completed);
    // Block 30 starts at byte 30 * kBlockSize; bytes before it must keep the old image and bytes
    // from it on must come from the radio, while blocks 30 to 56 draw 27 acknowledgements.
    const std::size_t split = 30 * tq47::kBlockSize;
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + split, before.begin()));
    EXPECT_TRUE(std::equal(image.begin() + split, image.end(), radio.begin() + split));
    EXPECT_EQ(rig.port->Written(), Concat({{wire::kSendRequest}, Repeat(kAck, 27)}));
}

TEST(LinkUpload, DamagedBlockIsRefusedAndTakenWhenRepeated) {
    Rig rig;
    const tq47::RadioImage radio = PatternImage(3);
    SayBlocks(*rig.port, radio, 0, 4);
    rig.port->Say(RadioFrame(radio, 5, true));
    SayBlocks(*rig.port, radio, 5, 56);
    tq47::RadioImage image{};

    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Completed);
    EXPECT_EQ(image, radio);
    // Still 57 acknowledgements in all: the refused frame draws one NAK and takes no place in the
    // count.
    EXPECT_EQ(rig.port->Written(), Concat({{wire::kSendRequest}, Repeat(kAck, 5), {kNak}, Repeat(kAck, 52)}));
}

TEST(LinkUpload, TenBadBlocksInARowEndWithUploadErrorAndLeaveTheImage) {
    Rig rig;
    const tq47::RadioImage radio = PatternImage(3);
    SayBlocks(*rig.port, radio, 0, 0);
    for (int i = 0; i < 10; ++i) rig.port->Say(RadioFrame(radio, 1, true));
    const tq47::RadioImage before = PatternImage(99);
    tq47::RadioImage image = before;

    // Block 0 was accepted, yet the image still equals before, so accepted blocks reach the image
    // only when the whole upload completes.
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Failed);
    EXPECT_EQ(image, before);
    // Nine refusals; the tenth failure ends the upload.
    EXPECT_EQ(rig.port->Written(), Concat({{wire::kSendRequest}, {kAck}, Repeat(kNak, 9)}));
    ASSERT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgUploadError});
    EXPECT_EQ(rig.observer.messages[0].icon, tq47::MessageIcon::Stop);
    EXPECT_EQ(rig.observer.finished, 1);
    EXPECT_FALSE(rig.LinkOpen());
}

TEST(LinkUpload, ProductCodeIsCheckedInMode0ButNotInMode2) {
    tq47::RadioImage radio = PatternImage(3);
    // Only the second product-code byte changes; the expected message reads it as 1269h.
    radio[tq47::kProductCodeOffset + 1] = 0x69;  // 0x1269
    const tq47::RadioImage before = PatternImage(99);

    Rig mode0;
    SayBlocks(*mode0.port, radio, 0, 56);
    tq47::RadioImage image = before;
    EXPECT_EQ(tq47::UploadImage(mode0.ctx, image), TransferResult::Failed);
    // "Upload Error!" with the code found and the codes accepted.
    ASSERT_EQ(mode0.observer.MessageIds(), std::vector<int>{tq47::kMsgUploadProductCode});
    EXPECT_EQ(tq47::FormatString(tq47::kMsgUploadProductCode, mode0.observer.messages[0].insert),
              "Upload Error!\r\nThe radio's product code is 1269h; only 1267h and 1268h are accepted.");
    EXPECT_EQ(image, before);

    Rig mode2;
    SayBlocks(*mode2.port, radio, 0, 56);
    // The image still holds before after the mode 0 failure, so equality with radio here proves
    // that mode 2 stored every block despite the code.
    EXPECT_EQ(tq47::UploadForAlignment(mode2.ctx, image), TransferResult::Completed);
    EXPECT_EQ(image, radio);
    EXPECT_TRUE(mode2.LinkOpen());  // left open for the alignment dialogs
}

TEST(LinkUpload, FramesWithoutAUsableBlockNumberAreRefusedAndNeverStored) {
    const tq47::RadioImage radio = PatternImage(3);
    std::array<std::uint8_t, tq47::kBlockSize> garbage;
    garbage.fill(0xEE);
    // Builds a well-formed frame around a filler block with any number byte, so only the number
    // makes it unusable.
    const auto numbered = [&](std::uint8_t n) {
        const auto f = wire::BlockFrame(0x22, n, garbage);
        return Bytes(f.begin(), f.end());
    };
    // clang-format off
    const Bytes cases[] = {
        numbered(57),
        numbered(0xFF),
        {0x2F, 0x82},  // the number byte never comes
    };
    // clang-format on
    for (const auto& frame : cases) {
        Rig rig;
        SayBlocks(*rig.port, radio, 0, 9);
        rig.port->Say(frame);
        // Without a silence, the read for the missing number would take the first byte of block
        // 10's frame; the silence makes that read time out.
        if (frame.size() == 2) rig.port->Silence();
        SayBlocks(*rig.port, radio, 10, 56);
        tq47::RadioImage image{};

        EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Completed);
        EXPECT_EQ(image, radio);
        // Ten acknowledgements, one NAK for the bad frame, then 47 for blocks 10 to 56; the bad
        // frame never counts as a block.
        EXPECT_EQ(rig.port->Written(), Concat({{wire::kSendRequest}, Repeat(kAck, 10), {kNak}, Repeat(kAck, 47)}));
    }
}

TEST(LinkUpload, WrongLengthByteEndsTheUpload) {
    Rig rig;
    // The script ends after these two bytes, and the upload is expected to fail with the plain
    // upload error.
    rig.port->Say({0x22, 0x81});
    tq47::RadioImage image{};
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Failed);
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgUploadError});
}

TEST(LinkUpload, SilentRadioIsAskedToBeSwitchedOnThenHandshakenThroughNoise) {
    Rig rig;
    const tq47::RadioImage radio = PatternImage(3);
    // The probe's own echo still arrives, because echo is on; only the radio's reply is missing.
    rig.port->Silence();                        // nobody answers the probe
    rig.port->Say({0x00, 0x13, wire::kReady});  // the radio comes on behind some noise
    for (std::size_t n = 0; n <= 56; ++n) {
        rig.port->Say({0xFF, 0x7E});
        rig.port->Say(RadioFrame(radio, n));
    }
    tq47::RadioImage image{};

    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Completed);
    EXPECT_EQ(image, radio);
    EXPECT_EQ(rig.observer.prompts, (std::vector<int>{tq47::kMsgSwitchToUpload, tq47::kMsgPleaseWait}));
    EXPECT_EQ(rig.port->Written(),
              Concat({{wire::kSendRequest, wire::kReadyAck, wire::kSendRequest}, Repeat(kAck, 57)}));
    const auto waits = rig.port->Waits();
    ASSERT_GE(waits.size(), 3u);
    // The first wait follows the unanswered probe and the second follows the handshake; later
    // waits are not checked here.
    EXPECT_EQ(waits[0], "S50");
    EXPECT_EQ(waits[1], "S330");
}

TEST(LinkUpload, RadioSilentAfterTheHandshakeIsNakedTenTimesAtMost) {
    Rig rig;
    rig.port->Silence();
    rig.port->Say({wire::kReady});
    rig.port->Silence(10);
    tq47::RadioImage image{};
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Failed);
    // Ten silent reads give nine NAKs; as with damaged frames, the tenth failure ends the upload
    // without a NAK.
    EXPECT_EQ(rig.port->Written(),
              Concat({{wire::kSendRequest, wire::kReadyAck, wire::kSendRequest}, Repeat(kNak, 9)}));
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgUploadError});
}

TEST(LinkUpload, LeadWithoutEchoFailsTheHandshake) {
    Rig rig;
    rig.port->echo = false;
    // With echo off, the procedure reads this silence where it expects its probe to come back, and
    // it blames the lead.
    rig.port->Silence();  // the probe's echo never comes
    rig.port->Say({wire::kReady});
    rig.ctx.portDigit = "3";
    tq47::RadioImage image{};
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Failed);
    ASSERT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgCheckLead});
    // The insert is the port digit from the context, which the string table turns into the COM
    // name.
    EXPECT_EQ(rig.observer.messages[0].insert, "3");
    EXPECT_EQ(tq47::FormatString(tq47::kMsgCheckLead, "3"), "Check that lead is connected to COM3");
}

TEST(LinkUpload, CancelWhileWaitingForReadyEndsAtTheNextReadAndChangesNothing) {
    Rig rig;
    int readsAtCancel = -1;
    rig.port->beforeRead = [&]() {
        // Cancels from inside the fifth read, before that read returns its timeout; the script has
        // no input, so the procedure is still waiting for the ready.
        if (rig.port->reads == 5) {
            rig.cancel.Cancel();
            readsAtCancel = rig.port->reads;
        }
    };
    const tq47::RadioImage before = PatternImage(99);
    tq47::RadioImage image = before;

    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Cancelled);
    // No read starts after the one during which the cancel was raised.
    EXPECT_EQ(rig.port->reads, readsAtCancel);  // the read under way was the last
    EXPECT_EQ(rig.observer.prompts, std::vector<int>{tq47::kMsgSwitchToUpload});
    EXPECT_TRUE(rig.observer.messages.empty());
    // A cancelled upload shows no message and never calls Finished, unlike the failures above,
    // each of which calls it once.
    EXPECT_EQ(rig.observer.finished, 0);
    EXPECT_EQ(image, before);
    EXPECT_FALSE(rig.LinkOpen());
}

TEST(LinkUpload, PortThatDoesNotOpenGivesProblemWithComPort) {
    Rig rig;
    // The LinkHolder's factory returns nullptr and opens is not counted, so the procedure gets no
    // transport at all.
    rig.failOpen = true;
    tq47::RadioImage image{};
    EXPECT_EQ(tq47::UploadImage(rig.ctx, image), TransferResult::Failed);
    EXPECT_EQ(rig.observer.MessageIds(), std::vector<int>{tq47::kMsgComPortProblem});
    EXPECT_EQ(rig.observer.finished, 1);
}
