/*
 * Maps each device path to its kernel device and skips a device already offered. It drops ttyS
 * devices the enumeration does not know, and labels the rest with the path plus the adapter's
 * text.
 */
#include "core/app/port_choices.h"

#include <filesystem>
#include <set>

namespace tq47 {
namespace {

bool IsLegacyUart(const std::string& kernelPath) {
    const std::string name = std::filesystem::path(kernelPath).filename().string();
    return name.rfind("ttyS", 0) == 0;
}

std::string AdapterText(const PortAdapter& a) {
    std::string text = a.description;
    if (!a.manufacturer.empty() && text.find(a.manufacturer) == std::string::npos) {
        // The manufacturer is added only when the description lacks it: "FT232R USB UART" and
        // "FTDI" give "FT232R USB UART, FTDI".
        text += text.empty() ? a.manufacturer : ", " + a.manufacturer;
    }
    return text;
}

}  // namespace

std::vector<PortChoice> PortChoices(const std::vector<std::string>& devices,
                                    const std::map<std::string, PortAdapter>& adapters,
                                    const std::function<std::string(const std::string&)>& kernelPath) {
    std::vector<PortChoice> choices;
    std::set<std::string> named;  // kernel devices already offered under a stable name
    for (const std::string& path : devices) {
        const std::string kernel = kernelPath(path);
        // By-id names come first, so a later "/dev/ttyUSB0" leading to the same device is skipped
        // here.
        if (named.count(kernel)) continue;
        const auto adapter = adapters.find(kernel);
        if (IsLegacyUart(kernel) && adapter == adapters.end()) continue;
        named.insert(kernel);
        PortChoice choice{path, path};
        const std::string text = adapter == adapters.end() ? std::string() : AdapterText(adapter->second);
        if (!text.empty()) choice.label += "  (" + text + ")";
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::string ResolveDevicePath(const std::string& path) {
    std::error_code ec;
    const auto resolved = std::filesystem::canonical(path, ec);
    // canonical follows every link, so a by-id name resolves to its device; any error returns the
    // path unchanged.
    return ec ? path : resolved.string();
}

}  // namespace tq47
