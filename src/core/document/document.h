// The document: the radio image and its working objects tied to a data file
// on disk, with the File commands that load and save it. There is always
// exactly one. Questions and messages go through the Prompter, so the flows
// run the same in the window, on the command line and under test.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/base/prompter.h"
#include "core/document/radio_data.h"
#include "core/document/undo_stack.h"

namespace tq47 {

// The current file name of a document that has no file.
constexpr const char* kNoFileName = "<none>";
// Default file names by list index; band 0 (VHF) uses index 0, band 1 index 1.
constexpr const char* kDefaultFileNames[3] = {"defaultv.tqd", "defaultu.tqd", "defaultu.tqd"};

// True when the name and extension of `path` are one of the default names.
bool IsDefaultFileName(const std::string& path);

// The window's side: it redraws when the document changes.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    virtual void TitleChanged(const std::string& title) = 0;
    // The contents were reloaded or written: redraw everything.
    virtual void UpdateAllViews() = 0;
    // A file was opened (File Open, or a file named on the command line or in
    // the recent files), or the document was saved under a new name (Save
    // As); `path` is the document's file name now. The application keeps its
    // recent-file list from these.
    virtual void FileNameChanged(const std::string& path) = 0;
};

enum class OpenResult { kOpened, kCancelled, kFailed };

class CTQ47Doc {
public:
    // `exeDir`: the directory of the executable, where the default files live.
    CTQ47Doc(Prompter& prompter, std::string exeDir);

    RadioData& Data() { return data_; }
    const RadioData& Data() const { return data_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Title() const { return title_; }
    // Modified: the data differs from what the file holds, by the undo
    // stack's clean state, or a change was flagged outside the stack.
    bool IsModified() const { return modified_ || !undo_.IsClean(); }
    // Clearing it also makes the state now the clean one.
    void SetModifiedFlag(bool modified = true);

    // One undoable step around a change of Data():
    //     const UndoSnapshot before = doc.BeginStep();
    //     ... change doc.Data() (working objects, image, TX offset) ...
    //     doc.EndStep(before);
    // Both store the working objects into the image first; EndStep pushes a
    // step only when the data file's contents would differ, and returns
    // whether it did. The modified flag follows. The same pair serves the
    // channel editor and every dialog that changes the document.
    using UndoSnapshot = RadioData;
    UndoSnapshot BeginStep();
    bool EndStep(const UndoSnapshot& before);
    // Puts the data of the step before / after back (working objects, image,
    // TX offset and where the editor stood); false when there is none. The
    // caller redraws.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    const UndoStack& UndoSteps() const { return undo_; }

    void SetListener(DocumentListener* listener) { listener_ = listener; }

    // Loading (New, Open, a default file) and a finished upload clear the
    // undo steps: they replace the document's data as a whole.

    // Start-up without a file: a new document from the default files.
    void OnNewDocument();
    // A file named on the command line or chosen from the recent files: asks
    // to save changes first, then opens it with the same checks as File >
    // Open. A file that cannot be opened, is empty or has the wrong size
    // gives message 32, 34 or 37 and changes nothing.
    OpenResult OpenDocumentFile(const std::string& path);

    // With the current file name already set: reset, then load the file, or
    // the first default file beside the executable for "<none>".
    void CreateAndLoad();
    bool LoadDefaultFile(int index);
    // Writes the working objects as data file `name` (relative to the current
    // directory) only where no file of that name exists: any file already
    // there (damaged, empty, read-only or not) may be someone's work and is
    // left alone. Afterwards the current file name is "<none>".
    bool WriteDefaultFile(const std::string& name);

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();    // true when the file was written
    bool OnFileSaveAs();  // true when the file was written

    // The save-changes question; false when the caller must stop (Cancel, or
    // Yes and then no file written: the changes stay).
    bool AskSaveChanges();

    // The band changed in the Hardware dialog: the whole document is
    // replaced by the new band's default file beside the executable, or,
    // without one, by a new document of that band, which is then written
    // as that default file where none exists yet.
    void OnBandChanged();
    // Radio > Upload and Download, before and after the access gauge. The
    // transfer itself works on the image.
    // Before an upload the working objects go into the image: whatever the
    // outcome the working objects are reloaded from it afterwards, and a
    // cancelled or failed upload must not take the user's edits with it.
    void BeforeUpload();
    // After an upload: `finished` when the transfer ran to its own end
    // (successful or not). Then the file name is "<none>" and the contents
    // count as uploaded; always the working objects are reloaded and the
    // first group with channels becomes current.
    void OnUploadFinished(bool finished);
    // Before a download: the working objects go into the image it sends.
    // A document without alignment data (one that never came from a radio)
    // would wipe the radio's alignment, one whose alignment checksum does
    // not add up would replace it with damaged data, and one whose alignment
    // differs from what an alignment since the program started left in the
    // radio would undo it: the user is asked first, and Enter means No.
    // `readRadio`, when set, reads the radio on the lead first (the backup
    // of a document not read from a radio in this run); nothing when that
    // read did not complete, and then the download does not run either. A
    // radio of another serial number than the document's is asked about
    // before the alignment is: which radio it is decides what the alignment
    // question means.
    struct DownloadGo {
        bool go = false;
        // The serial number the radio must have, checked by the download
        // itself (empty: any): the document's own, unless the user already
        // said yes to another radio.
        std::string requiredSerial;
    };
    using RadioReader = std::function<std::optional<RadioImage>()>;
    DownloadGo BeforeDownload(const RadioReader& readRadio);
    // Without reading the radio first. False when the download is not to run.
    bool BeforeDownload() { return BeforeDownload(nullptr).go; }
    // After a download, whatever its outcome: the working objects reloaded
    // (the download clears the image's download-cleared bytes), the current
    // group again.
    void OnDownloadFinished();
    // After Radio > Alignment, whatever its outcome (it has put the image
    // back as it was): the working objects reloaded, the first group, the
    // views redrawn; a channel changed in its dialog marks the document
    // modified. `radioNow`, when the alignment wrote into the radio, is what
    // the radio holds: a later download of a document whose alignment
    // differs from it would undo the alignment, and asks first. Then the
    // user is offered to read the radio: true when they want the upload.
    // The upload replaces the document with no undo step back, so a
    // modified document is first met with File > New's save question
    // (Cancel, or Yes and no file written, take back the upload).
    bool OnAlignmentFinished(const RadioImage* radioNow, bool channelChanged);

private:
    // The checks before a file is opened; false, with the message shown,
    // when it cannot be.
    bool CheckOpenable(const std::string& path);
    void ReloadWith(const std::string& fileName);
    // Reads the current file into the image and loads the working objects;
    // on failure shows the message and keeps the reset image.
    bool ReadCurrentFile();
    void SetTitle();
    void UpdateAllViews();
    void FileNameChanged();

    Prompter& prompter_;
    std::string exeDir_;
    RadioData data_;
    UndoStack undo_;
    // What the radio held after the last alignment that wrote into it.
    std::optional<RadioImage> alignedRadio_;
    std::string fileName_ = kNoFileName;
    std::string title_ = kNoFileName;
    bool modified_ = false;
    DocumentListener* listener_ = nullptr;
};

}  // namespace tq47
