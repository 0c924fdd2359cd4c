#include "core/menus/commands.h"

#include "core/base/string_table.h"
#include "core/document/radio_data.h"

namespace tq47 {
namespace {

using K = MenuEntryKind;

// clang-format off
constexpr MenuEntry kMenu[] = {
    {K::kPopup, 0, "&File"},
    {K::kCommand, cmd::kFileNew, "&New\tCtrl+N"},
    {K::kCommand, cmd::kFileOpen, "&Open...\tCtrl+O"},
    {K::kCommand, cmd::kFileSave, "&Save\tCtrl+S"},
    {K::kCommand, cmd::kFileSaveAs, "Save &As..."},
    {K::kSeparator, 0, nullptr},
    {K::kPopup, 0, "&Export"},
    {K::kCommand, cmd::kExportCsv, "Channels as &CSV..."},
    {K::kCommand, cmd::kExportJson, "Document as &JSON..."},
    {K::kEnd, 0, nullptr},
    {K::kPopup, 0, "&Import"},
    {K::kCommand, cmd::kImportCsv, "Channels from &CSV..."},
    {K::kEnd, 0, nullptr},
    {K::kCommand, cmd::kCompareFile, "Co&mpare with File..."},
    {K::kCommand, cmd::kApplyPlan, "Apply P&lan from..."},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kFilePrint, "&Print...\tCtrl+P"},
    {K::kCommand, cmd::kFilePrintPreview, "Print Pre&view"},
    {K::kCommand, cmd::kFilePrintSetup, "P&rint Setup..."},
    {K::kCommand, cmd::kFileExportPdf, "Export as P&DF..."},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kConfigure, "&Configure"},
    {K::kSeparator, 0, nullptr},
    {K::kRecentFiles, cmd::kRecentFile, "Recent File"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kAppExit, "E&xit"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&Edit"},
    {K::kCommand, cmd::kEditUndo, "&Undo\tCtrl+Z"},
    {K::kCommand, cmd::kEditRedo, "&Redo\tCtrl+Y"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kEditCopy, "&Copy\tCtrl+C"},
    {K::kCommand, cmd::kEditPaste, "&Paste\tCtrl+V"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&View"},
    {K::kCommand, cmd::kViewToolbar, "&Toolbar"},
    {K::kCommand, cmd::kViewStatusBar, "&Status Bar"},
    {K::kPopup, 0, "&Item"},
    {K::kCommand, cmd::kItemVisible, "&Visible"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kItemFirst + 0, "Pri"},
    {K::kCommand, cmd::kItemFirst + 1, "W/N"},
    {K::kCommand, cmd::kItemFirst + 2, "TAG"},
    {K::kCommand, cmd::kItemFirst + 3, "Frequency"},
    {K::kCommand, cmd::kItemFirst + 4, "Sub Audio"},
    {K::kCommand, cmd::kItemFirst + 5, "Power Save"},
    {K::kCommand, cmd::kItemFirst + 6, "Power"},
    {K::kCommand, cmd::kItemFirst + 7, "Scan"},
    {K::kCommand, cmd::kItemFirst + 8, "TOT"},
    {K::kCommand, cmd::kItemFirst + 9, "Squelch"},
    {K::kCommand, cmd::kItemFirst + 10, "ANI"},
    {K::kCommand, cmd::kItemFirst + 11, "Encr"},
    {K::kCommand, cmd::kItemFirst + 12, "Lock Out"},
    {K::kCommand, cmd::kItemFirst + 13, "Page/Sig"},
    {K::kCommand, cmd::kItemFirst + 14, "Clock Shift"},
    {K::kCommand, cmd::kItemFirst + 15, "LCHK"},
    {K::kEnd, 0, nullptr},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&Common"},
    {K::kCommand, cmd::kHardware, "&Hardware"},
    {K::kCommand, cmd::kOption, "&Option"},
    {K::kCommand, cmd::kScanning, "&Scanning"},
    {K::kCommand, cmd::kPowerSaving, "&Power Saving"},
    {K::kCommand, cmd::kFrontPanel, "&Front Panel"},
    {K::kCommand, cmd::kKeyFunction, "&Key Function"},
    {K::kCommand, cmd::kEmergency, "&Emergency"},
    {K::kCommand, cmd::kMarketing, "&Marketing"},
    {K::kCommand, cmd::kMiscellaneous, "M&Iscellaneous"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&Signalling"},
    {K::kCommand, cmd::kAni, "&ANI"},
    {K::kCommand, cmd::kDtmf, "&DTMF"},
    {K::kCommand, cmd::kDtmfCode, "DTMF &Code"},
    {K::kCommand, cmd::kPagingCode, "&Paging Code"},
    {K::kCommand, cmd::kTwoTone, "&2Tone"},
    {K::kCommand, cmd::kTwoToneTable, "2&Tone Table"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&Radio"},
    {K::kCommand, cmd::kUpload, "&Upload"},
    {K::kCommand, cmd::kDownload, "&Download"},
    {K::kCommand, cmd::kAlignment, "&Alignment"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kCompareRadio, "&Compare with Radio"},
    {K::kCommand, cmd::kProgramFleet, "Program &Several Radios..."},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kBackupBeforeWrite, "&Backup before Writing"},
    {K::kCommand, cmd::kVerifyAfterWrite, "&Verify after Writing"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "Ch&annel"},
    {K::kCommand, cmd::kChannelAllocation, "&Channel Allocations/Group Alpha Tag"},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, "&Help"},
    {K::kCommand, cmd::kHelpTopics, "&Help Topics"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kOpenBackups, "Open &Backups Folder"},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kGetStarted, "&Get Started"},
    {K::kCommand, cmd::kAbout, "&About TQ47.."},
    {K::kEnd, 0, nullptr},
};
// clang-format on

// clang-format off
constexpr int kToolbar[] = {
    cmd::kFileNew, cmd::kFileOpen, 0, cmd::kFileSave, 0, cmd::kEditCopy, cmd::kEditPaste, 0,
    cmd::kFilePrint, 0, cmd::kToolUpload, cmd::kToolDownload, cmd::kAppAbout,
};
// clang-format on

// clang-format off
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+C", cmd::kEditCopy},    {"Ctrl+Ins", cmd::kEditCopy},       {"Ctrl+V", cmd::kEditPaste},
    {"Shift+Ins", cmd::kEditPaste}, {"Ctrl+X", cmd::kEditCut},         {"Shift+Del", cmd::kEditCut},
    {"Ctrl+Z", cmd::kEditUndo},    {"Alt+Backspace", cmd::kEditUndo},  {"Ctrl+Y", cmd::kEditRedo},
    {"Ctrl+Shift+Z", cmd::kEditRedo}, {"Ctrl+N", cmd::kFileNew},
    {"Ctrl+O", cmd::kFileOpen},    {"Ctrl+S", cmd::kFileSave},         {"Ctrl+P", cmd::kFilePrint},
    {"F1", cmd::kHelp},
};
// clang-format on

// Mask m enables the commands first .. first + count - 1 of its range.
struct MaskRange {
    int first;
    int count;
};
// clang-format off
constexpr MaskRange kMaskRanges[7] = {
    {cmd::kConfigure, 1}, {cmd::kHardware, 9}, {cmd::kAni, 6},        {cmd::kUpload, 3},
    {cmd::kChannelAllocation, 1}, {0, 0},     {cmd::kGetStarted, 2},
};
// clang-format on

std::string PromptPart(int command, bool second) {
    const std::string& text = StringText(command);
    const auto newline = text.find('\n');
    if (!second) return text.substr(0, newline);
    return newline == std::string::npos ? std::string{} : text.substr(newline + 1);
}

}  // namespace

std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const int> ToolbarCommands() { return kToolbar; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }

std::string CommandPrompt(int command) { return PromptPart(command, false); }
std::string CommandTip(int command) { return PromptPart(command, true); }

MenuMasks SelectMenuMasks(int optionType) {
    switch (optionType) {
    case kOption2Tone: return {31, 511, 55, 7, 23, 65535, 3};
    case kOptionSubsig: return {31, 511, 7, 7, 63, 65535, 3};
    default: return {31, 511, 15, 7, 23, 65535, 3};
    }
}

bool PagingCodeBlocked(const RadioImage& image) { return Read(image, opt::kDtmfReceiverAbsent) != 0; }

bool CommandEnabled(int command, const MenuMasks& masks, bool pagingCodeBlocked) {
    if (command == cmd::kPagingCode && pagingCodeBlocked) return false;
    for (std::size_t m = 0; m < masks.size(); ++m) {
        const auto& range = kMaskRanges[m];
        if (command >= range.first && command < range.first + range.count) {
            return (masks[m] >> (command - range.first)) & 1;
        }
    }
    return true;
}

bool CommandEnabled(int command, const RadioData& data) {
    return CommandEnabled(command, SelectMenuMasks(data.option.type), PagingCodeBlocked(data.image));
}

}  // namespace tq47
