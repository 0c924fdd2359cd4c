/*
 * Turns each port the core lists for the current user into a choice of path, label and advice, in
 * list order.
 */
#include "ui/link/serial_ports.h"

std::vector<tq47::PortChoice> AvailablePorts(const std::string& root) {
    std::vector<tq47::PortChoice> choices;
    for (const tq47::PortInfo& port : tq47::ListPorts(root, tq47::PortUser::Current())) {
        choices.push_back({port.path, tq47::PortLabel(port), tq47::PortAdvice(port)});
    }
    return choices;
}
