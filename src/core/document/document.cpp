/*
 * Keeps the one RadioData, its undo stack and its file name, and runs the File and Radio command
 * flows on them. Opening and New go through AskSaveChanges and then ReloadWith, which resets the
 * data and calls CreateAndLoad. CreateAndLoad tries the named file, or else the default files
 * beside the executable, and reads them with ReadCurrentFile into the image before
 * LoadAllFromImage builds the working objects. Anything that writes or snapshots the data first
 * calls StoreAllToImage, so the image carries the current edits. Questions go through the Prompter
 * and redraws through the optional listener.
 */
#include "core/document/document.h"

#include <filesystem>
#include <system_error>

#include "core/base/string_table.h"
#include "core/document/image_compare.h"
#include "core/document/radio_on_lead.h"
#include "core/image/data_file.h"
#include "core/image/identification.h"
#include "core/settings/settings.h"

namespace tq47 {
namespace {

bool IsNoFile(const std::string& name) { return name.empty() || name == kNoFileName; }

// On a filesystem error the path comes back unchanged; otherwise "." and ".." parts are removed.
std::string MakeAbsolute(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

// Only the last path component is compared, so a default name in any directory counts.
bool IsDefaultFileName(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (const char* d : kDefaultFileNames) {
        if (name == d) return true;
    }
    return false;
}

// The image is valid before any file is loaded.
CTQ47Doc::CTQ47Doc(Prompter& prompter, std::string exeDir) : prompter_(prompter), exeDir_(std::move(exeDir)) {
    ResetImage(data_);
}

void CTQ47Doc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    // Clearing the flag also marks the current undo position clean, so IsModified stays false
    // until the next step.
    if (!modified) undo_.SetClean();
}

// The snapshot is taken after the store, so its image reflects the working objects.
CTQ47Doc::UndoSnapshot CTQ47Doc::BeginStep() {
    StoreAllToImage(data_);
    return data_;
}

bool CTQ47Doc::EndStep(const UndoSnapshot& before) {
    StoreAllToImage(data_);
    // A change that leaves the file contents equal (image and TX offset) adds no step.
    if (SameFileContents(before, data_)) return false;
    undo_.Push(before, data_);
    return true;
}

bool CTQ47Doc::Undo() {
    const RadioData* state = undo_.Undo();
    if (state) RestoreState(data_, *state);
    return state != nullptr;
}

bool CTQ47Doc::Redo() {
    const RadioData* state = undo_.Redo();
    if (state) RestoreState(data_, *state);
    return state != nullptr;
}

void CTQ47Doc::SetTitle() {
    title_ = fileName_;
    if (listener_) listener_->TitleChanged(title_);
}

void CTQ47Doc::UpdateAllViews() {
    if (listener_) listener_->UpdateAllViews();
}

void CTQ47Doc::FileNameChanged() {
    if (listener_) listener_->FileNameChanged(fileName_);
}

void CTQ47Doc::OnNewDocument() {
    modified_ = false;
    undo_.Clear();
    fileName_ = kNoFileName;
    CreateAndLoad();
    UpdateAllViews();
}

void CTQ47Doc::CreateAndLoad() {
    data_ = RadioData{};
    ResetImage(data_);
    data_.fileLoaded = false;
    data_.uploaded = false;
    bool read = false;
    if (IsNoFile(fileName_)) {
        // Indexes are tried in the order 0, 2, 1; the first that passes CheckFile sets fileName_
        // and stops the loop.
        for (int index : {0, 2, 1}) {
            if (LoadDefaultFile(index)) {
                read = true;
                break;
            }
        }
        if (!read) WriteDefaultFile(kDefaultFileNames[0]);
    } else if (CheckFile(fileName_) == FileCheck::kOk) {
        data_.fileLoaded = true;
        read = true;
    }
    // The file is read only after a check passed; a failed read shows its message and clears
    // fileLoaded.
    if (read) ReadCurrentFile();
    // This runs on every path, including a reset image that was never read.
    LoadSignallingState(data_.image, data_.option.type, data_.toneFormat);
    SetTitle();
}

bool CTQ47Doc::LoadDefaultFile(int index) {
    if (index < 0 || index > 2) return false;
    // With an empty exeDir_ the name is relative to the current directory.
    const std::string path = (exeDir_.empty() ? std::string{} : exeDir_ + "/") + kDefaultFileNames[index];
    if (CheckFile(path) != FileCheck::kOk) {
        data_.fileLoaded = false;
        return false;
    }
    data_.uploaded = false;
    // fileName_ changes only on success, so the following ReadCurrentFile reads this path.
    fileName_ = path;
    data_.fileLoaded = true;
    return true;
}

bool CTQ47Doc::WriteDefaultFile(const std::string& name) {
    StoreAllToImage(data_);
    bool ok = true;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(name, ec);
    // Only a not_found result writes; any other type, a symlink included, leaves the file alone.
    if (status.type() == std::filesystem::file_type::not_found) {
        const FileResult result = WriteDataFile(name, data_.image, data_.txOffset);
        if (!result.Ok()) {
            prompter_.Message(result.messageId, result.insert);
            ok = false;
        }
    }
    // Even after writing, the document is not tied to the default file: a later Save reports
    // kMsgOpenFailed.
    fileName_ = kNoFileName;
    return ok;
}

void CTQ47Doc::ReloadWith(const std::string& fileName) {
    // Relative names are made absolute when loading, so a later change of the current directory
    // does not move where Save writes.
    fileName_ = IsNoFile(fileName) ? std::string(kNoFileName) : MakeAbsolute(fileName);
    modified_ = false;
    undo_.Clear();
    CreateAndLoad();
    UpdateAllViews();
}

void CTQ47Doc::OnFileNew() {
    if (!AskSaveChanges()) return;
    ReloadWith(kNoFileName);
}

void CTQ47Doc::OnFileOpen() {
    const auto chosen = prompter_.ChooseFile(FileDialogKind::kOpen);
    if (!chosen) return;
    // The file checks come before the save question, so an unusable file never prompts about
    // unsaved changes.
    if (!CheckOpenable(*chosen)) return;
    if (!AskSaveChanges()) return;
    ReloadWith(*chosen);
    FileNameChanged();
}

bool CTQ47Doc::CheckOpenable(const std::string& path) {
    // A message id of 0 means the file passed.
    const int message = FileCheckMessage(CheckFileSize(path, kDataFileSize));
    if (message) prompter_.Message(message, path);
    return message == 0;
}

OpenResult CTQ47Doc::OpenDocumentFile(const std::string& path) {
    if (!CheckOpenable(path)) return OpenResult::kFailed;
    if (!AskSaveChanges()) return OpenResult::kCancelled;
    ReloadWith(path);
    FileNameChanged();
    return OpenResult::kOpened;
}

bool CTQ47Doc::OnFileSave() {
    if (!IsNoFile(fileName_) && IsReadOnlyFile(fileName_)) {
        prompter_.Message(kMsgReadOnly, fileName_);
        return false;
    }
    // Saving over a default file needs a Yes; No returns without writing.
    if (IsDefaultFileName(fileName_) && prompter_.Ask(kMsgWriteDefaultFile, {}, Buttons::kYesNo) == Answer::kNo) {
        return false;
    }
    // The store runs before the no-file check, so the image holds the edits even when nothing is
    // written.
    StoreAllToImage(data_);
    if (IsNoFile(fileName_)) {
        prompter_.Message(kMsgOpenFailed, fileName_);
        return false;
    }
    const FileResult result = WriteDataFile(fileName_, data_.image, data_.txOffset);
    if (!result.Ok()) {
        prompter_.Message(result.messageId, result.insert);
        return false;
    }
    SetModifiedFlag(false);
    // Only the title changes: the views keep their cursor, selection and
    // scroll position (a rebuild would put the cursor back on channel 1).
    SetTitle();
    return true;
}

bool CTQ47Doc::OnFileSaveAs() {
    const auto chosen = prompter_.ChooseFile(FileDialogKind::kSaveAs);
    if (!chosen) return false;
    // The document takes the new name only once its contents are there.
    const std::string previous = fileName_;
    // OnFileSave writes fileName_, so the new name is set first and put back on any failure:
    // read-only, declined, or a write error.
    fileName_ = MakeAbsolute(*chosen);
    if (!OnFileSave()) {
        fileName_ = previous;
        return false;
    }
    FileNameChanged();
    return true;
}

bool CTQ47Doc::AskSaveChanges() {
    if (IsModified()) {
        switch (prompter_.Ask(kMsgSaveChanges, fileName_, Buttons::kYesNoCancel)) {
        case Answer::kYes:
            // No file written, no discarded changes: the caller stops.
            if (!OnFileSaveAs()) return false;
            break;
        case Answer::kNo: break;
        // Cancel, and any other answer, stops the caller with the changes kept.
        default: return false;
        }
    }
    // After a written file or a No, the flag is cleared: No discards the changes.
    SetModifiedFlag(false);
    return true;
}

bool CTQ47Doc::ReadCurrentFile() {
    const FileResult result = ReadDataFile(fileName_, data_.image, data_.txOffset);
    if (result.Ok()) {
        LoadAllFromImage(data_);
        return true;
    }
    // The reset image stays: a failed read leaves nothing of the file.
    prompter_.Message(result.messageId, result.insert);
    data_.fileLoaded = false;
    return false;
}

void CTQ47Doc::OnBandChanged() {
    fileName_ = kNoFileName;
    const int band = data_.hardware.band;
    // Band kBandUhf uses index 1; every other band uses index 0.
    const int index = band == kBandUhf ? 1 : 0;
    // The read runs only if the default file passed its check; a failed read also falls through to
    // the reset.
    const bool loaded = LoadDefaultFile(index) && ReadCurrentFile();
    if (!loaded) {
        data_.fileLoaded = false;
        data_.uploaded = false;
        ResetToBand(data_, band);
        WriteDefaultFile(kDefaultFileNames[index]);
        LoadAllFromImage(data_);
    }
    // The undo steps are dropped because the data was replaced as a whole; the modified flag is
    // left as it was.
    undo_.Clear();
    SetTitle();
    UpdateAllViews();
}

void CTQ47Doc::BeforeUpload() { StoreAllToImage(data_); }

CTQ47Doc::DownloadGo CTQ47Doc::BeforeDownload(const RadioReader& readRadio) {
    // Only kYes counts; any other answer stops the download.
    const auto yes = [this](int question, const std::string& insert = {}) {
        return prompter_.Ask(question, insert, Buttons::kYesNo) == Answer::kYes;
    };
    DownloadGo out;
    StoreAllToImage(data_);
    // The document's own alignment data first: that needs no radio. Data
    // the user let go of this way has no alignment to ask about later.
    bool alignmentSound = false;
    // Missing or mismatched alignment needs a Yes to go on; only data with a matching checksum is
    // sound, and only sound data is later compared with the aligned radio.
    if (!HasAlignmentData(data_.image)) {
        if (!yes(kMsgNoAlignmentData)) return out;
    } else if (!AdjustmentChecksumMatches(data_.image)) {
        if (!yes(kMsgBadAlignmentChecksum)) return out;
    } else {
        alignmentSound = true;
    }
    out.requiredSerial = DocumentSerial(data_.image);
    if (readRadio) {
        const auto radio = readRadio();
        // A read that did not complete returns go = false.
        if (!radio) return out;
        if (!CheckRadioOnLead(data_.image, *radio, &prompter_).go) return out;
        // CheckRadioOnLead has already dealt with a serial mismatch, so the download needs no
        // serial check of its own.
        out.requiredSerial.clear();  // asked
    }
    // This question is asked only when an alignment in this run wrote into the radio.
    if (alignmentSound && alignedRadio_ && AlignmentDiffers(data_.image, *alignedRadio_) &&
        !yes(kMsgDownloadUndoesAlignment)) {
        return out;
    }
    out.go = true;
    return out;
}

bool CTQ47Doc::OnAlignmentFinished(const RadioImage* radioNow, bool channelChanged) {
    LoadAllFromImage(data_);
    // The first group is selected because the alignment may have changed which channels the groups
    // hold.
    SelectGroup(data_, 0);
    if (channelChanged) modified_ = true;
    UpdateAllViews();
    if (!radioNow) return false;
    // Kept for later BeforeDownload checks.
    alignedRadio_ = *radioNow;
    if (prompter_.Ask(kMsgOfferUploadAfterAlignment, {}, Buttons::kYesNo) != Answer::kYes) return false;
    // The upload goes ahead only if the save question lets the caller continue.
    return AskSaveChanges();
}

void CTQ47Doc::OnDownloadFinished() {
    LoadAllFromImage(data_);
    // Keeps the group the cursor was in, unlike upload and alignment.
    SelectGroup(data_, data_.cursor.group);
    UpdateAllViews();
}

void CTQ47Doc::OnUploadFinished(bool finished) {
    if (finished) {
        // The radio's data replaces the document's: no step leads back, and
        // unsaved work stays flagged as it was.
        modified_ = IsModified();
        undo_.Clear();
        data_.fileLoaded = false;
        data_.uploaded = true;
        fileName_ = kNoFileName;
        SetTitle();
    }
    // The working objects are reloaded even after a cancelled upload, since BeforeUpload stored
    // them into the image.
    LoadAllFromImage(data_);
    SelectGroup(data_, 0);
    UpdateAllViews();
}

}  // namespace tq47
