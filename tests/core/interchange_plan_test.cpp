// Backups kept without asking, the comparison of two documents, and a plan
// applied to a radio's own document keeping its alignment and identity.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "support/documents.h"
#include "support/temp_dir.h"

#include "core/document/radio_on_lead.h"
#include "core/editor/cell_text.h"
#include "core/editor/column_actions.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/interchange/apply_plan.h"
#include "core/interchange/backups.h"
#include "core/interchange/compare.h"

namespace tq47 {
namespace {

using test::RadioDocument;
using test::TempDir;

// A radio of its own: serial, alignment, hardware, its channels' tuning
// bytes, and a segment table whose one segment spans every frequency (rows
// of 0x55), or none at all.
constexpr std::size_t kSegmentTable = 0x1C05;
RadioData Radio(std::uint8_t serial, std::uint8_t alignment, bool segments = true) {
    RadioData data = RadioDocument(4);
    data.image[ident::kSerialFirst] = serial;
    for (std::size_t i = 4; i < 26; ++i) data.image[i] = static_cast<std::uint8_t>(i * alignment);
    StoreAdjustmentChecksum(data.image);
    data.hardware.squelchDelay = static_cast<std::uint8_t>(5 + alignment % 20);
    data.identification.marketCode = alignment;
    StoreAllToImage(data);
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        data.image[ChannelRecordOffset(n) + rec::kRxTuning] = alignment;
        data.image[ChannelRecordOffset(n) + rec::kTxTuning] = static_cast<std::uint8_t>(alignment + 1);
    }
    for (std::size_t i = 0; i < 11; ++i) {
        data.image[kSegmentTable + 11 * i] = segments && i == 1 ? 1 : 0;  // bounds 0 and 257 MHz
        for (std::size_t j = 0; j < 9 && i < 10; ++j) data.image[kSegmentTable + 11 * i + 2 + j] = 0x55;
    }
    data.fileLoaded = true;
    LoadAllFromImage(data);
    return data;
}

TEST(Backups, NamedBySerialAndTimeTheNewestFiftyKept) {
    TempDir dir;
    const std::string folder = dir / "deep/backups";
    RadioData radio = Radio(0x92, 3);
    const std::time_t start = 1765600000;  // a fixed moment
    std::string first;
    for (int i = 0; i < 53; ++i) {
        const BackupResult b = KeepBackup(radio.image, 0.0, folder, start + i * 60);
        ASSERT_TRUE(b.Ok()) << b.error;
        if (i == 0) first = b.path;
        EXPECT_EQ(std::filesystem::path(b.path).filename().string(), BackupName(radio.image, start + i * 60));
    }
    EXPECT_EQ(BackupName(radio.image, start).rfind(BackupSerial(radio.image) + "-2025", 0), 0u)
        << BackupName(radio.image, start);
    EXPECT_EQ(BackupName(radio.image, start).size(), BackupSerial(radio.image).size() + 20);
    // A second radio's backups are its own.
    const RadioData other = Radio(0x93, 4);
    ASSERT_TRUE(KeepBackup(other.image, 0.0, folder, start).Ok());
    // The same second twice: a second file, not an overwrite.
    const BackupResult again = KeepBackup(other.image, 0.0, folder, start);
    ASSERT_TRUE(again.Ok());
    EXPECT_NE(again.path.find("-2.tqd"), std::string::npos);
    std::size_t mine = 0, theirs = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        (name.rfind(BackupSerial(radio.image) + "-", 0) == 0 ? mine : theirs)++;
    }
    EXPECT_EQ(mine, kBackupsKept);
    EXPECT_EQ(theirs, 2u);
    EXPECT_FALSE(std::filesystem::exists(first));  // the oldest went
    RadioImage back{};
    double tx = 1;
    ASSERT_TRUE(ReadDataFile(again.path, back, tx).Ok());
    EXPECT_EQ(back, other.image);

    // A folder that cannot be made or written: said, nothing thrown.
    test::WriteFileBytes(dir / "file", "x");
    EXPECT_NE(KeepBackup(radio.image, 0.0, dir / "file/backups", start).error.find("cannot create"), std::string::npos);
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0500);
        const BackupResult ro = KeepBackup(radio.image, 0.0, folder, start + 9999);
        EXPECT_NE(ro.error.find("cannot write"), std::string::npos) << ro.error;
        ::chmod(folder.c_str(), 0700);
    }
    EXPECT_NE(KeepBackup(radio.image, 0.0, "", start).error, "");
    // Where they go.
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(BackupFolder(), "/x/data/tq47/backups");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/dealer", 1);
    EXPECT_EQ(BackupFolder(), "/home/dealer/.local/share/tq47/backups");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(CompareDocuments, NamesChannelsFieldsAndTheTxOffset) {
    RadioData a = RadioDocument(4);
    RadioData b = a;
    EXPECT_TRUE(CompareDocuments(a, b).empty());
    b.channels.channels[2].rxFrequency = 15100000;
    b.channels.channels[2].tag = "ROAD    ";
    b.txOffset = 0.6;
    StoreAllToImage(b);
    std::vector<std::string> lines;
    for (const Difference& d : CompareDocuments(a, b)) lines.push_back(DifferenceLine(d));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "channel 3 receive: 150.00000 -> 151.00000"), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TX offset: 5.00000 MHz -> 0.60000 MHz"), lines.end())
        << ::testing::PrintToString(lines);
    const auto diffs = CompareDocuments(a, b);
    const auto tag =
        std::find_if(diffs.begin(), diffs.end(), [](const Difference& d) { return d.where == "channel 3 tag"; });
    ASSERT_NE(tag, diffs.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(tag->second, "'ROAD    '");
}

// Two TX offsets whose usual text is the same are told apart: by the value
// exactly, or by the stored bits when even that is the same.
TEST(CompareDocuments, TxOffsetsThatReadTheSameAreToldApart) {
    auto withBits = [](std::uint64_t bits) {
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    struct Case {
        double first, second;
        const char* line;
    };
    const Case cases[] = {
        {0.0, withBits(1), "TX offset: 0 MHz -> 4.9406564584124654e-324 MHz"},
        {5.0, withBits(0x4014000000000001), "TX offset: 5 MHz -> 5.0000000000000009 MHz"},
        {withBits(0x7FF8000000000001), withBits(0x7FF8000000000002),
         "TX offset: bits 0x7FF8000000000001 -> bits 0x7FF8000000000002"},
        {5.0, 0.6, "TX offset: 5.00000 MHz -> 0.60000 MHz"},
    };
    for (const auto& c : cases) {
        RadioData a = RadioDocument(4);
        RadioData b = a;
        a.txOffset = c.first;
        b.txOffset = c.second;
        const auto diffs = CompareDocuments(a, b);
        ASSERT_EQ(diffs.size(), 1u) << c.line;
        EXPECT_EQ(DifferenceLine(diffs[0]), c.line);
    }
}

// The columns of File > Compare: a field whose name holds ": " stays whole.
TEST(CompareDocuments, FieldNamesStayInTheirColumn) {
    RadioData a = RadioDocument(4);
    RadioData b = a;
    b.image[0x80] ^= 0x01;  // the squelch delay, shown by name
    b.image[0xCD] ^= 0x3F;  // the squelch release code, in its unit
    b.image[0x1B] ^= 0x01;  // the encryption bit, by its declared name
    const auto diffs = CompareDocuments(a, b);
    ASSERT_EQ(diffs.size(), 3u);
    EXPECT_EQ(diffs[0].where, "squelch delay");
    EXPECT_EQ(diffs[1].where, "squelch release time");
    EXPECT_EQ(diffs[1].first, std::to_string(((a.image[0xCD] & 0x3F) + 1) * 5) + " ms");
    EXPECT_EQ(diffs[2].where, "option: encryption device (0x001B bit 0)");
}

TEST(ApplyPlan, TheRadioKeepsItsAlignmentAndIdentityAndTakesThePlan) {
    RadioData plan = Radio(0x91, 7);  // made on another radio
    plan.channels.groups[0].count = 3;
    plan.channels.groups[1].count = 2;
    plan.channels.groups[1].tag = "SITE B  ";
    for (int n = 0; n < 5; ++n) {
        ChannelEntry& c = plan.channels.channels[static_cast<std::size_t>(n)];
        c.SetProgrammed(true);
        c.tag = "PLAN " + std::to_string(n) + "  ";
        c.rxFrequency = 15000000 + 100000 * n;
        c.txFrequency = c.rxFrequency + 60000;
    }
    plan.txOffset = 0.6;
    StoreAllToImage(plan);
    LoadAllFromImage(plan);

    RadioData radio = Radio(0x92, 3);
    const RadioData own = radio;
    const PlanResult r = ApplyPlan(plan, radio);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.notes, std::vector<std::string>{});
    // What belongs to the radio stays the radio's, byte for byte.
    EXPECT_TRUE(std::equal(radio.image.begin() + kIdentBlock, radio.image.end(), own.image.begin() + kIdentBlock));
    EXPECT_TRUE(std::equal(radio.image.begin(), radio.image.begin() + 26, own.image.begin()));
    EXPECT_EQ(radio.identification.serial, own.identification.serial);
    EXPECT_EQ(radio.identification.marketCode, own.identification.marketCode);
    EXPECT_EQ(radio.hardware.squelchDelay, own.hardware.squelchDelay);
    EXPECT_TRUE(AdjustmentChecksumMatches(radio.image));
    // The plan's groups, channels and split.
    EXPECT_EQ(radio.channels.GroupChannelCount(1), 2);
    EXPECT_EQ(radio.channels.groups[1].tag, "SITE B  ");
    EXPECT_EQ(radio.txOffset, 0.6);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(CellText(radio, n, kColTag), CellText(plan, n, kColTag)) << n;
        EXPECT_EQ(CellText(radio, n, kColReceive), CellText(plan, n, kColReceive)) << n;
        EXPECT_EQ(CellText(radio, n, kColTransmit), CellText(plan, n, kColTransmit)) << n;
    }
    // Tuning bytes: from the radio's segment table.
    EXPECT_EQ(radio.channels.channels[1].rxTuning, 0x55);
    EXPECT_EQ(radio.channels.channels[1].txTuning, 0x55);
    EXPECT_EQ(radio.channels.channels[9].rxTuning, 3);  // not programmed: the radio's own
    // A radio whose table holds no segment keeps its own tuning bytes, not the plan's.
    RadioData bare = Radio(0x94, 9, false);
    ASSERT_TRUE(ApplyPlan(plan, bare).Ok());
    EXPECT_EQ(bare.channels.channels[1].rxTuning, 9);
    EXPECT_EQ(bare.channels.channels[1].txTuning, 10);
    EXPECT_EQ(plan.channels.channels[1].rxTuning, 7);
    // The image says what the working objects say.
    RadioData reloaded = radio;
    LoadAllFromImage(reloaded);
    EXPECT_EQ(CellText(reloaded, 3, kColReceive), CellText(plan, 3, kColReceive));

    // A plan of the other band does not fit.
    RadioData uhf = plan;
    ChangeBand(uhf, kBandUhf);
    StoreAllToImage(uhf);
    RadioData untouched = own;
    const PlanResult refused = ApplyPlan(uhf, untouched);
    EXPECT_EQ(refused.error, "the plan is for UHF radios; this radio is VHF");
    EXPECT_EQ(untouched.image, own.image);
    EXPECT_EQ(DocumentSerial(own.image), own.identification.serial);
    EXPECT_EQ(DocumentSerial(test::NewDocument().image), "");
}

TEST(ApplyPlan, APlanForAnotherOptionUnitWarnsAndNamesWhatDoesNotCarryOver) {
    // A TR-Trunk plan: group 1 with QNS, channel 2 with paging code 10.
    RadioData plan = Radio(0x91, 7);
    plan.option.type = kOptionTrTrunk;
    plan.option.StoreToImage(plan.image);
    plan.channels.groups[0].count = 4;
    plan.channels.groups[0].flag1 = 1;
    SetSignallingCode(plan.channels.channels[1], 10, kOptionTrTrunk);
    StoreAllToImage(plan);
    LoadAllFromImage(plan);
    ASSERT_EQ(plan.channels.groups[0].flag1, 1);

    RadioData radio = Radio(0x92, 3);  // no option unit
    const PlanResult r = ApplyPlan(plan, radio);
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings[0], "the plan is for the TR-Trunk option unit; this radio has No and keeps it");
    const auto has = [&r](const std::string& text) {
        return std::find(r.warnings.begin(), r.warnings.end(), text) != r.warnings.end();
    };
    EXPECT_TRUE(has("the scan flags (QNS) of group(s) 1 do not carry over"));
    EXPECT_EQ(radio.option.type, kOptionNone);
    EXPECT_EQ(radio.channels.groups[0].flag1, 0);
    // The radio's own by design is no warning: hardware, market code, serial.
    EXPECT_EQ(r.warnings.size(), 2u) << r.warnings.back();

    // A 2Tone plan: DUTY is a 2Tone column, and the 2Tone Table a 2Tone dialog.
    RadioData twoTone = Radio(0x91, 3);
    twoTone.option.type = kOption2Tone;
    twoTone.option.StoreToImage(twoTone.image);
    twoTone.channels.channels[0].duty = 1;
    StoreAllToImage(twoTone);
    LoadAllFromImage(twoTone);
    RadioData other = Radio(0x92, 3);
    const PlanResult t = ApplyPlan(twoTone, other);
    ASSERT_TRUE(t.Ok()) << t.error;
    std::string all;
    for (const auto& w : t.warnings) all += w + "\n";
    EXPECT_EQ(t.warnings.front(), "the plan is for the 2Tone option unit; this radio has No and keeps it");
    EXPECT_NE(all.find("\nDuty of channel(s) 1 does not carry over\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\nthe 2Tone Table settings do not carry over: this radio's menus have no 2Tone Table\n"),
              std::string::npos)
        << all;

    // The same unit: nothing to warn about.
    RadioData same = Radio(0x92, 3);
    RadioData samePlan = Radio(0x91, 7);
    samePlan.channels.groups[0].count = 4;
    StoreAllToImage(samePlan);
    const PlanResult quiet = ApplyPlan(samePlan, same);
    ASSERT_TRUE(quiet.Ok());
    EXPECT_TRUE(quiet.warnings.empty()) << quiet.warnings.front();
}

}  // namespace
}  // namespace tq47
