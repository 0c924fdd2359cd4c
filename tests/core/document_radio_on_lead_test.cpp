// The radio on the lead against the document going into it: the other-radio
// check with its question, and what the radio holds after the download.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/base/string_table.h"
#include "core/document/radio_on_lead.h"
#include "core/image/identification.h"
#include "core/image/memory_map.h"
#include "scripted_prompter.h"
#include "support/documents.h"

namespace tq47 {
namespace {

RadioImage OtherRadio(const RadioImage& own) {
    RadioImage other = own;
    other[ident::kSerialFirst] = static_cast<std::uint8_t>(other[ident::kSerialFirst] ^ 0x10);
    return other;
}

TEST(RadioOnLead, AnotherRadioIsAskedAboutOrRefused) {
    const RadioImage own = test::RadioDocument().image;
    const RadioImage other = OtherRadio(own);
    const RadioImage fresh = test::NewDocument().image;  // no identification block: for any radio
    const std::string ownSerial = SerialNumberFromImage(own);
    const std::string otherSerial = SerialNumberFromImage(other);
    ASSERT_NE(ownSerial, otherSerial);
    ASSERT_EQ(DocumentSerial(fresh), "");

    struct Case {
        const char* name;
        const RadioImage& document;
        const RadioImage& radio;
        bool prompter;                 // a prompter to ask, else the check refuses
        std::optional<Answer> answer;  // the answer to the question, when one is asked
        bool go;
        bool other;
        std::string documentSerial;
    };
    const Case cases[] = {
        {"the document's own radio", own, own, true, std::nullopt, true, false, ownSerial},
        {"another radio, Yes", own, other, true, Answer::kYes, true, true, ownSerial},
        {"another radio, No", own, other, true, Answer::kNo, false, true, ownSerial},
        {"another radio, no one to ask: refused", own, other, false, std::nullopt, false, true, ownSerial},
        {"a new document goes into any radio", fresh, other, true, std::nullopt, true, false, ""},
        {"a new document, no one to ask", fresh, own, false, std::nullopt, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedPrompter prompter;
        if (c.answer) prompter.answers = {*c.answer};
        const RadioOnLead r = CheckRadioOnLead(c.document, c.radio, c.prompter ? &prompter : nullptr);
        EXPECT_EQ(r.go, c.go);
        EXPECT_EQ(r.other, c.other);
        EXPECT_EQ(r.documentSerial, c.documentSerial);
        EXPECT_EQ(r.radioSerial, SerialNumberFromImage(c.radio));
        EXPECT_EQ(prompter.questions, c.answer ? std::vector<int>{kMsgOtherRadioAsk} : std::vector<int>{});
        EXPECT_TRUE(prompter.answers.empty());
    }
}

TEST(RadioOnLead, ExpectedImageIsWhatTheDownloadLeaves) {
    RadioImage own = test::RadioDocument().image;
    for (const std::size_t at : {kDownloadClearedBytes.first, kDownloadClearedBytes.last}) own[at] = 0x5A;
    RadioImage fresh = test::NewDocument().image;
    fresh[kDownloadClearedBytes.first] = 0x33;
    // The radio before the download: its own identification block and
    // channels the document does not have.
    RadioImage radio = OtherRadio(test::RadioDocument(3).image);
    radio[kIdentBlock + 0x10] = 0xC3;  // factory tuning of its own
    radio[kDownloadClearedBytes.last] = 0x77;

    struct Case {
        const char* name;
        const RadioImage& document;
        bool radioIdent;  // the radio keeps its identification block
    };
    const Case cases[] = {
        {"a document from a radio sends its own block", own, false},
        {"a new document: the radio keeps its own block", fresh, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RadioImage expected = ExpectedRadioImage(c.document, radio);
        for (std::size_t i = 0; i < kImageSize; ++i) {
            SCOPED_TRACE(i);
            const bool cleared = i >= kDownloadClearedBytes.first && i <= kDownloadClearedBytes.last;
            const bool ident = i >= kIdentBlock && i < kIdentBlock + kBlockSize;
            const std::uint8_t want = cleared ? 0 : (ident && c.radioIdent ? radio[i] : c.document[i]);
            ASSERT_EQ(expected[i], want);
        }
    }
}

}  // namespace
}  // namespace tq47
