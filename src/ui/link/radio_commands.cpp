/*
 * Carries out the Radio menu's transfers through RadioLink: each builds a TransferJob on the
 * document's image, runs it under the access gauge and reads the job's image back. A completed
 * read leaves a backup file. Download may read the radio first, and when the settings ask it reads
 * the radio again afterwards through Verify. Verify and CompareWithRadio compare a fresh read with
 * the document and hand any differences to show_.
 */
#include "ui/link/radio_commands.h"

#include <QDialog>
#include <ctime>

#include "core/app/app_settings.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/document/document.h"
#include "core/document/radio_on_lead.h"
#include "core/interchange/apply_plan.h"
#include "core/interchange/backups.h"
#include "core/link/transfer_job.h"
#include "ui/link/radio_link.h"

// Uses backupFolder_ when set, else the default folder, with the current time. On failure the
// error is shown and lastBackup_ keeps its earlier path.
void RadioCommands::KeepBackup(const tq47::RadioImage& image) {
    const tq47::BackupResult b =
        tq47::KeepReadBackup(image, backupFolder_.empty() ? tq47::BackupFolder() : backupFolder_, std::time(nullptr));
    if (b.Ok()) {
        lastBackup_ = b.path;
    } else {
        prompter_.Message(tq47::kMsgBackupNotKept, b.error);
    }
}

// A quiet run that hides information messages, under the given title; the document is not changed,
// and anything but a completed read gives nullopt.
std::optional<tq47::RadioImage> RadioCommands::ReadRadio(int titleId) {
    tq47::TransferJob job{tq47::kModeUpload, doc_.Data().image};
    link_.Run(job, true, titleId);
    if (link_.LastResult() != tq47::TransferResult::Completed) return std::nullopt;
    KeepBackup(job.image);
    return job.image;
}

void RadioCommands::Upload() {
    doc_.BeforeUpload();
    tq47::TransferJob job{tq47::kModeUpload, doc_.Data().image};
    const int result = link_.Run(job);
    // The job's image goes to the document whatever the result, but a backup is kept only for a
    // completed read.
    doc_.Data().image = job.image;
    if (link_.LastResult() == tq47::TransferResult::Completed) KeepBackup(job.image);
    doc_.OnUploadFinished(result == QDialog::Accepted);
}

void RadioCommands::Download() {
    // A document not read from a radio in this run: the radio is read first
    // and kept, and the document asks before giving it another radio's
    // identity.
    tq47::CTQ47Doc::RadioReader readFirst;
    // readFirst stays empty, so no read happens, unless the setting asks for it and the document
    // was not read from a radio.
    if (settings_.backupBeforeWrite && !doc_.Data().uploaded) {
        readFirst = [this] { return ReadRadio(tq47::kStrBackupTitle); };
    }
    const tq47::CTQ47Doc::DownloadGo go = doc_.BeforeDownload(readFirst);
    if (!go.go) return;
    tq47::TransferJob job{tq47::kModeDownload, doc_.Data().image, doc_.Data().hardware.band};
    job.requiredSerial = go.requiredSerial;
    link_.Run(job);
    const bool written = link_.LastResult() == tq47::TransferResult::Completed;
    // Told even when the write did not complete, since some of the radio was already written.
    if (job.partlyWritten) prompter_.Message(tq47::kMsgPartlyWritten, {});
    doc_.Data().image = job.image;
    doc_.OnDownloadFinished();
    // Verify runs only after a completed write.
    if (written && settings_.verifyAfterWrite) Verify();
}

void RadioCommands::Verify() {
    const tq47::RadioData& data = doc_.Data();
    const auto radio = ReadRadio(tq47::kStrReadBackTitle);
    if (!radio) return;
    tq47::RadioData document = data;
    // Both sides differ only in their image: the expected image built from the document and this
    // read, against the raw read.
    document.image = tq47::ExpectedRadioImage(data.image, *radio);
    tq47::RadioData read = document;
    read.image = *radio;
    auto differences = tq47::CompareDocuments(read, document);
    if (differences.empty()) {
        prompter_.Message(tq47::kMsgRadioHoldsDocument, {});
    } else if (show_) {
        show_(tq47::Tr("Verify after Writing: the radio differs"), tq47::Tr("Radio"), tq47::Tr("Written"), differences);
    }
}

void RadioCommands::CompareWithRadio() {
    doc_.BeforeUpload();  // the working objects into the image
    const auto radio = ReadRadio(tq47::kStrReadBackTitle);
    if (!radio) return;
    tq47::RadioData document = doc_.Data();
    document.image = tq47::ExpectedRadioImage(doc_.Data().image, *radio);
    tq47::RadioData read = document;
    read.image = *radio;
    const auto differences = tq47::CompareDocuments(read, document);
    if (differences.empty()) {
        prompter_.Message(tq47::kMsgRadioHoldsDocument, {});
    } else if (show_) {
        show_(tq47::Tr("Compare with Radio"), tq47::Tr("Radio"), tq47::Tr("Document"), differences);
    }
}
