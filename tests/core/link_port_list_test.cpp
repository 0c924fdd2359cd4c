#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/link/port_list.h"
#include "support/fake_device_tree.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

using test::FakeDeviceTree;

constexpr char kFtdi[] = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
constexpr char kProlific[] = "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";

// Another user than the one running the tests (who may well be root).
PortUser Stranger(std::vector<gid_t> groups = {}) {
    PortUser user;
    user.uid = 4242;
    user.gid = 4242;
    user.groups = std::move(groups);
    user.name = "dealer";
    return user;
}

void BuildLeads(FakeDeviceTree& tree) {
    tree.AddUsb("ttyUSB1", kFtdi, "0403", "6001", "FT232R USB UART", "FTDI", "ftdi_sio", "1-2");
    tree.AddUsb("ttyUSB0", kProlific, "067b", "2303", "USB-Serial Controller", "Prolific Technology Inc.", "pl2303",
                "1-1");
    tree.AddUsb("ttyUSB10", "", "1a86", "7523", "USB Serial", "", "ch341", "1-4");
    tree.AddUsb("ttyUSB2", "", "1a86", "7523", "", "", "ch341", "1-3");
    tree.AddUsb("ttyACM0", "", "2341", "0043", "Lead", "Maker", "cdc_acm", "1-5");
    tree.AddLegacy("ttyS0", 4);                                          // a 16550A answers
    tree.AddLegacy("ttyS1", 0);                                          // the kernel's placeholder: no UART
    tree.AddLegacy("ttyS10", 0);                                         // likewise
    tree.Link("../../ttyUSB7", "dev/serial/by-id/usb-gone-if00-port0");  // unplugged, link left behind
    tree.Node("ttyUSBx");                                                // not a numbered device
    tree.Node("tty0");
}

TEST(LinkPortList, ListsStableNamesFirstThenKernelNamesWithTheirAdapters) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    BuildLeads(tree);
    const std::vector<PortInfo> ports = ListPorts(tree.Root(), PortUser{});  // uid 0: no permission question
    std::vector<std::string> labels;
    for (const PortInfo& p : ports) labels.push_back(PortLabel(p));
    const std::string ftdi = std::string("/dev/serial/by-id/") + kFtdi;
    const std::string prolific = std::string("/dev/serial/by-id/") + kProlific;
    EXPECT_EQ(labels, (std::vector<std::string>{
                          ftdi + " -> /dev/ttyUSB1  (0403:6001 FTDI FT232R USB UART, ftdi_sio)  ready",
                          prolific + " -> /dev/ttyUSB0  (067b:2303 Prolific Technology Inc. USB-Serial Controller, "
                                     "pl2303)  ready",
                          "/dev/ttyUSB2  (1a86:7523, ch341)  ready",
                          "/dev/ttyUSB10  (1a86:7523 USB Serial, ch341)  ready",
                          "/dev/ttyACM0  (2341:0043 Maker Lead, cdc_acm)  ready",
                          "/dev/ttyS0  (serial8250)  ready",
                      }));
    ASSERT_EQ(ports.size(), 6u);
    EXPECT_EQ(ports[0].path, ftdi);
    EXPECT_EQ(ports[0].device, "/dev/ttyUSB1");
    EXPECT_EQ(ports[0].vendorId, "0403");
    EXPECT_EQ(ports[0].productId, "6001");
    EXPECT_EQ(ports[0].product, "FT232R USB UART");
    EXPECT_EQ(ports[0].manufacturer, "FTDI");
    EXPECT_EQ(ports[0].driver, "ftdi_sio");

    // Named on purpose: a device not in the list is added once, one already there is not repeated.
    const auto more = ListPorts(tree.Root(), PortUser{}, {"/dev/ttyS1", "/dev/ttyUSB1", ftdi, "/dev/ttyUSB9"});
    ASSERT_EQ(more.size(), 8u);
    EXPECT_EQ(PortLabel(more[6]), "/dev/ttyS1  (serial8250)  ready");
    EXPECT_EQ(PortLabel(more[7]), "/dev/ttyUSB9  not found");
    EXPECT_EQ(more[7].state, PortState::kMissing);
}

TEST(LinkPortList, LegacyPortsWithoutATypeCountWhenARealDriverHasThem) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    tree.AddLegacy("ttyS0", 0);
    tree.AddLegacy("ttyS4", 0);
    // A port found by its firmware entry: no type attribute, the pnp "serial" driver.
    std::filesystem::remove(tree.At("sys/class/tty/ttyS4/type"));
    std::filesystem::remove(tree.At("sys/class/tty/ttyS4/device"));
    std::filesystem::create_directories(tree.At("sys/devices/pnp0/00:05"));
    std::filesystem::create_directories(tree.At("sys/bus/pnp/drivers/serial"));
    tree.Link("../../../bus/pnp/drivers/serial", "sys/devices/pnp0/00:05/driver");
    tree.Link("../../../devices/pnp0/00:05", "sys/class/tty/ttyS4/device");
    // Without a type the serial8250 placeholder does not count.
    tree.AddLegacy("ttyS5", 0);
    std::filesystem::remove(tree.At("sys/class/tty/ttyS5/type"));
    // Newer kernels put a serial-core "port" device between the tty and the UART's driver.
    tree.AddLegacy("ttyS6", 4);
    std::filesystem::remove(tree.At("sys/class/tty/ttyS6/device"));
    std::filesystem::create_directories(tree.At("sys/devices/pnp0/00:06/00:06:0/00:06:0.0"));
    std::filesystem::create_directories(tree.At("sys/bus/serial-base/drivers/port"));
    std::filesystem::create_directories(tree.At("sys/bus/serial-base/drivers/ctrl"));
    tree.Link("../../../bus/pnp/drivers/serial", "sys/devices/pnp0/00:06/driver");
    tree.Link("../../../../bus/serial-base/drivers/ctrl", "sys/devices/pnp0/00:06/00:06:0/driver");
    tree.Link("../../../../../bus/serial-base/drivers/port", "sys/devices/pnp0/00:06/00:06:0/00:06:0.0/driver");
    tree.Link("../../../devices/pnp0/00:06/00:06:0/00:06:0.0", "sys/class/tty/ttyS6/device");
    const auto ports = ListPorts(tree.Root(), PortUser{});
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(PortLabel(ports[0]), "/dev/ttyS4  (serial)  ready");
    EXPECT_EQ(PortLabel(ports[1]), "/dev/ttyS6  (serial)  ready");
}

TEST(LinkPortList, NamesTheProgramsHoldingADeviceAndHowToStopThem) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    BuildLeads(tree);
    tree.AddProcess(812, "ModemManager", {"/dev/ttyACM0", "socket:[4711]"});
    tree.AddProcess(640, "brltty", {"/dev/null", "/dev/ttyUSB2"});
    tree.AddProcess(1500, "minicom", {"/dev/pts/1", "/dev/ttyUSB1", "/dev/ttyUSB1"});  // by-id opens end here
    tree.AddProcess(1501, "screen", {"/dev/ttyUSB1"});
    tree.AddProcess(77, "bash", {"/dev/ttyS1", "/dev/tty0"});  // devices not listed
    std::filesystem::create_directories(tree.At("proc/self/fd"));
    std::filesystem::create_directories(tree.At("proc/2000"));  // fd not readable (another user's)
    const auto ports = ListPorts(tree.Root(), PortUser{});
    ASSERT_EQ(ports.size(), 6u);

    struct Case {
        std::size_t index;
        PortState state;
        std::vector<PortHolder> holders;
        std::string label;
        std::string advice;
    };
    const std::string ftdi = std::string("/dev/serial/by-id/") + kFtdi + " -> /dev/ttyUSB1";
    // clang-format off
    const Case cases[] = {
        {0, PortState::kBusy, {{1500, "minicom"}, {1501, "screen"}},
         ftdi + "  (0403:6001 FTDI FT232R USB UART, ftdi_sio)  busy: minicom (pid 1500), screen (pid 1501)",
         "close the port in minicom or end it (kill 1500); close the port in screen or end it (kill 1501)"},
        {2, PortState::kBusy, {{640, "brltty"}}, "/dev/ttyUSB2  (1a86:7523, ch341)  busy: brltty (pid 640)",
         "sudo apt remove brltty (it takes USB serial adapters for Braille displays), or sudo systemctl mask "
         "brltty-udev.service"},
        {4, PortState::kBusy, {{812, "ModemManager"}},
         "/dev/ttyACM0  (2341:0043 Maker Lead, cdc_acm)  busy: ModemManager (pid 812)",
         "sudo systemctl stop ModemManager (for good: sudo systemctl disable ModemManager, or a udev rule "
         "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the lead)"},
        {5, PortState::kReady, {}, "/dev/ttyS0  (serial8250)  ready", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PortInfo& p = ports[c.index];
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(p.holders, c.holders);
        EXPECT_EQ(PortLabel(p), c.label);
        EXPECT_EQ(PortAdvice(p), c.advice);
    }
}

// ModemManager runs as root: a user cannot look at its open files, only at
// its name. A USB lead is then ready as far as can be seen, with a word on
// what to do if it proves busy; a legacy port is not one it takes.
TEST(LinkPortList, ProgramsThatTakePortsUnseenAreNamed) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    tree.AddUsb("ttyACM0", "", "2341", "0043", "", "", "cdc_acm", "1-5");
    tree.AddLegacy("ttyS0", 4);
    tree.AddProcess(900, "ModemManager", {});
    tree.AddProcess(901, "bash", {});
    for (const char* pid : {"900", "901"}) {  // the fd folders cannot be read (a file stands in)
        std::filesystem::remove(tree.At(std::string("proc/") + pid + "/fd"));
        tree.Write(std::string("proc/") + pid + "/fd", "");
    }
    const auto ports = ListPorts(tree.Root(), PortUser{});
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].state, PortState::kReady);
    EXPECT_EQ(ports[0].unseen, std::vector<std::string>{"ModemManager"});
    EXPECT_EQ(PortsAsText({ports[0]}),
              "/dev/ttyACM0  (2341:0043, cdc_acm)  ready: ModemManager runs and may take the port (its open files are "
              "not yours to see): if the port proves busy, sudo systemctl stop ModemManager (for good: sudo systemctl "
              "disable ModemManager, or a udev rule ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the lead)\n");
    EXPECT_TRUE(ports[1].unseen.empty());
    EXPECT_EQ(PortAdvice(ports[1]), "");
}

TEST(LinkPortList, PermissionFollowsOwnerGroupAndOtherBits) {
    // clang-format off
    struct Case { uid_t uid; std::vector<gid_t> groups; mode_t mode; bool permitted; };
    const Case cases[] = {
        {0, {}, 0000, true},          // root
        {1000, {}, 0600, true},       // the owner
        {1000, {}, 0400, false},      // the owner, read only
        {1001, {20}, 0660, true},     // in the group
        {1001, {20}, 0640, false},    // in the group, read only
        {1001, {}, 0660, false},      // not in the group
        {1001, {}, 0666, true},       // anyone
        {1000, {20}, 0060, false},    // the owner's own bits count, not the group's
        {1001, {5, 20}, 0660, true},  // one of several groups
    };
    // clang-format on
    for (const Case& c : cases) {
        PortUser user;
        user.uid = c.uid;
        user.gid = 999;
        user.groups = c.groups;
        EXPECT_EQ(PortPermitted(user, 1000, 20, c.mode), c.permitted) << c.uid << " " << std::oct << c.mode;
    }
    PortUser primary;
    primary.uid = 1001;
    primary.gid = 20;
    EXPECT_TRUE(PortPermitted(primary, 1000, 20, 0660));  // the primary group counts too
}

TEST(LinkPortList, NoPermissionSaysTheGroupAndTheExactFix) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    tree.AddUsb("ttyUSB0", kFtdi, "0403", "6001", "FT232R USB UART", "FTDI", "ftdi_sio", "1-2");
    // The node stands for one of group dialout: the test's own group, or 20 when the test runs as root.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(tree.At("dev/ttyUSB0").c_str(), 1000, 20), 0);
    }
    struct stat st {};
    ASSERT_EQ(::stat(tree.At("dev/ttyUSB0").c_str(), &st), 0);
    const gid_t group = st.st_gid;
    struct Case {
        mode_t mode;
        std::string members;  // of the group in etc/group
        std::vector<gid_t> session;
        PortState state;
        std::string advice;
    };
    // clang-format off
    const Case cases[] = {
        {0660, "", {}, PortState::kNoPermission, "sudo usermod -aG dialout $USER, then log out and in again"},
        {0660, "pi,dealer", {}, PortState::kNoPermission,
         "you joined group dialout after this session began: log out and in again"},
        {0660, "dealer", {group}, PortState::kReady, ""},
        {0600, "dealer", {group}, PortState::kNoPermission,
         "the device belongs to group dialout (mode 0600), which is not for users: give it to group dialout with a "
         "udev rule, a line SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
         "GROUP=\"dialout\", MODE=\"0660\" in /etc/udev/rules.d/70-tq47-lead.rules, then sudo udevadm control "
         "--reload && sudo udevadm trigger; then sudo usermod -aG dialout $USER, log out and in again"},
        {0666, "", {}, PortState::kReady, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.members);
        std::filesystem::remove(tree.At("etc/group"));
        tree.AddGroup("dialout", group, c.members);
        ::chmod(tree.At("dev/ttyUSB0").c_str(), c.mode);
        const auto ports = ListPorts(tree.Root(), Stranger(c.session));
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0].state, c.state);
        EXPECT_EQ(PortAdvice(ports[0]), c.advice);
        if (c.state == PortState::kNoPermission) {
            EXPECT_EQ(ports[0].group, "dialout");
            EXPECT_EQ(PortLabel(ports[0]).substr(PortLabel(ports[0]).size() - 15), "  no permission");
        }
    }

    // A device of group root: the group is no fix, a udev rule is (a legacy port has no USB ids).
    PortInfo legacy;
    legacy.path = legacy.device = "/dev/ttyS0";
    legacy.state = PortState::kNoPermission;
    legacy.group = "root";
    legacy.mode = 0660;
    EXPECT_EQ(PortAdvice(legacy),
              "the device belongs to group root (mode 0660), which is not for users: give it to group dialout with a "
              "udev rule, a line KERNEL==\"ttyS0\", GROUP=\"dialout\", MODE=\"0660\" in "
              "/etc/udev/rules.d/70-tq47-lead.rules, then sudo udevadm control --reload && sudo udevadm trigger; "
              "then sudo usermod -aG dialout $USER, log out and in again");
}

TEST(LinkPortList, TextAndJsonOutput) {
    test::TempDir dir;
    FakeDeviceTree tree(dir.Path());
    EXPECT_EQ(PortsAsText(ListPorts(tree.Root(), PortUser{})),
              "No serial devices found. Plug in the programming lead; if it still does not show, see whether the "
              "system knows the cable: lsusb names it, and its driver is loaded (lsmod; ftdi_sio, pl2303, cp210x, "
              "ch341 or cdc_acm; e.g. sudo modprobe ftdi_sio). dmesg tells what happened when it was plugged in; "
              "when lsusb names the cable but no ttyUSB device appears, brltty may have taken it: sudo apt remove "
              "brltty.\n");
    EXPECT_EQ(PortsAsJson({}), "[]\n");

    tree.AddUsb("ttyUSB0", kFtdi, "0403", "6001", "FT232R \"USB\" UART", "FTDI", "ftdi_sio", "1-2");
    tree.AddUsb("ttyACM0", "", "2341", "0043", "", "", "cdc_acm", "1-5");
    tree.AddProcess(812, "ModemManager", {"/dev/ttyACM0"});
    const auto ports = ListPorts(tree.Root(), PortUser{});
    const std::string byId = std::string("/dev/serial/by-id/") + kFtdi;
    EXPECT_EQ(PortsAsText(ports),
              byId +
                  " -> /dev/ttyUSB0  (0403:6001 FTDI FT232R \"USB\" UART, ftdi_sio)  ready\n"
                  "/dev/ttyACM0  (2341:0043, cdc_acm)  busy: ModemManager (pid 812): sudo systemctl stop "
                  "ModemManager (for good: sudo systemctl disable ModemManager, or a udev rule "
                  "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the lead)\n");
    EXPECT_EQ(PortsAsJson(ports),
              "[\n  {\"path\": \"" + byId + "\", \"device\": \"/dev/ttyUSB0\", \"by_id\": \"" + byId +
                  "\", \"vendor_id\": \"0403\", \"product_id\": \"6001\", \"product\": \"FT232R \\\"USB\\\" "
                  "UART\", \"manufacturer\": \"FTDI\", \"driver\": \"ftdi_sio\", \"state\": \"ready\", \"group\": "
                  "\"\", \"holders\": [], \"label\": \"" +
                  byId +
                  " -> /dev/ttyUSB0  (0403:6001 FTDI FT232R \\\"USB\\\" UART, ftdi_sio)  ready\", \"advice\": "
                  "\"\"},\n  {\"path\": \"/dev/ttyACM0\", \"device\": \"/dev/ttyACM0\", \"by_id\": null, "
                  "\"vendor_id\": \"2341\", \"product_id\": \"0043\", \"product\": \"\", \"manufacturer\": \"\", "
                  "\"driver\": \"cdc_acm\", \"state\": \"busy\", \"group\": \"\", \"holders\": [{\"pid\": 812, "
                  "\"name\": \"ModemManager\"}], \"label\": \"/dev/ttyACM0  (2341:0043, cdc_acm)  busy: "
                  "ModemManager (pid 812)\", \"advice\": \"" +
                  "sudo systemctl stop ModemManager (for good: sudo systemctl disable ModemManager, or a udev rule "
                  "ENV{ID_MM_DEVICE_IGNORE}=\\\"1\\\" for the lead)\"}\n]\n");
}

// A real pseudo-terminal named on purpose (as a tr640-sim lead is): it is no
// UART, so it shows only when named, as "pty"; another process holding it
// makes it busy under that process's name, read from the real /proc.
TEST(LinkPortList, RealPseudoTerminalNamedOnPurpose) {
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string pts = name;
    test::TempDir dir;
    const std::string lead = dir / "lead";
    std::filesystem::create_symlink(pts, lead);

    const auto find = [&](const std::vector<PortInfo>& ports) {
        for (const PortInfo& p : ports) {
            if (p.device == pts) return p;
        }
        ADD_FAILURE() << pts << " not listed";
        return PortInfo{};
    };
    // This process holds it, but it is ours: ready.
    PortInfo p = find(ListPorts("/", PortUser::Current(), {lead}));
    EXPECT_EQ(p.path, lead);
    EXPECT_EQ(p.driver, "pty");
    EXPECT_EQ(p.state, PortState::kReady);
    EXPECT_EQ(PortLabel(p), lead + " -> " + pts + "  (pty)  ready");

    // Another user: the pty's own mode keeps them out, under its real group.
    struct stat st {};
    ASSERT_EQ(::stat(pts.c_str(), &st), 0);
    p = find(ListPorts("/", Stranger(), {pts}));
    EXPECT_EQ(p.state, PortState::kNoPermission);
    const group* g = ::getgrgid(st.st_gid);
    EXPECT_EQ(p.group, g ? std::string(g->gr_name) : std::to_string(st.st_gid));

    // A child holding it open (it inherited the descriptors) makes it busy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;) ::pause();
    }
    ::close(slave);
    PortInfo busy;
    for (int i = 0; i < 100; ++i) {  // the child's name settles once it runs
        busy = find(ListPorts("/", PortUser::Current(), {pts}));
        if (busy.state == PortState::kBusy) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(master);
    ASSERT_EQ(busy.state, PortState::kBusy);
    ASSERT_EQ(busy.holders.size(), 1u);
    EXPECT_EQ(busy.holders[0].pid, child);
    char comm[64] = {};
    std::FILE* f = std::fopen("/proc/self/comm", "r");
    ASSERT_TRUE(f && std::fgets(comm, sizeof comm, f));
    std::fclose(f);
    std::string own = comm;
    if (!own.empty() && own.back() == '\n') own.pop_back();
    EXPECT_EQ(busy.holders[0].name, own);  // a fork keeps the name
}

}  // namespace
}  // namespace tq47
