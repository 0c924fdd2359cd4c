// tq47 ports: which serial device is the programming lead, and whether this
// user can open it now.
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/link/port_list.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 ports [--format text|json] [DEV ...]",
    {
        N_("Lists the serial devices that could be a programming lead, one line each:\n"
           "the stable /dev/serial/by-id name first (what to give --port and the\n"
           "Configuration dialog: it stays the same whichever socket the lead is in),\n"
           "the kernel device, the USB vendor:product and product name, the driver, and\n"
           "the state for you:\n"
           "  ready           you can open it now\n"
           "  no permission   with the exact fix (join the device's group, or a udev rule)\n"
           "  busy            with the program holding it and how to stop it\n"
           "ttyUSB*, ttyACM* and the ttyS* that have a UART are listed; DEV names other\n"
           "devices to show as well (a tr640-sim pseudo-terminal).\n"),
        N_("  --format text|json  output form (default text; json: an array of objects\n"
           "                      with the keys path, device, by_id, vendor_id,\n"
           "                      product_id, product, manufacturer, driver, state\n"
           "                      (ready, no_permission, busy, missing), group,\n"
           "                      holders [{pid, name}], label, advice)\n"),
        N_("Exit 0 when a listed device is ready, 1 when none is (or none was found:\n"
           "the message then hints at the cable's driver).\n")
    },
};
// clang-format on

}  // namespace

// Positional arguments are extra device paths that ListPorts lists along with the ones it finds
// itself.
int RunPorts(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string format = "text";
    bool missing = false;
    args.Value("--format", format, missing);
    // Only --format takes a value, so this is a --format with nothing after it.
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::vector<std::string> devices;
    std::string unknown;
    if (!args.Positionals(devices, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (format != "text" && format != "json") return UsageError(kHelp, Fill(Tr("unknown format %1"), {format}));

    // PortsRoot(): TQ47_PORTS_ROOT lets the tests show a fake device tree.
    const std::vector<PortInfo> ports = ListPorts(PortsRoot(), PortUser::Current(), devices);
    // The listing is written before the exit code is chosen, and a failed write returns 1 whatever
    // the ports' states.
    if (EmitOutput(format == "json" ? PortsAsJson(ports) : PortsAsText(ports), {}) != 0) return 1;
    // Exit 0 as soon as any listed device is ready; an empty list, or one with no ready device,
    // gives 1.
    for (const PortInfo& port : ports) {
        if (port.state == PortState::kReady) return 0;
    }
    return 1;
}

}  // namespace tq47::cli
