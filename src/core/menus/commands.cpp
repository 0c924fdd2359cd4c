/*
 * Keeps the menu bar, toolbar and accelerators as constant tables and hands them out as spans. The
 * menu is one flat list in which each popup runs to its own kEnd, so a nested popup such as Export
 * or Language closes before its parent does. Prompts and tips come from splitting a command's
 * string at its first newline. Enabling pairs mask m from SelectMenuMasks with range m of
 * kMaskRanges, after a separate check that can refuse Paging Code because of the image.
 */
#include "core/menus/commands.h"

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/document/radio_data.h"

namespace tq47 {
namespace {

using K = MenuEntryKind;

// clang-format off
constexpr MenuEntry kMenu[] = {
    {K::kPopup, 0, N_("&File")},
    {K::kCommand, cmd::kFileNew, N_("&New\tCtrl+N")},
    {K::kCommand, cmd::kFileOpen, N_("&Open...\tCtrl+O")},
    {K::kCommand, cmd::kFileSave, N_("&Save\tCtrl+S")},
    {K::kCommand, cmd::kFileSaveAs, N_("Save &As...")},
    {K::kSeparator, 0, nullptr},
    {K::kPopup, 0, N_("&Export")},
    {K::kCommand, cmd::kExportCsv, N_("Channels as &CSV...")},
    {K::kCommand, cmd::kExportJson, N_("Document as &JSON...")},
    {K::kEnd, 0, nullptr},
    {K::kPopup, 0, N_("&Import")},
    {K::kCommand, cmd::kImportCsv, N_("Channels from &CSV...")},
    {K::kEnd, 0, nullptr},
    {K::kCommand, cmd::kCompareFile, N_("Co&mpare with File...")},
    {K::kCommand, cmd::kApplyPlan, N_("Apply P&lan from...")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kFilePrint, N_("&Print...\tCtrl+P")},
    {K::kCommand, cmd::kFilePrintPreview, N_("Print Pre&view")},
    {K::kCommand, cmd::kFilePrintSetup, N_("P&rint Setup...")},
    {K::kCommand, cmd::kFileExportPdf, N_("Export as P&DF...")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kConfigure, N_("&Configure")},
    {K::kSeparator, 0, nullptr},
    {K::kRecentFiles, cmd::kRecentFile, N_("Recent File")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kAppExit, N_("E&xit")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&Edit")},
    {K::kCommand, cmd::kEditUndo, N_("&Undo\tCtrl+Z")},
    {K::kCommand, cmd::kEditRedo, N_("&Redo\tCtrl+Y")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kEditCopy, N_("&Copy\tCtrl+C")},
    {K::kCommand, cmd::kEditPaste, N_("&Paste\tCtrl+V")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&View")},
    {K::kCommand, cmd::kViewToolbar, N_("&Toolbar")},
    {K::kCommand, cmd::kViewStatusBar, N_("&Status Bar")},
    // Each language in its own name; the first follows the desktop.
    {K::kPopup, 0, N_("&Language")},
    {K::kCommand, cmd::kLanguageFirst + 0, N_("&Desktop Language")},
    {K::kCommand, cmd::kLanguageFirst + 1, "English"},
    {K::kCommand, cmd::kLanguageFirst + 2, "Deutsch"},
    {K::kCommand, cmd::kLanguageFirst + 3, "Español"},
    {K::kEnd, 0, nullptr},
    {K::kPopup, 0, N_("&Item")},
    {K::kCommand, cmd::kItemVisible, N_("&Visible")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kItemFirst + 0, N_("Pri")},
    {K::kCommand, cmd::kItemFirst + 1, N_("W/N")},
    {K::kCommand, cmd::kItemFirst + 2, N_("TAG")},
    {K::kCommand, cmd::kItemFirst + 3, N_("Frequency")},
    {K::kCommand, cmd::kItemFirst + 4, N_("Sub Audio")},
    {K::kCommand, cmd::kItemFirst + 5, N_("Power Save")},
    {K::kCommand, cmd::kItemFirst + 6, N_("Power")},
    {K::kCommand, cmd::kItemFirst + 7, N_("Scan")},
    {K::kCommand, cmd::kItemFirst + 8, N_("TOT")},
    {K::kCommand, cmd::kItemFirst + 9, N_("Squelch")},
    {K::kCommand, cmd::kItemFirst + 10, N_("ANI")},
    {K::kCommand, cmd::kItemFirst + 11, N_("Encr")},
    {K::kCommand, cmd::kItemFirst + 12, N_("Lock Out")},
    {K::kCommand, cmd::kItemFirst + 13, N_("Page/Sig")},
    {K::kCommand, cmd::kItemFirst + 14, N_("Clock Shift")},
    {K::kCommand, cmd::kItemFirst + 15, N_("LCHK")},
    {K::kEnd, 0, nullptr},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&Common")},
    {K::kCommand, cmd::kHardware, N_("&Hardware")},
    {K::kCommand, cmd::kOption, N_("&Option")},
    {K::kCommand, cmd::kScanning, N_("&Scanning")},
    {K::kCommand, cmd::kPowerSaving, N_("&Power Saving")},
    {K::kCommand, cmd::kFrontPanel, N_("&Front Panel")},
    {K::kCommand, cmd::kKeyFunction, N_("&Key Function")},
    {K::kCommand, cmd::kEmergency, N_("&Emergency")},
    {K::kCommand, cmd::kMarketing, N_("&Marketing")},
    {K::kCommand, cmd::kMiscellaneous, N_("M&Iscellaneous")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&Signalling")},
    {K::kCommand, cmd::kAni, N_("&ANI")},
    {K::kCommand, cmd::kDtmf, N_("&DTMF")},
    {K::kCommand, cmd::kDtmfCode, N_("DTMF &Code")},
    {K::kCommand, cmd::kPagingCode, N_("&Paging Code")},
    {K::kCommand, cmd::kTwoTone, N_("&2Tone")},
    {K::kCommand, cmd::kTwoToneTable, N_("2&Tone Table")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&Radio")},
    {K::kCommand, cmd::kUpload, N_("&Upload")},
    {K::kCommand, cmd::kDownload, N_("&Download")},
    {K::kCommand, cmd::kAlignment, N_("&Alignment")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kCompareRadio, N_("&Compare with Radio")},
    {K::kCommand, cmd::kProgramFleet, N_("Program &Several Radios...")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kBackupBeforeWrite, N_("&Backup before Writing")},
    {K::kCommand, cmd::kVerifyAfterWrite, N_("&Verify after Writing")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("Ch&annel")},
    {K::kCommand, cmd::kChannelAllocation, N_("&Channel Allocations/Group Alpha Tag")},
    {K::kEnd, 0, nullptr},

    {K::kPopup, 0, N_("&Help")},
    {K::kCommand, cmd::kHelpTopics, N_("&Help Topics")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kOpenBackups, N_("Open &Backups Folder")},
    {K::kSeparator, 0, nullptr},
    {K::kCommand, cmd::kGetStarted, N_("&Get Started")},
    {K::kCommand, cmd::kAbout, N_("&About TQ47..")},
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
    // The command number that bit 0 of the mask controls.
    int first;
    // How many consecutive command numbers the mask covers, from bit 0 upward.
    int count;
};
// clang-format off
constexpr MaskRange kMaskRanges[7] = {
    {cmd::kConfigure, 1}, {cmd::kHardware, 9}, {cmd::kAni, 6},        {cmd::kUpload, 3},
    {cmd::kChannelAllocation, 1}, {0, 0},     {cmd::kGetStarted, 2},
};
// clang-format on

std::string PromptPart(int command, bool second) {
    // The command's text holds the prompt and the tip, separated by the first newline.
    const std::string& text = StringText(command);
    const auto newline = text.find('\n');
    // With no newline, substr(0, npos) keeps the whole text as the prompt.
    if (!second) return text.substr(0, newline);
    // A text of A, a newline and then B gives the tip B; a text without a newline has no tip.
    return newline == std::string::npos ? std::string{} : text.substr(newline + 1);
}

}  // namespace

// Spans over the namespace-scope constexpr tables, which live for the whole program.
std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const int> ToolbarCommands() { return kToolbar; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }

std::string CommandPrompt(int command) { return PromptPart(command, false); }
std::string CommandTip(int command) { return PromptPart(command, true); }

// Only the third mask, the one for the signalling range that starts at kAni, differs between the
// option types; the other six masks are the same in all three cases.
MenuMasks SelectMenuMasks(int optionType) {
    switch (optionType) {
    // 55 is binary 110111, so every signalling command except Paging Code (bit 3) is enabled.
    case kOption2Tone: return {31, 511, 55, 7, 23, 65535, 3};
    // 7 enables ANI, DTMF and DTMF Code, and leaves Paging Code, 2Tone and 2Tone Table off.
    case kOptionSubsig: return {31, 511, 7, 7, 63, 65535, 3};
    // 15 enables the first four signalling commands, and leaves 2Tone and 2Tone Table off.
    default: return {31, 511, 15, 7, 23, 65535, 3};
    }
}

// Any nonzero value of this option read from the image blocks Paging Code.
bool PagingCodeBlocked(const RadioImage& image) { return Read(image, opt::kDtmfReceiverAbsent) != 0; }

bool CommandEnabled(int command, const MenuMasks& masks, bool pagingCodeBlocked) {
    // Checked before the masks, so a set block disables Paging Code even when its mask bit enables
    // it.
    if (command == cmd::kPagingCode && pagingCodeBlocked) return false;
    // Ranges are searched in mask order and the first one that holds the command decides. The
    // ranges do not overlap, so at most one matches.
    for (std::size_t m = 0; m < masks.size(); ++m) {
        const auto& range = kMaskRanges[m];
        if (command >= range.first && command < range.first + range.count) {
            // The bit index is the command's offset in its range. kDtmfCode is kAni + 2, so bit 2
            // of mask 2 decides it; under the 2Tone mask 55 that bit is 1, so the command is
            // enabled.
            return (masks[m] >> (command - range.first)) & 1;
        }
    }
    // kFileNew (57600), for example, falls in no range and is always enabled.
    return true;
}

bool CommandEnabled(int command, const RadioData& data) {
    // The masks and the paging block are worked out from the document on each call, so they follow
    // its current option type and image.
    return CommandEnabled(command, SelectMenuMasks(data.option.type), PagingCodeBlocked(data.image));
}

}  // namespace tq47
