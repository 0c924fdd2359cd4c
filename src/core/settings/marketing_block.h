// The Marketing block: the market application code a dealer keeps in the
// radio. The identification object holds the same code and writes it with
// the other working objects; this block is what the Marketing dialog edits.
#pragma once

#include <span>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

struct MarketingBlock {
    int marketCode = 0;  // 0-9999, four BCD digits

    static std::span<const FieldRow<MarketingBlock>> Fields();
    // None: the image layer declares the code.
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    // Writes the code only when the image does not already read as it.
    void StoreToImage(RadioImage& image) const;

    bool operator==(const MarketingBlock&) const = default;
};

}  // namespace tq47
