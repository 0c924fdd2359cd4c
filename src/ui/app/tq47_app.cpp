#include "ui/app/tq47_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QTableView>

#include "core/app/access_code.h"
#include "core/app/command_line.h"
#include "core/app/commands.h"
#include "core/app/help_contexts.h"
#include "ui/alignment/alignment_feature.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/single_instance.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/form_view.h"
#include "ui/link/radio_commands.h"
#include "ui/link/radio_link.h"
#include "ui/settings/parameter_dialogs.h"

CTQ47App::Options CTQ47App::DefaultOptions() {
    return {QCoreApplication::applicationDirPath(), SingleInstance::DefaultName()};
}

CTQ47App::CTQ47App(Options options) : options_(std::move(options)), doc_(prompter_, options_.exeDir.toStdString()) {}

CTQ47App::~CTQ47App() {
    // Features before the frame their windows belong to.
    parameterDialogs_.reset();
    editor_.reset();
    alignment_.reset();
    radio_.reset();
    link_.reset();
    delete frame_;
}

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
    BuildFeatures();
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

void CTQ47App::BuildFeatures() {
    namespace cmd = tq47::cmd;
    link_ = std::make_unique<RadioLink>(settings_, maintenance_, frame_);
    radio_ = std::make_unique<RadioCommands>(doc_, *link_);
    for (int command : {cmd::kUpload, cmd::kToolUpload}) ConnectCommand(command, [this] { radio_->Upload(); });
    for (int command : {cmd::kDownload, cmd::kToolDownload}) ConnectCommand(command, [this] { radio_->Download(); });
    alignment_ = std::make_unique<AlignmentFeature>(doc_, *link_, *radio_, frame_);
    ConnectCommand(cmd::kAlignment, [this] { alignment_->Run(); });

    // The Common and Signalling menus' parameter dialogs.
    parameterDialogs_ = std::make_unique<ParameterDialogs>(doc_, maintenance_, prompter_, frame_);
    for (int command = cmd::kHardware; command <= cmd::kTwoToneTable; ++command) {
        if (const int templateId = tq47::CommandDialogTemplate(command)) {
            ConnectDialog(command, [this, templateId] { return parameterDialogs_->Run(templateId); });
        }
    }
    editor_ =
        std::make_unique<EditorCommands>(doc_, *frame_->View(), settings_.columnFlags, *store_, prompter_, frame_);
    ConnectCommand(cmd::kEditUndo, [this] { editor_->Undo(); });
    ConnectCommand(cmd::kEditRedo, [this] { editor_->Redo(); });
    ConnectCommand(cmd::kEditCopy, [this] { editor_->Copy(); });
    ConnectCommand(cmd::kEditPaste, [this] { editor_->Paste(); });
    ConnectCommand(cmd::kItemVisible, [this] { editor_->Visible(); });
    ConnectDialog(cmd::kChannelAllocation, [this] { return editor_->ChannelAllocation(); });
}

void CTQ47App::ConnectCommand(int command, std::function<void()> handler) {
    frame_->ConnectCommand(command, std::move(handler));
}

void CTQ47App::ConnectDialog(int command, std::function<tq47::DialogOutcome()> runner) {
    frame_->ConnectDialog(command, std::move(runner));
}
