// The real serial port against tr640-sim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/string_table.h"
#include "core/image/data_file.h"
#include "core/image/hardware.h"
#include "core/link/clone.h"
#include "core/link/serial_port.h"
#include "radio-sim/virtual_radio.h"
#include "support/child_process.h"
#include "support/link_observer.h"

namespace tq47 {
namespace {

using Link = test::SerialLink;
using test::SimProcess;
using test::TempDir;

// --save has the simulator write its memory to the given file; the test reads that file back after
// Stop.
TEST(LinkSimProcess, UploadAndDownloadRoundTripThroughThePty) {
    TempDir dir;
    SimProcess sim({"--save", dir / "radio.tqd"});
    RadioImage image{};
    {
        Link link(sim.Device());
        ASSERT_EQ(UploadImage(link.ctx, image), TransferResult::Completed) << link.error;
        EXPECT_EQ(image, sim::FactoryMemory());
        // After a completed upload the holder has no port, because the upload closed the link.
        EXPECT_FALSE(link.holder.Port());
    }
    // XOR with 0x33 changes every byte of channel records 0 to 39, so the saved file can only
    // match if the download wrote them.
    for (std::size_t i = ChannelRecordOffset(0); i < ChannelRecordOffset(40); ++i) image[i] ^= 0x33;
    {
        Link link(sim.Device());
        ASSERT_EQ(DownloadImage(link.ctx, image, kBandVhf), TransferResult::Completed) << link.error;
    }
    // The saved file is read only after Stop, once the simulator has ended with exit code 0.
    EXPECT_EQ(sim.Stop().exitCode, 0);
    RadioImage saved{};
    double txOffset = -1;
    ASSERT_TRUE(ReadDataFile(dir / "radio.tqd", saved, txOffset).Ok());
    EXPECT_EQ(saved, image);
    // txOffset starts at -1, so reading 0.0 shows the file really supplied the value.
    EXPECT_EQ(txOffset, 0.0);
}

TEST(LinkSimProcess, CancelWhileWaitingForTheRadioClosesThePortAndChangesNothing) {
    SimProcess sim({"--power-on-delay", "600"});
    Link link(sim.Device());
    link.observer.onPrompt = [&](int id) {
        // Cancelling from inside the prompt callback puts the cancel right at the wait for the
        // radio, before any data has been read.
        if (id == kMsgSwitchToUpload) link.cancel.Cancel();  // as if Cancel was pressed at once
    };
    RadioImage image{};
    image[100] = 0x42;
    const RadioImage before = image;
    EXPECT_EQ(UploadImage(link.ctx, image), TransferResult::Cancelled);
    // A cancelled upload leaves the caller's image unchanged and shows no message box.
    EXPECT_EQ(image, before);
    EXPECT_TRUE(link.observer.messages.empty());
    // The port was closed: it opens again at once.
    CSerialPort again;
    std::string error;
    // A second open would be refused as busy while the first port was held, so this succeeding
    // shows the cancel closed the port.
    EXPECT_TRUE(again.Open(sim.Device(), error)) << error;
}

TEST(LinkSimProcess, RadioSwitchedOnLateIsWaitedFor) {
    // With a delayed power-on and noise, the upload waits and still reads exactly the factory
    // memory.
    SimProcess sim({"--power-on-delay", "1.5", "--noise"});
    Link link(sim.Device());
    RadioImage image{};
    EXPECT_EQ(UploadImage(link.ctx, image), TransferResult::Completed) << link.error;
    EXPECT_EQ(link.observer.prompts.front(), kMsgSwitchToUpload);
    EXPECT_EQ(image, sim::FactoryMemory());
}

TEST(LinkSimProcess, LeadWithoutEchoIsReported) {
    // --no-echo takes away the lead's echo. The power-on delay keeps the idle radio's reply to the
    // first request from passing for an echo.
    SimProcess sim({"--no-echo", "--power-on-delay", "1"});
    Link link(sim.Device());
    RadioImage image{};
    EXPECT_EQ(UploadImage(link.ctx, image), TransferResult::Failed);
    // The only message is kMsgCheckLead, so a missing echo is reported as a lead problem rather
    // than a transfer error.
    EXPECT_EQ(link.observer.messages, std::vector<int>{kMsgCheckLead});
}

TEST(LinkSimProcess, SimulatorStartsFromADataFileAndTakesFaultsAndAProductCode) {
    TempDir dir;
    RadioImage memory = sim::FactoryMemory();
    memory[0x300] = 0x77;
    ASSERT_TRUE(WriteDataFile(dir / "in.tqd", memory, 5.0).Ok());
    SimProcess sim(
        {"--image", dir / "in.tqd", "--product-code", "0x1268", "--bad-checksum", "3:2", "--link", dir / "tr640"});
    Link link(dir / "tr640");
    RadioImage image{};
    ASSERT_EQ(UploadImage(link.ctx, image), TransferResult::Completed) << link.error;
    // The marker byte written into the data file shows the simulator's memory came from that file.
    EXPECT_EQ(image[0x300], 0x77);
    EXPECT_EQ(ProductCode(image), kProductCodeB);
    sim.Stop();
    EXPECT_FALSE(std::filesystem::exists(dir / "tr640"));  // the link goes with the simulator
}

TEST(LinkSimProcess, HelpDocumentsTheChoicesAndBadOptionsAreRefused) {
    // The help text must mention each option and term listed, and the run must exit with code 0.
    const auto help = test::RunProcess({TQ47_SIM_BIN, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text :
         {"--power-on-delay", "--silent-after", "--power-cycle-at", "--unplug-at", "RSSI", "first line", "SIGUSR1",
          "--refuse-command", "--silent-after-command", "cmd:CMD", "--rssi-peak", "34 open TX item", "3B set D/A"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
    for (const auto& args : std::vector<std::vector<std::string>>{{"--nak", "57"},
                                                                  {"--silent-after", "5"},
                                                                  {"--baud", "0"},
                                                                  {"--product-code", "0x10000"},
                                                                  {"--power-cycle-at", "11:2"},
                                                                  {"--power-cycle-at", "11:133"},
                                                                  {"--unplug-at", "57"},
                                                                  {"--bogus"},
                                                                  {"--refuse-command", "39"},
                                                                  {"--refuse-command", "32:often"},
                                                                  {"--silent-after-command", "zz"},
                                                                  {"--unplug-at", "cmd:32:0"},
                                                                  {"--unplug-at", "cmd:99"},
                                                                  {"--rssi-peak", "256"}}) {
        std::vector<std::string> argv{TQ47_SIM_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        // Each malformed argument list must make the simulator exit with code 2. args[0] names the
        // failing case.
        EXPECT_EQ(test::RunProcess(argv).exitCode, 2) << args[0];
    }
}

}  // namespace
}  // namespace tq47
