// Undo and redo of the document's data: the stack of whole-data steps, its
// clean state that the modified flag follows, and what clears it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "scripted_prompter.h"
#include "support/documents.h"

#include "core/document/document.h"
#include "core/editor/cell_text.h"
#include "core/editor/column_actions.h"
#include "core/editor/editing_step.h"
#include "core/image/data_file.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

RadioData State(const char* tag) {
    RadioData data = test::NewDocument();
    data.channels.channels[0].tag = tag;
    StoreAllToImage(data);
    return data;
}

TEST(UndoStack, StepsBackAndForthWithTheCleanState) {
    UndoStack stack;
    EXPECT_TRUE(stack.IsClean());
    EXPECT_EQ(stack.Undo(), nullptr);
    stack.Push(State("A"), State("B"));
    stack.Push(State("B"), State("C"));
    EXPECT_FALSE(stack.IsClean());
    stack.SetClean();  // saved at C
    ASSERT_NE(stack.Undo(), nullptr);
    EXPECT_FALSE(stack.IsClean());
    const RadioData* a = stack.Undo();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->channels.channels[0].tag, "A");
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_EQ(stack.Redo()->channels.channels[0].tag, "B");
    EXPECT_EQ(stack.Redo()->channels.channels[0].tag, "C");
    EXPECT_TRUE(stack.IsClean());
    EXPECT_FALSE(stack.CanRedo());

    // A new step after undoing drops the saved state's branch for good.
    stack.Undo();
    stack.Push(State("B"), State("D"));
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_FALSE(stack.IsClean());
    stack.Undo();
    EXPECT_FALSE(stack.IsClean());

    // The oldest steps go beyond the limit; a clean state among them is lost.
    UndoStack full;
    for (std::size_t i = 0; i < UndoStack::kLimit + 5; ++i) full.Push(State("X"), State("Y"));
    EXPECT_EQ(full.Count(), UndoStack::kLimit);
    while (full.CanUndo()) full.Undo();
    EXPECT_FALSE(full.IsClean());
}

TEST(UndoStack, SameFileContentsComparesTheOffsetsBytes) {
    RadioData a = State("A");
    RadioData b = a;
    a.txOffset = b.txOffset = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(SameFileContents(a, b));
    b.txOffset = 5.0;
    EXPECT_FALSE(SameFileContents(a, b));
    b = a;
    b.image[0x300] ^= 1;
    EXPECT_FALSE(SameFileContents(a, b));
}

struct DocumentUndo : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    CTQ47Doc doc{prompter, dir / "bin"};
    std::string file;

    void SetUp() override {
        std::filesystem::create_directories(dir / "bin");
        RadioData data = test::RadioDocument(20);
        data.txOffset = std::numeric_limits<double>::quiet_NaN();  // damaged in the file
        file = test::SaveDocument(dir, "radio.tqd", data);
        ASSERT_EQ(doc.OpenDocumentFile(file), OpenResult::kOpened);
    }
    EditResult Commit(int channel, int column, const std::string& text) {
        return EditStep(doc, [&](RadioData& d) { return CommitEdit(d, channel, column, text); });
    }
    ChannelEntry& Ch(int n) { return doc.Data().channels.channels[static_cast<std::size_t>(n)]; }
};

TEST_F(DocumentUndo, EachChangeIsOneStepAndTheFlagFollowsTheCleanState) {
    EXPECT_FALSE(doc.IsModified());
    const RadioImage opened = doc.Data().image;
    EXPECT_TRUE(Commit(1, kColTag, "FIRST").changed);
    EXPECT_TRUE(Commit(1, kColReceive, "151.5").changed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UndoSteps().Count(), 2u);
    // The NaN offset counted as 0: TX is the receive frequency.
    EXPECT_EQ(Ch(1).txFrequency, 15150000);

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Ch(1).rxFrequency, 15000000);
    EXPECT_EQ(Ch(1).tag, "FIRST   ");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Ch(1).tag, "CHAN-002");
    EXPECT_FALSE(doc.IsModified());  // back where the file is
    EXPECT_EQ(doc.Data().image, opened);
    EXPECT_TRUE(std::isnan(doc.Data().txOffset));
    EXPECT_FALSE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Ch(1).tag, "FIRST   ");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentUndo, WhatChangesNothingIsNoStep) {
    // Escape: the editor commits nothing. Enter on unchanged text: no change.
    const auto text = EditText(doc.Data().channels, 1, kColReceive);
    EXPECT_TRUE(Commit(1, kColTransmit, "155").changed);  // a split of its own
    const std::size_t steps = doc.UndoSteps().Count();
    const EditResult same = Commit(1, kColReceive, *text);
    EXPECT_TRUE(same.accepted);
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(Ch(1).txFrequency, 15500000);
    // Refused edits and actions that store the same bytes: no step either.
    EXPECT_FALSE(Commit(1, kColReceive, "abc").changed);
    EXPECT_FALSE(EditStep(doc, [](RadioData& d) { return ColumnAction(d, 1, kColTag); }).changed);
    EXPECT_EQ(doc.UndoSteps().Count(), steps);
}

TEST_F(DocumentUndo, DcsComplementIsAChange) {
    Ch(2).toneKind = kToneDcs;
    Ch(2).attr[4] = 1;  // "023"
    EditStep(doc, [](RadioData&) { return EditResult{}; });
    doc.SetModifiedFlag(false);
    const EditResult r = EditStep(doc, [](RadioData& d) { return ComplementDcs(d, 2, kColEncode); });
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(CellText(doc.Data(), 2, kColEncode), "047");
}

TEST_F(DocumentUndo, SavingMarksCleanAndKeepsADamagedOffsetsBytes) {
    const std::string before = test::ReadFileBytes(file);
    Commit(1, kColReceive, "152");
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());
    const std::string after = test::ReadFileBytes(file);
    ASSERT_EQ(after.size(), 7304u);
    EXPECT_TRUE(std::equal(before.end() - 8, before.end(), after.end() - 8));  // the NaN as it was
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentUndo, LoadingAndAFinishedUploadClearTheSteps) {
    Commit(1, kColTag, "EDITED");
    prompter.answers = {Answer::kNo};
    doc.OnFileNew();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());

    ASSERT_EQ(doc.OpenDocumentFile(file), OpenResult::kOpened);
    Commit(1, kColTag, "EDITED");
    doc.BeforeUpload();
    doc.OnUploadFinished(false);  // cancelled: the steps stay
    EXPECT_TRUE(doc.CanUndo());
    doc.BeforeUpload();
    doc.OnUploadFinished(true);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified());  // the unsaved work was there before
}

}  // namespace
}  // namespace tq47
