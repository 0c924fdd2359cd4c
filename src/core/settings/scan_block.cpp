/*
 * Keeps the Scan settings as a table of field rows driven by the shared field-row helpers. The
 * home channel row differs from the rest: it binds two members to the position byte at 0x3C and
 * the group bits of 0x3D and converts between them and the channel number counted over the groups,
 * which is why loading and storing take the group table as context. SetHomeChannel checks a typed
 * number against the same table, and HomeChannelText formats the pair for display.
 */
#include "core/settings/scan_block.h"

#include <cstdio>

#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

using ScanRow = FieldRow<ScanBlock>;

// 0 and below become 1; a number beyond the allocated channels is refused.
// clang-format off
constexpr CommitRule kHomeChannelRule = [] {
    // Built in an immediately invoked lambda so the rule can be changed after IntegerRule and
    // still be a constant; the range is 1 to kChannelCount.
    CommitRule rule = IntegerRule(1, kChannelCount, nullptr);
    rule.refuseAbove = true;
    return rule;
}();
// clang-format on

// Bytes 0x5E, 0x5F, 0x70 bits 4-3 and 0x71 bits 3-1; the home channel in 0x3C-0x3D.
// clang-format off
constexpr ScanRow kScanRows[] = {
    // 0x3C: position in its group - 1; 0x3D bits 3-0: group - 1.
    ScanRow::Channel(&ScanBlock::homeChannel, &ScanBlock::homeGroup, "scan: home channel position", "scan: home channel group",
               {ByteField{0x3C}, BitField{0x3D, 0, 4}},
               {2110, "H&ome Channel", "Specify Home Channel", "1 .. 255", 3, 2, kHomeChannelRule}),
    ScanRow{&ScanBlock::dualWatchTimer, "scan: dual watch timer", {0x5E, 0, 4}, {kDualWatch, "%s msecs"}, 0,
      {2101, "&Dual Watch Timer", "Time interval to check carrier at PRI channel", "0.5 ... 3 Secs"}}
        .PartialList("eleven timers"),
    ScanRow{&ScanBlock::talkBack, "scan: talk back", {0x5E, 4, 1}, {kDisabledEnabled}, 0,
      {2105, "&Talk Back", "Radio will transpond after calling radio stops transmitting", kSelectHint}},
    ScanRow{&ScanBlock::homeChannelScan, "scan: home channel scan", {0x5E, 5, 1}, {kDisabledEnabled}, 0,
      {2104, "&Home Channel Scan", "Enable/Disable Home Channel scan", kSelectHint}},
    ScanRow{&ScanBlock::resumeTime1, "scan: scan resume time 1", {0x5F, 0, 4}, {kResume1, "%s Secs"}, 0,
      {2102, "Scan Resume Time&1", "Time spent checking for carrier per channel before resume scan", "0.25..14 Secs"}},
    ScanRow{&ScanBlock::resumeTime2, "scan: scan resume time 2", {0x5F, 4, 4}, {kResume2, "%s Secs"}, 0,
      {2103, "Scan Resume Time&2", "Time spent checking for carrier per channel before resume scan", "2..60 Secs"}},
    ScanRow{&ScanBlock::revertChannel, "scan: revert channel", {0x70, 3, 2}, {kRevert}, 0,
      {2106, "&Revert Channel", "Channel to revert to when PTT is pressed during scanning", kSelectHint}},
    ScanRow{&ScanBlock::scanEdit, "scan: scan edit", {0x71, 3, 1}, {kDisabledEnabled}, 0,
      {2107, "Scan &Edit", "Allow user to select scan channel by using radio button", kSelectHint}},
    ScanRow{&ScanBlock::scanBeep, "scan: scan beep", {0x71, 2, 1}, {kDisabledEnabled}, 0,
      {2108, "&Scan Beep", "Enable/Disable Beep when radio enters into scan mode", kSelectHint}},
    ScanRow{&ScanBlock::priBeep, "scan: PRI beep", {0x71, 1, 1}, {kDisabledEnabled}, 0,
      {2109, "&PRI Beep", "Enable/Disable Beep when radio stays at PRI channel", kSelectHint}},
};
// clang-format on

}  // namespace

std::span<const FieldRow<ScanBlock>> ScanBlock::Fields() { return kScanRows; }

void ScanBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void ScanBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

// The group table goes in as context; the home channel row needs it to turn group and position
// into a counted number.
void ScanBlock::LoadFromImage(const RadioImage& image, const GroupTable& groups) {
    LoadFields(*this, Fields(), image, {&groups});
}

void ScanBlock::StoreToImage(RadioImage& image, const GroupTable& groups) const {
    StoreFields(*this, Fields(), image, {&groups});
}

// Clamps low first, then refuses above kChannelCount, then asks LocateChannel for the group
// holding the number; a group of 0 means none holds it, e.g. a number past the allocated channels,
// and false comes back with the old pair kept.
bool ScanBlock::SetHomeChannel(int number, const GroupTable& groups) {
    if (number < 1) number = 1;
    if (number > static_cast<int>(kChannelCount)) return false;
    const GroupPosition at = LocateChannel(number, groups);
    if (at.group == 0) return false;
    // Both members change together and only after every check, so a refusal never leaves one
    // updated without the other.
    homeChannel = number;
    homeGroup = at.group;
    return true;
}

std::string HomeChannelText(const ScanBlock& block) {
    char text[32];
    // Left-justified: channel 5 in group 1 prints "5   (Group 1 )". Two full-width ints need at
    // most 31 characters, which fits the 32-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "%-3d (Group %-2d)", block.homeChannel, block.homeGroup);
    return text;
}

}  // namespace tq47
