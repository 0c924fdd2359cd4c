// The serial ports of this computer for the Configuration dialog, with the
// adapters' descriptions from Qt's serial port enumeration.
#pragma once

#include <vector>

#include "core/app/port_choices.h"

std::vector<tq47::PortChoice> AvailablePorts();
