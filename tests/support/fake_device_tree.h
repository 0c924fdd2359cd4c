// A device tree in a folder, as the kernel shows serial devices: /dev nodes
// (plain files here) and /dev/serial/by-id links, /sys/class/tty entries with
// their device, driver and USB attributes, /proc/<pid> with fd links and
// comm, and etc/group. ListPorts reads it with the folder as its root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tq47::test {

class FakeDeviceTree {
public:
    explicit FakeDeviceTree(std::string root) : root_(std::move(root)) {
        for (const char* dir : {"dev/serial/by-id", "sys/class/tty", "sys/bus/usb-serial/drivers", "proc", "etc"}) {
            std::filesystem::create_directories(At(dir));
        }
    }
    const std::string& Root() const { return root_; }
    std::string At(const std::string& rel) const { return root_ + "/" + rel; }

    // A USB serial adapter on port `usbPort` of the bus ("1-3"); `byId`
    // empty when the system gives it no stable name.
    void AddUsb(const std::string& name, const std::string& byId, const std::string& vendor, const std::string& product,
                const std::string& productName, const std::string& maker, const std::string& driver,
                const std::string& usbPort) {
        const std::string usb = "sys/devices/pci0000:00/usb1/" + usbPort;
        const std::string iface = usb + "/" + usbPort + ":1.0";
        const bool acm = driver == "cdc_acm";
        const std::string tty = acm ? iface : iface + "/" + name;  // cdc_acm's tty hangs on the interface
        std::filesystem::create_directories(At(tty));
        std::filesystem::create_directories(At(iface + "/tty/" + name));
        Write(usb + "/idVendor", vendor);
        Write(usb + "/idProduct", product);
        if (!productName.empty()) Write(usb + "/product", productName);
        if (!maker.empty()) Write(usb + "/manufacturer", maker);
        std::filesystem::create_directories(At("sys/bus/usb-serial/drivers/" + driver));
        Link("../../../../../../bus/usb-serial/drivers/" + driver, tty + "/driver");
        // sys/class/tty/NAME is a directory here (a link on a real system); its device link leads up.
        std::filesystem::create_directories(At("sys/class/tty/" + name));
        Link("../../../../" + tty, "sys/class/tty/" + name + "/device");
        Node(name);
        if (!byId.empty()) Link("../../" + name, "dev/serial/by-id/" + byId);
    }
    // A legacy port: `type` 0 when no UART answers behind it.
    void AddLegacy(const std::string& name, int type) {
        std::filesystem::create_directories(At("sys/devices/platform/serial8250/tty/" + name));
        std::filesystem::create_directories(At("sys/bus/platform/drivers/serial8250"));
        Link("../../../bus/platform/drivers/serial8250", "sys/devices/platform/serial8250/driver");
        std::filesystem::create_directories(At("sys/class/tty/" + name));
        Write("sys/class/tty/" + name + "/type", std::to_string(type));
        Link("../../../devices/platform/serial8250", "sys/class/tty/" + name + "/device");
        Node(name);
    }
    void Node(const std::string& name, mode_t mode = 0660) {
        Write("dev/" + name, "");
        ::chmod(At("dev/" + name).c_str(), mode);
    }
    // A process holding the `targets` open.
    void AddProcess(int pid, const std::string& comm, const std::vector<std::string>& targets) {
        const std::string dir = "proc/" + std::to_string(pid);
        std::filesystem::create_directories(At(dir + "/fd"));
        Write(dir + "/comm", comm + "\n");
        int fd = 0;
        for (const std::string& target : targets) Link(target, dir + "/fd/" + std::to_string(fd++));
    }
    void AddGroup(const std::string& name, gid_t gid, const std::string& members) {
        std::ofstream(At("etc/group"), std::ios::app) << name << ":x:" << gid << ":" << members << "\n";
    }

    void Write(const std::string& rel, const std::string& text) const { std::ofstream(At(rel)) << text; }
    void Link(const std::string& target, const std::string& rel) const {
        std::error_code ec;
        std::filesystem::create_symlink(target, At(rel), ec);
    }

private:
    std::string root_;
};

}  // namespace tq47::test
