/*
 * Lists the serial devices a radio lead may be on, and for each says whether the current user can
 * open it, who holds it and what to do about it. ListPorts gathers by-id links first, then ttyUSB,
 * ttyACM and ttyS names, then extra paths, keeping one entry per kernel device. It adds driver and
 * USB details from sysfs, checks access from stat, and marks busy ports from one scan of /proc.
 * Every path goes through Tree, so the lookup can run under a prepared folder instead of the real
 * root. Label and Advice turn a PortInfo into text: translated for the text listing, in English
 * for JSON.
 */
#include "core/link/port_list.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/base/string_catalog.h"
#include "core/base/string_table.h"
#include "core/base/text.h"
#include "core/base/translation.h"

namespace tq47 {
namespace {

namespace fs = std::filesystem;

// A system path ("/dev/ttyUSB0") under the root folder.
class Tree {
public:
    // An empty root means "/". The root is made canonical when it resolves, so SystemPath's
    // lexical comparison matches canonical paths below it. real_ is set only for "/" itself.
    explicit Tree(const std::string& root) : root_(Canonical(root.empty() ? "/" : root)), real_(root_ == "/") {}
    fs::path At(const std::string& systemPath) const {
        // Under a prepared root, "/dev/ttyUSB0" becomes root/dev/ttyUSB0. relative_path drops the
        // leading slash, which operator/ would otherwise take as replacing the root.
        return real_ ? fs::path(systemPath) : fs::path(root_) / fs::path(systemPath).relative_path();
    }
    // The system path of a path under the root.
    std::string SystemPath(const fs::path& under) const {
        if (real_) return under.string();
        const fs::path rel = under.lexically_relative(root_);
        // A path outside the root, whose relative form starts with "..", is returned as it stands.
        if (rel.empty() || *rel.begin() == "..") return under.string();
        return (fs::path("/") / rel).string();
    }
    bool Real() const { return real_; }
    // The sysfs root, where a walk up a device path ends.
    const fs::path& Sys() const {
        // Resolved on first use and cached; if /sys does not resolve, the unresolved path is used
        // instead.
        if (sys_.empty()) {
            std::error_code ec;
            sys_ = fs::canonical(At("/sys"), ec);
            if (ec) sys_ = At("/sys");
        }
        return sys_;
    }
    const std::string& Root() const { return root_; }

private:
    static std::string Canonical(const std::string& root) {
        std::error_code ec;
        const fs::path resolved = fs::canonical(root, ec);
        return ec ? root : resolved.string();
    }
    std::string root_;
    bool real_;
    mutable fs::path sys_;
};

std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    // A missing file yields an empty string. Trailing white space, including a carriage return, is
    // trimmed.
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// ttyUSB2 before ttyUSB10.
bool NumberOrder(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& s) {
        std::size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
        // A numeric tail longer than nine digits becomes -1 so atoi cannot overflow. "ttyUSB10"
        // splits into "ttyUSB" and 10, which sorts after "ttyUSB2" with 2.
        return std::pair{s.substr(0, digits), s.size() - digits > 9 ? -1 : std::atoi(s.c_str() + digits)};
    };
    const auto [stemA, numA] = split(a);
    const auto [stemB, numB] = split(b);
    if (stemA != stemB) return stemA < stemB;
    if (numA != numB) return numA < numB;
    // Equal stems and numbers, as with "ttyS01" and "ttyS1", fall back to string order so the
    // ordering stays strict.
    return a < b;
}

// What sysfs says of a tty: its driver, the USB device it hangs on, and
// whether a legacy UART is really there.
struct SysInfo {
    std::string driver, vendorId, productId, product, manufacturer;
    bool hasUart = false;
};

SysInfo ReadSysfs(const Tree& tree, const std::string& name, bool whole = false) {
    SysInfo info;
    const fs::path entry = tree.At("/sys/class/tty/" + name);
    // A legacy port the serial core knows: type 0 is the placeholder, and
    // the kernel keeps 32 of them, so they cost one read each (unless the
    // `whole` entry is wanted, for a device named on purpose).
    std::ifstream typeFile(entry / "type");
    const bool typed = typeFile.is_open();
    if (typed) {
        std::string type;
        std::getline(typeFile, type);
        info.hasUart = !type.empty() && type != "0";
        // In whole mode a placeholder still goes on to the device walk, so its driver and ids are
        // filled in.
        if (!info.hasUart && !whole) return info;
    }
    std::error_code ec;
    // Resolving the device link lets parent_path climb the real device hierarchy rather than the
    // class folder.
    const fs::path device = fs::canonical(entry / "device", ec);
    if (!ec) {
        // The driver and the USB device are up the path: the serial core's
        // "port" and "ctrl" devices may sit between the tty and its driver,
        // the USB interface between the driver's device and the one with the ids.
        const fs::path& stop = tree.Sys();
        // The first driver link on the way up is kept, skipping drivers that sit under a bus
        // folder named serial-base. The walk ends at the sysfs root, at the filesystem root, or at
        // the first device with an idVendor file.
        for (fs::path p = device; !p.empty() && p != stop && p != p.root_path(); p = p.parent_path()) {
            if (info.driver.empty()) {
                std::error_code linkError;
                const fs::path driver = fs::read_symlink(p / "driver", linkError);
                if (!linkError && driver.parent_path().parent_path().filename() != "serial-base") {
                    info.driver = driver.filename().string();
                }
            }
            std::error_code idError;
            if (fs::exists(p / "idVendor", idError)) {
                info.vendorId = ReadLine(p / "idVendor");
                info.productId = ReadLine(p / "idProduct");
                info.product = ReadLine(p / "product");
                info.manufacturer = ReadLine(p / "manufacturer");
                break;
            }
        }
    }
    // Without a type file the UART test falls back on the driver: the port counts only when some
    // driver other than serial8250 was found.
    if (!typed) info.hasUart = !info.driver.empty() && info.driver != "serial8250";
    return info;
}

// The group's name, from the tree's etc/group (the system's database on a
// real root), and whether `user` is listed in it.
struct UnixGroup {
    std::string name;
    bool member = false;
};

// The tree's group file is read first, and its gid field must be all digits and equal gid.
UnixGroup LookUpGroup(const Tree& tree, gid_t gid, const std::string& user) {
    UnixGroup found;
    std::ifstream in(tree.At("/etc/group"));
    for (std::string line; std::getline(in, line);) {
        // name:password:gid:member,member
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ':')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        if (fields.size() < 3 || !AllDigits(fields[2]) || std::strtoul(fields[2].c_str(), nullptr, 10) != gid) {
            continue;
        }
        found.name = fields[0];
        if (fields.size() > 3 && !user.empty()) {
            // Commas around both the list and the name keep "ops" from matching inside "devops".
            const std::string members = "," + fields[3] + ",";
            found.member = members.find("," + user + ",") != std::string::npos;
        }
        return found;
    }
    // The system database is asked only on the real root. Otherwise, and when it also has no
    // entry, the gid itself is shown as the name.
    if (tree.Real()) {
        if (const group* g = ::getgrgid(gid)) {
            found.name = g->gr_name;
            for (char** m = g->gr_mem; m && *m; ++m) found.member = found.member || (!user.empty() && user == *m);
            return found;
        }
    }
    found.name = std::to_string(gid);
    return found;
}

// Who holds which device open: /proc/<pid>/fd links, by the device path.
// A machine has hundreds of processes with dozens of files each, so this
// walks them with the plain calls and looks only at links into /dev.
// The programs known to take serial ports on their own.
bool TakesPorts(const std::string& name) { return name == "ModemManager" || name == "brltty" || name == "gpsd"; }

struct OpenFiles {
    std::map<std::string, std::vector<PortHolder>> held;  // by device path
    std::set<std::string> unseen;                         // programs that take ports, whose files this user cannot see
};

// Who holds which device open: /proc/<pid>/fd links, by the device path.
// A machine has hundreds of processes with dozens of files each, so this
// walks them with the plain calls and looks only at links into /dev.
OpenFiles ScanOpenFiles(const Tree& tree, const std::set<std::string>& wanted) {
    // The program's own pid is skipped only on the real root, so its own open descriptors do not
    // make a port look busy.
    OpenFiles open;
    const std::string proc = tree.At("/proc").string();
    DIR* processes = ::opendir(proc.c_str());
    if (!processes) return open;
    const std::string self = std::to_string(::getpid());
    std::string fdPath;
    while (const dirent* entry = ::readdir(processes)) {
        const std::string pid = entry->d_name;
        if (!AllDigits(pid) || (tree.Real() && pid == self)) continue;
        fdPath = proc + "/" + pid + "/fd";
        DIR* files = ::opendir(fdPath.c_str());
        // ENOENT means the process ended during the scan. Any other failure, such as EACCES,
        // leaves only the process name to check against the port-taking programs.
        if (!files) {
            // Another user's process (a system service): its name is all there is.
            if (errno != ENOENT) {
                const std::string name = ReadLine(proc + "/" + pid + "/comm");
                if (TakesPorts(name)) open.unseen.insert(name);
            }
            continue;
        }
        // A set, so a process holding one device on several descriptors is listed once for it.
        std::set<std::string> mine;
        char target[512];
        while (const dirent* fd = ::readdir(files)) {
            if (fd->d_name[0] == '.') continue;
            // readlinkat does not terminate the target, so one byte is kept free for the
            // terminator. Links shorter than "/dev/" or pointing elsewhere are skipped before the
            // terminator is written.
            const ssize_t n = ::readlinkat(::dirfd(files), fd->d_name, target, sizeof target - 1);
            if (n < 5 || std::memcmp(target, "/dev/", 5) != 0) continue;
            target[n] = '\0';
            if (wanted.count(target)) mine.insert(target);
        }
        ::closedir(files);
        for (const std::string& device : mine) {
            open.held[device].push_back({std::atoi(pid.c_str()), ReadLine(proc + "/" + pid + "/comm")});
        }
    }
    ::closedir(processes);
    // Holders are sorted by pid, so the output does not depend on the order of the /proc folder.
    for (auto& [device, holders] : open.held) {
        std::sort(holders.begin(), holders.end(),
                  [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    }
    return open;
}

struct Found {
    std::string path;    // as the system names it
    std::string device;  // the kernel device, "/dev/ttyUSB0"
    fs::path node;       // the device under the root
};

void AddInfo(PortInfo& port, const SysInfo& sys) {
    port.driver = sys.driver;
    port.vendorId = sys.vendorId;
    port.productId = sys.productId;
    port.product = sys.product;
    port.manufacturer = sys.manufacturer;
}

// Four octal digits of the permission bits, for example 0600; the mask keeps out the file type
// bits.
std::string OctalMode(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Matches by USB ids when sysfs gave both ids, otherwise by kernel name, for example
// KERNEL=="ttyS0".
std::string UdevRule(const PortInfo& port) {
    if (!port.vendorId.empty() && !port.productId.empty()) {
        return "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"" + port.vendorId + "\", ATTRS{idProduct}==\"" + port.productId +
               "\", GROUP=\"dialout\", MODE=\"0660\"";
    }
    return "KERNEL==\"" + fs::path(port.device).filename().string() + "\", GROUP=\"dialout\", MODE=\"0660\"";
}

}  // namespace

PortUser PortUser::Current() {
    PortUser user;
    user.uid = ::geteuid();
    user.gid = ::getegid();
    // The first getgroups call only counts the groups. The second call may return fewer, and a
    // failure leaves the list empty.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, user.groups.data());
        user.groups.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    if (const passwd* pw = ::getpwuid(user.uid)) user.name = pw->pw_name;
    return user;
}

// An unset or empty TQ47_PORTS_ROOT means the real root.
std::string PortsRoot() {
    const char* root = std::getenv("TQ47_PORTS_ROOT");
    return root && *root ? root : "/";
}

// As in the usual Unix check, only one class of bits applies. An owner is judged by the owner bits
// alone, so mode 0066 denies the owner even though the others may read and write. Uid 0 is always
// let in.
bool PortPermitted(const PortUser& user, uid_t owner, gid_t group, mode_t mode) {
    if (user.uid == 0) return true;
    constexpr mode_t rw = 06;
    if (user.uid == owner) return ((mode >> 6) & rw) == rw;
    const bool inGroup =
        user.gid == group || std::find(user.groups.begin(), user.groups.end(), group) != user.groups.end();
    if (inGroup) return ((mode >> 3) & rw) == rw;
    return (mode & rw) == rw;
}

// A device reached by several names keeps the first: a by-id link wins over its kernel name, and
// an extra path already listed is dropped.
std::vector<PortInfo> ListPorts(const std::string& root, const PortUser& user, const std::vector<std::string>& extra) {
    const Tree tree(root);
    std::vector<Found> found;
    std::set<std::string> devices;  // kernel devices already listed
    std::error_code ec;

    // The stable names first.
    std::vector<Found> byId;
    const fs::path byIdDir = tree.At("/dev/serial/by-id");
    for (fs::directory_iterator it(byIdDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (linkError) continue;
        // A relative target such as "../../ttyUSB0" is resolved against the by-id folder and
        // normalised lexically, without following further links. Dangling links are skipped.
        const fs::path node = (target.is_absolute() ? tree.At(target.string()) : byIdDir / target).lexically_normal();
        if (!fs::exists(node, linkError)) continue;
        byId.push_back({tree.SystemPath(it->path()), "/dev/" + node.filename().string(), node});
    }
    // Sorting by link name fixes which of two by-id links to one device is kept, whatever order
    // the directory returns.
    std::sort(byId.begin(), byId.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
    for (Found& f : byId) {
        if (devices.insert(f.device).second) found.push_back(std::move(f));
    }

    // Then the kernel names, ttyS only with a UART behind it.
    std::map<std::string, SysInfo> sysfs;
    std::map<std::string, std::vector<std::string>> names;  // by prefix
    const char* const prefixes[] = {"ttyUSB", "ttyACM", "ttyS"};
    // A name must be a prefix followed by at least one digit and nothing else, so "ttyUSB0" is
    // taken but "ttyS" alone or "ttyUSB0.lock" is not.
    if (DIR* dev = ::opendir(tree.At("/dev").c_str())) {
        while (const dirent* entry = ::readdir(dev)) {
            const std::string name = entry->d_name;
            for (const std::string prefix : prefixes) {
                if (name.rfind(prefix, 0) == 0 && AllDigits(name.substr(prefix.size()))) names[prefix].push_back(name);
            }
        }
        ::closedir(dev);
    }
    for (const std::string prefix : prefixes) {
        std::vector<std::string>& these = names[prefix];
        std::sort(these.begin(), these.end(), NumberOrder);
        for (const std::string& name : these) {
            const std::string device = "/dev/" + name;
            if (devices.count(device)) continue;
            if (prefix == "ttyS") {
                // Only ttyS names pay for a sysfs read here. The result is cached in sysfs for the
                // detail pass below.
                SysInfo sys = ReadSysfs(tree, name);
                if (!sys.hasUart) continue;
                sysfs.emplace(name, std::move(sys));
            }
            devices.insert(device);
            found.push_back({device, device, tree.At(device)});
        }
    }

    // Devices named on purpose (a pseudo-terminal), once.
    for (const std::string& path : extra) {
        const fs::path under = tree.At(path);
        std::error_code resolveError;
        const fs::path node = fs::canonical(under, resolveError);
        // An extra path that does not resolve is kept as given, both as device and as node.
        const std::string device = resolveError ? path : tree.SystemPath(node);
        if (!devices.insert(device).second) continue;
        found.push_back({path, device, resolveError ? under : node});
    }

    std::set<std::string> wanted;
    for (const Found& f : found) wanted.insert(f.device);
    // The /proc scan runs only when some device was found, and it looks only for the devices
    // found.
    const OpenFiles open = found.empty() ? OpenFiles{} : ScanOpenFiles(tree, wanted);
    const auto& held = open.held;

    std::vector<PortInfo> ports;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        PortInfo port;
        port.path = f.path;
        port.device = f.device;
        const std::string name = fs::path(f.device).filename().string();
        // Pseudo-terminals get the driver "pty" without a sysfs read. Other devices reuse the ttyS
        // cache or read sysfs in whole mode.
        if (f.device.rfind("/dev/pts/", 0) == 0) {
            port.driver = "pty";
        } else {
            const auto cached = sysfs.find(name);
            AddInfo(port, cached != sysfs.end() ? cached->second : ReadSysfs(tree, name, true));
        }
        struct stat st {};
        // A node that cannot be stat'ed is marked missing and gets no permission or holder checks.
        if (::stat(f.node.c_str(), &st) != 0) {
            port.state = PortState::kMissing;
            ports.push_back(std::move(port));
            continue;
        }
        port.mode = static_cast<unsigned>(st.st_mode & 07777);
        // The mode bits decide first. access() can only widen the answer, and it is asked only on
        // the real root for this process's own user, because it checks this process's rights.
        bool permitted = PortPermitted(user, st.st_uid, st.st_gid, st.st_mode);
        // An access list (a desktop session's seat) may let the user in all the same.
        if (!permitted && tree.Real() && user.uid == ::geteuid())
            permitted = ::access(f.node.c_str(), R_OK | W_OK) == 0;
        if (!permitted) {
            const UnixGroup group = LookUpGroup(tree, st.st_gid, user.name);
            port.state = PortState::kNoPermission;
            port.group = group.name;
            // Requires read and write for the group and a gid other than 0. With mode 0660 and
            // group dialout it holds; with 0600, or with group 0, it does not, and Advice then
            // offers a udev rule.
            port.groupMayUse = ((st.st_mode >> 3) & 06) == 06 && st.st_gid != 0;
            // The group file lists the user even though the permission check failed. Advice reads
            // this together with groupMayUse as a reason to log in again.
            port.groupJoinedLater = group.member;
        } else if (const auto h = held.find(f.device); h != held.end()) {
            port.state = PortState::kBusy;
            port.holders = h->second;
        } else if (f.device.rfind("/dev/ttyUSB", 0) == 0 || f.device.rfind("/dev/ttyACM", 0) == 0) {
            // Only a ready USB or ACM port carries the names of port-taking programs whose files
            // could not be seen.
            port.unseen.assign(open.unseen.begin(), open.unseen.end());
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

// These keys are the JSON state values. The return after the switch covers a value outside the
// enumeration.
const char* PortStateKey(PortState state) {
    switch (state) {
    case PortState::kReady: return "ready";
    case PortState::kNoPermission: return "no_permission";
    case PortState::kBusy: return "busy";
    case PortState::kMissing: return "missing";
    }
    return "ready";
}

namespace {

// The string table's texts in the chosen language, or in English for the
// JSON, which scripts read.
struct PortTexts {
    bool english = false;
    std::string Text(int id) const { return english ? EnglishText(id) : StringText(id); }
    std::string Format(int id, const std::vector<std::string>& inserts) const { return FillIn(Text(id), inserts); }
    std::string Words(const char* text) const { return english ? text : Tr(text); }
};

std::string Label(const PortInfo& port, const PortTexts& t) {
    std::string label = port.path;
    if (port.device != port.path) label += " -> " + port.device;
    std::string details;
    if (!port.vendorId.empty()) details = port.vendorId + ":" + port.productId;
    std::string product = port.product;
    // The manufacturer is put before the product only when the product text does not already
    // contain it. Vendor 1a2b, product 3c4d, manufacturer "Maker", product name "Cable" and driver
    // "drv" give "(1a2b:3c4d Maker Cable, drv)".
    if (!port.manufacturer.empty() && product.find(port.manufacturer) == std::string::npos) {
        product = product.empty() ? port.manufacturer : port.manufacturer + " " + product;
    }
    if (!product.empty()) details += (details.empty() ? "" : " ") + product;
    if (!port.driver.empty()) details += (details.empty() ? "" : ", ") + port.driver;
    if (!details.empty()) label += "  (" + details + ")";
    label += "  ";
    switch (port.state) {
    case PortState::kReady: label += t.Text(kStrPortReady); break;
    case PortState::kNoPermission: label += t.Text(kStrPortNoPermission); break;
    case PortState::kMissing: label += t.Text(kStrPortMissing); break;
    case PortState::kBusy: {
        std::string names;
        for (const PortHolder& h : port.holders) {
            names += (names.empty() ? "" : ", ") + FillIn(t.Words(N_("%1 (pid %2)")), {h.name, std::to_string(h.pid)});
        }
        label += t.Format(kStrPortBusy, {names});
        break;
    }
    }
    return label;
}

// A ready port gets only warnings about unseen port-taking programs. A missing port gets no
// advice.
std::string Advice(const PortInfo& port, const PortTexts& t) {
    switch (port.state) {
    case PortState::kReady: {
        std::string advice;
        for (const std::string& name : port.unseen) {
            advice += (advice.empty() ? "" : "; ") + t.Format(kMsgPortMayBeTaken, {name}) + " " +
                      (name == "ModemManager" ? t.Text(kMsgPortStopModemManager)
                       : name == "brltty"     ? t.Text(kMsgPortRemoveBrltty)
                                              : "sudo systemctl stop " + name);
        }
        return advice;
    }
    case PortState::kMissing: return {};
    case PortState::kNoPermission:
        // Tried in order: log in again, join the group, then a udev rule shown with the node's
        // current mode.
        if (port.groupJoinedLater && port.groupMayUse) return t.Format(kMsgPortLogInAgain, {port.group});
        if (port.groupMayUse) return t.Format(kMsgPortJoinGroup, {port.group});
        return t.Format(kMsgPortUdevRule, {port.group, UdevRule(port), OctalMode(port.mode)});
    case PortState::kBusy: {
        std::string advice;
        std::set<std::string> said;
        for (const PortHolder& h : port.holders) {
            std::string one;
            if (h.name == "ModemManager")
                one = t.Text(kMsgPortStopModemManager);
            else if (h.name == "brltty")
                one = t.Text(kMsgPortRemoveBrltty);
            else
                one = t.Format(kMsgPortEndHolder, {h.name, std::to_string(h.pid)});
            // Each distinct piece of advice appears once, so two processes of a program with a
            // fixed remedy produce one line.
            if (said.insert(one).second) advice += (advice.empty() ? "" : "; ") + one;
        }
        return advice;
    }
    }
    return {};
}

}  // namespace

std::string PortLabel(const PortInfo& port) { return Label(port, PortTexts{}); }

std::string PortAdvice(const PortInfo& port) { return Advice(port, PortTexts{}); }

std::string PortsAsText(const std::vector<PortInfo>& ports) {
    if (ports.empty()) return PlainText(StringText(kMsgNoSerialDevices)) + "\n";
    std::string text;
    for (const PortInfo& port : ports) {
        const std::string advice = PortAdvice(port);
        text += PortLabel(port) + (advice.empty() ? "" : ": " + advice) + "\n";
    }
    return text;
}

std::string PortsAsJson(const std::vector<PortInfo>& ports) {
    std::string out = "[";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const PortInfo& p = ports[i];
        // by_id repeats the path when it is a by-id link and is null otherwise.
        const bool byId = p.path.rfind("/dev/serial/by-id/", 0) == 0;
        out += i ? ",\n  {" : "\n  {";
        out += "\"path\": " + JsonString(p.path);
        out += ", \"device\": " + JsonString(p.device);
        out += ", \"by_id\": " + (byId ? JsonString(p.path) : std::string("null"));
        out += ", \"vendor_id\": " + JsonString(p.vendorId);
        out += ", \"product_id\": " + JsonString(p.productId);
        out += ", \"product\": " + JsonString(p.product);
        out += ", \"manufacturer\": " + JsonString(p.manufacturer);
        out += ", \"driver\": " + JsonString(p.driver);
        out += ", \"state\": " + JsonString(PortStateKey(p.state));
        out += ", \"group\": " + JsonString(p.group);
        out += ", \"holders\": [";
        for (std::size_t h = 0; h < p.holders.size(); ++h) {
            out += (h ? ", " : "") + std::string("{\"pid\": ") + std::to_string(p.holders[h].pid) +
                   ", \"name\": " + JsonString(p.holders[h].name) + "}";
        }
        out += "], \"label\": " + JsonString(Label(p, PortTexts{true}));
        out += ", \"advice\": " + JsonString(Advice(p, PortTexts{true})) + "}";
    }
    // An empty list is written as "[]" on one line.
    return out + (ports.empty() ? "]\n" : "\n]\n");
}

}  // namespace tq47
