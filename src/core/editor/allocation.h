// The Channel Allocation/Group Tag dialog's rules: each group's channel
// count, tag and scan flags. Channels never move: a count only moves the
// boundaries of the groups after it. The model works on a copy of the group
// table; OK writes it into the document (priority and home channels kept on
// the same absolute channel where they still can be), Cancel just drops it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prompter.h"
#include "core/base/translation.h"
#include "core/editor/cell_edit.h"

namespace tq47 {

// The dialog's template: its help context is 0x20000 + this.
constexpr int kAllocationDialogTemplate = 129;

// Help lines of the dialog's controls: what the control is, and its keys.
struct HelpLine {
    const char* text;
    const char* keys;
};
inline constexpr HelpLine kCountHelp{N_("Edit Channel Number(1-200)"), N_("<ENTER>")};
inline constexpr HelpLine kTagHelp{N_("Edit Group alpha tag"), N_("<ENTER>")};
inline constexpr HelpLine kScanHelp{N_("Disable/Enable  QNS and Group Scan"), N_("<SELECT>")};

// The label of group g's row: "Grp &1" .. "Grp &9", "Grp 10(&A)".
std::string GroupRowLabel(int group);

// The scan combo's four texts, by flag value (flag 1 + 2 x flag 2).
inline constexpr const char* kGroupScanTexts[4] = {"NONE    ", "QNS     ", "SCAN    ", "SCAN QNS"};

// A channel count as typed: optional spaces and "+", then digits; nothing
// for anything else (a sign "-", letters, no digit). Very long numbers stay
// above 200.
std::optional<int> ParseChannelCount(std::string_view text);
// The same with a "-" sign allowed (a negative count), for the dialog's
// field, which clamps what it reads.
std::optional<int> ParseSignedChannelCount(std::string_view text);

class ChannelAllocation {
public:
    explicit ChannelAllocation(const RadioData& data);

    int Count(int group) const { return groups_[Index(group)].count; }
    std::string CountText(int group) const;  // "%3.3d"
    std::string Tag(int group) const { return groups_[Index(group)].tag; }
    int ChannelsLeft() const;
    int CurrentGroup() const { return currentGroup_; }
    const GroupTable& Groups() const { return groups_; }

    // A typed count: taken when the others leave room for it (0 in the only
    // group with channels gives it 1 channel); refused, with message 6 "Too
    // many channels" when they do not, and when the text is no count from
    // 0 to 200. The group becomes the current group either way. Only that
    // group's scan choice follows its new count: the other groups keep the
    // flags they hold, though their boundaries moved.
    EditResult CommitCount(int group, std::string_view text);
    // A count typed into the dialog's field: a number with a sign is taken
    // into 0..200 (`kept` then says what was taken) and committed as above;
    // text that is no number is refused.
    EditResult CommitTypedCount(int group, std::string_view text);
    // A typed tag: up to 8 of the radio's characters (lower case taken as
    // upper case), stored padded with spaces.
    EditResult CommitTag(int group, std::string_view text);

    // The scan combo of a group: its items, the item of the group's value
    // (0 when the value is not offered), whether it is enabled.
    std::vector<std::string> ScanItems(int group) const;
    int ScanSelection(int group) const;
    bool ScanEnabled(int group) const;
    // Chooses item `item` of the group's scan combo.
    EditResult ChooseScan(int group, int item);
    // The same by text ("NONE", "QNS", "SCAN", "SCAN QNS"; spaces around and
    // case do not matter): refused when the combo does not offer it.
    EditResult ChooseScanText(int group, std::string_view text);

    // OK: counts, tags, flags into the channel table; each priority channel
    // kept when the same absolute channel is still in its group and
    // programmed; the home channel (Scan settings) kept on the same absolute
    // channel, or, when no group holds it any more, moved to the first
    // channel with message 40100; the panel and key block stored again by
    // its own rules; everything stored into the image.
    void Apply(RadioData& data, Prompter& prompter) const;

private:
    static std::size_t Index(int group);
    // What the scan combo may offer the group, and its flags made to fit.
    bool AnyChannelScans(int group) const;
    void FitScanFlags(int group);

    GroupTable groups_{};
    std::array<std::uint8_t, kChannelCount> scan_{};  // scan attribute of each channel
    std::array<int, kGroupCount> openingCounts_{};
    int currentGroup_ = 0;
    int optionType_ = 0;
};

}  // namespace tq47
