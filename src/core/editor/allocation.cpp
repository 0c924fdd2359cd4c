/*
 * Implements the channel allocation model. The constructor copies the group table, the current
 * group, the option type and each channel's scan attribute from the document, and remembers each
 * group's opening count. The commit and choose calls change only that copy and return an
 * EditResult. Apply then writes the table into the document, moves each priority position and the
 * home channel so they stay on the same absolute channel, and stores the scan and key blocks back
 * into the image. Group starts are never stored: they are summed from the counts each time, so a
 * count change shifts every later group.
 */
#include "core/editor/allocation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/base/string_table.h"
#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/settings/panel_key_block.h"
#include "core/settings/scan_block.h"

namespace tq47 {
namespace {

// Signed copies of the table sizes, so group and channel arithmetic stays in int without a cast at
// each comparison.
constexpr int kGroups = static_cast<int>(kGroupCount);
constexpr int kChannels = static_cast<int>(kChannelCount);

// Compares without regard to case. toupper is given unsigned char values, so bytes above 0x7F
// never become negative arguments. The lengths must match exactly, which is why callers trim both
// sides first.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Gives the 0-based first channel of a group as the sum of the counts before it; for example,
// counts 10 and 20 put group 2 at 30. Passing kGroups gives the total of all counts, which
// ChannelsLeft and CommitCount rely on.
int StartOf(const GroupTable& groups, int group) {
    int start = 0;
    for (int g = 0; g < group; ++g) start += groups[static_cast<std::size_t>(g)].count;
    return start;
}

}  // namespace

// The tenth group's label is a fixed text because its accelerator is a letter. Every other label
// is the translated text with "%1" replaced by group + 1. A translation that lacks "%1" is
// returned as it is.
std::string GroupRowLabel(int group) {
    if (group == 9) return Tr("Grp 10(&A)");
    std::string label = Tr("Grp &%1");
    if (const auto at = label.find("%1"); at != std::string::npos) label.replace(at, 2, std::to_string(group + 1));
    return label;
}

// The value saturates at 9999 at every digit, so a long run of digits cannot overflow and still
// reads as more than 200 for the caller to refuse. For example, " +007 " gives 7, and "1e3" gives
// nothing.
std::optional<int> ParseChannelCount(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(value * 10 + (c - '0'), 9999);
    }
    return value;
}

// The minus is stripped and the rest is parsed unsigned. "-+5" is refused by checking the
// character after the minus, because ParseChannelCount alone would accept the '+'. "-5" gives -5.
std::optional<int> ParseSignedChannelCount(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '-') {
        const auto n = ParseChannelCount(text.substr(1));
        if (!n || text.substr(1).front() == '+') return std::nullopt;
        return -*n;
    }
    return ParseChannelCount(text);
}

// Clamps out-of-range groups to the first or last group, so the accessors never index outside the
// table. The commit methods check the range themselves and refuse instead.
std::size_t ChannelAllocation::Index(int group) {
    return static_cast<std::size_t>(group < 0 ? 0 : group >= kGroups ? kGroups - 1 : group);
}

// The scan attributes are copied once and do not change during the dialog; AnyChannelScans reads
// them against the moving group boundaries. openingCounts_ lets Apply find the old group starts.
// Flags are fitted for every group at the start, so a flag the combo cannot offer is dropped
// before anything is shown.
ChannelAllocation::ChannelAllocation(const RadioData& data)
    : groups_(data.channels.groups), currentGroup_(data.cursor.group), optionType_(data.option.type) {
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        scan_[n] = static_cast<std::uint8_t>(data.channels.channels[n].ScanAttribute());
    }
    for (std::size_t g = 0; g < kGroupCount; ++g) openingCounts_[g] = groups_[g].count;
    for (int g = 0; g < kGroups; ++g) FitScanFlags(g);
}

// Three digits with zeros in front: a count of 7 gives "007".
std::string ChannelAllocation::CountText(int group) const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3.3d", Count(group));
    return buf;
}

// The channel total minus the sum of all group counts.
int ChannelAllocation::ChannelsLeft() const { return kChannels - StartOf(groups_, kGroups); }

// The end is clamped to kChannels, so counts summing past the table never read beyond scan_.
bool ChannelAllocation::AnyChannelScans(int group) const {
    const int start = StartOf(groups_, group);
    const int end = std::min(start + Count(group), kChannels);
    for (int n = start; n < end; ++n) {
        if (scan_[static_cast<std::size_t>(n)] != 0) return true;
    }
    return false;
}

// An empty group loses both flags. Flag 1 stays only under the trunk option, and flag 2 only while
// a channel inside the group's current range scans.
void ChannelAllocation::FitScanFlags(int group) {
    GroupEntry& g = groups_[Index(group)];
    if (g.count == 0) g.flag1 = g.flag2 = 0;
    if (g.flag1 && optionType_ != kOptionTrTrunk) g.flag1 = 0;
    if (!AnyChannelScans(group)) g.flag2 = 0;
}

// "NONE" is always item 0, so the list holds one to three items, and an item index means different
// texts for different groups.
std::vector<std::string> ChannelAllocation::ScanItems(int group) const {
    const bool trunk = optionType_ == kOptionTrTrunk;
    const bool scans = AnyChannelScans(group);
    std::vector<std::string> items{kGroupScanTexts[0]};
    if (trunk) items.emplace_back(kGroupScanTexts[1]);
    if (scans) items.emplace_back(kGroupScanTexts[2]);
    // "SCAN QNS" is never offered: both flags come only from an image
    // that holds them, and the combo shows such a group as "NONE".
    return items;
}

// The flags give an index of flag1 + 2 × flag2 into the four texts, which is then looked up among
// the offered items. For example, flag 2 on a non-trunk group with a scanning channel is "SCAN",
// item 1. A value the combo does not offer selects item 0.
int ChannelAllocation::ScanSelection(int group) const {
    const GroupEntry& g = groups_[Index(group)];
    const std::string value = kGroupScanTexts[(g.flag1 ? 1 : 0) + (g.flag2 ? 2 : 0)];
    const auto items = ScanItems(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == value) return static_cast<int>(i);
    }
    return 0;
}

// Disabled for an empty group, and when the only item offered would be "NONE".
bool ChannelAllocation::ScanEnabled(int group) const {
    return Count(group) > 0 && (AnyChannelScans(group) || optionType_ == kOptionTrTrunk);
}

// The index refers to this group's own list, so it is turned back into a flag value by matching
// its text against all four texts; value 2 gives flag1 0 and flag2 1. The chosen group becomes the
// current group.
EditResult ChannelAllocation::ChooseScan(int group, int item) {
    const auto items = ScanItems(group);
    if (item < 0 || item >= static_cast<int>(items.size())) return EditResult::Refused(Tr("not offered"));
    for (int value = 0; value < 4; ++value) {
        if (items[static_cast<std::size_t>(item)] != kGroupScanTexts[value]) continue;
        GroupEntry& g = groups_[Index(group)];
        g.flag1 = static_cast<std::uint8_t>(value & 1);
        g.flag2 = static_cast<std::uint8_t>(value >> 1);
        currentGroup_ = group;
        return {};
    }
    return EditResult::Refused(Tr("not offered"));
}

// Typed and offered texts are both trimmed, so "scan" matches "SCAN    ". The reason given tells a
// disabled combo apart from an item the combo does not offer.
EditResult ChannelAllocation::ChooseScanText(int group, std::string_view text) {
    const auto items = ScanItems(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SameLetters(Trim(text), Trim(items[i]))) return ChooseScan(group, static_cast<int>(i));
    }
    return EditResult::Refused(ScanEnabled(group) ? Tr("not offered for this group")
                                                  : Tr("not offered: no channel of the group scans"));
}

EditResult ChannelAllocation::CommitCount(int group, std::string_view text) {
    if (group < 0 || group >= kGroups) return EditResult::Refused(Tr("no such group"));
    const auto n = ParseChannelCount(text);
    if (!n || *n > kChannels) return EditResult::Refused(Tr("not a channel count from 0 to 200"));
    GroupEntry& g = groups_[static_cast<std::size_t>(group)];
    // The channels held by every other group; the new count must fit beside them.
    const int others = StartOf(groups_, kGroups) - g.count;
    // Set before the room check, so a refused count still selects the group.
    currentGroup_ = group;
    // For example, others 190 and a new count of 15 make 205, which is over 200 and refused with
    // the message id set.
    if (others + *n > kChannels) {
        EditResult r = EditResult::Refused(Tr("too many channels"));
        r.messageId = kMsgTooManyChannels;
        return r;
    }
    EditResult result;
    int count = *n;
    // Some group always holds a channel.
    if (count == 0 && others == 0) {
        count = 1;
        result.kept = "1";
    }
    g.count = static_cast<std::uint8_t>(count);
    // An empty group cannot keep a priority position.
    if (count == 0) g.priority = 0;
    // The other groups' flags stay: a SCAN flag of a group whose scanning
    // channels moved to a neighbour is the user's to change, not ours.
    FitScanFlags(group);
    return result;
}

// A signed number is clamped into 0..200 and committed as text. When the clamp changed it and
// CommitCount set no kept text of its own, kept reports the count taken: "-3" gives "000" while
// other groups hold channels, but "1" when none do. Text that is no number goes to CommitCount,
// which refuses it with its own reason.
EditResult ChannelAllocation::CommitTypedCount(int group, std::string_view text) {
    const auto n = ParseSignedChannelCount(text);
    if (!n) return CommitCount(group, text);
    const int clamped = std::clamp(*n, 0, kChannels);
    EditResult result = CommitCount(group, std::to_string(clamped));
    if (result.accepted && result.kept.empty() && clamped != *n) result.kept = CountText(group);
    return result;
}

EditResult ChannelAllocation::CommitTag(int group, std::string_view text) {
    if (group < 0 || group >= kGroups) return EditResult::Refused(Tr("no such group"));
    const auto tag = FilterText(EditMode::kTag, text);
    // The reason depends on the length: over eight bytes is reported as too long, otherwise as
    // holding characters the radio cannot show.
    if (!tag) {
        return EditResult::Refused(text.size() > 8 ? FillIn(Tr("longer than %1 characters"), {"8"})
                                                   : Tr("holds characters the radio cannot show"));
    }
    // All eight characters: nothing of a longer tag before it stays behind.
    std::string padded = *tag;
    padded.resize(8, ' ');
    groups_[static_cast<std::size_t>(group)].tag = padded;
    return {};
}

void ChannelAllocation::Apply(RadioData& data, Prompter& prompter) const {
    // The image holds the table as it was: the home channel is read there.
    StoreAllToImage(data);
    ScanBlock scan;
    scan.LoadFromImage(data.image, data.channels.groups);

    GroupTable next = groups_;
    // The old and new starts advance together, by the opening count and the new count of each
    // group.
    int oldStart = 0;
    int newStart = 0;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        GroupEntry& group = next[g];
        if (group.priority != 0) {
            // The same absolute channel, if it is still in this group.
            const int channel = oldStart + group.priority - 1;
            const int position = channel - newStart + 1;
            const bool keep = position >= 1 && position <= group.count && channel < kChannels &&
                              data.channels.channels[static_cast<std::size_t>(channel)].Programmed();
            group.priority = keep ? static_cast<std::uint8_t>(position) : 0;
        }
        oldStart += openingCounts_[g];
        newStart += group.count;
    }
    data.channels.groups = next;
    data.cursor.group = currentGroup_;

    const int home = scan.homeChannel;
    // The same home number is checked against the new table. When no group holds it, the message
    // shows the old number and the home is set to 1; the result of that second call is not
    // checked.
    if (!scan.SetHomeChannel(home, next)) {
        prompter.Message(kMsgHomeChannelOutside, std::to_string(home));
        scan.SetHomeChannel(1, next);
    }
    scan.StoreToImage(data.image, next);
    // The key block drops group toggles of groups left without channels.
    PanelKeyBlock keys;
    keys.LoadFromImage(data.image, next);
    keys.StoreToImage(data.image, data.option.type);
    // Runs again after the blocks are stored, so the new table and flags are written into the
    // image as well.
    StoreAllToImage(data);
}

}  // namespace tq47
