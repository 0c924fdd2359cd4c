/*
 * Describes the market application code as one BCD row marked as declared by the image layer, and
 * passes every block operation to the generic row walkers, so reset, load and store all go through
 * that single row.
 */
#include "core/settings/marketing_block.h"

#include "core/image/identification.h"

namespace tq47 {
namespace {

using MarketingRow = FieldRow<MarketingBlock>;

// Bytes 0x76-0x77, 0x76 holding the two high digits.
// clang-format off
constexpr MarketingRow kMarketingRows[] = {
    MarketingRow::Bcd({&MarketingBlock::marketCode}, "identification: market application code", ident::kMarketCode,
           {2400, "&Market Application", "Dealer Use Only (for information only)", nullptr, 4, 2,
            IntegerRule(0, 9999, "%-4d")})
        .DeclaredByImageLayer(),
};
// clang-format on

}  // namespace

std::span<const FieldRow<MarketingBlock>> MarketingBlock::Fields() { return kMarketingRows; }

// Adds nothing, because the only row is image-layer declared and this call leaves
// withImageLayerFields false.
void MarketingBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void MarketingBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

void MarketingBlock::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

void MarketingBlock::StoreToImage(RadioImage& image) const { StoreFields(*this, Fields(), image); }

}  // namespace tq47
