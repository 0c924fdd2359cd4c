#include "ui/app/tq47_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QTableView>

#include "core/app/access_code.h"
#include "core/app/command_line.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/single_instance.h"
#include "ui/editor/form_view.h"

CTQ47App::Options CTQ47App::DefaultOptions() {
    return {QCoreApplication::applicationDirPath(), SingleInstance::DefaultName()};
}

CTQ47App::CTQ47App(Options options)
    : options_(std::move(options)), doc_(prompter_, options_.exeDir.toStdString()) {}

CTQ47App::~CTQ47App() { delete frame_; }

bool CTQ47App::InitInstance(const QStringList& args) {
    instance_ = new SingleInstance(options_.instanceName, this);
    if (!instance_->Claim()) return false;

    store_ = std::make_unique<QtSettingsStore>(QDir::current().filePath(tq47::kSettingsFileName));
    settings_ = tq47::LoadStartupSettings(*store_);
    if (!tq47::Contains(*store_, tq47::settings_key::AccessCode())) {
        tq47::WriteString(*store_, tq47::settings_key::AccessCode(), tq47::StoredAccessCodeHash(*store_));
        store_->Flush();
    }
    recent_.Load(*store_);

    std::vector<std::string> arguments;
    for (const QString& a : args) arguments.push_back(a.toStdString());
    const tq47::CommandLine commandLine = tq47::ParseCommandLine(arguments);

    printerName_ = QPrinterInfo::defaultPrinterName();
    maintenance_ = tq47::CheckMaintenanceRequest(
        commandLine.maintenanceRequest, commandLine.maintenanceRequest ? PasswordDialog::Ask() : std::nullopt, *store_);

    frame_ = new CMainFrame(*this);
    prompter_.SetParent(frame_);
    prompter_.SetCurrentFile([this] { return doc_.FileName(); });
    doc_.SetListener(frame_);
    // A file that cannot be opened has been reported; the program goes on
    // with a new document rather than ending.
    if (commandLine.fileName.empty() || doc_.OpenDocumentFile(commandLine.fileName) != tq47::OpenResult::kOpened) {
        doc_.OnNewDocument();
    }
    SaveRecentFiles();

    frame_->ShowInitially(settings_.maximized);
    connect(instance_, &SingleInstance::activationRequested, frame_, [this] { BringToFront(frame_); });
    frame_->View()->Grid()->setFocus();
    return true;
}

void CTQ47App::SaveRecentFiles() {
    recent_.Save(*store_);
    store_->Flush();
}
