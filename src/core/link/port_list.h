// The serial devices that could be a programming lead, and whether this user
// can open them now: `tq47 ports` and the Configuration dialog's list.
//
// Everything is read below a root folder ("/" on a real system; tests build a
// fake tree): dev/serial/by-id links, dev/tty*, sys/class/tty/<name>
// (device link, its driver link, the USB idVendor/idProduct/product/
// manufacturer found up the device path, the "type" of a legacy UART),
// proc/<pid>/fd links and proc/<pid>/comm for who holds a device open, and
// etc/group for group names.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tq47 {

enum class PortState {
    kReady,         // this user can open it and no other program holds it
    kNoPermission,  // the device's mode does not let this user read and write it
    kBusy,          // another program holds it open
    kMissing,       // a device named on purpose that does not exist
};

struct PortHolder {
    int pid = 0;
    std::string name;  // the process name (/proc/<pid>/comm)
    bool operator==(const PortHolder&) const = default;
};

struct PortInfo {
    std::string path;          // what to open: the by-id name when there is one, else the device
    std::string device;        // the kernel device, "/dev/ttyUSB0"
    std::string vendorId;      // "0403" (USB devices only)
    std::string productId;     // "6001"
    std::string product;       // "FT232R USB UART"
    std::string manufacturer;  // "FTDI"
    std::string driver;        // "ftdi_sio", "cdc_acm", "serial8250", "pty"
    PortState state = PortState::kReady;
    unsigned mode = 0;                // the device's permission bits
    std::string group;                // the device's group (named when the user lacks it)
    bool groupMayUse = false;         // joining `group` is the fix (not root's, and it may read and write)
    bool groupJoinedLater = false;    // the user is in `group`, but not in this session yet
    std::vector<PortHolder> holders;  // the programs holding it (kBusy)
    // Ready as far as this user can see, but programs that take USB serial
    // ports run as another user, whose open files cannot be looked at.
    std::vector<std::string> unseen;
};

// Who asks: the user id and every group of the session. Current() is this
// process; tests pass another user to see the permission rules.
struct PortUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    std::string name;  // the login name, to see the groups joined since the session began
    static PortUser Current();
};

// Lists the serial devices under `root`: the /dev/serial/by-id names first
// (each device once, under its stable name), then ttyUSB*, ttyACM* and the
// ttyS* that have a UART, in number order; then the `extra` devices (paths
// as on the system, e.g. a tr640-sim pseudo-terminal), each once.
//
// A ttyS device is listed when the kernel's serial core gives it a port type
// (sys/class/tty/ttySN/type not 0); the kernel creates ttyS0..31 whether or
// not a UART is behind them, and those without one read type 0. A ttyS entry
// without a type attribute is listed when its device has a driver other
// than the serial8250 placeholder.
std::vector<PortInfo> ListPorts(const std::string& root, const PortUser& user,
                                const std::vector<std::string>& extra = {});

// The root the tools read: "/" unless TQ47_PORTS_ROOT names a fake device tree
// (the tests of tq47 ports and of the Configuration dialog use that).
std::string PortsRoot();

// Whether `user` may read and write a file of this owner and mode (root
// may always).
bool PortPermitted(const PortUser& user, uid_t owner, gid_t group, mode_t mode);

// One line for a device: its path, the kernel device when the path is a
// by-id name, the USB ids and product, the driver, and the state in a few
// words ("ready", "no permission", "busy: ModemManager").
std::string PortLabel(const PortInfo& port);
// What to do about a state other than ready: the exact commands. Empty when
// the device is ready (unless a program that takes ports runs unseen).
std::string PortAdvice(const PortInfo& port);
// "ready", "no_permission", "busy", "missing": the JSON and test names.
const char* PortStateKey(PortState state);

// `tq47 ports` output: a line per device (label, then ": " and the advice
// when there is one), or the no-device message with the hint at the cable's
// driver.
std::string PortsAsText(const std::vector<PortInfo>& ports);
// An array of objects with stable keys: path, device, by_id, vendor_id,
// product_id, product, manufacturer, driver, state, group, holders
// ([{pid, name}]), label, advice.
std::string PortsAsJson(const std::vector<PortInfo>& ports);

}  // namespace tq47
