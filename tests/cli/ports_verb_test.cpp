// tq47 ports against a fake device tree: TQ47_PORTS_ROOT points the tool at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/tq47_process.h"
#include "support/fake_device_tree.h"

namespace tq47::test {
namespace {

// Each test gets a fresh temporary directory with a fake device tree built in it. The environment
// variable naming that directory is set before the test body and removed afterwards, so a run sees
// neither the host's real ports nor another test's devices.
class PortsVerb : public ::testing::Test {
protected:
    // The final argument 1 overwrites any value already in the environment, so the path is always
    // this test's own directory.
    void SetUp() override { ::setenv("TQ47_PORTS_ROOT", dir_.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TQ47_PORTS_ROOT"); }
    TempDir dir_;
    // Members are built in declaration order, so the tree is constructed from the directory's path
    // only after dir_ exists; declaring tree_ first would hand it an unbuilt TempDir.
    FakeDeviceTree tree_{dir_.Path()};
};

TEST_F(PortsVerb, ListsEachDeviceOnOneLineOrAsJson) {
    // Only the first device gets a by-id name, so its text line starts with the link and an arrow
    // to /dev/ttyUSB0. The second device, given an empty name, is listed by its device path alone.
    const std::string byId = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    tree_.AddUsb("ttyUSB0", byId, "0403", "6001", "FT232R USB UART", "FTDI", "ftdi_sio", "1-2");
    tree_.AddUsb("ttyUSB1", "", "067b", "2303", "USB-Serial Controller", "Prolific", "pl2303", "1-3");
    // The exact text expected below has no line for this legacy port, so the plain listing leaves
    // it out.
    tree_.AddLegacy("ttyS0", 0);
    // A process holding ttyUSB1 open turns that port's state from ready to busy, and its line then
    // names the process, its pid and commands to free the port.
    tree_.AddProcess(812, "ModemManager", {"/dev/ttyUSB1"});

    const ProcessResult text = Tq47({"ports"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "/dev/serial/by-id/" + byId +
                            " -> /dev/ttyUSB0  (0403:6001 FTDI FT232R USB UART, ftdi_sio)  ready\n"
                            "/dev/ttyUSB1  (067b:2303 Prolific USB-Serial Controller, pl2303)  busy: ModemManager "
                            "(pid 812): sudo systemctl stop ModemManager (for good: sudo systemctl disable "
                            "ModemManager, or a udev rule ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the lead)\n");
    EXPECT_EQ(text.err, "");

    // Naming /dev/ttyUSB9, which the tree lacks, adds an entry for it with a null by_id and the
    // state "missing". The exit code stays 0 because ttyUSB0 is still ready.
    const ProcessResult json = Tq47({"ports", "--format", "json", "/dev/ttyUSB9"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, 24), "[\n  {\"path\": \"/dev/seria");
    EXPECT_NE(json.out.find("\"state\": \"busy\", \"group\": \"\", \"holders\": [{\"pid\": 812, \"name\": "
                            "\"ModemManager\"}]"),
              std::string::npos);
    EXPECT_NE(json.out.find("{\"path\": \"/dev/ttyUSB9\", \"device\": \"/dev/ttyUSB9\", \"by_id\": null"),
              std::string::npos);
    EXPECT_NE(json.out.find("\"state\": \"missing\""), std::string::npos);
    // The output must end with a string value, the closing brace of the last entry and the array's
    // closing bracket, so the list is closed properly.
    EXPECT_EQ(json.out.substr(json.out.size() - 5), "\"}\n]\n");
}

// The list is read by a person, in the chosen language; the JSON, which
// scripts read, stays the English byte for byte.
TEST_F(PortsVerb, TextFollowsTheLanguageAndJsonStaysEnglish) {
    tree_.AddUsb("ttyUSB0", "", "0403", "6001", "FT232R USB UART", "FTDI", "ftdi_sio", "1-2");
    tree_.AddUsb("ttyUSB1", "", "067b", "2303", "USB-Serial Controller", "Prolific", "pl2303", "1-3");
    tree_.AddProcess(812, "gpsd", {"/dev/ttyUSB1"});

    // The language option comes before the verb and changes only the human-readable listing.
    const ProcessResult german = Tq47({"--lang", "de", "ports"});
    EXPECT_EQ(german.exitCode, 0) << german.err;
    EXPECT_NE(german.out.find("(0403:6001 FTDI FT232R USB UART, ftdi_sio)  bereit\n"), std::string::npos) << german.out;
    // The German text writes PID in capitals, while the English wording has "pid".
    EXPECT_NE(german.out.find("gpsd (PID 812)"), std::string::npos) << german.out;
    EXPECT_EQ(german.out.find("ready"), std::string::npos) << german.out;

    const ProcessResult english = Tq47({"ports", "--format", "json"});
    ASSERT_EQ(english.exitCode, 0) << english.err;
    // The English holder wording also appears inside the JSON, and every language below must match
    // it byte for byte.
    EXPECT_NE(english.out.find("gpsd (pid 812)"), std::string::npos) << english.out;
    // The pseudo language is included so that any translated string leaking into the JSON would
    // break the comparison.
    for (const char* language : {"de", "es", "pseudo"}) {
        const ProcessResult json = Tq47({"--lang", language, "ports", "--format", "json"});
        EXPECT_EQ(json.out, english.out) << language;
        EXPECT_EQ(json.exitCode, english.exitCode) << language;
    }
}

TEST_F(PortsVerb, NoDeviceOrNoneReadyExitsOne) {
    const ProcessResult none = Tq47({"ports"});
    EXPECT_EQ(none.exitCode, 1);
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the message.
    EXPECT_EQ(none.out.rfind("No serial devices found.", 0), 0u) << none.out;
    // With no device at all, the hint lists the kernel drivers a port would need.
    EXPECT_NE(none.out.find("ftdi_sio, pl2303, cp210x, ch341 or cdc_acm"), std::string::npos);
    EXPECT_EQ(Tq47({"ports", "--format", "json"}).out, "[]\n");

    // Empty product and vendor strings leave only the ids and the driver inside the parentheses.
    tree_.AddUsb("ttyACM0", "", "2341", "0043", "", "", "cdc_acm", "1-5");
    tree_.AddProcess(640, "brltty", {"/dev/ttyACM0"});
    // The only device is busy, so no port is ready and the exit code stays 1, as with no device.
    const ProcessResult busy = Tq47({"ports"});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_EQ(busy.out.rfind("/dev/ttyACM0  (2341:0043, cdc_acm)  busy: brltty (pid 640): sudo apt remove brltty", 0),
              0u)
        << busy.out;
}

TEST_F(PortsVerb, HelpAndUsage) {
    const ProcessResult help = Tq47({"ports", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tq47 ports [--format text|json] [DEV ...]"), std::string::npos);
    EXPECT_NE(Tq47({"--help"}).out.find("  ports "), std::string::npos);
    // Exit code 2 marks a usage error: an unknown format value and an unknown option are both
    // refused before any port is read.
    EXPECT_EQ(Tq47({"ports", "--format", "csv"}).exitCode, 2);
    EXPECT_EQ(Tq47({"ports", "--all"}).exitCode, 2);
}

}  // namespace
}  // namespace tq47::test
