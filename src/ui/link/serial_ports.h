// The serial ports of this computer for the Configuration dialog: the same
// devices, labels and states as `tq47 ports`.
#pragma once

#include <string>
#include <vector>

#include "core/app/port_choices.h"
#include "core/link/port_list.h"

// `root`: the device tree to read ("/"; TQ47_PORTS_ROOT or a test's fake tree).
std::vector<tq47::PortChoice> AvailablePorts(const std::string& root = tq47::PortsRoot());
