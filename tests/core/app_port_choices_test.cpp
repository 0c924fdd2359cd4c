/*
 * Tests how PortChoices turns a list of serial device paths into pairs of a path and a label. A
 * by-id link is resolved through the supplied function, and the kernel device it points at is
 * dropped from the list. The label adds the adapter details the enumeration map holds for the
 * resolved device. ResolveDevicePath is checked against a real symlink and a missing path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/port_choices.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

TEST(AppPortChoices, StableNamesReplaceTheirDevicesAndCarryTheAdapter) {
    // clang-format off
    const std::map<std::string, std::string> links = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB1"},
        {"/dev/serial/by-id/usb-Prolific_PL2303-if00-port0", "/dev/ttyUSB0"},
    };
    // clang-format on
    const auto kernel = [&](const std::string& path) {
        // Resolves a path as the links table says; any other path is returned as it is.
        const auto it = links.find(path);
        return it == links.end() ? path : it->second;
    };
    // clang-format off
    const std::map<std::string, PortAdapter> adapters = {
        {"/dev/ttyUSB1", {"FT232R USB UART", "FTDI"}},
        {"/dev/ttyUSB0", {"", "Prolific"}},
        {"/dev/ttyACM0", {"CDC Serial", "CDC"}},
        {"/dev/ttyS0", {"", ""}},
    };
    // clang-format on
    const std::vector<std::string> devices = {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                                              "/dev/serial/by-id/usb-Prolific_PL2303-if00-port0",
                                              "/dev/ttyUSB0",
                                              "/dev/ttyUSB1",
                                              "/dev/ttyUSB2",
                                              "/dev/ttyACM0",
                                              "/dev/ttyS0",
                                              "/dev/ttyS1"};
    // ttyUSB0 and ttyUSB1 are absent because the two by-id names resolve to them, and the Prolific
    // entry, with an empty product, shows only its vendor.
    EXPECT_EQ(PortChoices(devices, adapters, kernel),
              (std::vector<PortChoice>{
                  {devices[0], devices[0] + "  (FT232R USB UART, FTDI)"},
                  {devices[1], devices[1] + "  (Prolific)"},
                  {"/dev/ttyUSB2", "/dev/ttyUSB2"},  // unknown to the enumeration, but a USB device
                  {"/dev/ttyACM0", "/dev/ttyACM0  (CDC Serial)"},
                  {"/dev/ttyS0", "/dev/ttyS0"},  // a UART the enumeration found; ttyS1 has none
              }));
    // An empty device list yields no choices, whatever the adapter map holds.
    EXPECT_TRUE(PortChoices({}, adapters, kernel).empty());
}

TEST(AppPortChoices, ResolvesLinksOnDisk) {
    test::TempDir dir;
    // An empty regular file is enough to act as the device the link points at.
    test::WriteBytes(dir / "ttyUSB0", {});
    std::filesystem::create_symlink(dir / "ttyUSB0", dir / "lead");
    EXPECT_EQ(ResolveDevicePath(dir / "lead"), std::filesystem::canonical(dir / "ttyUSB0").string());
    // A path that does not exist comes back unchanged rather than as an error or an empty string.
    EXPECT_EQ(ResolveDevicePath(dir / "gone"), dir / "gone");
}

}  // namespace
}  // namespace tq47
