// The document's File flows against real files, with scripted answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "core/app/frame_rules.h"
#include "core/app/recent_files.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/image/data_file.h"
#include "scripted_prompter.h"
#include "support/temp_dir.h"

namespace tq47 {
namespace {

using test::ReadBytes;
using test::ScriptedPrompter;
using test::WriteBytes;

// A data file whose contents can be told apart: its TX offset and one byte
// of the market code.
RadioData Marked(double txOffset) {
    RadioData data;
    // Starting from the reset image means a marked file differs from a new document only in its
    // offset and byte 0x76, so a check of image[0x76] == 0x12 tells a loaded file from one the
    // document reset itself.
    ResetImage(data);
    data.txOffset = txOffset;
    data.image[0x76] = 0x12;
    return data;
}

void WriteMarked(const std::string& path, double txOffset) {
    const RadioData data = Marked(txOffset);
    // ASSERT_TRUE in a void helper returns only from the helper: a failed write is reported, but
    // the calling test carries on with whatever is at the path.
    ASSERT_TRUE(WriteDataFile(path, data.image, data.txOffset).Ok());
}

// Stands in for the application: keeps the recent-file list from the
// document's file-name notices, as the window program does.
struct RecentFilesKeeper : DocumentListener {
    RecentFileList recent;
    std::vector<std::string> notices;
    std::vector<std::string> titles;
    // Counts UpdateAllViews calls, so a test can compare the count before and after an action to
    // see whether it redrew.
    int redraws = 0;

    void TitleChanged(const std::string& title) override { titles.push_back(title); }
    void UpdateAllViews() override { ++redraws; }
    // Each notice is recorded as well as added, so a test can check exactly which actions announce
    // a file name even when the recent list ends up unchanged.
    void FileNameChanged(const std::string& path) override {
        notices.push_back(path);
        recent.Add(path);
    }
};

class DocumentTest : public ::testing::Test {
protected:
    // Members are built in declaration order: dir exists before the paths made from it, work
    // before cwd switches into it, and prompter and exeDir before doc takes them.
    test::TempDir dir;
    std::string exeDir = dir / "bin";
    std::string work = dir / "work";
    test::WorkingDir cwd{work};
    ScriptedPrompter prompter;
    RecentFilesKeeper app;
    RecentFileList& recent = app.recent;
    CTQ47Doc doc{prompter, exeDir};

    void SetUp() override {
        std::filesystem::create_directories(exeDir);
        // Without a listener nothing receives titles, redraws or file names, and the recent list
        // stays empty.
        doc.SetListener(&app);
    }

    // A document opened from a file of its own and then edited.
    void StartModified(double txOffset = 3.5) {
        // Opening sends a file-name notice, so start.tqd is in the recent list before the test
        // body runs; the flag set afterwards makes every later flow face unsaved changes.
        WriteMarked(dir / "start.tqd", txOffset);
        ASSERT_EQ(doc.OpenDocumentFile(dir / "start.tqd"), OpenResult::kOpened);
        doc.SetModifiedFlag();
    }
};

TEST_F(DocumentTest, StartupWithoutDefaultFilesWritesDefaultvIntoWorkingDirectory) {
    doc.OnNewDocument();
    EXPECT_EQ(doc.Title(), "<none>");
    EXPECT_FALSE(doc.Data().fileLoaded);
    EXPECT_TRUE(prompter.messages.empty());

    const auto written = ReadBytes(work + "/defaultv.tqd");
    // 7304 bytes: the reset image followed by the 8 bytes of the TX offset, which the next two
    // checks look at separately.
    ASSERT_EQ(written.size(), 7304u);
    RadioData reset;
    ResetImage(reset);
    EXPECT_TRUE(std::equal(reset.image.begin(), reset.image.end(), written.begin()));
    EXPECT_TRUE(std::all_of(written.end() - 8, written.end(), [](unsigned char b) { return b == 0; }));  // 0.0
}

TEST_F(DocumentTest, StartupLeavesAnExistingDefaultFileInTheWorkingDirectoryAlone) {
    WriteMarked(work + "/defaultv.tqd", 7.0);
    const auto before = ReadBytes(work + "/defaultv.tqd");
    doc.OnNewDocument();
    EXPECT_EQ(ReadBytes(work + "/defaultv.tqd"), before);
    EXPECT_EQ(doc.Title(), "<none>");
}

TEST_F(DocumentTest, StartupLoadsTheFirstDefaultFileBesideTheExecutable) {
    struct Case {
        bool v;
        bool u;
        bool emptyV;
        const char* expected;
        double txOffset;
    };
    // clang-format off
    const Case cases[] = {
        {true, true, false, "defaultv.tqd", 1.0},
        {false, true, false, "defaultu.tqd", 2.0},
        {false, true, true, "defaultu.tqd", 2.0},  // an empty file does not count
        {true, false, false, "defaultv.tqd", 1.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both files are removed each round, so a case sees only the files it writes itself.
        std::filesystem::remove(exeDir + "/defaultv.tqd");
        std::filesystem::remove(exeDir + "/defaultu.tqd");
        if (c.v) WriteMarked(exeDir + "/defaultv.tqd", 1.0);
        // Only a case with v false sets emptyV, so defaultv.tqd is present but holds no bytes.
        if (c.emptyV) WriteBytes(exeDir + "/defaultv.tqd", {});
        if (c.u) WriteMarked(exeDir + "/defaultu.tqd", 2.0);
        doc.OnNewDocument();
        EXPECT_EQ(doc.Title(), exeDir + "/" + c.expected);
        EXPECT_TRUE(doc.Data().fileLoaded);
        EXPECT_FALSE(doc.Data().uploaded);
        // The offset tells which file was read: 1.0 for defaultv.tqd, 2.0 for defaultu.tqd.
        EXPECT_EQ(doc.Data().txOffset, c.txOffset);
        EXPECT_EQ(doc.Data().image[0x76], 0x12);
        EXPECT_FALSE(std::filesystem::exists(work + "/defaultv.tqd"));
    }
}

// File > Open, a file named on the command line and a recent file all
// refuse the same files with the same messages, before anything changes.
TEST_F(DocumentTest, EveryOpenRefusesWrongSizesBeforeAnythingChanges) {
    StartModified();
    const RadioImage imageBefore = doc.Data().image;
    // Made once, before both passes; cases of size -1 write nothing, so the fifo, the missing file
    // and the directory stay as they are.
    ASSERT_EQ(::mkfifo((dir / "fifo.tqd").c_str(), 0600), 0);
    struct Case {
        const char* name;
        int size;  // -1: no such file, or not a file
        int message;
    };
    // clang-format off
    const Case cases[] = {
        {"short.tqd", 7303, kMsgBadFormat},
        {"long.tqd", 7305, kMsgBadFormat},
        {"empty.tqd", 0, kMsgReadFailed},
        {"missing.tqd", -1, kMsgOpenFailed},
        {"fifo.tqd", -1, kMsgOpenFailed},  // never waits for a writer
        {"", -1, kMsgOpenFailed},  // a directory
    };
    // clang-format on
    for (const bool dialog : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dialog ? " (dialog)" : " (command line)"));
            // dir / "" is the temporary directory itself, which gives the directory case.
            const std::string path = dir / c.name;
            // Rewritten on each pass with 0x55 filler; only the sizes decide the message: one byte
            // under or over 7304 is a bad format, zero a failed read.
            if (c.size >= 0) WriteBytes(path, std::vector<unsigned char>(static_cast<std::size_t>(c.size), 0x55));
            prompter.messages.clear();
            if (dialog) {
                prompter.files.push_back(path);
                doc.OnFileOpen();
            } else {
                EXPECT_EQ(doc.OpenDocumentFile(path), OpenResult::kFailed);
            }
            ASSERT_EQ(prompter.MessageIds(), std::vector<int>{c.message});
            EXPECT_EQ(prompter.messages[0].second, path);
            EXPECT_TRUE(prompter.questions.empty());  // no save question: nothing is going to change
            // Whichever way the open was tried, the document is still the modified start.tqd with
            // offset 3.5.
            EXPECT_EQ(doc.FileName(), dir / "start.tqd");
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(doc.Data().image, imageBefore);
            EXPECT_EQ(doc.Data().txOffset, 3.5);
        }
    }
}

TEST_F(DocumentTest, OpenDialogAsksToSaveChangesThenLoadsTheFile) {
    StartModified();
    WriteMarked(dir / "other.tqd", 4.25);
    prompter.files.push_back(dir / "other.tqd");
    prompter.answers.push_back(Answer::kNo);
    doc.OnFileOpen();
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgSaveChanges});
    EXPECT_EQ(doc.Title(), dir / "other.tqd");
    EXPECT_EQ(doc.Data().txOffset, 4.25);
    EXPECT_FALSE(doc.IsModified());
    // The successful open sent a notice, so other.tqd is now first in the recent list.
    EXPECT_EQ(recent.Files().front(), dir / "other.tqd");

    // Cancelling the dialog does nothing at all.
    prompter.files.push_back(std::nullopt);
    // A nullopt file is a cancelled dialog; the document is unmodified now, so no save question
    // comes either.
    doc.OnFileOpen();
    EXPECT_EQ(doc.Title(), dir / "other.tqd");
}

TEST_F(DocumentTest, SaveChangesQuestionAnswers) {
    struct Case {
        const char* name;
        Answer answer;
        bool chooseFile;  // Yes: the Save As dialog gives a file or is cancelled
        bool newDocument;
        bool saved;
    };
    // clang-format off
    const Case cases[] = {
        {"cancel", Answer::kCancel, false, false, false},
        {"no", Answer::kNo, false, true, false},
        {"yes, saved as", Answer::kYes, true, true, true},
        // Cancelling the Save As cancels the File New: the changes stay.
        {"yes, save as cancelled", Answer::kYes, false, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "saved.tqd");
        // Clears the flag the previous case may have left, so each case opens start.tqd again from
        // an unmodified document.
        doc.SetModifiedFlag(false);
        StartModified(3.5);
        // 9.75 differs from the file's 3.5, so a saved file holding 9.75 shows the edit was
        // written.
        doc.Data().txOffset = 9.75;  // the edit
        prompter.answers.push_back(c.answer);
        if (c.answer == Answer::kYes) {
            // A file is scripted only for Yes, since only that answer leads to the Save As dialog.
            prompter.files.push_back(c.chooseFile ? std::optional(dir / "saved.tqd") : std::nullopt);
        }
        doc.OnFileNew();
        // Every scripted answer and file was used, so the flow asked exactly the questions and
        // dialogs the case expects.
        EXPECT_TRUE(prompter.answers.empty() && prompter.files.empty());
        EXPECT_EQ(doc.Title(), c.newDocument ? "<none>" : dir / "start.tqd");
        EXPECT_EQ(doc.IsModified(), !c.newDocument);
        if (!c.newDocument) {
            EXPECT_EQ(doc.Data().txOffset, 9.75);
        }
        EXPECT_EQ(std::filesystem::exists(dir / "saved.tqd"), c.saved);
        if (c.saved) {
            RadioImage image{};
            double tx = 0;
            ASSERT_TRUE(ReadDataFile(dir / "saved.tqd", image, tx).Ok());
            EXPECT_EQ(tx, 9.75);
        }
    }
}

TEST_F(DocumentTest, SaveChangesKeepsTheChangesWhenTheSaveFails) {
    StartModified();
    WriteMarked(dir / "locked.tqd", 1.0);
    ::chmod((dir / "locked.tqd").c_str(), 0444);
    prompter.answers.push_back(Answer::kYes);
    prompter.files.push_back(dir / "locked.tqd");
    // The chosen file is read-only, so the save is refused and AskSaveChanges reports false with
    // the edits kept.
    EXPECT_FALSE(doc.AskSaveChanges());
    EXPECT_EQ(prompter.MessageIds(), std::vector<int>{kMsgReadOnly});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Title(), dir / "start.tqd");  // the document kept its own name
}

TEST_F(DocumentTest, SavingToADefaultFileAnywhereAsksFirst) {
    StartModified();
    const std::string target = dir / "elsewhere/defaultv.tqd";
    std::filesystem::create_directories(dir / "elsewhere");
    WriteMarked(target, 1.0);
    const auto before = ReadBytes(target);

    prompter.files.push_back(target);
    prompter.answers.push_back(Answer::kNo);
    // No: nothing is written and the document stays modified.
    EXPECT_FALSE(doc.OnFileSaveAs());
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgWriteDefaultFile});
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_TRUE(doc.IsModified());

    prompter.files.push_back(target);
    prompter.answers.push_back(Answer::kYes);
    EXPECT_TRUE(doc.OnFileSaveAs());
    // The bytes change because the document holds offset 3.5 and the file was written with 1.0.
    EXPECT_NE(ReadBytes(target), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Title(), target);
}

TEST_F(DocumentTest, SaveRefusesAReadOnlyFile) {
    StartModified();
    ::chmod((dir / "start.tqd").c_str(), 0444);
    const auto before = ReadBytes(dir / "start.tqd");
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(prompter.MessageIds(), std::vector<int>{kMsgReadOnly});
    EXPECT_EQ(prompter.messages[0].second, dir / "start.tqd");
    EXPECT_EQ(ReadBytes(dir / "start.tqd"), before);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, SavingRetitlesButDoesNotRedrawTheViews) {
    // A redraw rebuilds the grid and puts its cursor back on channel 1: a
    // save changes no contents, so the views stay as they are.
    StartModified();
    WriteMarked(dir / "other.tqd", 1.0);
    // Taken after StartModified, so only calls made by the two saves are counted.
    const int redraws = app.redraws;
    app.titles.clear();
    ASSERT_TRUE(doc.OnFileSave());
    prompter.files.push_back(dir / "other.tqd");
    // Modified again after the save, so the Save As too has edits to write.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(app.redraws, redraws);
    EXPECT_FALSE(app.titles.empty());
    EXPECT_EQ(doc.Title(), dir / "other.tqd");
}

TEST_F(DocumentTest, SaveAfterAnUploadNeedsAName) {
    doc.OnNewDocument();
    doc.OnUploadFinished(true);
    EXPECT_EQ(doc.Title(), "<none>");
    EXPECT_TRUE(doc.Data().uploaded);
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(prompter.MessageIds(), std::vector<int>{kMsgOpenFailed});
    EXPECT_EQ(prompter.messages[0].second, "<none>");
    // The message joins its two parts with a carriage return and line feed.
    EXPECT_EQ(FormatString(kMsgOpenFailed, "<none>"), "Problem opening file\r\nFile Name = <none>");
}

TEST_F(DocumentTest, SavedFileReadsBackBitForBit) {
    StartModified();
    doc.Data().txOffset = 0.1;
    doc.Data().channels.channels[7].rxFrequency = 15512500;
    doc.Data().channels.channels[7].SetProgrammed(true);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_EQ(std::filesystem::file_size(dir / "start.tqd"), 7304u);
    const RadioImage saved = doc.Data().image;

    // A second document with no listener reads the file afresh.
    CTQ47Doc other{prompter, exeDir};
    ASSERT_EQ(other.OpenDocumentFile(dir / "start.tqd"), OpenResult::kOpened);
    EXPECT_EQ(other.Data().image, saved);
    // The offset compares exactly because the file holds the double's own 8 bytes.
    EXPECT_EQ(other.Data().txOffset, 0.1);
    EXPECT_EQ(other.Data().channels.channels[7].rxFrequency, 15512500);
}

TEST_F(DocumentTest, RecentFileThatVanishedIsReportedAndDropped) {
    WriteMarked(dir / "a.tqd", 1.0);
    WriteMarked(dir / "b.tqd", 2.0);
    ASSERT_EQ(doc.OpenDocumentFile(dir / "a.tqd"), OpenResult::kOpened);
    ASSERT_EQ(doc.OpenDocumentFile(dir / "b.tqd"), OpenResult::kOpened);
    // Newest first: b.tqd, opened last, is at index 0, so index 1 is a.tqd.
    ASSERT_EQ(recent.Files(), (std::vector<std::string>{dir / "b.tqd", dir / "a.tqd"}));
    std::filesystem::remove(dir / "a.tqd");

    EXPECT_EQ(OpenRecentFile(doc, recent, 1), OpenResult::kFailed);
    EXPECT_EQ(prompter.MessageIds(), std::vector<int>{kMsgOpenFailed});
    EXPECT_EQ(recent.Files(), std::vector<std::string>{dir / "b.tqd"});
    EXPECT_EQ(doc.Title(), dir / "b.tqd");
    EXPECT_EQ(doc.Data().txOffset, 2.0);
}

// The application's recent-file list follows these notices: a file opened
// in any way, or saved under a new name, and nothing else.
TEST_F(DocumentTest, FileNameNoticesFollowOpeningAndSavingAs) {
    WriteMarked(dir / "a.tqd", 1.0);
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> notices;
    };
    // clang-format off
    const Step steps[] = {
        {"start-up", [&] { doc.OnNewDocument(); }, {}},
        {"named open", [&] { doc.OpenDocumentFile(dir / "a.tqd"); }, {dir / "a.tqd"}},
        {"failed open", [&] { doc.OpenDocumentFile(dir / "missing.tqd"); }, {}},
        {"open dialog",
         [&] {
             // The document is unmodified here, so the dialog opens without a save question.
             prompter.files.push_back(dir / "a.tqd");
             doc.OnFileOpen();
         },
         {dir / "a.tqd"}},
        {"open dialog, wrong size",
         [&] {
             // Ten bytes, not 7304: refused before anything changes, so no notice.
             WriteBytes(dir / "short.tqd", std::vector<unsigned char>(10, 0));
             prompter.files.push_back(dir / "short.tqd");
             doc.OnFileOpen();
         },
         {}},
        {"save", [&] { doc.OnFileSave(); }, {}},
        {"save as",
         [&] {
             // A new name, so one notice.
             prompter.files.push_back(dir / "b.tqd");
             doc.OnFileSaveAs();
         },
         {dir / "b.tqd"}},
        {"save as cancelled",
         [&] {
             prompter.files.push_back(std::nullopt);
             doc.OnFileSaveAs();
         },
         {}},
        {"file new", [&] { doc.OnFileNew(); }, {}},
        {"upload", [&] { doc.OnUploadFinished(true); }, {}},
    };
    // clang-format on
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared each step so the check sees only that step's notices; the steps share one
        // document and run in order.
        app.notices.clear();
        step.run();
        EXPECT_EQ(app.notices, step.notices);
    }
    // a.tqd was announced twice and b.tqd once, yet each appears once, newest first: adding a
    // listed path moves it rather than adding it again.
    EXPECT_EQ(recent.Files(), (std::vector<std::string>{dir / "b.tqd", dir / "a.tqd"}));
}

TEST_F(DocumentTest, BandChangeLoadsTheBandsDefaultFileOrWritesIt) {
    doc.OnNewDocument();
    // The band is changed in the working objects and stored to the image before OnBandChanged
    // looks at it.
    ChangeBand(doc.Data(), kBandUhf);
    StoreAllToImage(doc.Data());
    doc.OnBandChanged();
    EXPECT_EQ(doc.Title(), "<none>");
    EXPECT_TRUE(std::filesystem::exists(work + "/defaultu.tqd"));
    EXPECT_EQ(doc.Data().hardware.band, kBandUhf);

    WriteMarked(exeDir + "/defaultu.tqd", 5.0);
    // A defaultu.tqd beside the executable now exists and the band is still UHF, so this time it
    // is loaded.
    doc.OnBandChanged();
    EXPECT_EQ(doc.Title(), exeDir + "/defaultu.tqd");
    EXPECT_EQ(doc.Data().txOffset, 5.0);
    EXPECT_TRUE(doc.Data().fileLoaded);
}

// Without a default file the whole document becomes a new one of the band,
// as the question says: settings and channels alike.
TEST_F(DocumentTest, BandChangeWithoutDefaultFileReplacesEverything) {
    StartModified();
    RadioData& data = doc.Data();
    data.image[0x75] = 3;  // beep level, a setting the band does not touch
    data.channels.channels[9].SetProgrammed(true);
    ChangeBand(data, kBandUhf);
    StoreAllToImage(data);
    doc.OnBandChanged();
    RadioData uhf;
    ResetToBand(uhf, kBandUhf);
    EXPECT_EQ(doc.Data().image, uhf.image);
    // The offset is replaced too: start.tqd had 3.5.
    EXPECT_EQ(doc.Data().txOffset, 5.0);
    EXPECT_FALSE(doc.Data().channels.channels[9].Programmed());
    EXPECT_EQ(ReadBytes(work + "/defaultu.tqd").size(), 7304u);
}

// A file of the default name in the working directory is someone's, whatever
// it holds: empty, damaged, read-only or a folder. It is never replaced.
TEST_F(DocumentTest, BandChangeNeverOverwritesAFileOfTheDefaultName) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"empty", [](const std::string& p) { WriteBytes(p, {}); }},
        {"damaged",
         [](const std::string& p) {
             WriteBytes(p, {1, 2, 3});
         }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a dangling link", [](const std::string& p) { std::filesystem::create_symlink("nowhere.tqd", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = work + "/defaultu.tqd";
        // remove_all also clears the folder case's leftover, so each case starts with nothing at
        // the path.
        std::filesystem::remove_all(path);
        c.make(path);
        // symlink_status does not follow a link, so the dangling link is seen as a link rather
        // than as a missing file.
        const auto status = std::filesystem::symlink_status(path).type();
        // Only a regular file has bytes to compare; the folder and the dangling link are compared
        // by type alone.
        const auto before = std::filesystem::is_regular_file(path) ? ReadBytes(path) : std::vector<unsigned char>{};
        doc.OnNewDocument();
        ChangeBand(doc.Data(), kBandUhf);
        doc.OnBandChanged();
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), status);
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        EXPECT_EQ(doc.Data().hardware.band, kBandUhf);
        // The messages are never cleared, so this holds for all four cases together.
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(DocumentTest, CloseAsksOnlyWhenModifiedAndNotWhilePrinting) {
    doc.OnNewDocument();
    // Unmodified: closes with no question, printing or not.
    EXPECT_EQ(DecideClose(doc, false), CloseDecision::kClose);
    EXPECT_EQ(DecideClose(doc, true), CloseDecision::kClose);
    doc.SetModifiedFlag();
    EXPECT_EQ(DecideClose(doc, true), CloseDecision::kKeepOpen);  // no question, no lost edits
    EXPECT_TRUE(prompter.questions.empty());
    prompter.answers = {Answer::kCancel, Answer::kNo};
    // Cancel keeps the window open; No closes and drops the edits.
    EXPECT_EQ(DecideClose(doc, false), CloseDecision::kKeepOpen);
    EXPECT_EQ(DecideClose(doc, false), CloseDecision::kClose);
    EXPECT_EQ(prompter.questions, (std::vector<int>{kMsgSaveChanges, kMsgSaveChanges}));
}

}  // namespace
}  // namespace tq47
