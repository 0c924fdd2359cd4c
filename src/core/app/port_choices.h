// The serial ports the Configuration dialog offers, named the way users
// recognise them: the stable /dev/serial/by-id name where the system gives
// one, with the adapter's description.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tq47 {

// What the system's serial port enumeration knows of a device, by its
// kernel path ("/dev/ttyUSB0").
struct PortAdapter {
    std::string description;   // "FT232R USB UART"
    std::string manufacturer;  // "FTDI"
};

struct PortChoice {
    std::string path;   // what the settings file keeps
    std::string label;  // what the list shows: the path, the adapter and the device's state
    std::string tip{};  // what to do about the state (none when ready)
    bool operator==(const PortChoice&) const = default;
};

// `devices`: the device paths present, by-id names first (ListSerialDevices).
// `kernelPath`: the device a path leads to (a by-id name is a link).
// A device reached through a by-id name is offered once, under that name.
// The legacy ttyS ports exist whether or not there is a UART behind them;
// they are offered only when the enumeration knows them.
std::vector<PortChoice> PortChoices(const std::vector<std::string>& devices,
                                    const std::map<std::string, PortAdapter>& adapters,
                                    const std::function<std::string(const std::string&)>& kernelPath);
// The device a path leads to on this system (the path itself when it does
// not resolve).
std::string ResolveDevicePath(const std::string& path);

}  // namespace tq47
