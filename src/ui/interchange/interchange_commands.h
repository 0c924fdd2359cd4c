// File > Export, Import, Compare with File and Apply Plan from, the Radio
// menu's two transfer settings and Help > Open Backups Folder: thin glue
// from the menu to the core's interchange functions. Built by the
// application with what they need; the file dialogs can be replaced (tests
// name the files instead).
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;
class RID47Evuv;

namespace tq47 {
class CTQ47Doc;
class Prompter;
class SettingsStore;
struct AppSettings;
}  // namespace tq47

class InterchangeCommands {
public:
    enum class FileKind { kExportCsv, kExportJson, kImportCsv, kCompareFile, kPlanFile };
    using FileChooser = std::function<std::optional<std::string>(FileKind)>;

    InterchangeCommands(tq47::CTQ47Doc& doc, RID47Evuv& view, tq47::AppSettings& settings, tq47::SettingsStore& store,
                        tq47::Prompter& prompter, QWidget* parent);

    void ExportChannels();
    void ExportDocument();
    void ImportChannels();
    void CompareWithFile();
    void ApplyPlanFrom();
    void ToggleBackupBeforeWrite();
    void ToggleVerifyAfterWrite();
    void OpenBackupsFolder();

    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    std::optional<std::string> Choose(FileKind kind);

    tq47::CTQ47Doc& doc_;
    RID47Evuv& view_;
    tq47::AppSettings& settings_;
    tq47::SettingsStore& store_;
    tq47::Prompter& prompter_;
    QWidget* parent_;
    FileChooser chooser_;
};
