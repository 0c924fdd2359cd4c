// tq47 align against tr640-sim on a pseudo-terminal: every item end to end,
// --show, the refusals before any command, Ctrl+C in the middle of an item,
// and the radio's faults.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>

#include "core/alignment/alignment_state.h"
#include "core/base/string_table.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "support/alignment_fixture.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::Mentions;
using test::TempDir;
using test::Tq47;

// Counts every match of `part` in `text`. Each search restarts one character past the previous
// match, so overlapping matches count too: "aaa" with "aa" gives 2. An empty `part` matches at
// every position, giving text.size() + 1.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// tr640-sim holding the alignment test radio, its log (-v) kept, its memory
// saved when it stops.
class Radio {
public:
    // saved_ is declared before process_, so it is constructed first, and Command can pass it as
    // the --save path. Reordering the two members would have Command read saved_ before it exists.
    explicit Radio(const TempDir& dir, std::vector<std::string> faults = {})
        : saved_(dir / "after.tqd"), process_(Command(dir, std::move(faults))) {
        // The simulator's first line of output is the device that tq47 is given with --port. An
        // empty line means the simulator never got that far, so the constructor throws rather than
        // let a test run against no radio.
        device_ = process_.FirstLine(10000);
        if (device_.empty()) throw std::runtime_error("tr640-sim did not start");
    }
    const std::string& Device() const { return device_; }
    // Waits until its log shows `text`.
    bool WaitForLog(const std::string& text, int timeoutMs) { return process_.WaitFor(text, timeoutMs, true); }
    // Stops it: its log, and the memory it held.
    std::string Stop(RadioImage& memory) {
        // SIGTERM makes the simulator save its memory to saved_, as --save asks. The file is read
        // only after Wait returns, so it is complete. The TX offset read with it is discarded, and
        // the process's stderr is returned as the log that the tests search.
        process_.Signal(SIGTERM);
        const auto r = process_.Wait();
        double tx = 0;
        EXPECT_TRUE(ReadDataFile(saved_, memory, tx).Ok());
        return r.err;
    }

    // This is the same document that Command saves as the simulator's starting image. A memory
    // equal to it therefore shows that the radio took no write.
    static RadioImage Original() { return aligntest::AlignDoc().image; }

private:
    // The simulator runs with -v so that its log holds the lines the tests look for, such as
    // "transmitter on" and "COMMAND_MODE". It starts from radio.tqd and saves to saved_. The fault
    // options come last.
    std::vector<std::string> Command(const TempDir& dir, std::vector<std::string> faults) {
        const RadioData radio = aligntest::AlignDoc();
        std::vector<std::string> argv{TQ47_SIM_BIN, "-v",  "--image", test::SaveDocument(dir, "radio.tqd", radio),
                                      "--save",     saved_};
        argv.insert(argv.end(), faults.begin(), faults.end());
        return argv;
    }
    std::string saved_;
    test::ChildProcess process_;
    std::string device_;
};

// Describes one alignment item run end to end. `expected` is the raw byte the radio stores at
// `at`, and it need not equal --value: High Power 160 on channel 1 stores 0x0A.
struct ItemCase {
    const char* name;
    std::vector<std::string> args;  // after --port DEV
    std::string line;               // what it says it did
    std::size_t at;                 // the image byte it changes
    std::uint8_t expected;
};

// gtest uses this to print a case by its name instead of dumping its bytes.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class CliAlignItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(CliAlignItem, AdjustsStoresWritesAndRestarts) {
    const ItemCase& c = GetParam();
    TempDir dir;
    Radio radio(dir);
    std::vector<std::string> args{"align", "--port", radio.Device()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Tq47 runs the command to the end before the radio is stopped, so the saved memory includes
    // any write the command made.
    const auto r = Tq47(args);
    RadioImage memory{};
    const std::string log = radio.Stop(memory);

    EXPECT_EQ(r.exitCode, 0) << r.err;
    // stdout must hold exactly these three lines in this order. The upload comes first, then the
    // download that writes the change, then the item's before and after values.
    EXPECT_EQ(r.out, "Upload is completed\nDownload is completed\n" + c.line + "\n");
    EXPECT_TRUE(Mentions(r.err, "read it (tq47 read) before writing a data file")) << r.err;
    RadioImage expected = Radio::Original();
    // The expected image is the original with just the one byte changed, so a write that touched
    // any other byte fails the comparison.
    expected[c.at] = c.expected;
    // The D/A byte is covered by the adjustment checksum, so that checksum has to be recomputed
    // here for the expected image to match what the radio stores.
    if (c.at == kDaByte) StoreAdjustmentChecksum(expected);
    EXPECT_EQ(memory, expected);
    // The item was opened and closed, and the radio restarted at the end.
    EXPECT_EQ(Count(log, "transmitter on"), Count(log, "transmitter off")) << log;
    // Only the log after the last entry into command mode is searched, so the restart has to
    // follow the final command session. A restart that came earlier would not count.
    const auto lastCommandMode = log.rfind("COMMAND_MODE");
    ASSERT_NE(lastCommandMode, std::string::npos);
    EXPECT_TRUE(Mentions(log.substr(lastCommandMode), "READY (restart command)")) << log;
}

// RxTune and Da give no --channel, and their lines report channel 1. The CTCSS and DCS cases
// change the same byte of different channels, and the label shown depends on the kind of tone the
// channel uses.
INSTANTIATE_TEST_SUITE_P(
    EveryItem, CliAlignItem,
    ::testing::Values(ItemCase{"RxTune",
                               {"--item", "rx-tune", "--value", "140"},
                               "RX Tune of channel 1: 128 -> 140",
                               ChannelRecordOffset(0) + 18,
                               140},
                      ItemCase{"HighPower",
                               {"--item", "high-power", "--channel", "1", "--value", "160"},
                               "High Power of channel 1: 150 -> 160",
                               ChannelRecordOffset(0) + 20,
                               0x0A},
                      ItemCase{"LowPower",
                               {"--item", "low-power", "--channel", "2", "--value", "120"},
                               "Low1 (EL) of channel 2: 133 -> 120",
                               ChannelRecordOffset(1) + 21,
                               0x8A},
                      ItemCase{"MaxDeviation",
                               {"--item", "max-dev", "--channel", "2", "--value", "135"},
                               "MAX Deviation of channel 2: 129 -> 135",
                               ChannelRecordOffset(1) + 22,
                               0x8A},
                      ItemCase{"CtcssDeviation",
                               {"--item", "tone-dev", "--channel", "2", "--value", "40"},
                               "CTCSS Dev of channel 2: 30 -> 40",
                               ChannelRecordOffset(1) + 23,
                               0x0F},
                      ItemCase{"DcsDeviation",
                               {"--item", "tone-dev", "--channel", "3", "--value", "170"},
                               "DCS Dev of channel 3: 159 -> 170",
                               ChannelRecordOffset(2) + 23,
                               0x0A},
                      ItemCase{"Da", {"--item", "da", "--value", "90"}, "D/A of channel 1: 77 -> 90", kDaByte, 90}),
    [](const auto& p) { return std::string(p.param.name); });

// --show reads and reports, but writes nothing. The radio's memory must come back unchanged, and
// no transmitter may be keyed.
TEST(CliAlign, ShowPrintsTheChannelsValuesAndTheRssiAndChangesNothing) {
    TempDir dir;
    // The fault list passes --rssi-peak 0 to the simulator. The RSSI line that --show prints is
    // then checked for 250.
    Radio radio(dir, {"--rssi-peak", "0"});
    const auto r = Tq47({"align", "--port", radio.Device(), "--show", "--channel", "3"});
    RadioImage memory{};
    const std::string log = radio.Stop(memory);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // High Power is still listed for channel 3, but with a note saying the channel has none. The
    // rows are matched as fragments of stdout, not as the whole output.
    for (const char* line :
         {"Channel 3, group 1: RX 150.000000 MHz, TX 150.000000 MHz, Wide, RX tone D-",
          "  rx-tune     RX Tune             0\n",
          "  high-power  High Power        277  (not here: the channel has no high power)\n",
          "  low-power                      13\n", "  max-dev     MAX Deviation     140\n",
          "  tone-dev    DCS Dev           159\n", "  da          D/A                77\n", "RSSI 250\n"}) {
        EXPECT_TRUE(Mentions(r.out, line)) << line << "\n" << r.out;
    }
    // No download and no advice to read the radio afterwards, because nothing was written.
    EXPECT_FALSE(Mentions(r.out, "Download is completed"));
    EXPECT_FALSE(Mentions(r.err, "tq47 read")) << r.err;
    EXPECT_EQ(memory, Radio::Original());
    // The log numbers groups and positions from zero, so channel 3, the third channel of group 1,
    // appears as group 0 position 2.
    EXPECT_TRUE(Mentions(log, "select channel: group 0 position 2")) << log;
    EXPECT_FALSE(Mentions(log, "transmitter on"));
    EXPECT_TRUE(Mentions(log.substr(log.rfind("COMMAND_MODE")), "READY (restart command)")) << log;
}

// What tq47 cannot do on the radio's channel is found out from the memory
// it read, before anything is sent in command mode.
TEST(CliAlign, RefusalsComeAfterTheUploadAndBeforeAnyCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    // Every case fails on what the uploaded memory shows about the channel. In the high-power case
    // with value 22, the offset from the base 150 is 22 - 150 = -128, one below the allowed -127.
    const Case cases[] = {
        {{"--item", "rx-tune", "--channel", "25", "--value", "100"}, "channel 25 is not programmed"},
        {{"--show", "--channel", "21"}, "channel 21 is not programmed"},
        {{"--item", "high-power", "--channel", "3", "--value", "200"}, "the channel has no high power"},
        {{"--item", "tone-dev", "--channel", "1", "--value", "100"}, "the channel has no sub-audio tone"},
        {{"--item", "high-power", "--channel", "1", "--value", "22"}, "-128 from its base 150"},
        {{"--item", "low-power", "--channel", "1", "--value", "238"}, "the offset must stay within -127..+127"},
        {{"--item", "tone-dev", "--channel", "2", "--value", "52"}, "tone-dev runs from 0 to 51 on channel 2"},
    };
    // One simulator serves every case. Each run uploads again, and its memory is checked only
    // once, after the loop.
    TempDir dir;
    Radio radio(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> args{"align", "--port", radio.Device()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Tq47(args);
        EXPECT_EQ(r.exitCode, 1);
        // Only the upload line appears, which shows each refusal came after the upload and before
        // any download.
        EXPECT_EQ(r.out, "Upload is completed\n");
        EXPECT_TRUE(Mentions(r.err, c.text)) << r.err;
        EXPECT_TRUE(Mentions(r.err, "nothing was changed")) << r.err;
        EXPECT_FALSE(Mentions(r.err, "tq47 read")) << r.err;
    }
    RadioImage memory{};
    const std::string log = radio.Stop(memory);
    // Each case uploads once, so the upload acknowledgement appears exactly once per case. Any
    // extra transfer would raise the count.
    EXPECT_EQ(Count(log, "ACK: all 57 blocks sent"), std::size(cases));
    // No case reached command mode, so no command was sent to the radio.
    EXPECT_FALSE(Mentions(log, "COMMAND_MODE")) << log;
    EXPECT_EQ(memory, Radio::Original());
}

// Each case exits with 2 and prints the align usage. The port is /dev/null, so these refusals come
// from checking the arguments.
TEST(CliAlign, UsageErrorsComeBeforeThePortIsTouched) {
    struct Case {
        std::vector<std::string> args;
        const char* text;
    };
    const Case cases[] = {
        {{"align", "--item", "da", "--value", "1"}, "--port DEVICE"},
        {{"align", "--port", "/dev/null"}, "either --item ITEM with --value V, or --show"},
        {{"align", "--port", "/dev/null", "--show", "--item", "da", "--value", "1"}, "either --item"},
        {{"align", "--port", "/dev/null", "--item", "volume", "--value", "1"}, "unknown item 'volume'"},
        {{"align", "--port", "/dev/null", "--item", "da"}, "--item needs --value V"},
        {{"align", "--port", "/dev/null", "--item", "da", "--value", "256"}, "from 0 to 255, not '256'"},
        {{"align", "--port", "/dev/null", "--item", "da", "--value", "-1"}, "not '-1'"},
        {{"align", "--port", "/dev/null", "--item", "da", "--value", "1", "--channel", "201"}, "1 to 200, not '201'"},
        {{"align", "--port", "/dev/null", "--show", "--value", "3"}, "--show takes no --value"},
        {{"align", "--port", "/dev/null", "--show", "extra"}, "unexpected argument extra"},
    };
    for (const auto& c : cases) {
        const auto r = Tq47(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_TRUE(Mentions(r.err, c.text)) << r.err;
        EXPECT_TRUE(Mentions(r.err, "usage: tq47 align")) << r.err;
    }
    // The help text must name the items, --show, the Ctrl+C behaviour and the offset range. It
    // exits with 0, unlike the usage errors.
    const auto help = Tq47({"align", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text : {"--item ITEM", "--show", "rx-tune", "tone-dev", "Ctrl+C", "-127..+127"}) {
        EXPECT_TRUE(Mentions(help.out, text)) << text;
    }
    // The top-level help lists align among the verbs.
    EXPECT_TRUE(Mentions(Tq47({"--help"}).out, "  align "));
}

// Ctrl+C in the middle of an item: the item ends unconfirmed, the radio is
// restarted, nothing is written, exit 130. The radio is silent for a while
// after the item opened, so the interrupt finds tq47 waiting for it.
TEST(CliAlign, CtrlCInAnItemEndsItUnconfirmedAndRestartsTheRadio) {
    TempDir dir;
    // The fault option makes the simulator stop answering once the item has opened. This is the
    // window in which tq47 is left waiting and can be interrupted.
    Radio radio(dir, {"--silent-after-command", "34:3000"});
    // tq47 runs as a child process rather than through Tq47, so that it can be signalled while it
    // is still running.
    test::ChildProcess align({TQ47_BIN, "align", "--port", radio.Device(), "--item", "high-power", "--value", "160"});
    ASSERT_TRUE(align.WaitFor("Adjusting High Power", 30000, true));
    // The item is open and the radio has gone quiet: tq47 waits for it.
    ASSERT_TRUE(radio.WaitForLog("silent after command", 30000));
    align.Signal(SIGINT);
    const auto r = align.Wait();
    RadioImage memory{};
    const std::string log = radio.Stop(memory);
    // 130 is 128 plus SIGINT's number 2, the usual exit status for a run ended by Ctrl+C.
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_TRUE(Mentions(r.err, "cancelled")) << r.err;
    EXPECT_FALSE(Mentions(r.out, "Download is completed"));
    EXPECT_EQ(memory, Radio::Original());
    // The search starts at the first "transmitter on". Both the transmitter off and the restart
    // must therefore come after the item opened.
    const auto on = log.find("transmitter on");
    ASSERT_NE(on, std::string::npos) << log;
    const std::string after = log.substr(on);
    EXPECT_TRUE(Mentions(after, "transmitter off")) << log;
    EXPECT_TRUE(Mentions(after, "READY (restart command)")) << log;
}

// `restarted` is false for a lead pulled in the middle of the item, because tq47 can no longer
// send the restart. The error text instead asks the user to switch the radio off and on.
struct FaultCase {
    const char* name;
    std::vector<std::string> fault;
    std::vector<std::string> texts;  // on stderr
    bool restarted;                  // the radio left command mode
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CliAlignFault : public ::testing::TestWithParam<FaultCase> {};

// Every fault runs the same High Power item on the default channel, so only the injected fault
// differs between cases.
TEST_P(CliAlignFault, EndsWithAnErrorAndNothingWritten) {
    const FaultCase& c = GetParam();
    TempDir dir;
    Radio radio(dir, c.fault);
    const auto r = Tq47({"align", "--port", radio.Device(), "--item", "high-power", "--value", "160"});
    RadioImage memory{};
    const std::string log = radio.Stop(memory);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    for (const auto& text : c.texts) EXPECT_TRUE(Mentions(r.err, text)) << text << "\n" << r.err;
    EXPECT_FALSE(Mentions(r.out, "Download is completed"));
    EXPECT_EQ(memory, Radio::Original());
    const auto lastCommandMode = log.rfind("COMMAND_MODE");
    ASSERT_NE(lastCommandMode, std::string::npos);
    // The result is compared with c.restarted, so the test checks a restart both where one must
    // happen and where none can.
    EXPECT_EQ(Mentions(log.substr(lastCommandMode), "READY (restart command)"), c.restarted) << log;
}

INSTANTIATE_TEST_SUITE_P(
    RadioFaults, CliAlignFault,
    ::testing::Values(
        FaultCase{"ChannelRefused", {"--refuse-command", "30"}, {"Change Channel Error."}, true},
        FaultCase{"ValueRefused", {"--refuse-command", "32:always"}, {"did not take the start of High Power"}, true},
        FaultCase{"LeadPulledMidItem",
                  {"--unplug-at", "cmd:32:2"},
                  {" was disconnected.", "Switch the radio OFF, then back ON."},
                  false}),
    [](const auto& p) { return std::string(p.param.name); });

// The value is confirmed, then a write after it is not acknowledged: the
// radio does not hold the new alignment, and tq47 says what it holds.
struct WriteFaultCase {
    // The case describes a write after the value was confirmed that the radio does not
    // acknowledge. `changed` says whether the saved memory still took the new High Power byte.
    const char* name;
    std::vector<std::string> fault;
    std::vector<std::string> args;   // after --port DEV
    std::string out;                 // stdout after the upload's line
    std::vector<std::string> texts;  // on stderr
    bool changed;                    // the radio's memory holds the new value
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }

class CliAlignWriteFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(CliAlignWriteFault, SaysWhatTheRadioHolds) {
    const WriteFaultCase& c = GetParam();
    TempDir dir;
    Radio radio(dir, c.fault);
    std::vector<std::string> args{"align", "--port", radio.Device()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Tq47(args);
    RadioImage memory{};
    radio.Stop(memory);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // stdout is checked whole after the upload line, so a success line appears only in the cases
    // that list it.
    EXPECT_EQ(r.out, "Upload is completed\n" + c.out);
    for (const auto& text : c.texts) EXPECT_TRUE(Mentions(r.err, text)) << text << "\n" << r.err;
    // Whatever the fault, tq47 must never claim that the radio holds the new alignment.
    EXPECT_FALSE(Mentions(r.err, "The radio holds the new alignment")) << r.err;
    RadioImage expected = Radio::Original();
    // When the radio did take the value, it is the same byte and value as in the HighPower item
    // case: channel 1's record at offset 20, holding 0x0A.
    if (c.changed) expected[ChannelRecordOffset(0) + 20] = 0x0A;
    EXPECT_EQ(memory, expected);
}

// These arguments are shared by the three High Power write faults. The value 160 against the
// stored 150 is what the messages quote.
const std::vector<std::string> kHighPower{"--item", "high-power", "--channel", "1", "--value", "160"};

// In LeadPulledAtTheSecondBlock the first block was acknowledged, so the value reached memory and
// the change line is printed, yet tq47 still exits with 1. In DaWordRefused the download
// completes, but the D/A word is refused and the radio keeps 77.
INSTANTIATE_TEST_SUITE_P(
    BlockWriteFaults, CliAlignWriteFault,
    ::testing::Values(
        WriteFaultCase{"BlockRefused",
                       {"--refuse-command", "F3:always"},
                       kHighPower,
                       "",
                       {"High Power 160 of channel 1 was not written: the radio keeps 150."},
                       false},
        WriteFaultCase{"LeadPulledAtTheBlockWrite",
                       {"--unplug-at", "cmd:F3"},
                       kHighPower,
                       "",
                       {" was disconnected.", "Switch the radio OFF, then back ON.",
                        "High Power 160 of channel 1 was not written: the radio keeps 150."},
                       false},
        WriteFaultCase{"LeadPulledAtTheSecondBlock",
                       {"--unplug-at", "cmd:F3:2"},
                       kHighPower,
                       "High Power of channel 1: 150 -> 160\n",
                       {" was disconnected.", "The radio took the new value, but not every write was acknowledged"},
                       true},
        WriteFaultCase{"DaWordRefused",
                       {"--refuse-command", "F1:always"},
                       {"--item", "da", "--value", "90"},
                       "Download is completed\n",
                       {StringText(kMsgDaNotStored), "D/A 90 of channel 1 was not written: the radio keeps 77."},
                       false}),
    [](const auto& p) { return std::string(p.param.name); });

// Ctrl+C after the item ended confirmed, before the channel blocks went in:
// the value never reached the radio's memory, and tq47 says so instead of
// "150 -> 160".
TEST(CliAlign, CtrlCBeforeTheBlockWriteSaysTheValueWasNotWritten) {
    TempDir dir;
    Radio radio(dir);
    test::ChildProcess align({TQ47_BIN, "align", "--port", radio.Device(), "--item", "high-power", "--value", "160"});
    // "transmitter off" means the item has ended confirmed. The signal then falls before the
    // channel blocks are written.
    ASSERT_TRUE(radio.WaitForLog("transmitter off", 30000));
    align.Signal(SIGINT);  // within the three seconds command mode takes
    const auto r = align.Wait();
    RadioImage memory{};
    const std::string log = radio.Stop(memory);
    EXPECT_EQ(r.exitCode, 130) << r.err;
    // Only the upload line appears on stdout. The "150 -> 160" line is not printed, because the
    // value never reached memory.
    EXPECT_EQ(r.out, "Upload is completed\n");
    EXPECT_TRUE(Mentions(r.err, "High Power 160 of channel 1 was not written: the radio keeps 150.")) << r.err;
    EXPECT_FALSE(Mentions(r.err, "new alignment")) << r.err;
    EXPECT_EQ(memory, Radio::Original());
    // Even when interrupted before the write, tq47 restarts the radio after its last command
    // session.
    EXPECT_TRUE(Mentions(log.substr(log.rfind("COMMAND_MODE")), "READY (restart command)")) << log;
}

}  // namespace
}  // namespace tq47
