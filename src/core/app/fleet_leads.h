// The leads Radio > Program Several Radios offers: the devices set up for
// the COM numbers first, then the other serial ports of this computer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/port_choices.h"

namespace tq47 {

struct FleetLeadChoice {
    std::string path;   // the device the lead opens
    std::string label;  // what the list shows
    bool checked = false;
    bool operator==(const FleetLeadChoice&) const = default;
};

// Each device once, in this order: the COM numbers' devices ("COM2: path",
// with the adapter's label when the system names it), checked for the COM
// port in use, then `available` as the Configuration dialog lists it. A COM
// number without a device is left out. A device reached under two names (a
// by-id link and its kernel path, per `kernelPath`) is offered once.
std::vector<FleetLeadChoice> FleetLeadChoices(const AppSettings& settings, const std::vector<PortChoice>& available,
                                              const std::function<std::string(const std::string&)>& kernelPath);

}  // namespace tq47
