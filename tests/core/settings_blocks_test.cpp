// Every settings block against whole images: a load and store touches only
// the block's own bits, storing what was loaded is stable, a new document
// stores back byte for byte, and the field tables agree with the memory map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "core/dialogs/dialog_model.h"
#include "core/document/radio_data.h"
#include "core/image/field_table.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

// One line per settings block: the dialog whose model loads and stores it,
// with whatever else the block needs (groups, firmware, option unit, tone
// format) taken from the document's data.
struct BlockCase {
    // Printed through SCOPED_TRACE, so a failing expectation names the block it came from.
    const char* name;
    // Passed to MakeDialogModel, which builds the model for this dialog.
    int dialog;
};

// clang-format off
constexpr BlockCase kBlocks[] = {
    {"hardware parameters", kDlgHardware},
    {"option", kDlgOption},
    {"scan", kDlgScan},
    {"power and misc (Power Saving)", kDlgPowerSaving},
    {"panel and key (Front Panel)", kDlgFrontPanel},
    {"panel and key (Key Function)", kDlgKeyFunction},
    {"emergency", kDlgEmergency},
    {"marketing", kDlgMarketing},
    {"power and misc (Miscellaneous)", kDlgMiscellaneous},
    {"ani", kDlgAni},
    {"dtmf", kDlgDtmf},
    {"dtmf codes", kDlgDtmfCode},
    {"paging codes", kDlgPagingCode},
    {"2tone parameters", kDlgTwoTone},
    {"2-tone table", kDlgTwoToneTable},
};
// clang-format on

// Load from the data, store back into it: OK on an untouched dialog.
void LoadStore(const BlockCase& block, RadioData& data) {
    // A fresh model for each call, so nothing from an earlier block or round carries over. Load
    // must come before Store, because the round-trip tests compare the image after Store with the
    // one Load read.
    const auto model = MakeDialogModel(block.dialog);
    model->Load(data);
    model->Store(data);
}

// The bits a block may write, byte by byte.
RadioImage OwnBits(const BlockCase& block) {
    // Gathers the declarations the model stores and ORs each one's mask into every byte it spans.
    // Fields sharing a byte add up, so masks 0xF0 and 0x0F on one byte give 0xFF.
    std::vector<FieldDecl> decls;
    MakeDialogModel(block.dialog)->AppendStoredFields(decls);
    RadioImage mask{};
    for (const auto& d : decls) {
        for (std::size_t i = d.offset; i < d.offset + d.length; ++i) mask[i] |= d.mask;
    }
    return mask;
}

// Every byte is drawn from the given generator, so a fixed seed gives the same images on every
// run.
RadioImage RandomImage(std::mt19937& rng) {
    RadioImage image{};
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : image) b = static_cast<std::uint8_t>(byte(rng));
    return image;
}

// A random image with random surroundings: the working objects of a new
// document, but groups, firmware, option unit and tone format at random.
RadioData RandomData(std::mt19937& rng) {
    // Values on both sides of the firmware boundaries the rules tests check: 139/140, 153/154 and
    // 199/200.
    static constexpr std::uint32_t kFirmware[] = {0, 100, 139, 140, 153, 154, 199, 200, 9999};
    RadioData data;
    data.image = RandomImage(rng);
    auto& groups = data.channels.groups;
    groups = DefaultGroupTable();
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        // Unrepaired counts (their sum may pass 200), with some empty groups.
        groups[g].count = rng() % 3 == 0 ? 0 : data.image[0x1E + g];
        // Priorities 0 to 3, so some rounds have a priority channel and some have none.
        groups[g].priority = static_cast<std::uint8_t>(rng() % 4);
    }
    // Picked at random from the list above, so each block meets old and new firmware.
    data.identification.firmware = kFirmware[rng() % std::size(kFirmware)];
    // Any of 16 type values, including ones that may be no known unit, to exercise the option-unit
    // rules.
    data.option.type = static_cast<std::uint8_t>(rng() % 16);
    data.toneFormat = static_cast<int>(rng() % 2);
    return data;
}

// XOR finds the changed bits, and AND with the complement of allowed keeps only the forbidden
// ones. For example, before 0x12, after 0x1A and allowed 0x08 gives 0x08 & ~0x08 = 0, so nothing
// is reported; with allowed 0 the byte is listed. An empty result means no forbidden change, and a
// failure prints the offending offsets.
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
    // A fixed seed makes a failing round reproduce exactly.
    std::mt19937 rng(4711);
    // clang-format off
    const RadioImage none{};
    // 300 random documents times the 15 blocks.
    for (int round = 0; round < 300; ++round) {
        const RadioData original = RandomData(rng);
        for (const auto& block : kBlocks) {
            SCOPED_TRACE(testing::Message() << block.name << ", round " << round);
            // Each block starts from the same original, so one block's store never leaks into the
            // next block's check.
            RadioData once = original;
            LoadStore(block, once);
            // The first pass may repair or rewrite the block's own bits, but no other bit.
            EXPECT_EQ(Differences(original.image, once.image, OwnBits(block)), "");
            RadioData twice = once;
            LoadStore(block, twice);
            // The second pass allows no change at all, so a load must read back exactly what the
            // previous store wrote.
            EXPECT_EQ(Differences(once.image, twice.image, none), "") << "storing what was loaded must change nothing";
        }
    }
    // clang-format on
}

TEST(SettingsRoundTrip, NewDocumentStoresBackByteForByte) {
    RadioData data;
    // Reset followed by a full load is the state of a new document.
    ResetImage(data);
    LoadAllFromImage(data);
    for (const auto& block : kBlocks) {
        SCOPED_TRACE(block.name);
        RadioData stored = data;
        LoadStore(block, stored);
        // RadioImage{} allows no bit to change, so every block must reproduce its bytes exactly.
        EXPECT_EQ(Differences(data.image, stored.image, RadioImage{}), "");
        EXPECT_EQ(stored.txOffset, data.txOffset);
        EXPECT_EQ(stored.toneFormat, data.toneFormat);
    }
}

TEST(SettingsDefaults, ResetImageStoresEveryBlocksDefaults) {
    RadioData data;
    // Non-default values set before the reset prove that ResetImage overwrites them.
    data.toneFormat = kToneFormatUser;
    data.option.type = kOption2Tone;
    data.channels.groups[0].count = 0;  // the previous document's groups must not matter
    ResetImage(data);
    const auto& image = data.image;
    EXPECT_EQ(data.toneFormat, kToneFormatStandard);
    EXPECT_EQ(data.option.type, kOptionNone);

    // Compares a defaulted copy of the block with the block loaded from the reset image, so the
    // image must hold exactly each block's defaults.
    const auto loadedEqualsDefaults = [&](auto block, auto load) {
        auto defaults = block;
        defaults.SetDefaults();
        load(block);
        EXPECT_EQ(block, defaults);
    };
    bool changed = false;
    // Used only as the out-parameters that OptionBlock's load requires.
    OptionUnit unit;
    loadedEqualsDefaults(OptionBlock{}, [&](auto& b) { b.LoadFromImage(image, unit, changed); });
    loadedEqualsDefaults(ScanBlock{}, [&](auto& b) { b.LoadFromImage(image, DefaultGroupTable()); });
    loadedEqualsDefaults(PowerMiscBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    // Firmware 200 lies above every boundary that the rules tests check.
    loadedEqualsDefaults(EmergencyBlock{}, [&](auto& b) { b.LoadFromImage(image, 200); });
    loadedEqualsDefaults(PanelKeyBlock{}, [&](auto& b) { b.LoadFromImage(image, DefaultGroupTable()); });
    loadedEqualsDefaults(AniBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(DtmfBlock{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(DtmfCodes{}, [&](auto& b) { b.LoadFromImage(image); });
    loadedEqualsDefaults(PagingCodeTable{}, [&](auto& b) { b.LoadFromImage(image); });
    // Loaded as the 2-tone unit, so its unit-only fields are read as well, not left at zero.
    loadedEqualsDefaults(TwoToneParams{}, [&](auto& b) { b.LoadFromImage(image, kOption2Tone); });
    loadedEqualsDefaults(MarketingBlock{}, [&](auto& b) { b.LoadFromImage(image); });

    // The few defaults with fixed bytes.
    EXPECT_EQ(Read(image, CharRunField{0x200, 8, false}), "SELFTEST");
    EXPECT_EQ(image[0x74], 172) << "MIC gain +3db";
    EXPECT_EQ(image[0x100], 0x8D) << "no pause code: bit 7 and digit D";
    // Twenty bytes from 0x162: ten two-byte paging entries, all empty.
    for (std::size_t i = 0x162; i <= 0x175; ++i) EXPECT_EQ(image[i], 0xFF) << "paging byte " << i;
    EXPECT_EQ(image[0x1B], 0x04) << "no option unit; encryption device, DTMF receiver and 16 keypad \"Yes\"";
    EXPECT_EQ(image[0x3C], 0);
    EXPECT_EQ(image[0x3D], 0) << "home channel 1 of group 1";
    for (std::size_t i = 0x62; i <= 0x6B; ++i) EXPECT_EQ(image[i], 0) << "keys and toggles None, byte " << i;
}

// ---- The field tables against the memory map

struct Bits {
    // Points into the vector returned by SettingsFieldTable, which stays alive for the whole test.
    const FieldDecl* decl;
    std::size_t offset;
    std::uint8_t mask;
};

TEST(SettingsFieldTable, FieldsFitTheImageAndOverlapOnlyWhereShared) {
    const auto decls = SettingsFieldTable();
    ASSERT_FALSE(decls.empty());
    // One list per image byte of the fields that touch it.
    std::vector<std::vector<Bits>> byByte(kImageSize);
    for (const auto& d : decls) {
        SCOPED_TRACE(d.name);
        ASSERT_GT(d.length, 0);
        ASSERT_LE(d.offset + d.length, kImageSize);
        ASSERT_NE(d.mask, 0);
        if (d.valueCount > 0 && d.length == 1) {
            // The field's width is the number of set mask bits. For example, mask 0x70 has 3 bits
            // and holds at most 8 values.
            const int width = __builtin_popcount(d.mask);
            EXPECT_LE(d.valueCount, 1 << width) << "more values than the bits can hold";
        }
        // A field of length n is entered on each of its n bytes, all with the same mask.
        for (std::size_t i = d.offset; i < d.offset + d.length; ++i) byByte[i].push_back({&d, i, d.mask});
    }
    for (const auto& fields : byByte) {
        for (std::size_t a = 0; a < fields.size(); ++a) {
            for (std::size_t b = a + 1; b < fields.size(); ++b) {
                const auto& x = *fields[a].decl;
                const auto& y = *fields[b].decl;
                // Fields with disjoint masks may share a byte, such as 0xF0 and 0x0F.
                if (!(fields[a].mask & fields[b].mask)) continue;
                // An overlap is allowed only when both fields name the same non-null share group.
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
        // A value's bits may be split between a main place and a high place, so the width counts
        // both.
        const int width = row.place.width + row.high.width;
        if (row.values.Count() > 0) {
            // The default goes through ShownIndex before the check, so what must lie in the list
            // is its shown index.
            EXPECT_TRUE(row.values.Holds(ShownIndex(row, row.defaultValue)));
            EXPECT_LE(row.values.Count(), 1 << width);
        }
        if (row.codec == Codec::kByteTable) {
            // A byte-table codec needs exactly one code per listed value.
            EXPECT_EQ(row.codes.size(), static_cast<std::size_t>(row.values.Count()));
        }
        if (row.control.id) {
            // The set is shared across all blocks, so a control id may appear only once in the
            // whole program.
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
    // Key and toggle controls join the same set, so they may not reuse any block's id either.
    for (const auto& k : KeyPlaces()) EXPECT_TRUE(ids.insert(k.control.id).second);
    for (const auto& t : TogglePlaces()) EXPECT_TRUE(ids.insert(t.control.id).second);
}

}  // namespace
}  // namespace tq47
