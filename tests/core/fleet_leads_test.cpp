// Radio > Program Several Radios: the leads it offers and its close question.
#include <gtest/gtest.h>

#include "core/app/fleet_leads.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"

namespace tq47 {
namespace {

// by-id names lead to their kernel device; everything else is itself.
std::string Kernel(const std::string& path) {
    // Stands in for the resolver FleetLeadChoices uses to match a configured kernel path with a
    // by-id name the system lists.
    if (path == "/dev/serial/by-id/usb-FTDI_lead-if00-port0") return "/dev/ttyUSB0";
    if (path == "/dev/serial/by-id/usb-Prolific_lead-if00-port0") return "/dev/ttyUSB1";
    return path;
}

TEST(FleetLeads, ComDevicesFirstTheComPortInUseCheckedEachDeviceOnce) {
    const std::vector<PortChoice> available = {
        {"/dev/serial/by-id/usb-FTDI_lead-if00-port0", "usb-FTDI_lead-if00-port0 (FT232R USB UART)"},
        {"/dev/serial/by-id/usb-Prolific_lead-if00-port0", "usb-Prolific_lead-if00-port0"},
        {"/dev/ttyACM0", "/dev/ttyACM0 (modem)"},
    };
    const struct {
        const char* what;
        int comPort;
        // Indexed by COM number minus 1; an empty string means that COM number has no device set
        // up.
        std::array<std::string, kComPortCount> paths;
        std::vector<FleetLeadChoice> want;
    } cases[] = {
        {"nothing set up: the system's ports, none checked",
         1,
         {},
         {{available[0].path, available[0].label, false},
          {available[1].path, available[1].label, false},
          {available[2].path, available[2].label, false}}},
        {"a COM number's device takes its adapter's label and comes first",
         2,
         {"", "/dev/ttyACM0", "/dev/pts/7", ""},
         {{"/dev/ttyACM0", "COM2: /dev/ttyACM0 (modem)", true},
          {"/dev/pts/7", "COM3: /dev/pts/7", false},
          {available[0].path, available[0].label, false},
          {available[1].path, available[1].label, false}}},
        {"a kernel path set up where the system offers its by-id name: once, as set up",
         1,
         {"/dev/ttyUSB1", "", "", ""},
         {{"/dev/ttyUSB1", "COM1: /dev/ttyUSB1", true},
          {available[0].path, available[0].label, false},
          {available[2].path, available[2].label, false}}},
        {"one device under two COM numbers: once, checked when either is in use",
         3,
         {"/dev/pts/7", "", "/dev/pts/7", ""},
         {{"/dev/pts/7", "COM1: /dev/pts/7", true},
          {available[0].path, available[0].label, false},
          {available[1].path, available[1].label, false},
          {available[2].path, available[2].label, false}}},
        {"a COM port number out of range means COM1",
         9,
         {"/dev/pts/7", "/dev/pts/8", "", ""},
         {{"/dev/pts/7", "COM1: /dev/pts/7", true},
          {"/dev/pts/8", "COM2: /dev/pts/8", false},
          {available[0].path, available[0].label, false},
          {available[1].path, available[1].label, false},
          {available[2].path, available[2].label, false}}},
    };
    for (const auto& c : cases) {
        // A fresh AppSettings for each case, so only comPort and the port paths differ between
        // cases.
        AppSettings settings;
        settings.comPort = c.comPort;
        settings.portPaths = c.paths;
        // The whole vector is compared, so order, labels and checked flags all matter. In the
        // third case "/dev/ttyUSB1" resolves from the Prolific by-id name, so that entry is
        // dropped rather than listed twice.
        EXPECT_EQ(FleetLeadChoices(settings, available, Kernel), c.want) << c.what;
    }
}

TEST(FleetLeads, TheCommandHasItsPromptAndHelpAndClosingAsksWithNoAsTheDefault) {
    EXPECT_EQ(CommandTip(cmd::kProgramFleet), "Program Several Radios");
    EXPECT_FALSE(CommandPrompt(cmd::kProgramFleet).empty());
    // Each command's help address is the dialogs page anchor built from the dialog base plus the
    // fleet dialog's template number.
    EXPECT_EQ(HelpLocation(help::kCommandBase + cmd::kProgramFleet),
              "dialogs.html#h" + std::to_string(help::kDialogBase + help::kFleetDialogTemplate));
    bool inRadioMenu = false;
    // The command must appear as a command entry somewhere in the main menu.
    for (const auto& entry : MainMenu()) {
        if (entry.kind == MenuEntryKind::kCommand && entry.id == cmd::kProgramFleet) inRadioMenu = true;
    }
    EXPECT_TRUE(inRadioMenu);
    // Stopping may leave a radio partly written: Enter keeps the dialog.
    EXPECT_TRUE(QuestionDefaultsToNo(kMsgFleetStopAndClose));
    // The stop-and-close question is shown with the exclamation icon when asked with Yes/No
    // buttons.
    EXPECT_EQ(IconOfMessage(kMsgFleetStopAndClose, Buttons::kYesNo), Icon::kExclamation);
    EXPECT_NE(StringText(kMsgFleetStopAndClose).find("Stop every lead"), std::string::npos);
}

}  // namespace
}  // namespace tq47
