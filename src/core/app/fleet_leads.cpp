/*
 * Builds the lead list in two passes through one add helper: first the configured COM devices,
 * then the available ports, keeping one entry per kernel path. `seen` grows in step with `out`, so
 * a position in `seen` indexes the same entry in `out`.
 */
#include "core/app/fleet_leads.h"

#include <algorithm>

namespace tq47 {

std::vector<FleetLeadChoice> FleetLeadChoices(const AppSettings& settings, const std::vector<PortChoice>& available,
                                              const std::function<std::string(const std::string&)>& kernelPath) {
    std::vector<FleetLeadChoice> out;
    std::vector<std::string> seen;  // kernel paths already offered
    const auto add = [&](const std::string& path, const std::string& label, bool checked) {
        // Without a kernelPath function, the path itself serves as the key for duplicates.
        const std::string device = kernelPath ? kernelPath(path) : path;
        const auto at = std::find(seen.begin(), seen.end(), device);
        if (at != seen.end()) {
            // The COM port in use wins the check mark of a device offered twice.
            if (checked) out[static_cast<std::size_t>(at - seen.begin())].checked = true;
            return;
        }
        seen.push_back(device);
        out.push_back({path, label, checked});
    };
    const int inUse = ClampComPort(settings.comPort);
    for (int port = 1; port <= kComPortCount; ++port) {
        const std::string& path = settings.portPaths[static_cast<std::size_t>(port - 1)];
        if (path.empty()) continue;
        std::string label = path;
        for (const auto& choice : available) {
            // If several choices share the path, the last one's label is used.
            if (choice.path == path) label = choice.label;
        }
        add(path, "COM" + std::to_string(port) + ": " + label, port == inUse);
    }
    // Ports already offered under a COM number are skipped by add, e.g. a by-id link that resolves
    // to the COM2 device's kernel path.
    for (const auto& choice : available) add(choice.path, choice.label, false);
    return out;
}

}  // namespace tq47
