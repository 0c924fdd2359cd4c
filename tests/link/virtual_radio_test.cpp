// The clone procedures against the virtual radio in-process, on a virtual
// clock: whole transfers with the radio's faults, in milliseconds of real
// time, and the radio's answers in command mode.
#include <gtest/gtest.h>

#include "core/base/string_table.h"
#include "core/image/hardware.h"
#include "core/image/memory_map.h"
#include "core/link/clone.h"
#include "core/link/command.h"
#include "core/link/wire.h"
#include "radio-sim/virtual_radio.h"
#include "support/borrowed_transport.h"
#include "support/link_observer.h"
#include "support/radio_loopback.h"

namespace tq47 {
namespace {

using Observer = test::IdObserver;

using sim::Faults;
using sim::VirtualRadio;

// A lead to the virtual radio that procedures open and close.
struct Bench {
    // Members are built in declaration order. radio has to come before line, which is built from
    // it, and link and observer before ctx, which holds references to them.
    VirtualRadio radio;
    test::RadioLoopback line;
    Observer observer;
    CancelToken cancel;
    // Each time a procedure opens the link, this makes a new BorrowedTransport over the same
    // loopback line, so closing and reopening reaches the same radio.
    LinkHolder link{[this] { return std::make_unique<test::BorrowedTransport>(line); }};
    TransferContext ctx{link, observer, cancel};

    // powerOnAt is in virtual nanoseconds. With echo false, the line does not echo the program's
    // bytes back.
    explicit Bench(const RadioImage& memory, Faults faults = {}, sim::Nanos powerOnAt = 0, bool echo = true)
        : radio(memory, std::move(faults), powerOnAt), line(radio, echo) {}
};

// A document that differs from the factory memory in every block but the
// identification block.
RadioImage Document(const RadioImage& base) {
    RadioImage doc = base;
    // i % 251 + 1 runs from 1 to 251 and is never 0, so every byte before kIdentBlock changes: i =
    // 250 gives 251, i = 251 gives 1. Bytes from kIdentBlock on are kept.
    for (std::size_t i = 0; i < kIdentBlock; ++i) doc[i] = static_cast<std::uint8_t>(doc[i] ^ (i % 251 + 1));
    return doc;
}

TEST(LinkVirtualRadio, UploadReadsTheWholeMemory) {
    Bench bench(sim::FactoryMemory());
    RadioImage image{};
    EXPECT_EQ(UploadImage(bench.ctx, image), TransferResult::Completed);
    EXPECT_EQ(image, sim::FactoryMemory());
    // A completed upload shows exactly one message box, kMsgUploadCompleted.
    EXPECT_EQ(bench.observer.messages, std::vector<int>{kMsgUploadCompleted});
}

TEST(LinkVirtualRadio, DownloadWritesTheDocumentOnEitherBand) {
    for (const int band : {int{kBandVhf}, int{kBandUhf}}) {
        Bench bench(sim::FactoryMemory());
        RadioImage doc = Document(sim::FactoryMemory());
        EXPECT_EQ(DownloadImage(bench.ctx, doc, band), TransferResult::Completed) << band;
        // DownloadImage clears this range in the caller's document, so doc itself is checked for
        // zeros before being compared with the radio.
        for (std::size_t i = kDownloadClearedBytes.first; i <= kDownloadClearedBytes.last; ++i)
            EXPECT_EQ(doc[i], 0) << i;
        EXPECT_EQ(bench.radio.Memory(), doc);
        // No notes come up when the document's identification block already matches the radio's.
        EXPECT_TRUE(bench.observer.notes.empty());
    }
}

TEST(LinkVirtualRadio, NewDocumentLeavesTheRadioItsIdentityAndRepairedTuning) {
    RadioImage memory = sim::FactoryMemory();
    // These two bytes in the radio's identification block are overwritten by the tuning repair
    // table after the download, as the expected image shows.
    memory[kIdentBlock + 5] = 0x05;
    memory[kIdentBlock + 6] = 0x3C;
    Bench bench(memory);
    RadioImage doc = Document(memory);
    // A new document has an all-zero identification block, so the download keeps the radio's own
    // block instead.
    std::fill(doc.begin() + kIdentBlock, doc.end(), 0);

    EXPECT_EQ(DownloadImage(bench.ctx, doc, kBandVhf), TransferResult::Completed);
    RadioImage expected = doc;
    std::copy(memory.begin() + kIdentBlock, memory.end(), expected.begin() + kIdentBlock);
    // The expected radio memory has the radio's identification block, with the tuning repair table
    // in place from offset 5 within it.
    std::copy(wire::kTuningRepairTable.begin(), wire::kTuningRepairTable.end(), expected.begin() + kIdentBlock + 5);
    EXPECT_EQ(bench.radio.Memory(), expected);
    EXPECT_EQ(ProductCode(bench.radio.Memory()), kProductCodeA);
    EXPECT_EQ(bench.observer.notes, std::vector<int>{kMsgKeepRadioIdent});
}

TEST(LinkVirtualRadio, TransfersOutlastTheRadiosFaults) {
    struct Case {
        const char* name;
        Faults faults;
        sim::Nanos powerOnAt;
        bool upload;
        TransferResult result;
        std::vector<int> messages;
    };
    auto faults = [](auto set) {
        Faults f;
        set(f);
        return f;
    };
    // s is one second on the virtual clock, so 30 * s waits half a minute of simulated time at no
    // real cost.
    const sim::Nanos s = 1'000'000'000;
    // clang-format off
    const Case cases[] = {
        {"bad checksum three times", faults([](Faults& f) { f.badChecksum[7] = 3; }), 0, true,
         TransferResult::Completed, {kMsgUploadCompleted}},
        {"bad checksum ten times", faults([](Faults& f) { f.badChecksum[7] = 10; }), 0, true, TransferResult::Failed,
         {kMsgUploadError}},
        {"noise before frames", faults([](Faults& f) { f.noise = true; }), 0, true, TransferResult::Completed,
         {kMsgUploadCompleted}},
        {"silent mid-stream, switched off and on", faults([](Faults& f) { f.silentAfter = {{20, 1500}}; }), 0, true,
         TransferResult::Completed, {kMsgUploadCompleted}},
        {"switched on late", {}, 30 * s, true, TransferResult::Completed, {kMsgUploadCompleted}},
        {"block refused twice", faults([](Faults& f) { f.nak[9] = 2; }), 0, false, TransferResult::Completed,
         {kMsgDownloadCompleted}},
        {"late ACK", faults([](Faults& f) { f.silentAfter = {{30, 3000}}; }), 0, false, TransferResult::Completed,
         {kMsgDownloadCompleted}},
        {"ACK that never comes", faults([](Faults& f) { f.silentAfter = {{30, 60000}}; }), 0, false,
         TransferResult::Failed, {kMsgDownloadError}},
        {"switched on late for a download", {}, 30 * s, false, TransferResult::Completed, {kMsgDownloadCompleted}},
        // A download completes only when the radio took every block.
        {"block refused for ever", faults([](Faults& f) { f.nak[5] = 1'000'000; }), 0, false, TransferResult::Failed,
         {kMsgDownloadError}},
        {"switched off and on in a frame", faults([](Faults& f) { f.powerCycleAt = {{11, 66}}; }), 0, false,
         TransferResult::Failed, {kMsgRadioRestarted}},
        {"switched off and on after a frame", faults([](Faults& f) { f.powerCycleAt = {{11, 132}}; }), 0, false,
         TransferResult::Failed, {kMsgRadioRestarted}},
        {"lead pulled in an upload", faults([](Faults& f) { f.unplugAt = 20; }), 0, true, TransferResult::Failed,
         {kMsgPortDisconnected}},
        {"lead pulled in a download", faults([](Faults& f) { f.unplugAt = 20; }), 0, false, TransferResult::Failed,
         {kMsgPortDisconnected}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RadioImage memory = sim::FactoryMemory();
        Bench bench(memory, c.faults, c.powerOnAt);
        RadioImage doc = Document(memory);
        const RadioImage before = doc;
        const TransferResult r = c.upload ? UploadImage(bench.ctx, doc) : DownloadImage(bench.ctx, doc, kBandVhf);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(bench.observer.messages, c.messages);
        if (c.upload) {
            // An upload replaces the document only when it completes; on failure doc must still
            // equal before.
            EXPECT_EQ(doc, r == TransferResult::Completed ? memory : before);
        } else if (r == TransferResult::Completed) {
            EXPECT_EQ(bench.radio.Memory(), doc);
        }
        // A late power-on or a silent spell must each have led to at least one prompt.
        if (c.powerOnAt || c.faults.silentAfter) {
            EXPECT_FALSE(bench.observer.prompts.empty());
        }
    }
}

TEST(LinkVirtualRadio, WrongProductCodeFailsUploadAndDownloadButNotTheAlignmentUpload) {
    RadioImage memory = sim::FactoryMemory();
    // Changing one product-code byte makes the radio's code unknown to the normal procedures.
    memory[kProductCodeOffset + 1] = 0x69;
    RadioImage image{};
    {
        Bench bench(memory);
        EXPECT_EQ(UploadImage(bench.ctx, image), TransferResult::Failed);
        EXPECT_EQ(bench.observer.messages, std::vector<int>{kMsgUploadProductCode});
    }
    {
        Bench bench(memory);
        RadioImage doc = Document(sim::FactoryMemory());
        EXPECT_EQ(DownloadImage(bench.ctx, doc, kBandVhf), TransferResult::Failed);
        EXPECT_EQ(bench.observer.messages, std::vector<int>{kMsgProductCodeFound});
        // The refused download leaves the radio's memory exactly as it was.
        EXPECT_EQ(bench.radio.Memory(), memory);
    }
    {
        Bench bench(memory);
        // The alignment upload does not check the product code and returns the memory unchanged.
        EXPECT_EQ(UploadForAlignment(bench.ctx, image), TransferResult::Completed);
        EXPECT_EQ(image, memory);
    }
}

TEST(LinkVirtualRadio, LeadWithoutEchoIsReported) {
    // Switched on late: an idle radio would take the first SEND_REQUEST and
    // its frame would pass for the echo.
    Bench bench(sim::FactoryMemory(), {}, 5'000'000'000, false);
    RadioImage image{};
    EXPECT_EQ(UploadImage(bench.ctx, image), TransferResult::Failed);
    EXPECT_EQ(bench.observer.messages, std::vector<int>{kMsgCheckLead});
}

TEST(LinkVirtualRadio, AlignmentRoundTripRewritesTheChannelBlocksAndRestarts) {
    const RadioImage memory = sim::FactoryMemory();
    Bench bench(memory);
    RadioImage image{};
    ASSERT_EQ(UploadForAlignment(bench.ctx, image), TransferResult::Completed);
    // The alignment upload leaves the link open, so its port can be taken directly for command
    // mode.
    Transport& port = *bench.link.Port();
    EnterCommandMode(port);
    EXPECT_TRUE(bench.radio.InCommandMode());

    // The RSSI follows the level last set.
    auto rssi = [&](std::uint8_t level) {
        const std::uint8_t payload[] = {level};
        // Command 0x32 sets the level and command 0x31 reads back a status. A five-byte reply
        // carries four status bytes, the third of which is checked here.
        EXPECT_EQ(SendCommand(port, 0x32, payload), kCommandAccepted);
        EXPECT_EQ(SendCommand(port, 0x31, {}), kCommandAccepted);
        std::uint8_t length = 0;
        std::vector<std::uint8_t> status;
        EXPECT_EQ(ReceiveReply(port, 0x31, length, status), 0);
        EXPECT_EQ(length, 5);
        // A status of the wrong size gives -1, which makes the comparisons below fail.
        return status.size() == 4 ? status[2] : -1;
    };
    EXPECT_GT(rssi(128), rssi(90));
    EXPECT_GT(rssi(90), rssi(20));

    // Adjustment word 12 (image bytes 25 and 24): read, write, read back.
    const std::uint8_t word12[] = {12};
    ASSERT_EQ(SendCommand(port, wire::kCmdReadWord, word12), kCommandAccepted);
    std::uint8_t length = 0;
    std::vector<std::uint8_t> word;
    ASSERT_EQ(ReceiveReply(port, wire::kCmdReadWord, length, word), 0);
    // The word's bytes come back with image byte 25 first, then byte 24.
    EXPECT_EQ(word, (std::vector<std::uint8_t>{memory[25], memory[24]}));
    const std::uint8_t write[] = {12, 0xAB, 0xCD};
    ASSERT_EQ(SendCommand(port, wire::kCmdWriteWord, write), kCommandAccepted);
    ASSERT_EQ(ReceiveReply(port, wire::kCmdWriteWord, length, word), 0);
    // In the written word 0xAB goes to byte 25 and 0xCD to byte 24, matching the order of the
    // read.
    EXPECT_EQ(bench.radio.Memory()[25], 0xAB);
    EXPECT_EQ(bench.radio.Memory()[24], 0xCD);
    const std::uint8_t badWord[] = {40};
    // A word number outside the radio's range is refused at the command stage, before any reply.
    EXPECT_EQ(SendCommand(port, wire::kCmdReadWord, badWord), kCommandRefused);

    for (std::size_t i = ChannelRecordOffset(0); i < ChannelRecordOffset(9); ++i) image[i] ^= 0x5A;
    // The expected memory is built from the radio's memory after the earlier word write, so bytes
    // 24 and 25 keep their new values.
    EXPECT_EQ(WriteChannelBlocks(bench.ctx, image, 9), TransferResult::Completed);
    EXPECT_FALSE(bench.radio.InCommandMode());  // restarted into clone mode
    RadioImage expected = bench.radio.Memory();
    // Only blocks 6 to 8 are expected to change, taking the image's bytes; everything else must
    // stay as the radio held it.
    std::copy(image.begin() + 6 * kBlockSize, image.begin() + 9 * kBlockSize, expected.begin() + 6 * kBlockSize);
    EXPECT_EQ(bench.radio.Memory(), expected);
    // This ties the first channel record to the rewritten blocks: its byte must now equal the
    // changed image.
    EXPECT_EQ(bench.radio.Memory()[ChannelRecordOffset(0)], image[ChannelRecordOffset(0)]);
}

}  // namespace
}  // namespace tq47
