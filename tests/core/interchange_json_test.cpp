// The whole document as JSON: byte for byte back from random images, changes
// a person makes in the readable parts going in through the dialogs' and
// the editor's rules, and malformed or hostile text refused by the path of
// its key, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <random>

#include "core/scripted_prompter.h"
#include "support/documents.h"

#include <nlohmann/json.hpp>

#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/interchange/json_document.h"

namespace tq47 {
namespace {

using Json = nlohmann::json;

// Answers every question with yes, drops every message and picks no file, so an import that would
// stop to ask goes on without a person.
class YesPrompter : public Prompter {
public:
    void Message(int, const std::string&) override {}
    Answer Ask(int, const std::string&, Buttons) override { return Answer::kYes; }
    std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
};

// Two thousand random images, a third of them with the flag passed as true, each exported and read
// back into an empty document.
TEST(JsonDocument, RandomImagesComeBackByteForByte) {
    std::mt19937 rng(14);
    YesPrompter prompter;
    const int kImages = test::RandomRounds(2000);
    for (int round = 0; round < kImages; ++round) {
        RadioData data = test::RandomImage(rng, round % 3 == 0);
        // mt19937 yields 32 bits a draw, so two draws make the 64 bits written straight over the
        // offset's double.
        std::uint64_t bits = (std::uint64_t{rng()} << 32) | rng();
        std::memcpy(&data.txOffset, &bits, 8);  // NaN, infinities, negative zero and all
        // One round in four overwrites those bits with the plain 5.0, so an ordinary offset is
        // checked as well as the odd ones.
        if (round % 4 == 0) data.txOffset = 5.0;
        data.fileLoaded = true;
        // The readable parts are loaded from the image first so that the export writes them
        // consistently with the bytes.
        LoadAllFromImage(data);
        const std::string text = ExportJsonDocument(data);
        RadioData back;
        const JsonImportResult r = ImportJsonDocument(text, back, prompter);
        ASSERT_TRUE(r.Ok()) << round << ": " << r.error;
        ASSERT_EQ(back.image, data.image) << round;
        std::uint64_t backBits = 0;
        std::memcpy(&backBits, &back.txOffset, 8);
        ASSERT_EQ(backBits, bits * (round % 4 != 0) + (round % 4 == 0 ? 0x4014000000000000ull : 0)) << round;
        // Empty notes mean nothing the document held was changed on the way in.
        ASSERT_TRUE(r.notes.empty()) << round;
    }
}

TEST(JsonDocument, RandomFilesWithNanOffsetsComeBackByteForByte) {
    // Any 7304 bytes are a data file: random images with every kind of NaN
    // (and the zeros and infinities) as the offset's bytes.
    const std::uint64_t offsets[] = {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull,
                                     0xFFFFFFFFFFFFFFFFull, 0x7FF4DEADBEEF0001ull, 0x8000000000000000ull,
                                     0x7FF0000000000000ull, 0x0000000000000001ull};
    // A fixed seed keeps each run's images the same, so a failing round can be repeated.
    std::mt19937 rng(47);
    YesPrompter prompter;
    for (int round = 0; round < test::RandomRounds(240); ++round) {
        RadioData data = test::RandomImage(rng, round % 2 == 0);
        // The rounds cycle through the eight patterns in order: round 9 takes index 1,
        // 0xFFF8000000000000.
        const std::uint64_t bits = offsets[static_cast<std::size_t>(round) % std::size(offsets)];
        std::memcpy(&data.txOffset, &bits, 8);
        data.fileLoaded = true;
        LoadAllFromImage(data);
        RadioData back;
        const JsonImportResult r = ImportJsonDocument(ExportJsonDocument(data), back, prompter);
        ASSERT_TRUE(r.Ok()) << round << ": " << r.error;
        ASSERT_EQ(back.image, data.image) << round;
        // memcmp rather than ==, because NaN never compares equal to itself and -0.0 equals +0.0.
        ASSERT_EQ(std::memcmp(&back.txOffset, &bits, 8), 0) << round;
        // gtest streams the message only when the assertion fails, and then notes is not empty, so
        // front() has an element.
        ASSERT_TRUE(r.notes.empty()) << round << ": " << r.notes.front();
    }
}

// Checks the export's layout and a sample of its values for a three-channel document.
TEST(JsonDocument, KeysSortedOneItemPerLine) {
    const RadioData data = test::RadioDocument(3);
    const std::string text = ExportJsonDocument(data);
    const Json doc = Json::parse(text);
    EXPECT_EQ(doc["format"], "tq47 document");
    EXPECT_EQ(doc["identification"]["productCode"], "1268h");
    EXPECT_EQ(doc["channels"][0]["Chn"], 1);
    EXPECT_EQ(doc["channels"][0]["Receive"], "150.00000");
    EXPECT_EQ(doc["channels"][3]["Programmed"], false);
    EXPECT_EQ(doc["groups"][0]["Count"], 3);
    EXPECT_EQ(doc["txOffset"]["mhz"], "5.00000");
    EXPECT_TRUE(doc["settings"].contains("MIscellaneous/Default Split")) << doc["settings"].dump(1);
    EXPECT_TRUE(doc["hardware"].contains("Hardware/Freq Band"));
    // A row is 16 bytes shown as two hex digits each with single spaces between: 16 × 2 + 15 = 47
    // characters.
    EXPECT_EQ(doc["image"]["00000"].get<std::string>().size(), 47u);
    // Every line holds at most one item: no line opens two things.
    std::size_t at = 0, lines = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // A line may hold one key's colon. Every four quotes (a quoted key and a quoted value)
        // allow one more, so a colon inside a quoted text is tolerated while two bare pairs on one
        // line are not.
        EXPECT_LE(std::count(line.begin(), line.end(), ':'), 1 + std::count(line.begin(), line.end(), '"') / 4) << line;
        at = end + 1;
        ++lines;
    }
    // More than 5400 lines means at least 27 per channel for 200 channels, so the channels are
    // spread over many lines and not packed.
    EXPECT_GT(lines, 200u * 27u);
}

// A person reads the notes and the refusal: in another language the words
// change, the paths and the values stay as the document has them.
TEST(JsonDocument, NotesAndRefusalsAreTranslatedButKeepPathsAndValues) {
    RadioData data = test::RadioDocument(5);
    StoreAllToImage(data);
    Json doc = Json::parse(ExportJsonDocument(data));
    doc["channels"][1]["TAG"] = "road 2";
    // Copied before the bad Receive goes in, so doc keeps only the TAG change and yields a note,
    // not a refusal.
    Json refused = doc;
    refused["channels"][0]["Receive"] = "450.0";
    YesPrompter prompter;
    RadioData back;
    // The pseudo language is set only around the two imports and reset before any assertion, so a
    // failure cannot leave later tests in it.
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    const JsonImportResult noted = ImportJsonDocument(doc.dump(), back, prompter);
    const JsonImportResult failed = ImportJsonDocument(refused.dump(), back, prompter);
    ASSERT_TRUE(SetLanguage("", {}));
    ASSERT_EQ(noted.notes.size(), 1u);
    EXPECT_EQ(noted.notes[0],
              FillIn(PseudoTranslate("%1: %2 stored as %3"), {"channels[1].TAG", "'road 2'", "'ROAD 2  '"}));
    EXPECT_NE(failed.error.find("channels[0].Receive: '450.0' "), std::string::npos) << failed.error;
    EXPECT_NE(failed.error.find("(VHF 134.00000"), std::string::npos) << failed.error;
    // The English word "refused" must not appear, proving the refusal's words went through the
    // translation.
    EXPECT_EQ(failed.error.find("refused"), std::string::npos) << failed.error;
}

// A broken document's error: the words in the chosen language, the path,
// the keys and the values as the document has them.
TEST(JsonDocument, StructuralErrorsAreTranslatedButKeepPathsAndValues) {
    RadioData data = test::RadioDocument(5);
    StoreAllToImage(data);
    const Json good = Json::parse(ExportJsonDocument(data));
    // Each case edits a copy of a good document and names the path and English template its error
    // must carry.
    struct Case {
        std::function<void(Json&)> edit;
        const char* path;
        const char* english;  // the template
        std::vector<std::string> inserts;
    };
    const Case cases[] = {
        {[](Json& d) { d["channels"][0]["Nope"] = "1"; }, "channels[0].Nope", "unknown key", {}},
        {[](Json& d) { d["groups"][0]["Priority"] = 77; },
         "groups[0].Priority",
         "read only (a priority channel is the channels' Pri column)",
         {}},
        {[](Json& d) { d["channels"][0]["Chn"] = 99; },
         "channels[0].Chn",
         "read only (a channel's number is its place in the list)",
         {}},
        {[](Json& d) { d["version"] = 99; },
         "version",
         "this program reads version %1",
         {std::to_string(kJsonDocumentVersion)}},
        {[](Json& d) { d["format"] = "other"; }, "format", "not a tq47 document ('%1')", {kJsonDocumentFormat}},
        {[](Json& d) { d["txOffset"]["mhz"] = "abc"; },
         "txOffset.mhz",
         "%1 is no TX offset (-99.9 to 99.9 MHz)",
         {"'abc'"}},
        {[](Json& d) { d["groups"] = Json::array(); },
         "groups",
         "should be an array of %1 groups",
         {std::to_string(kGroupCount)}},
    };
    YesPrompter prompter;
    // Every case runs once in English (the empty name) and once in the pseudo language.
    for (const std::string language : {"", "pseudo"}) {
        ASSERT_TRUE(SetLanguage(language, {}));
        for (const Case& c : cases) {
            Json doc = good;
            c.edit(doc);
            RadioData back;
            const JsonImportResult r = ImportJsonDocument(doc.dump(), back, prompter);
            const std::string words =
                language.empty() ? FillIn(c.english, c.inserts) : FillIn(PseudoTranslate(c.english), c.inserts);
            // The whole error must match: path, a colon and space, then the filled-in template.
            EXPECT_EQ(r.error, std::string(c.path) + ": " + words) << language;
        }
        // A nested word: the type named is translated, the parser's stays.
        Json doc = good;
        // A string where an object belongs gives a nested message: the expected type is
        // translated, while "string" comes from the JSON type name and stays.
        doc["image"] = "x";
        RadioData back;
        const std::string type = language.empty() ? "an object" : PseudoTranslate("an object");
        EXPECT_EQ(
            ImportJsonDocument(doc.dump(), back, prompter).error,
            "image: " + FillIn(language.empty() ? "should be %1, not %2" : PseudoTranslate("should be %1, not %2"),
                               {type, "string"}));
    }
    // Restores English whatever happened in the loop.
    SetLanguage("", {});
}

// Readable edits must go in as the dialogs and editor would take them, with a note for each text
// stored differently from how it was typed.
TEST(JsonDocument, ChangesInTheReadablePartsGoInByTheRules) {
    RadioData data = test::RadioDocument(5);
    StoreAllToImage(data);
    Json doc = Json::parse(ExportJsonDocument(data));
    doc["channels"][1]["TAG"] = "road 2";
    doc["channels"][1]["Receive"] = "151.0031";  // snapped, and TX follows it
    doc["channels"][7]["Programmed"] = true;
    doc["groups"][0]["Tag"] = "fleet";
    doc["settings"]["MIscellaneous/Default Split"] = "0.6";
    YesPrompter prompter;
    RadioData back;
    JsonImportResult r = ImportJsonDocument(doc.dump(), back, prompter);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(CellText(back, 1, kColTag), "ROAD 2  ");
    EXPECT_EQ(CellText(back, 1, kColReceive), "151.00500");
    // In units of 10 Hz: the new receive 151.00500 MHz plus the new 0.6 MHz split gives 151.60500
    // MHz, that is 15160500, so the setting was applied before the channel.
    EXPECT_EQ(back.channels.channels[1].txFrequency, 15160500);  // the new split, applied first (TX stays off)
    EXPECT_TRUE(back.channels.channels[7].Programmed());
    EXPECT_EQ(back.channels.groups[0].tag, "FLEET   ");
    // Notes come groups before channels, and Receive before TAG within a channel; the Programmed
    // flag and the split kept their values, so they add none.
    EXPECT_EQ(r.notes, (std::vector<std::string>{"groups[0].Tag: 'fleet' stored as 'FLEET'",
                                                 "channels[1].Receive: '151.0031' stored as '151.00500'",
                                                 "channels[1].TAG: 'road 2' stored as 'ROAD 2  '"}));
    // What was stored is what the image says.
    RadioData reloaded = back;
    // Loading the readable parts again from the image shows the bytes themselves hold the snapped
    // frequency.
    LoadAllFromImage(reloaded);
    EXPECT_EQ(CellText(reloaded, 1, kColReceive), "151.00500");
}

// Values the import alters get a note; values that only match a column's own text, after spaces or
// formatting, are taken without one.
TEST(JsonDocument, EachValueKeptOtherwiseIsNotedAndTheColumnsOwnTextsAreTaken) {
    RadioData data = test::RadioDocument(5);
    StoreAllToImage(data);
    Json doc = Json::parse(ExportJsonDocument(data));
    doc["settings"]["MIscellaneous/Default Split"] = "0.6";  // shown as "0.6   MHz": the same
    doc["settings"]["Power Saving/Beep Level"] = "999";      // clamped to the edit's range
    doc["groups"][1]["Count"] = 0;                           // group 2 had none: unchanged
    doc["groups"][0]["Scan"] = "none";
    doc["channels"][2]["Type"] = "CTCSS";
    doc["channels"][2]["Dec"] = "67.0";  // the column shows " 67.0"
    doc["channels"][2]["SQ"] = " +3 ";
    YesPrompter prompter;
    RadioData back;
    // A UTF-8 byte order mark and two-space indentation in front of the same JSON must not change
    // how it is read.
    const JsonImportResult r = ImportJsonDocument("\xEF\xBB\xBF" + doc.dump(2), back, prompter);
    ASSERT_TRUE(r.Ok()) << r.error;
    // Only the clamp of 999 to 32 and the upper-casing of 'none' are noted; the Dec, SQ and split
    // texts are accepted silently.
    EXPECT_EQ(r.notes, (std::vector<std::string>{"settings.Power Saving/Beep Level: '999' stored as '32'",
                                                 "groups[0].Scan: 'none' stored as 'NONE'"}));
    EXPECT_EQ(CellText(back, 2, kColDecode), " 67.0");
    EXPECT_EQ(CellText(back, 2, kColSquelch), "+3");
    // What was taken reads back with nothing to note.
    RadioData again;
    // What the first import stored must export and import again with no notes and an identical
    // image.
    const JsonImportResult second = ImportJsonDocument(ExportJsonDocument(back), again, prompter);
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_TRUE(second.notes.empty());
    EXPECT_EQ(again.image, back.image);
}

// Each bad text must fail with a message beginning as expected, leaving the target document's
// image as it was.
TEST(JsonDocument, MalformedAndHostileTextIsRefusedByItsPath) {
    const std::string good = ExportJsonDocument(test::RadioDocument(2));
    // Every edited case starts from a freshly parsed copy of the good export, so no edit leaks
    // into another case.
    const auto edited = [&](auto change) {
        Json doc = Json::parse(good);
        change(doc);
        return doc.dump();
    };
    // clang-format off
    const struct {
        // The whole input handed to the import, from empty text to 17 MiB strings and a 5000-byte
        // value whose stray control character sits at column 5008 (seven characters of {"a": "
        // before it).
        std::string text;
        // The message is matched only up to this length, so any detail after it may vary.
        std::string error;  // the start of the message
    } cases[] = {
        {"", "not JSON: "},
        {"{\"format\": ", "not JSON: "},
        {"[1, 2]", "(top): should be an object"},
        {"{\"format\": \"tq47 document\", \"version\": 1e400}", "not JSON: "},
        {std::string("{\"format\": \"\xff\xfe\"}"), "not JSON: "},
        {std::string(100, '[') + std::string(100, ']'), "line 1: nested deeper than a document is (16 levels)"},
        {"{\"a\": \"" + std::string(5000, 'a') + "\x01\"}", "not JSON: parse error at line 1, column 5008: syntax error while parsing value - invalid string: control character U+0001 (SOH) must be escaped to \\u0001; last read: '\"" + std::string(79, 'a') + "...'"},
        {"{\"a\": \"" + std::string(17u << 20, 'x') + "\"}", "larger than a document can be (16 MB)"},
        {edited([](Json& d) { d["format"] = "something else"; }), "format: not a tq47 document"},
        {edited([](Json& d) { d["version"] = 1e300; }), "version: should be a whole number, not number"},
        {edited([](Json& d) { d["version"] = 2; }), "version: this program reads version 1"},
        {edited([](Json& d) { d.erase("image"); }), "image: missing"},
        {edited([](Json& d) { d["image"]["1DC80"] = 5; }), "image.1DC80: should be a string, not number"},
        {edited([](Json& d) { d["image"]["1DC80"] = "00 11"; }), "image.1DC80: should be 16 bytes in hex"},
        {edited([](Json& d) { d["image"]["99999"] = "00"; }), "image.99999: no row of the image has this address"},
        {edited([](Json& d) { d["txOffset"]["bytes"] = "zz"; }), "txOffset.bytes: should be 8 bytes in hex"},
        {edited([](Json& d) { d["txOffset"]["mhz"] = "1e400"; }), "txOffset.mhz: '1e400' is no TX offset"},
        {edited([](Json& d) { d["identification"]["serial"] = "X"; }), "identification.serial: read only"},
        {edited([](Json& d) { d["settings"]["Nonsense/Key"] = "1"; }), "settings.Nonsense/Key: unknown key"},
        {edited([](Json& d) { d["settings"]["MIscellaneous/Default Split"] = 7; }), "settings.MIscellaneous/Default Split: should be a string"},
        {edited([](Json& d) { d["groups"][2]["Count"] = 500; }), "groups[2].Count: '500' refused"},
        {edited([](Json& d) { d["groups"][2]["Priority"] = 1; }), "groups[2].Priority: read only"},
        {edited([](Json& d) { d["groups"] = Json::object(); }), "groups: should be an array of 10 groups"},
        {edited([](Json& d) { d["channels"][0]["Receive"] = "abc"; }), "channels[0].Receive: 'abc' refused: holds characters a frequency cannot"},
        {edited([](Json& d) { d["channels"][0]["Receive"] = Json::array({1}); }), "channels[0].Receive: should be a string"},
        {edited([](Json& d) { d["channels"][0]["Chn"] = 7; }), "channels[0].Chn: read only"},
        {edited([](Json& d) { d["channels"][0]["Programmed"] = "yes"; }), "channels[0].Programmed: should be true or false"},
        {edited([](Json& d) { d["groups"][1]["Count"] = "5"; }), "groups[1].Count: should be a whole number"},
        {edited([](Json& d) { d["channels"][0]["Bogus"] = "1"; }), "channels[0].Bogus: unknown key"},
        {edited([](Json& d) { d["channels"].erase(3); }), "channels: should be an array of 200 channels"},
        // A band change would make a blank document of the other band.
        {edited([](Json& d) { d["hardware"]["Hardware/Freq Band"] = "UHF"; }), "hardware.Hardware/Freq Band: the band is the image's (VHF); a document does not change it"},
        // Out of band is refused, as the CSV import refuses it, not clamped.
        {edited([](Json& d) { d["channels"][0]["Receive"] = "450.0"; }), "channels[0].Receive: '450.0' refused: outside the radio's band (VHF 134.00000 to 174.00000 MHz)"},
        {edited([](Json& d) { d["channels"][1]["Transmit"] = "100"; }), "channels[1].Transmit: '100' refused: outside the radio's band"},
        // A value named in a message: NUL escaped, cut to 80 bytes.
        {edited([](Json& d) { d["channels"][0]["TAG"] = std::string("A\0B", 3); }), "channels[0].TAG: 'A\\x00B' refused"},
        {edited([](Json& d) { d["channels"][0]["TAG"] = std::string(500, 'Q'); }), "channels[0].TAG: '" + std::string(80, 'Q') + "...' refused: longer than 8 characters"},
        {edited([](Json& d) { d["txOffset"]["mhz"] = std::string("1\0", 2) + std::string(300, '9'); }), "txOffset.mhz: '1\\x00" + std::string(78, '9') + "...' is no TX offset"},
        {edited([](Json& d) { d["settings"]["Option/LCD Display"] = std::string("x\0y", 3); }), "settings: 'x\\x00y' is not one of Option/LCD Display's items"},
        {edited([](Json& d) { d["channels"][0][std::string("K\0", 2)] = "1"; }), "channels[0].K\\x00: unknown key"},
    };
    // clang-format on
    YesPrompter prompter;
    // Each case gets its own fresh one-channel document, so a partly applied document from one
    // case cannot affect the next.
    for (const auto& c : cases) {
        RadioData data = test::RadioDocument(1);
        const RadioImage before = data.image;
        const JsonImportResult r = ImportJsonDocument(c.text, data, prompter);
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.text.substr(0, 80);
        // Escaped NULs in values and keys must never reach the message as raw bytes.
        EXPECT_EQ(r.error.find('\0'), std::string::npos) << r.error;
        // Long values are cut to 80 bytes in messages, so even the 17 MiB case keeps its error
        // under 400 bytes.
        EXPECT_LT(r.error.size(), 400u) << r.error;
        // A refused document must leave the target's image byte for byte as it was before the
        // import.
        EXPECT_EQ(data.image, before);
    }
}

}  // namespace
}  // namespace tq47
