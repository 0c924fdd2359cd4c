// The main window's commands: their identities (the numbers are kept as the
// commands' identities: status prompts, help contexts and the menu enabling
// masks all key on them), the menu bar, toolbar and accelerators as data,
// and the rules that enable the commands.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/image/radio_image.h"

namespace tq47 {

struct RadioData;

namespace cmd {
enum : int {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFilePrintSetup = 57606,
    kFilePrint = 57607,
    kFilePrintPreview = 57609,
    kRecentFile = 57616,  // first of the four recent-file entries
    kAppExit = 57665,
    kConfigure = 32842,
    kFileExportPdf = 32843,

    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kEditUndo = 57643,
    kEditRedo = 57644,

    kViewToolbar = 59392,
    kViewStatusBar = 59393,
    kLanguageFirst = 42010,  // View > Language: 42010 + the choice's index in LanguageChoices()
    kLanguageLast = 42019,
    kItemVisible = 32828,
    kItemFirst = 32800,  // 32800 + k toggles column visibility flag k
    kItemLast = 32815,

    kHardware = 32772,
    kOption = 32773,
    kScanning = 32774,
    kPowerSaving = 32775,
    kFrontPanel = 32776,
    kKeyFunction = 32777,
    kEmergency = 32778,
    kMarketing = 32779,
    kMiscellaneous = 32780,

    kAni = 32783,
    kDtmf = 32784,
    kDtmfCode = 32785,
    kPagingCode = 32786,
    kTwoTone = 32787,
    kTwoToneTable = 32788,

    kUpload = 32820,
    kDownload = 32821,
    kAlignment = 32822,
    kToolDownload = 32831,  // toolbar button, does Radio > Download
    kToolUpload = 32833,    // toolbar button, does Radio > Upload

    kChannelAllocation = 32830,

    // Interchange, comparisons, backups and plans.
    kExportCsv = 33001,
    kExportJson = 33002,
    kImportCsv = 33003,
    kCompareFile = 33004,
    kApplyPlan = 33005,
    kCompareRadio = 33006,
    kBackupBeforeWrite = 33007,  // checkable setting
    kVerifyAfterWrite = 33008,   // checkable setting
    kOpenBackups = 33009,
    kProgramFleet = 41750,  // Radio > Program Several Radios...

    kHelpTopics = 57667,
    kHelp = 57670,  // F1
    kGetStarted = 32840,
    kAbout = 32841,
    kAppAbout = 57664,  // toolbar About
};
}  // namespace cmd

// The menu bar, in order: a popup opens a submenu that runs to its kEnd.
enum class MenuEntryKind { kPopup, kEnd, kCommand, kSeparator, kRecentFiles };
struct MenuEntry {
    MenuEntryKind kind;
    int id;
    const char* text;  // with '&' mnemonics and "\t" before the key text
};
std::span<const MenuEntry> MainMenu();

// Toolbar buttons in order; 0 stands for a separator.
std::span<const int> ToolbarCommands();

// Keys and the command they run ("Ctrl+C", "Shift+Ins", ...). Shift+F1 is
// not among them: the frame discards it before the accelerators are asked.
struct Accelerator {
    const char* keys;
    int command;
};
std::span<const Accelerator> Accelerators();

// The command's status-bar prompt and its tool tip (the two parts of its
// string); empty when it has none.
std::string CommandPrompt(int command);
std::string CommandTip(int command);

// Menu enabling masks: seven masks, chosen by the option unit type; bit i of
// mask m enables the i-th command of the mask's range.
using MenuMasks = std::array<std::uint16_t, 7>;
MenuMasks SelectMenuMasks(int optionType);

// Paging Code is refused whenever bit 1 of image byte 0x1B is set.
bool PagingCodeBlocked(const RadioImage& image);

// Whether a command is enabled; commands outside the masks' ranges always
// are.
bool CommandEnabled(int command, const MenuMasks& masks, bool pagingCodeBlocked);
bool CommandEnabled(int command, const RadioData& data);

}  // namespace tq47
