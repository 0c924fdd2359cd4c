// tq47 fleet against several virtual radios at once, each on its own pty:
// every radio keeps its own alignment and serial number, a fault ends only
// its own radio, --repeat takes radio after radio off one lead, and Ctrl+C
// leaves every radio reported and none in command mode.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/document/radio_data.h"
#include "core/document/radio_on_lead.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/interchange/apply_plan.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ChildProcess;
using test::Mentions;
using test::SimProcess;
using test::TempDir;

RadioData Load(const std::string& path) {
    RadioData data;
    ResetImage(data);
    EXPECT_TRUE(ReadDataFile(path, data.image, data.txOffset).Ok()) << path;
    data.fileLoaded = true;
    LoadAllFromImage(data);
    return data;
}

// What the radio must hold after the plan went into it: the plan applied
// to its own document, as the download leaves it.
RadioImage Expected(const RadioData& plan, RadioData radio) {
    const RadioImage original = radio.image;
    radio.fileLoaded = true;
    LoadAllFromImage(radio);
    EXPECT_TRUE(ApplyPlan(plan, radio).Ok());
    return ExpectedRadioImage(radio.image, original);
}

// The plan: a radio document with a channel of its own.
std::string MakePlan(const TempDir& dir) {
    const std::string plan = test::SaveDocument(dir, "plan.tqd", test::RadioOfAFleet(0x90, 2));
    EXPECT_EQ(test::Tq47({"edit", plan, "--channel", "2", "Tag=fleet", "Receive=151.5"}).exitCode, 0);
    return plan;
}

// tq47 with its own backup folder, its output on pipes (not a terminal).
std::vector<std::string> Fleet(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/env", "XDG_DATA_HOME=" + dir / "data", TQ47_BIN, "fleet"});
    return args;
}

// The end table's row of a serial number (its first line that starts so).
std::string Row(const std::string& out, const std::string& serial) {
    std::istringstream lines(out.substr(out.find("\nserial ")));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(serial + " ", 0) == 0) return line;
    return {};
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CliFleetRun, UsageAndAPlanThatCannotBeReadAreSaidBeforeAnyLeadIsOpened) {
    TempDir dir;
    const std::string plan = MakePlan(dir);
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{plan}, 2, "--port DEVICE is needed"},
        {{plan, "--port", "/dev/a", "--port", "/dev/a"}, 2, "--port /dev/a is given twice"},
        {{plan, "--port"}, 2, "--port needs a device"},
        {{"--port", "/dev/a"}, 2, "give one plan"},
        {{plan, "--port", "/dev/a", "--log"}, 2, "--log needs a file"},
        {{plan, "--port", "/dev/a", "--verfy"}, 2, "unknown option --verfy"},
        {{dir / "missing.tqd", "--port", "/dev/a"}, 1, "missing.tqd"},
        {{plan, "--port", "/dev/a", "--log", dir / "no/such/folder.csv"}, 1, "cannot append to"},
    };
    for (const auto& c : cases) {
        const auto r = test::RunProcess(Fleet(dir, c.args));
        EXPECT_EQ(r.exitCode, c.code) << c.says << "\n" << r.err;
        EXPECT_TRUE(Mentions(r.err, c.says)) << r.err;
        EXPECT_EQ(r.out, "") << c.says;
    }
    const auto help = test::Tq47({"fleet", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Mentions(help.out, "--repeat")) << help.out;
    EXPECT_TRUE(Mentions(test::Tq47({"--help"}).out, "  fleet ")) << "the verb list";
}

TEST(CliFleetRun, EightLeadsEachRadioKeepsItsOwnAndTwoFaultsEndOnlyTheirRadio) {
    TempDir dir;
    const std::string plan = MakePlan(dir);
    const RadioData planData = Load(plan);

    struct Lead {
        RadioData radio;
        std::vector<std::string> fault;
        std::unique_ptr<SimProcess> sim;
    };
    std::vector<Lead> leads;
    for (int i = 0; i < 8; ++i)
        leads.push_back(
            {test::RadioOfAFleet(static_cast<std::uint8_t>(0x91 + i), static_cast<std::uint8_t>(3 + i)), {}, nullptr});
    leads[6].fault = {"--power-cycle-at", "30"};   // switched off and on in the write's block 30
    leads[7].fault = {"--unplug-at", "cmd:0xF2"};  // the lead pulled in the write's command mode
    std::vector<std::string> args = {plan, "--verify", "--log", dir / "fleet.csv"};
    for (std::size_t i = 0; i < leads.size(); ++i) {
        const std::string n = std::to_string(i);
        std::vector<std::string> options = {"--image", test::SaveDocument(dir, "r" + n + ".tqd", leads[i].radio),
                                            "--save", dir / ("after" + n + ".tqd")};
        options.insert(options.end(), leads[i].fault.begin(), leads[i].fault.end());
        leads[i].sim = std::make_unique<SimProcess>(options);
        args.insert(args.end(), {"--port", leads[i].sim->Device()});
    }
    const auto r = test::RunProcess(Fleet(dir, args));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;

    for (std::size_t i = 0; i < leads.size(); ++i) {
        const std::string serial = SerialNumberFromImage(leads[i].radio.image);
        const std::string row = Row(r.out, serial);
        SCOPED_TRACE(serial + " | " + row);
        leads[i].sim->Stop();
        const RadioData after = Load(dir / ("after" + std::to_string(i) + ".tqd"));
        EXPECT_EQ(SerialNumberFromImage(after.image), serial);
        // The alignment bytes are the radio's own, whatever happened.
        EXPECT_TRUE(std::equal(after.image.begin(), after.image.begin() + 26, leads[i].radio.image.begin()));
        if (i < 6) {
            EXPECT_TRUE(Mentions(row, " verified ")) << r.out;
            EXPECT_TRUE(Mentions(row, leads[i].sim->Device())) << r.out;
            EXPECT_TRUE(Mentions(row, dir / "data/tq47/backups/" + serial + "-")) << r.out;
            EXPECT_EQ(after.image, Expected(planData, leads[i].radio));
            EXPECT_EQ(after.channels.channels[1].tag, "FLEET   ");
        }
    }
    EXPECT_TRUE(Mentions(Row(r.out, SerialNumberFromImage(leads[6].radio.image)), " failed ")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "The radio restarted during the download; write again.")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "The radio now holds a partly written memory")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "The lead's port " + leads[7].sim->Device() + " was disconnected.")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "8 radios: 6 verified, 2 failed")) << r.out;

    // Off a terminal each event is a line: the phases of every lead.
    for (const auto& lead : leads) {
        EXPECT_TRUE(Mentions(r.out, lead.sim->Device() + "  -  reading")) << r.out;
    }
    EXPECT_TRUE(Mentions(r.out, "verifying 50%")) << r.out;

    // The log: a header and a row a radio.
    const auto csv = Lines(dir / "fleet.csv");
    ASSERT_EQ(csv.size(), 9u);
    EXPECT_EQ(csv[0], "serial,lead,result,backup,seconds,message,finished");
    EXPECT_EQ(std::count_if(csv.begin(), csv.end(), [](const std::string& l) { return Mentions(l, ",verified,"); }), 6);
}

TEST(CliFleetRun, ARadioOfAnotherProductCodeOrBandIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string plan = MakePlan(dir);
    ASSERT_EQ(test::Tq47({"new", "--band", "uhf", dir / "uhf.tqd"}).exitCode, 0);
    SimProcess otherCode(
        {"--image", test::SaveDocument(dir, "c.tqd", test::RadioOfAFleet(0x93, 4)), "--product-code", "0x1269"});
    SimProcess otherBand({"--image", dir / "uhf.tqd", "--product-code", "0x1268", "--save", dir / "band-after.tqd"});
    const auto r = test::RunProcess(Fleet(dir, {plan, "--port", otherCode.Device(), "--port", otherBand.Device()}));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Mentions(r.out, "The radio's product code is 1269h")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "The plan could not be applied:")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "2 radios: 2 failed")) << r.out;
    otherBand.Stop();
    RadioImage uhf{}, after{};
    double tx = 0;
    ASSERT_TRUE(ReadDataFile(dir / "uhf.tqd", uhf, tx).Ok());
    ASSERT_TRUE(ReadDataFile(dir / "band-after.tqd", after, tx).Ok());
    WriteProductCode(uhf, 0x1268);
    EXPECT_EQ(after, uhf);  // nothing was written
}

TEST(CliFleetRun, OnATerminalEachLeadHasALineRedrawnInPlace) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "needs script(1) for a terminal";
    TempDir dir;
    const std::string plan = MakePlan(dir);
    SimProcess good({"--image", test::SaveDocument(dir, "g.tqd", test::RadioOfAFleet(0x92, 3))});
    SimProcess otherCode(
        {"--image", test::SaveDocument(dir, "c.tqd", test::RadioOfAFleet(0x93, 4)), "--product-code", "0x1269"});
    std::string command;
    for (const std::string& arg : Fleet(dir, {plan, "--port", good.Device(), "--port", otherCode.Device()}))
        command += "'" + arg + "' ";
    const auto r = test::RunProcess({"/usr/bin/script", "-qec", command, "/dev/null"});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // The two lines go back up and are drawn again, a line each.
    EXPECT_TRUE(Mentions(r.out, "\033[2A\r\033[K" + good.Device())) << r.out;
    EXPECT_TRUE(Mentions(r.out, "\r\033[K" + otherCode.Device() + "  -         reading  ")) << r.out;
    // An ended radio stays above them; no line per quarter as off a terminal.
    EXPECT_TRUE(Mentions(r.out, "\r\033[K" + otherCode.Device() + "  -         failed  Upload Error!")) << r.out;
    EXPECT_FALSE(Mentions(r.out, "reading 25%")) << r.out;
    EXPECT_TRUE(Mentions(Row(r.out, SerialNumberFromImage(test::RadioOfAFleet(0x92, 3).image)), " programmed "))
        << r.out;
}

TEST(CliFleetRun, RepeatTakesRadioAfterRadioAndSkipsOneSeenTwice) {
    TempDir dir;
    const std::string plan = MakePlan(dir);
    const RadioData planData = Load(plan);
    const RadioData a = test::RadioOfAFleet(0x94, 5), b = test::RadioOfAFleet(0x96, 7);
    const std::string aFile = test::SaveDocument(dir, "a.tqd", a);
    SimProcess sim({"--image", aFile, "--next-image", test::SaveDocument(dir, "b.tqd", b), "--next-image", aFile,
                    "--save", dir / "lead.tqd"});
    const std::string aSerial = SerialNumberFromImage(a.image), bSerial = SerialNumberFromImage(b.image);
    // A log from an earlier run is appended to, without a second header.
    test::WriteFileBytes(dir / "fleet.csv", "serial,lead,result,backup,seconds,message,finished\nearlier\n");

    ChildProcess fleet(Fleet(dir, {plan, "--repeat", "--port", sim.Device(), "--log", dir / "fleet.csv"}));
    ASSERT_TRUE(fleet.WaitFor("skipped", 90000)) << fleet.Wait().out;
    ASSERT_TRUE(fleet.WaitFor("Switch the next radio on", 10000, false, "skipped"));
    fleet.Signal(SIGINT);
    const auto r = fleet.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;  // the end of a --repeat run
    EXPECT_TRUE(Mentions(r.out, "3 radios: 2 programmed, 1 skipped")) << r.out;
    EXPECT_TRUE(
        Mentions(r.out, "Skipped: the radio with serial number " + aSerial + " was already programmed in this run."))
        << r.out;
    const std::size_t firstA = r.out.find(aSerial + "  programmed"), firstB = r.out.find(bSerial + "  programmed");
    EXPECT_NE(firstA, std::string::npos) << r.out;
    EXPECT_LT(firstA, firstB) << r.out;

    sim.Stop();
    // Each radio holds the plan with its own alignment and serial number;
    // the one seen twice was not written again.
    EXPECT_EQ(Load(dir / "lead-1.tqd").image, Expected(planData, a));
    EXPECT_EQ(Load(dir / "lead-2.tqd").image, Expected(planData, b));
    EXPECT_EQ(Load(dir / "lead.tqd").image, a.image);

    const auto csv = Lines(dir / "fleet.csv");
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[1], "earlier");
    EXPECT_EQ(csv[2].rfind(aSerial + "," + sim.Device() + ",programmed,", 0), 0u) << csv[2];
    EXPECT_EQ(csv[4].rfind(aSerial + "," + sim.Device() + ",skipped,", 0), 0u) << csv[4];
}

TEST(CliFleetRun, CtrlCEndsEveryLeadReportedAndNoRadioLeftInCommandMode) {
    TempDir dir;
    const std::string plan = MakePlan(dir);
    // At the radio's pace. A: silent in command mode for a while, so the
    // stop comes while it is there; B: never switched on; C: in the middle
    // of its blocks when the stop comes.
    SimProcess a({"--baud", "9600", "--image", test::SaveDocument(dir, "a.tqd", test::RadioOfAFleet(0x94, 5)),
                  "--silent-after-command", "F2:6000"});
    SimProcess b({"--power-on-delay", "3600"});
    SimProcess c({"--baud", "9600", "--image", test::SaveDocument(dir, "c.tqd", test::RadioOfAFleet(0x97, 6))});
    ChildProcess fleet(
        Fleet(dir, {plan, "--verify", "--port", a.Device(), "--port", b.Device(), "--port", c.Device()}));
    ASSERT_TRUE(fleet.WaitFor(
        c.Device() + "  " + SerialNumberFromImage(test::RadioOfAFleet(0x97, 6).image) + "  writing 25%", 60000))
        << fleet.Wait().out;
    fleet.Signal(SIGINT);
    const auto r = fleet.Wait();
    EXPECT_EQ(r.exitCode, 130) << r.out << r.err;
    const std::string rowA = Row(r.out, SerialNumberFromImage(test::RadioOfAFleet(0x94, 5).image));
    const std::string rowC = Row(r.out, SerialNumberFromImage(test::RadioOfAFleet(0x97, 6).image));
    EXPECT_TRUE(Mentions(rowA, " stopped ")) << r.out;
    EXPECT_TRUE(Mentions(rowA, "Stopped before the radio took a block; nothing was written.")) << r.out;
    EXPECT_TRUE(Mentions(rowC, " stopped ")) << r.out;
    EXPECT_TRUE(Mentions(rowC, "The radio now holds a partly written memory")) << r.out;
    EXPECT_TRUE(Mentions(r.out, b.Device() + "  -  ended")) << r.out;
    EXPECT_TRUE(Mentions(r.out, "2 radios: 2 stopped")) << r.out;

    // A was restarted out of command mode: it answers a read at once.
    const auto read = test::RunProcess({"/usr/bin/env", "XDG_DATA_HOME=" + dir / "data", "/usr/bin/timeout", "40",
                                        TQ47_BIN, "read", "--port", a.Device(), dir / "a-after.tqd"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
}

}  // namespace
}  // namespace tq47
