/*
 * Carries out the menu's interchange commands against the document, view, settings and prompter
 * given at construction. Each command first asks Choose for a path and does nothing if none comes
 * back. Read failures are reported through the prompter and end the command; write failures report
 * the path and the system error text. The document's data is stored into its image before anything
 * reads that image. Import and plan first finish the grid's open edit and change the document only
 * inside EditStep, as one undoable step.
 */
#include "ui/interchange/interchange_commands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <cstring>

#include "core/app/app_settings.h"
#include "core/base/prompter.h"
#include "core/base/string_table.h"
#include "core/document/document.h"
#include "core/editor/editing_step.h"
#include "core/image/data_file.h"
#include "core/interchange/apply_plan.h"
#include "core/interchange/backups.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/compare.h"
#include "core/interchange/json_document.h"
#include "core/interchange/text_file.h"
#include "ui/base/qt_tr.h"
#include "ui/editor/form_view.h"
#include "ui/interchange/compare_dialog.h"
#include "ui/interchange/import_dialog.h"

InterchangeCommands::InterchangeCommands(tq47::CTQ47Doc& doc, RID47Evuv& view, tq47::AppSettings& settings,
                                         tq47::SettingsStore& store, tq47::Prompter& prompter, QWidget* parent)
    : doc_(doc), view_(view), settings_(settings), store_(store), prompter_(prompter), parent_(parent) {}

std::optional<std::string> InterchangeCommands::Choose(FileKind kind) {
    // A chooser set through SetFileChooser replaces every file dialog, for all kinds.
    if (chooser_) return chooser_(kind);
    QString path;
    switch (kind) {
    case FileKind::kExportCsv:
        path = QFileDialog::getSaveFileName(parent_, QTr("Export Channels as CSV"), {},
                                            QTr("CSV files") + " (*.csv);;" + QTr("All files") + " (*)");
        break;
    case FileKind::kExportJson:
        path = QFileDialog::getSaveFileName(parent_, QTr("Export Document as JSON"), {},
                                            QTr("JSON files") + " (*.json);;" + QTr("All files") + " (*)");
        break;
    case FileKind::kImportCsv:
        path = QFileDialog::getOpenFileName(parent_, QTr("Import Channels from CSV"), {},
                                            QTr("CSV files") + " (*.csv);;" + QTr("All files") + " (*)");
        break;
    case FileKind::kCompareFile:
    case FileKind::kPlanFile:
        // Compare and plan share one open dialog over data files, with the title picked by kind.
        path = QFileDialog::getOpenFileName(
            parent_, kind == FileKind::kPlanFile ? QTr("Apply Plan from") : QTr("Compare with File"), {},
            QTr("TQ47 Files") + " (*.tqd);;" + QTr("All files") + " (*)");
        break;
    }
    // A cancelled dialog gives an empty path, which becomes no path at all.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

namespace {

bool WriteText(const std::string& path, const std::string& text, std::string& why) {
    // A nonzero result is an errno value, turned into text after the path, for example "out.csv:
    // Permission denied".
    const int err = tq47::WriteFileAtomically(path, text.data(), text.size());
    if (err) why = path + ": " + std::strerror(err);
    return err == 0;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    // Puts CR LF between lines but not after the last: {"a", "b"} gives "a\r\nb", and an empty
    // list gives an empty string.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

}  // namespace

void InterchangeCommands::ExportChannels() {
    const auto path = Choose(FileKind::kExportCsv);
    if (!path) return;
    tq47::StoreAllToImage(doc_.Data());
    std::string why;
    if (!WriteText(*path, tq47::ExportChirpCsv(doc_.Data()), why))
        prompter_.Message(tq47::kMsgExportChannelsFailed, why);
}

void InterchangeCommands::ExportDocument() {
    const auto path = Choose(FileKind::kExportJson);
    if (!path) return;
    tq47::StoreAllToImage(doc_.Data());
    std::string why;
    if (!WriteText(*path, tq47::ExportJsonDocument(doc_.Data()), why))
        prompter_.Message(tq47::kMsgExportDocumentFailed, why);
}

void InterchangeCommands::ImportChannels() {
    const auto path = Choose(FileKind::kImportCsv);
    if (!path) return;
    // Reading is capped at kMaxChannelCsvBytes; a failed read names the path and the reason, and
    // nothing else happens.
    const tq47::TextFileResult file = tq47::ReadTextFile(*path, tq47::kMaxChannelCsvBytes);
    if (!file.Ok()) {
        prompter_.Message(tq47::kMsgImportChannelsFailed, *path + " " + file.error);
        return;
    }
    // The open cell edit is finished and the data stored before the dialog copies the document, so
    // the preview and the real import start from the same data.
    view_.FinishEdit();
    tq47::StoreAllToImage(doc_.Data());
    ImportDialog dialog(doc_.Data(), file.text, {}, parent_);
    // Cancel, or OK on a preview that did not apply, leaves the document untouched.
    if (dialog.exec() != QDialog::Accepted || !dialog.Preview().Applied()) return;
    const tq47::ImportOptions options = dialog.Options();
    // One undoable step, as every edit of the grid.
    tq47::EditStep(doc_, [&](tq47::RadioData& data) {
        // The real import reruns on the same text with the options the dialog ended with and the
        // real prompter; a result that did not apply refuses the step.
        const tq47::ImportResult r = tq47::ImportChannelCsv(data, file.text, options, prompter_);
        return r.Applied() ? tq47::EditResult{} : tq47::EditResult::Refused("refused");
    });
    view_.ShowRestored();
}

void InterchangeCommands::CompareWithFile() {
    const auto path = Choose(FileKind::kCompareFile);
    if (!path) return;
    tq47::RadioData other;
    // The other file must have the data file's size before it is read into a fresh RadioData;
    // either failure is reported and nothing is compared.
    if (const tq47::FileCheck check = tq47::CheckFileSize(*path, tq47::kDataFileSize); check != tq47::FileCheck::kOk) {
        prompter_.Message(tq47::FileCheckMessage(check), *path);
        return;
    }
    if (const tq47::FileResult r = tq47::ReadDataFile(*path, other.image, other.txOffset); !r.Ok()) {
        prompter_.Message(r.messageId, r.insert);
        return;
    }
    tq47::StoreAllToImage(doc_.Data());
    // The file is the first side and the document the second, matching the column headings "File"
    // and "Document" below.
    const auto differences = tq47::CompareDocuments(other, doc_.Data());
    // dirName of a file path gives its last component, so the title names just the file.
    const QString name = QDir(QString::fromStdString(*path)).dirName();
    CompareDialog dialog(QTr("Compare with %1").arg(name).toStdString(), tq47::Tr("File"), tq47::Tr("Document"),
                         differences, parent_);
    dialog.exec();
}

void InterchangeCommands::ApplyPlanFrom() {
    const auto path = Choose(FileKind::kPlanFile);
    if (!path) return;
    tq47::RadioData plan;
    if (const tq47::FileCheck check = tq47::CheckFileSize(*path, tq47::kDataFileSize); check != tq47::FileCheck::kOk) {
        prompter_.Message(tq47::FileCheckMessage(check), *path);
        return;
    }
    if (const tq47::FileResult r = tq47::ReadDataFile(*path, plan.image, plan.txOffset); !r.Ok()) {
        prompter_.Message(r.messageId, r.insert);
        return;
    }
    // The plan is marked as loaded, and its fields are loaded from its image before it is applied
    // to the document.
    plan.fileLoaded = true;
    tq47::LoadAllFromImage(plan);
    view_.FinishEdit();
    tq47::PlanResult result;
    // result is set inside the step and read after it; a failed plan refuses the step, and its
    // error is shown with the path.
    tq47::EditStep(doc_, [&](tq47::RadioData& data) {
        result = tq47::ApplyPlan(plan, data);
        return result.Ok() ? tq47::EditResult{} : tq47::EditResult::Refused(result.error);
    });
    if (!result.Ok()) {
        prompter_.Message(tq47::kMsgPlanRefused, *path + ": " + result.error);
        return;
    }
    view_.ShowRestored();
    // Warnings and notes each get their own message, with their lines joined by Lines.
    if (!result.warnings.empty()) prompter_.Message(tq47::kMsgPlanWarnings, Lines(result.warnings));
    if (!result.notes.empty()) prompter_.Message(tq47::kMsgPlanNotes, Lines(result.notes));
}

void InterchangeCommands::ToggleBackupBeforeWrite() {
    // Each toggle flips the setting in memory, saves the transfer settings and flushes the store
    // at once.
    settings_.backupBeforeWrite = !settings_.backupBeforeWrite;
    tq47::SaveTransferSettings(store_, settings_);
    store_.Flush();
}

void InterchangeCommands::ToggleVerifyAfterWrite() {
    settings_.verifyAfterWrite = !settings_.verifyAfterWrite;
    tq47::SaveTransferSettings(store_, settings_);
    store_.Flush();
}

void InterchangeCommands::OpenBackupsFolder() {
    const std::string folder = tq47::BackupFolder();
    // An empty folder is reported as no home folder; mkpath also succeeds when the folder already
    // exists.
    if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) {
        prompter_.Message(tq47::kMsgBackupsFolderFailed, folder.empty() ? tq47::Tr("no home folder") : folder);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}
