// What Radio > Upload and Download do to the document around the gauge.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/string_table.h"
#include "core/document/demo_document.h"
#include "core/document/document.h"
#include "core/image/data_file.h"
#include "core/image/memory_map.h"
#include "core/link/transfer_job.h"
#include "scripted_prompter.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

class DocumentRadioTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, dir / "bin"};
    std::string file = dir / "plan.tqd";

    void SetUp() override {
        std::filesystem::create_directories(dir / "bin");
        RadioData demo;
        MakeDemoDocument(demo);
        ASSERT_TRUE(WriteDataFile(file, demo.image, demo.txOffset).Ok());
        ASSERT_EQ(doc.OpenDocumentFile(file), OpenResult::kOpened);
    }
    // An edit that only the working objects hold, and a later group current.
    void EditUnstored() {
        doc.Data().channels.channels[2].tag = "UNSTORED";
        doc.SetModifiedFlag();
        SelectGroup(doc.Data(), 3);
    }
};

TEST_F(DocumentRadioTest, UploadThatDidNotRunToItsEndKeepsNameAndEdits) {
    EditUnstored();
    const RadioImage before = doc.Data().image;
    doc.BeforeUpload();
    EXPECT_NE(doc.Data().image, before);  // the edit went into the image
    doc.OnUploadFinished(false);          // cancelled: the image is as it was
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_EQ(doc.Title(), file);
    EXPECT_TRUE(doc.Data().fileLoaded);
    EXPECT_FALSE(doc.Data().uploaded);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Data().channels.channels[2].tag, "UNSTORED");
    EXPECT_EQ(doc.Data().cursor.group, 0);
}

TEST_F(DocumentRadioTest, UploadThatRanToItsEndTakesTheRadiosNameAndFlags) {
    // Successful or not: a failed upload leaves the image but still names
    // the document "<none>".
    EditUnstored();
    doc.BeforeUpload();
    RadioData radio;
    ResetImage(radio);
    doc.Data().image = radio.image;
    doc.OnUploadFinished(true);
    EXPECT_EQ(doc.FileName(), "<none>");
    EXPECT_EQ(doc.Title(), "<none>");
    EXPECT_FALSE(doc.Data().fileLoaded);
    EXPECT_TRUE(doc.Data().uploaded);
    EXPECT_EQ(doc.Data().cursor.group, 0);
    EXPECT_EQ(doc.Data().channels.channels[2].tag, "CHAN-003");
}

TEST_F(DocumentRadioTest, DownloadSendsTheWorkingObjectsAndReloadsAfter) {
    EditUnstored();
    SelectGroup(doc.Data(), 1);
    doc.BeforeDownload();
    RadioData sent;
    sent.image = doc.Data().image;
    sent.fileLoaded = true;
    LoadAllFromImage(sent);
    EXPECT_EQ(sent.channels.channels[2].tag, "UNSTORED");

    // The download clears bytes of the image it sends.
    ClearDownloadClearedBytes(doc.Data().image);
    doc.Data().channels.channels[2].tag = "LOST    ";
    doc.OnDownloadFinished();
    EXPECT_EQ(doc.Data().channels.channels[2].tag, "UNSTORED");
    EXPECT_EQ(doc.Data().cursor.group, 1);
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentRadioTest, DownloadOfADocumentWithoutAlignmentDataAsksFirst) {
    EXPECT_TRUE(doc.BeforeDownload());  // a radio's document: no question
    EXPECT_TRUE(prompter.questions.empty());

    // A new document never came from a radio: sending it would wipe the
    // radio's alignment, so the user decides.
    doc.Data().image = RadioData{}.image;
    ResetImage(doc.Data());
    prompter.answers = {Answer::kNo, Answer::kYes};
    EXPECT_FALSE(doc.BeforeDownload());
    EXPECT_TRUE(doc.BeforeDownload());
    EXPECT_EQ(prompter.questions, (std::vector<int>{kMsgNoAlignmentData, kMsgNoAlignmentData}));

    // Alignment data whose checksum does not add up (a damaged or made-up
    // file) is asked about too; Enter answers No.
    for (std::size_t i = 4; i < 26; ++i) doc.Data().image[i] = static_cast<std::uint8_t>(i);
    prompter.questions.clear();
    prompter.answers = {Answer::kNo, Answer::kYes};
    EXPECT_FALSE(doc.BeforeDownload());
    EXPECT_TRUE(doc.BeforeDownload());
    EXPECT_EQ(prompter.questions, (std::vector<int>{kMsgBadAlignmentChecksum, kMsgBadAlignmentChecksum}));
    EXPECT_TRUE(QuestionDefaultsToNo(kMsgBadAlignmentChecksum));
    EXPECT_TRUE(QuestionDefaultsToNo(kMsgNoAlignmentData));
    EXPECT_FALSE(QuestionDefaultsToNo(kMsgSaveChanges));
}

TEST(AdjustmentWords, ChecksumAndPresence) {
    RadioImage image{};
    EXPECT_FALSE(HasAlignmentData(image));
    for (std::size_t i = 4; i < 26; ++i) image[i] = 0x01;
    StoreAdjustmentChecksum(image);
    EXPECT_EQ(image[3], 0x0B);  // eleven words of 0x0101
    EXPECT_EQ(image[2], 0x0B);
    EXPECT_TRUE(HasAlignmentData(image));
    EXPECT_TRUE(AdjustmentChecksumMatches(image));
    image[5] = 0x02;  // word 2's first byte is its high byte
    EXPECT_EQ(AdjustmentChecksum(image), 0x0C0B);
    EXPECT_FALSE(AdjustmentChecksumMatches(image));
}

TEST(TransferJob, ModesWithAProcedure) {
    for (int mode : {-1, 0, 1, 2, 3, 4, 255}) {
        EXPECT_EQ(HasProcedure(static_cast<TransferMode>(mode)), mode >= 0 && mode <= 3) << mode;
    }
}

}  // namespace
}  // namespace tq47
