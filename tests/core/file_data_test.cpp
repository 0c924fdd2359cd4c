// The file data viewer's rules: labels, the hex filter, byte edits in the
// private copy, the owner of a byte, and what OK does to the document.
#include <gtest/gtest.h>

#include <cstdio>

#include "scripted_prompter.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include "core/base/translation.h"
#include "core/document/document.h"
#include "core/document/file_data.h"

namespace tq47 {
namespace {

TEST(FileData, RowsAreLabelledWithRadioAddresses) {
    // 456 rows of 16 bytes each. Rows 0-7 label radio addresses 00000h-00070h, and row 8 onward
    // continues at 1dc00h. Row 455 is 1dc00h + 447×16 = 1f7f0h.
    EXPECT_EQ(kFileDataRows, 456);
    const struct {
        int row;
        const char* label;
    } rows[] = {{0, "00000h"}, {7, "00070h"}, {8, "1dc00h"}, {9, "1dc10h"}, {455, "1f7f0h"}};
    for (const auto& r : rows) EXPECT_EQ(FileDataAddressLabel(r.row), r.label) << r.row;
    EXPECT_EQ(FileDataColumnLabel(0), "00");
    EXPECT_EQ(FileDataColumnLabel(15), "0f");

    RadioImage image{};
    // Each byte holds i×7 modulo 256. Byte 7280 gives 50960 − 199×256 = 16 = 0x10, and byte 7295
    // gives 121 = 0x79.
    for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    const FileDataModel model(image, false);
    EXPECT_EQ(model.CellText(455, 0), "10");   // byte 7280
    EXPECT_EQ(model.CellText(455, 15), "79");  // byte 7295
    // A row or column outside the grid gives empty text rather than a byte.
    EXPECT_EQ(model.CellText(456, 0), "");
    EXPECT_EQ(model.CellText(0, 16), "");
}

TEST(FileData, OnlyHexDigitsStartAnEdit) {
    const struct {
        char typed;
        char starts;
    } keys[] = {{'a', 'A'}, {'F', 'F'}, {'7', '7'}, {'g', 0}, {'G', 0}, {' ', 0}, {'-', 0}, {'\b', 0}};
    // A hex letter is upper-cased to start the edit; any other key gives 0 and starts nothing.
    for (const auto& k : keys) EXPECT_EQ(FileDataStartChar(k.typed), k.starts) << k.typed;
}

TEST(FileData, EditedTextIsOneOrTwoHexDigits) {
    const struct {
        const char* text;
        ByteEdit kind;
        int value;
    } texts[] = {
        {"7", ByteEdit::kValue, 0x07}, {"a5", ByteEdit::kValue, 0xA5}, {"FF", ByteEdit::kValue, 0xFF},
        {"0", ByteEdit::kValue, 0x00}, {"", ByteEdit::kNoChange, 0},   {"G7", ByteEdit::kRefused, 0},
        {"zz", ByteEdit::kRefused, 0}, {"123", ByteEdit::kRefused, 0}, {" 7", ByteEdit::kRefused, 0},
        {"7 ", ByteEdit::kRefused, 0}, {"-1", ByteEdit::kRefused, 0},
    };
    for (const auto& t : texts) {
        // Only one or two hex digits with no spaces or sign count as a value. Empty text means no
        // change.
        const ByteEditResult r = ParseByteText(t.text);
        EXPECT_EQ(r.kind, t.kind) << t.text;
        if (t.kind == ByteEdit::kValue) {
            EXPECT_EQ(r.value, t.value) << t.text;
        }
    }

    RadioImage image{};
    image[0x20] = 0x3C;
    // The second argument makes the copy editable; the view-only case is the next test.
    FileDataModel model(image, true);
    EXPECT_EQ(model.SetCellText(2, 0, "zz"), ByteEdit::kRefused);
    EXPECT_EQ(model.SetCellText(2, 0, ""), ByteEdit::kNoChange);
    EXPECT_EQ(model.CellText(2, 0), "3c");
    // Refused and no-change edits leave the copy unchanged.
    EXPECT_FALSE(model.Changed());
    EXPECT_EQ(model.SetCellText(2, 0, "7"), ByteEdit::kValue);
    EXPECT_EQ(model.CellText(2, 0), "07");
    EXPECT_TRUE(model.Changed());
    EXPECT_EQ(model.SetCellText(2, 0, "3C"), ByteEdit::kValue);
    // Changed compares with the bytes the model was made from, so writing 0x3C back clears it.
    EXPECT_FALSE(model.Changed());                                  // back as it was
    EXPECT_EQ(model.SetCellText(2, 16, "01"), ByteEdit::kRefused);  // past the byte columns
}

TEST(FileData, ViewOnlyOutsideMaintenanceMode) {
    RadioImage image{};
    // With false, every edit is refused and the image stays as given.
    FileDataModel model(image, false);
    EXPECT_FALSE(model.Editable());
    EXPECT_EQ(model.SetCellText(0, 0, "55"), ByteEdit::kRefused);
    EXPECT_EQ(model.Image(), image);
}

TEST(FileData, StatusLineNamesTheOwnerOfTheByte) {
    const FileDataModel model(test::NewDocument().image, true);
    // Converts an image offset into its grid row and column. The status text then shows the radio
    // address of that row, not the offset.
    const auto at = [&](std::size_t offset) {
        return model.StatusText(static_cast<int>(offset / 16), static_cast<int>(offset % 16));
    };
    EXPECT_EQ(at(0x5E).rfind("Address 0005eh: ", 0), 0u) << at(0x5E);
    EXPECT_NE(at(0x5E).find("scan: talk back"), std::string::npos) << at(0x5E);
    // The channel area by channel and record field, at its radio address.
    const std::size_t tagOfChannel12 = ChannelRecordOffset(11) + 24;
    EXPECT_EQ(at(tagOfChannel12).rfind("Address 1dff8h: channel 12: tag", 0), 0u) << at(tagOfChannel12);
    EXPECT_NE(at(ChannelRecordOffset(0)).find("TX off"), std::string::npos);
    EXPECT_EQ(at(kIdentBlock + 0x79).rfind("Address 1f7f9h: ", 0), 0u);
}

// The status line's and the warning's words follow the language; the field
// names (the memory map's keys) and the addresses stay as they are.
TEST(FileData, StatusAndWarningSentencesAreTranslated) {
    // Under the pseudo language every translated sentence is marked, so translated and
    // untranslated parts can be told apart.
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    const FileDataModel model(test::NewDocument().image, true);
    const auto at = [&](std::size_t offset) {
        return model.StatusText(static_cast<int>(offset / 16), static_cast<int>(offset % 16));
    };
    // Replaces the first "%1" and the first "%2" in the text, the same way the status line fills
    // its inserts.
    const auto fill = [](std::string text, const std::string& one, const std::string& two) {
        text.replace(text.find("%1"), 2, one);
        text.replace(text.find("%2"), 2, two);
        return text;
    };
    const std::string address = PseudoTranslate("Address %1: %2");
    const std::string channel = PseudoTranslate("channel %1: %2");
    const struct {
        std::size_t offset;
        std::string shown;
    } cases[] = {
        {ChannelRecordOffset(11) + 24, fill(address, "1dff8h", fill(channel, "12", "tag"))},
        {0x5E, fill(address, "0005eh", model.Owner(0x5E / 16, 0x5E % 16))},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.offset), c.shown);
    EXPECT_NE(at(0x5E).find("scan: talk back"), std::string::npos) << at(0x5E);

    const std::string warning = FileDataRebuiltWarning();
    const std::string prefix = PseudoTranslate(
        "Bytes %1 (group table, group flags, scan planes, channel bitmap) and the channel records are "
        "rebuilt from the channels after OK: edits there last only as far as the channels hold them.");
    // Only the part before "%1" is compared, because the address range filled in there is not
    // translated.
    EXPECT_EQ(warning.substr(0, prefix.find("%1")), prefix.substr(0, prefix.find("%1"))) << warning;
    EXPECT_NE(warning.find("1dd00h-1dd7fh"), std::string::npos) << warning;
    // The language is reset so later tests see the English strings.
    SetLanguage("", "");
    EXPECT_EQ(FileDataRebuiltWarning().rfind("Bytes ", 0), 0u);
}

class FileDataOk : public ::testing::Test {
protected:
    test::ScriptedPrompter prompter;
    test::TempDir dir;
    CTQ47Doc doc{prompter, dir / "bin"};

    void SetUp() override { doc.Data() = test::NewDocument(); }
};

TEST_F(FileDataOk, UnchangedCopyLeavesTheDocumentUnmodified) {
    const RadioImage before = doc.Data().image;
    // An image equal to the document's is not applied: ApplyFileData returns false and no undo
    // step is recorded.
    EXPECT_FALSE(ApplyFileData(doc, before));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FileDataOk, AnEditedByteReachesTheDocumentAsOneUndoableStep) {
    const RadioImage before = doc.Data().image;
    FileDataModel model(before, true);
    // Talk back on (0x5E bit 4), and channel 1's tag starts with "Z" (code 35).
    const std::uint8_t talkBack = static_cast<std::uint8_t>(before[0x5E] | 0x10);
    char text[4];
    // The new byte is written as two lowercase hex digits, the form ParseByteText accepts.
    std::snprintf(text, sizeof text, "%02x", talkBack);
    ASSERT_EQ(model.SetCellText(0x5E / 16, 0x5E % 16, text), ByteEdit::kValue);
    const std::size_t tag = ChannelRecordOffset(0) + 24;
    model.SetCellText(static_cast<int>(tag / 16), static_cast<int>(tag % 16), "23");
    EXPECT_TRUE(ApplyFileData(doc, model.Image()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Data().image[0x5E], talkBack);
    EXPECT_EQ(doc.Data().channels.channels[0].tag.substr(0, 1), "Z");  // the working objects reloaded
    // One undo restores the whole image and clears the modified state, so both byte edits formed a
    // single step.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Data().image, before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(FileDataOk, RebuiltBytesTakeTheirStoredValues) {
    // The channel blank bitmap is rebuilt from the channels: an edit there
    // does not last, and the document is not modified by it.
    const RadioImage before = doc.Data().image;
    RadioImage edited = before;
    // Offset 0x1A0 is row 26, radio address 1dc00h + 18×16 = 1dd20h, inside the rebuilt range
    // 1dd00h-1dd7fh.
    edited[0x1A0] ^= 0xFF;
    // The rebuild writes the stored value back, so the image matches again and ApplyFileData
    // reports no change.
    EXPECT_FALSE(ApplyFileData(doc, edited));
    EXPECT_EQ(doc.Data().image, before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(FileDataRebuiltWarning().find("1dd00h-1dd7fh"), std::string::npos) << FileDataRebuiltWarning();
}

TEST_F(FileDataOk, TheCurrentGroupIsSelectedAgain) {
    // Group 1 holds every channel; the edit moves them all to group 2.
    doc.Data().cursor.group = 0;
    RadioImage edited = doc.Data().image;
    // Bytes 0x1E and 0x1F are set to 0 and 200, which empties group 1. The cursor then moves to
    // group index 1 and channel 0.
    edited[0x1E] = 0;
    edited[0x1F] = 200;
    EXPECT_TRUE(ApplyFileData(doc, edited));
    EXPECT_EQ(doc.Data().channels.groups[0].count, 0);
    EXPECT_EQ(doc.Data().cursor.group, 1);
    EXPECT_EQ(doc.Data().cursor.channel, 0);
}

}  // namespace
}  // namespace tq47
