// The channels as rows of texts and the forms they are written in, which the
// command line, the clipboard and the report share.
#include <gtest/gtest.h>

#include "support/documents.h"

#include "core/base/text.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_rows.h"

namespace tq47 {
namespace {

using test::NewDocument;

// The header is Chn, Group and Programmed, then the export name of each grid column from 1 up, so
// header entry c+2 belongs to grid column c. A size of 27 therefore requires kGridColumnCount to
// be 25.
TEST(ChannelRows, HeaderAndRowsFollowTheGridColumns) {
    const TextRow header = ChannelRowHeader();
    ASSERT_EQ(header.size(), 27u);
    EXPECT_EQ(header[0], "Chn");
    EXPECT_EQ(header[1], "Group");
    EXPECT_EQ(header[2], "Programmed");
    for (int c = 1; c < kGridColumnCount; ++c) EXPECT_EQ(header[c + 2], ColumnInfo(c).exportName) << c;

    RadioData data = NewDocument();
    // Groups are laid out in order: group 1 takes channels 1 to 3, group 2 takes none, and group 3
    // takes channels 4 and 5. Channel 6 is in no group, so its Group cell is empty.
    data.channels.groups[0].count = 3;
    data.channels.groups[2].count = 2;
    data.channels.channels[4].SetProgrammed(true);
    const auto all = ChannelRows(data);
    // There is one row for each of the 200 channels, whether or not a group holds it.
    ASSERT_EQ(all.size(), 200u);
    // clang-format off
    const struct {
        int channel;
        const char* chn;
        const char* group;
        const char* programmed;
    } rows[] = {{0, "  1", "1", "1"}, {3, "  4", "3", "0"}, {4, "  5", "3", "1"}, {5, "  6", "", "0"}};
    // clang-format on
    for (const auto& r : rows) {
        const TextRow& row = all[r.channel];
        ASSERT_EQ(row.size(), header.size());
        // Chn is the 1-based channel number, right-aligned to three characters.
        EXPECT_EQ(row[0], r.chn);
        EXPECT_EQ(row[1], r.group) << r.channel;
        EXPECT_EQ(row[2], r.programmed) << r.channel;
        for (int c = 1; c < kGridColumnCount; ++c) EXPECT_EQ(row[c + 2], CellText(data, r.channel, c)) << c;
    }
    // The group argument is a 0-based index. Index 2 is group 3, whose rows start at channel 4;
    // index 5 holds no channels and gives no rows.
    const auto group3 = ChannelRows(data, 2);
    ASSERT_EQ(group3.size(), 2u);
    EXPECT_EQ(group3[0][0], "  4");
    EXPECT_TRUE(ChannelRows(data, 5).empty());
}

// Quotes are added only for a comma, a double quote, CR or LF, and inner quotes are doubled.
// Spaces, semicolons and UTF-8 bytes stay bare.
TEST(ChannelRows, CsvQuotesOnlyWhereNeeded) {
    // clang-format off
    const struct {
        const char* in;
        const char* out;
    } fields[] = {
        {"", ""},
        {"CHAN-001", "CHAN-001"},
        {"  P ", "  P "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\r", "\"cr\r\""},
        {"caf\xc3\xa9;", "caf\xc3\xa9;"},
    };
    // clang-format on
    for (const auto& f : fields) EXPECT_EQ(CsvField(f.in), f.out) << f.in;

    // Every line, the last included, ends in CRLF, and the header is written even when there are
    // no rows.
    EXPECT_EQ(RowsAsCsv({"Chn", "TAG"}, {{"  1", "A,B"}, {"  2", ""}}), "Chn,TAG\r\n  1,\"A,B\"\r\n  2,\r\n");
    EXPECT_EQ(RowsAsCsv({"Chn"}, {}), "Chn\r\n");
}

TEST(ChannelRows, JsonEscapesAndTypesItsValues) {
    // clang-format off
    const struct {
        const char* in;
        const char* out;
    } strings[] = {
        {"", "\"\""},
        {"CHAN-001", "\"CHAN-001\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\\u0009here\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"caf\xc3\xa9 \x7f", "\"caf\xc3\xa9 \x7f\""},
    };
    // clang-format on
    for (const auto& s : strings) EXPECT_EQ(JsonString(s.in), s.out) << s.in;

    const TextRow header = {"Chn", "Group", "Programmed", "TAG"};
    // Group becomes a number, or null when empty, and Programmed "1"/"0" becomes true/false. Chn
    // and TAG stay strings.
    EXPECT_EQ(RowsAsJson(header, {{"  1", "2", "1", "A\"B"}, {"  2", "", "0", ""}}),
              "[\n"
              "  {\"Chn\": \"  1\", \"Group\": 2, \"Programmed\": true, \"TAG\": \"A\\\"B\"},\n"
              "  {\"Chn\": \"  2\", \"Group\": null, \"Programmed\": false, \"TAG\": \"\"}\n"
              "]\n");
    EXPECT_EQ(RowsAsJson(header, {}), "[]\n");
}

TEST(ChannelRows, TableAlignsColumnsWithoutTrailingSpaces) {
    // Each column is padded to its widest cell plus two spaces. The padding of the last non-empty
    // cell is dropped, so no line ends in spaces.
    EXPECT_EQ(RowsAsTable({"Chn", "TAG", "SQ"}, {{"  1", "LONGTAG", ""}, {"200", "X", "+3"}}),
              "Chn  TAG      SQ\n"
              "  1  LONGTAG\n"
              "200  X        +3\n");
}

}  // namespace
}  // namespace tq47
