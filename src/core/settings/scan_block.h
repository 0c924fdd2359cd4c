// The Scan block: dual watch and resume timers, talk back, revert channel,
// scan beeps and the home channel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

struct ScanBlock {
    std::uint8_t dualWatchTimer = 0;
    std::uint8_t resumeTime1 = 0;
    std::uint8_t resumeTime2 = 0;
    std::uint8_t talkBack = 0;
    std::uint8_t revertChannel = 0;
    std::uint8_t scanEdit = 0;
    std::uint8_t scanBeep = 0;
    std::uint8_t priBeep = 0;
    std::uint8_t homeChannelScan = 0;
    // The home channel counted over the groups in order (1 = the first
    // channel of the first group), and its group 1-10. A damaged image may
    // give numbers past the allocated channels and groups up to 16.
    int homeChannel = 1;
    int homeGroup = 1;

    static std::span<const FieldRow<ScanBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image, const GroupTable& groups);
    // A home channel beyond the allocated channels cannot be placed in a
    // group: its bytes are left as they are.
    void StoreToImage(RadioImage& image, const GroupTable& groups) const;

    // Takes a typed home channel: 0 or below becomes 1; a number beyond the
    // allocated channels (or 200) is refused and the old one kept.
    bool SetHomeChannel(int number, const GroupTable& groups);

    bool operator==(const ScanBlock&) const = default;
};

// "%-3d (Group %-2d)", as the home channel field prints it.
std::string HomeChannelText(const ScanBlock& block);

}  // namespace tq47
