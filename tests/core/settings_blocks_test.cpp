// Every settings block against whole images: a load and store touches only
// the block's own bits, storing what was loaded is stable, a new document
// stores back byte for byte, and the field tables agree with the memory map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "core/document/radio_data.h"
#include "core/image/field_table.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

// What loading and storing a block may depend on besides the image.
struct Context {
    GroupTable groups = DefaultGroupTable();
    std::uint32_t firmware = 100;
    int optionType = kOptionNone;
    int toneFormat = kToneFormatStandard;
};

struct BlockCase {
    const char* name;
    std::function<void(std::vector<FieldDecl>&)> decls;
    std::function<void(RadioImage&, Context&)> loadStore;  // load from the image, store back into it
};

template <class Block>
BlockCase Simple(const char* name) {
    return {name, [](auto& out) { Block::AppendDecls(out); }, [](RadioImage& image, Context&) {
                Block block;
                block.LoadFromImage(image);
                block.StoreToImage(image);
            }};
}

std::vector<BlockCase> AllBlocks() {
    return {
        {"option", [](auto& out) { OptionBlock::AppendDecls(out); },
         [](RadioImage& image, Context&) {
             OptionBlock block;
             OptionUnit unit;
             bool changed = false;
             block.LoadFromImage(image, unit, changed);
             block.StoreToImage(image, unit);
         }},
        {"scan", [](auto& out) { ScanBlock::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             ScanBlock block;
             block.LoadFromImage(image, ctx.groups);
             block.StoreToImage(image, ctx.groups);
         }},
        Simple<PowerMiscBlock>("power and misc"),
        {"emergency", [](auto& out) { EmergencyBlock::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             EmergencyBlock block;
             block.LoadFromImage(image, ctx.firmware);
             block.StoreToImage(image);
         }},
        {"panel and key", [](auto& out) { PanelKeyBlock::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             PanelKeyBlock block;
             block.LoadFromImage(image, ctx.groups);
             block.StoreToImage(image, ctx.optionType);
         }},
        Simple<AniBlock>("ani"),
        {"dtmf", [](auto& out) { DtmfBlock::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             DtmfBlock block;
             block.LoadFromImage(image);
             block.StoreToImage(image, ctx.optionType);
         }},
        Simple<DtmfCodes>("dtmf codes"),
        Simple<PagingCodeTable>("paging codes"),
        {"2-tone table", [](auto& out) { TwoToneTable::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             TwoToneTable table;
             table.LoadFromImage(image, ctx.toneFormat);
             table.StoreToImage(image, ctx.toneFormat);
         }},
        {"2tone parameters", [](auto& out) { TwoToneParams::AppendDecls(out); },
         [](RadioImage& image, Context& ctx) {
             TwoToneParams block;
             block.LoadFromImage(image, ctx.optionType);
             block.StoreToImage(image, ctx.optionType);
         }},
    };
}

// The bits a block may write, byte by byte.
RadioImage OwnBits(const BlockCase& block) {
    std::vector<FieldDecl> decls;
    block.decls(decls);
    RadioImage mask{};
    for (const auto& d : decls) {
        for (std::size_t i = d.offset; i < d.offset + d.length; ++i) mask[i] |= d.mask;
    }
    return mask;
}

RadioImage RandomImage(std::mt19937& rng) {
    RadioImage image{};
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : image) b = static_cast<std::uint8_t>(byte(rng));
    return image;
}

Context RandomContext(const RadioImage& image, std::mt19937& rng) {
    static constexpr std::uint32_t kFirmware[] = {0, 100, 139, 140, 153, 154, 199, 200, 9999};
    Context ctx;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        // Unrepaired counts (their sum may pass 200), with some empty groups.
        ctx.groups[g].count = rng() % 3 == 0 ? 0 : image[0x1E + g];
        ctx.groups[g].priority = static_cast<std::uint8_t>(rng() % 4);
    }
    ctx.firmware = kFirmware[rng() % std::size(kFirmware)];
    ctx.optionType = static_cast<int>(rng() % 16);
    ctx.toneFormat = static_cast<int>(rng() % 2);
    return ctx;
}

std::string Differences(const RadioImage& before, const RadioImage& after, const RadioImage& allowed) {
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < before.size(); ++i) {
        if ((before[i] ^ after[i]) & ~allowed[i]) {
            std::snprintf(line, sizeof line, " 0x%03zX: %02X->%02X", i, before[i], after[i]);
            text += line;
        }
    }
    return text;
}

TEST(SettingsRoundTrip, RandomImagesChangeOnlyTheBlocksOwnBitsAndSettle) {
    std::mt19937 rng(4711);
    const auto blocks = AllBlocks();
    const RadioImage none{};
    for (int round = 0; round < 300; ++round) {
        const RadioImage original = RandomImage(rng);
        const Context context = RandomContext(original, rng);
        for (const auto& block : blocks) {
            SCOPED_TRACE(testing::Message() << block.name << ", round " << round);
            Context ctx = context;
            RadioImage once = original;
            block.loadStore(once, ctx);
            EXPECT_EQ(Differences(original, once, OwnBits(block)), "");
            RadioImage twice = once;
            block.loadStore(twice, ctx);
            EXPECT_EQ(Differences(once, twice, none), "") << "storing what was loaded must change nothing";
        }
    }
}

TEST(SettingsRoundTrip, NewDocumentStoresBackByteForByte) {
    RadioData data;
    ResetImage(data);
    for (const auto& block : AllBlocks()) {
        SCOPED_TRACE(block.name);
        Context ctx;
        RadioImage image = data.image;
        block.loadStore(image, ctx);
        EXPECT_EQ(Differences(data.image, image, RadioImage{}), "");
    }
}

TEST(SettingsDefaults, ResetImageStoresEveryBlocksDefaults) {
    RadioData data;
    data.toneFormat = kToneFormatUser;
    data.option.type = kOption2Tone;
    data.channels.groups[0].count = 0;  // the previous document's groups must not matter
    ResetImage(data);
    const auto& image = data.image;
    EXPECT_EQ(data.toneFormat, kToneFormatStandard);
    EXPECT_EQ(data.option.type, kOptionNone);

    const auto loadedEqualsDefaults = [&](auto block, auto load) {
        auto defaults = block;
        defaults.SetDefaults();
        load(block);
        EXPECT_EQ(block, defaults);
    };
    bool changed = false;
    OptionUnit unit;
    loadedEqualsDefaults(OptionBlock{}, [&](auto& b) { b.LoadFromImage(image, unit, changed); });
    loadedEqualsDefaults(ScanBlock{}, [&](auto& b) { b.LoadFromImage(image, DefaultGroupTable()); });
    loadedEqualsDefaults(PowerMiscBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(EmergencyBlock{}, [&](auto& b) { b.LoadFromImage(image, 200); });
    loadedEqualsDefaults(PanelKeyBlock{}, [&](auto& b) { b.LoadFromImage(image, DefaultGroupTable()); });
    loadedEqualsDefaults(AniBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(DtmfBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(DtmfCodes{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(PagingCodeTable{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(TwoToneParams{}, [&](auto& b) { b.LoadFromImage(image, kOption2Tone); });

    // The few defaults with fixed bytes.
    EXPECT_EQ(Read(image, CharRunField{0x200, 8, false}), "SELFTEST");
    EXPECT_EQ(image[0x74], 172) << "MIC gain +3db";
    EXPECT_EQ(image[0x100], 0x8D) << "no pause code: bit 7 and digit D";
    for (std::size_t i = 0x162; i <= 0x175; ++i) EXPECT_EQ(image[i], 0xFF) << "paging byte " << i;
    EXPECT_EQ(image[0x1B], 0x04) << "no option unit; encryption device, DTMF receiver and 16 keypad \"Yes\"";
    EXPECT_EQ(image[0x3C], 0);
    EXPECT_EQ(image[0x3D], 0) << "home channel 1 of group 1";
    for (std::size_t i = 0x62; i <= 0x6B; ++i) EXPECT_EQ(image[i], 0) << "keys and toggles None, byte " << i;
}

// ---- The field tables against the memory map

struct Bits {
    const FieldDecl* decl;
    std::size_t offset;
    std::uint8_t mask;
};

TEST(SettingsFieldTable, FieldsFitTheImageAndOverlapOnlyWhereShared) {
    const auto decls = SettingsFieldTable();
    ASSERT_FALSE(decls.empty());
    std::vector<std::vector<Bits>> byByte(kImageSize);
    for (const auto& d : decls) {
        SCOPED_TRACE(d.name);
        ASSERT_GT(d.length, 0);
        ASSERT_LE(d.offset + d.length, kImageSize);
        ASSERT_NE(d.mask, 0);
        if (d.valueCount > 0 && d.length == 1) {
            const int width = __builtin_popcount(d.mask);
            EXPECT_LE(d.valueCount, 1 << width) << "more values than the bits can hold";
        }
        for (std::size_t i = d.offset; i < d.offset + d.length; ++i) byByte[i].push_back({&d, i, d.mask});
    }
    for (const auto& fields : byByte) {
        for (std::size_t a = 0; a < fields.size(); ++a) {
            for (std::size_t b = a + 1; b < fields.size(); ++b) {
                const auto& x = *fields[a].decl;
                const auto& y = *fields[b].decl;
                if (!(fields[a].mask & fields[b].mask)) continue;
                const bool shared = x.shareGroup && y.shareGroup && std::strcmp(x.shareGroup, y.shareGroup) == 0;
                EXPECT_TRUE(shared) << x.name << " and " << y.name << " overlap at 0x" << std::hex << fields[a].offset;
            }
        }
    }
}

template <class Block>
void CheckRows(std::set<int>& controlIds) {
    for (const auto& row : Block::Fields()) {
        SCOPED_TRACE(row.name);
        const int width = row.place.width + row.high.width;
        if (row.values.Count() > 0) {
            EXPECT_TRUE(row.values.Holds(ShownIndex(row, row.defaultValue)));
            EXPECT_LE(row.values.Count(), 1 << width);
        }
        if (row.codec == Codec::kByteTable) {
            EXPECT_EQ(row.codes.size(), static_cast<std::size_t>(row.values.Count()));
        }
        if (row.control.id) {
            EXPECT_TRUE(controlIds.insert(row.control.id).second) << "control id used twice";
            EXPECT_TRUE(row.control.label && row.control.help);
        }
    }
}

TEST(SettingsFieldTable, DefaultsLieInTheirListsAndControlIdsAreUnique) {
    std::set<int> ids;
    CheckRows<OptionBlock>(ids);
    CheckRows<ScanBlock>(ids);
    CheckRows<PowerMiscBlock>(ids);
    CheckRows<EmergencyBlock>(ids);
    CheckRows<PanelKeyBlock>(ids);
    CheckRows<AniBlock>(ids);
    CheckRows<DtmfBlock>(ids);
    CheckRows<TwoToneParams>(ids);
    CheckRows<DtmfCodes>(ids);
    CheckRows<PagingCodeTable>(ids);
    CheckRows<TwoToneTable>(ids);
    CheckRows<MarketingBlock>(ids);
    for (const auto& k : KeyPlaces()) EXPECT_TRUE(ids.insert(k.control.id).second);
    for (const auto& t : TogglePlaces()) EXPECT_TRUE(ids.insert(t.control.id).second);
}

}  // namespace
}  // namespace tq47
