/*
 * Maps help context numbers to pages of the help book. kTopics holds dialog contexts (kDialogBase
 * plus a template id), grid column contexts 300 to 326 and the main window. A command context
 * (kCommandBase plus a command id) is first turned into its dialog's context through
 * kCommandDialogs, then looked up the same way. A short list of contexts opens the contents page
 * instead, and the book folder is picked from the languages that have pages of their own.
 */
#include "core/menus/help_contexts.h"

#include "core/base/translation.h"
#include "core/menus/commands.h"

namespace tq47 {
namespace {

// Gives the dialog context of a template id: D(102) is 0x20000 + 102 = 131174, the context of
// Hardware Parameters.
constexpr int D(int templateId) { return help::kDialogBase + templateId; }

// clang-format off
constexpr HelpTopic kTopics[] = {
    {help::kMainFrame, "index.html", "The main window"},

    {D(102), "dialogs.html", "Hardware Parameters"},
    {D(129), "dialogs.html", "Channel Allocation/Group Tag"},
    {D(130), "dialogs.html", "DTMF Setting"},
    {D(131), "dialogs.html", "Option"},
    {D(132), "dialogs.html", "DTMF Code"},
    {D(133), "dialogs.html", "Paging Code"},
    {D(134), "dialogs.html", "2Tone Parameters"},
    {D(136), "dialogs.html", "Tone list"},
    {D(146), "dialogs.html", "Password"},
    {D(148), "dialogs.html", "2 Tone Edit"},
    {D(149), "dialogs.html", "ANI Setting"},
    {D(158), "dialogs.html", "Scan Parameters"},
    {D(159), "dialogs.html", "Power Saving"},
    {D(160), "dialogs.html", "Front Panel"},
    {D(161), "dialogs.html", "Key Function"},
    {D(162), "dialogs.html", "Emergency"},
    {D(163), "dialogs.html", "Marketing Parameters"},
    {D(164), "dialogs.html", "Miscellaneous"},
    {D(166), "dialogs.html", "Get Started"},
    {D(169), "dialogs.html", "Visible"},
    {D(170), "dialogs.html", "File Data"},
    {D(173), "dialogs.html", "Access Gauge"},
    {D(174), "dialogs.html", "Configuration"},
    {D(186), "dialogs.html", "Code list"},
    {D(189), "dialogs.html", "Alignment"},
    {D(191), "dialogs.html", "Adjust"},
    {D(help::kFleetDialogTemplate), "dialogs.html", "Program Several Radios"},

    {300, "grid.html", "Chn: channel number"},
    {301, "grid.html", "Pri: priority channel"},
    {302, "grid.html", "W/N: wide or narrow"},
    {303, "grid.html", "TAG: channel tag"},
    {304, "grid.html", "Frequency: Receive"},
    {305, "grid.html", "Frequency: Transmit"},
    {306, "grid.html", "SUB AUDIO: Type"},
    {307, "grid.html", "SUB AUDIO: Dec"},
    {308, "grid.html", "SUB AUDIO: Enc"},
    {309, "grid.html", "Pwr Save: RX"},
    {310, "grid.html", "Pwr Save: TX"},
    {311, "grid.html", "Power: H"},
    {312, "grid.html", "Power: L"},
    {313, "grid.html", "SC: scan"},
    {314, "grid.html", "TOT: time-out timer"},
    {315, "grid.html", "SQ: squelch"},
    {316, "grid.html", "ANI"},
    {317, "grid.html", "Encr: encryption"},
    {318, "grid.html", "Lock out"},
    {319, "grid.html", "Page: paging code"},
    {320, "grid.html", "2Ton: 2-tone code"},
    {321, "grid.html", "SIG: signalling code"},
    {322, "grid.html", "DUTY"},
    {323, "grid.html", "Clock Shift: TX"},
    {324, "grid.html", "Clock Shift: RX"},
    {325, "grid.html", "Clock Shift: Opt"},
    {326, "grid.html", "LCHK"},
};
// clang-format on

constexpr int kContentsContexts[] = {0x5E81B, 0x5E81C, 0x5E81D, 0x5E81E, 0x1E143, 0x18049, D(165)};

// Pairs a command id with the dialog template it opens. Several commands can share one template,
// as the four upload and download commands share 173.
struct CommandDialog {
    int command;
    int templateId;
};
// clang-format off
constexpr CommandDialog kCommandDialogs[] = {
    {cmd::kHardware, 102},      {cmd::kOption, 131},        {cmd::kScanning, 158},
    {cmd::kPowerSaving, 159},   {cmd::kFrontPanel, 160},    {cmd::kKeyFunction, 161},
    {cmd::kEmergency, 162},     {cmd::kMarketing, 163},     {cmd::kMiscellaneous, 164},
    {cmd::kAni, 149},           {cmd::kDtmf, 130},          {cmd::kDtmfCode, 132},
    {cmd::kPagingCode, 133},    {cmd::kTwoTone, 134},       {cmd::kTwoToneTable, 148},
    {cmd::kUpload, 173},        {cmd::kDownload, 173},      {cmd::kToolUpload, 173},
    {cmd::kToolDownload, 173},  {cmd::kAlignment, 189},     {cmd::kChannelAllocation, 129},
    {cmd::kItemVisible, 169},   {cmd::kConfigure, 174},     {cmd::kGetStarted, 166},
    {cmd::kAbout, 165},         {cmd::kAppAbout, 165},      {cmd::kProgramFleet, help::kFleetDialogTemplate},
};
// clang-format on

const HelpTopic* FindTopic(int context) {
    // Searches the table in order and returns the first entry with the context. A context with no
    // entry gives nullptr, which HelpLocation turns into the contents page.
    for (const auto& t : kTopics) {
        if (t.context == context) return &t;
    }
    return nullptr;
}

}  // namespace

std::span<const HelpTopic> HelpTopics() { return kTopics; }

bool OpensHelpContents(int context) {
    for (int c : kContentsContexts) {
        if (c == context) return true;
    }
    return false;
}

// Returns the template of the first pair naming the command. A command that no pair names gives 0,
// which callers read as no dialog.
int CommandDialogTemplate(int command) {
    for (const auto& c : kCommandDialogs) {
        if (c.command == command) return c.templateId;
    }
    return 0;
}

// Tries each command id from kHardware through kTwoToneTable in order and returns the first whose
// template matches. Commands numbered outside that range are never returned, even when they share
// the template.
int DialogCommand(int templateId) {
    for (int command = cmd::kHardware; command <= cmd::kTwoToneTable; ++command) {
        if (CommandDialogTemplate(command) == templateId) return command;
    }
    return 0;
}

constexpr const char* kBookLanguages[] = {"de", "es"};

std::span<const char* const> HelpBookLanguages() { return kBookLanguages; }

std::string HelpBookFolder(std::string_view language) {
    // "de_AT.UTF-8@euro": the language is what stands before the region.
    const std::string_view base = language.substr(0, language.find_first_of("_.@"));
    // Only a whole-language match counts. For "de_AT.UTF-8@euro", find_first_of stops at index 2,
    // so base is "de" and the result is "de/". A language with none of the separators is compared
    // whole, and any language not listed gives the English root.
    for (const char* known : kBookLanguages) {
        if (base == known) return std::string(known) + "/";
    }
    return {};
}

std::string HelpBookFolderInUse() { return HelpBookFolder(CurrentLanguage()); }

// Contents contexts are checked first, so D(165), reached from cmd::kAbout, opens index.html.
// kCommandBase + cmd::kHardware recurses with D(102) and gives "dialogs.html#h131174", and grid
// context 305 gives "grid.html#h305". A command without a template falls through to FindTopic, and
// since no topic lies in the command range it opens the contents.
std::string HelpLocation(int context) {
    if (OpensHelpContents(context)) return "index.html";
    if (context >= help::kCommandBase && context < help::kDialogBase) {
        if (const int tmpl = CommandDialogTemplate(context - help::kCommandBase)) return HelpLocation(D(tmpl));
    }
    const HelpTopic* topic = FindTopic(context);
    if (!topic) return "index.html";
    return std::string(topic->page) + "#h" + std::to_string(context);
}

}  // namespace tq47
