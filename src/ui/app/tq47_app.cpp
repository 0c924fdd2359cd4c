/*
 * Builds and owns the whole running program. InitInstance stops early when another copy answers.
 * Otherwise it loads the settings store, sets the language, decides maintenance mode, creates the
 * frame, builds the features and opens the document named on the command line (or a new one). Each
 * feature is built on the document, the link, the settings, a prompter and the frame, and its
 * handlers are registered with the frame by command id. The destructor tears the features down
 * before the frame that parents their windows.
 */
#include "ui/app/tq47_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTableView>

#include "core/app/access_code.h"
#include "core/app/command_line.h"
#include "core/app/language_setting.h"
#include "core/base/translation.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "ui/alignment/alignment_feature.h"
#include "ui/app/main_frame.h"
#include "ui/app/shell_dialogs.h"
#include "ui/app/single_instance.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/form_view.h"
#include "ui/help/help_window.h"
#include "ui/interchange/compare_dialog.h"
#include "ui/interchange/interchange_commands.h"
#include "ui/link/file_data_dialog.h"
#include "ui/link/fleet_dialog.h"
#include "ui/link/radio_commands.h"
#include "ui/link/radio_link.h"
#include "ui/link/serial_ports.h"
#include "ui/report/report_printing.h"
#include "ui/settings/parameter_dialogs.h"

CTQ47App::Options CTQ47App::DefaultOptions() {
    return {QCoreApplication::applicationDirPath(), SingleInstance::DefaultName()};
}

// doc_ is built with prompter_ and options_, so both must stay declared before doc_ in the class.
CTQ47App::CTQ47App(Options options) : options_(std::move(options)), doc_(prompter_, options_.exeDir.toStdString()) {}

CTQ47App::~CTQ47App() {
    // Features before the frame their windows belong to.
    reports_.reset();
    // Reset roughly in reverse of the order they are built: RadioCommands and AlignmentFeature
    // hold a reference to the link, so the link goes last. instance_ is a QObject child and is
    // deleted by QObject.
    parameterDialogs_.reset();
    interchange_.reset();
    editor_.reset();
    alignment_.reset();
    radio_.reset();
    link_.reset();
    delete frame_;
}

bool CTQ47App::InitInstance(const QStringList& args) {
    instance_ = new SingleInstance(options_.instanceName, this);
    // Returning here leaves store_, frame_ and every feature null; the caller is expected to end
    // the program.
    if (!instance_->Claim()) return false;

    store_ = std::make_unique<QtSettingsStore>(QDir::current().filePath(tq47::kSettingsFileName));
    settings_ = tq47::LoadStartupSettings(*store_);
    // A missing access-code entry is filled with the stored hash and flushed at once, so the file
    // holds it from the first run on.
    if (!tq47::Contains(*store_, tq47::settings_key::AccessCode())) {
        tq47::WriteString(*store_, tq47::settings_key::AccessCode(), tq47::StoredAccessCodeHash(*store_));
        store_->Flush();
    }
    recent_.Load(*store_);

    std::vector<std::string> arguments;
    for (const QString& a : args) arguments.push_back(a.toStdString());
    const tq47::CommandLine commandLine = tq47::ParseCommandLine(arguments);
    // Before any window: every text is translated as it is made.
    tq47::SetLanguageFromSources(commandLine.language, tq47::LanguageSetting(*store_));

    printerName_ = QPrinterInfo::defaultPrinterName();
    // The password is asked only when the command line requests maintenance. It is asked after the
    // language is set, so the dialog is translated. CheckMaintenanceRequest gets nullopt when
    // maintenance was not requested or the dialog was cancelled.
    maintenance_ = tq47::CheckMaintenanceRequest(
        commandLine.maintenanceRequest, commandLine.maintenanceRequest ? PasswordDialog::Ask() : std::nullopt, *store_);

    frame_ = new CMainFrame(*this);
    // Features take frame_ as parent and register commands through it, so the frame must exist
    // first.
    BuildFeatures();
    prompter_.SetParent(frame_);
    prompter_.SetCurrentFile([this] { return doc_.FileName(); });
    // The listener is set before the document is opened, so the frame is told about the file being
    // loaded.
    doc_.SetListener(frame_);
    // A file that cannot be opened has been reported; the program goes on
    // with a new document rather than ending.
    if (commandLine.fileName.empty() || doc_.OpenDocumentFile(commandLine.fileName) != tq47::OpenResult::kOpened) {
        doc_.OnNewDocument();
    }
    // Written after the open step, so the store matches whatever that step left in the recent
    // list.
    SaveRecentFiles();

    frame_->ShowInitially(settings_.maximized);
    // The frame is the connection's context, so the connection drops when the frame is deleted.
    connect(instance_, &SingleInstance::activationRequested, frame_, [this] { BringToFront(frame_); });
    frame_->View()->Grid()->setFocus();
    return true;
}

void CTQ47App::SaveRecentFiles() {
    recent_.Save(*store_);
    store_->Flush();
}

void CTQ47App::ShowHelp(int context) { HelpWindow::ShowContext(context); }

void CTQ47App::BuildFeatures() {
    namespace cmd = tq47::cmd;
    // The link comes first because RadioCommands and AlignmentFeature take a reference to it. Its
    // messages go through gaugePrompter_, parented to the link's gauge.
    link_ = std::make_unique<RadioLink>(settings_, maintenance_, gaugePrompter_, frame_);
    gaugePrompter_.SetParent(link_->Gauge());
    radio_ = std::make_unique<RadioCommands>(
        doc_, *link_, settings_, prompter_,
        [this](const std::string& title, const std::string& first, const std::string& second,
               const std::vector<tq47::Difference>& differences) {
            CompareDialog(title, first, second, differences, frame_).exec();
        });
    // Two command ids share one handler.
    for (int command : {cmd::kUpload, cmd::kToolUpload}) ConnectCommand(command, [this] { radio_->Upload(); });
    for (int command : {cmd::kDownload, cmd::kToolDownload}) ConnectCommand(command, [this] { radio_->Download(); });
    ConnectCommand(cmd::kCompareRadio, [this] { radio_->CompareWithRadio(); });
    ConnectCommand(cmd::kProgramFleet, [this] { ProgramSeveralRadios(); });
    alignment_ = std::make_unique<AlignmentFeature>(doc_, *link_, *radio_, prompter_, frame_);
    ConnectCommand(cmd::kAlignment, [this] { alignment_->Run(); });

    // The Common and Signalling menus' parameter dialogs.
    parameterDialogs_ = std::make_unique<ParameterDialogs>(doc_, maintenance_, prompter_, frame_);
    // Every id between these two bounds is visited. CommandDialogTemplate returns 0 for ids with
    // no dialog, and those ids are skipped. templateId is captured by value, so each handler runs
    // its own dialog.
    for (int command = cmd::kHardware; command <= cmd::kTwoToneTable; ++command) {
        if (const int templateId = tq47::CommandDialogTemplate(command)) {
            ConnectDialog(command, [this, templateId] { return parameterDialogs_->Run(templateId); });
        }
    }
    // Built on the frame's view, so this comes after the frame exists.
    editor_ =
        std::make_unique<EditorCommands>(doc_, *frame_->View(), settings_.columnFlags, *store_, prompter_, frame_);
    ConnectCommand(cmd::kEditUndo, [this] { editor_->Undo(); });
    ConnectCommand(cmd::kEditRedo, [this] { editor_->Redo(); });
    ConnectCommand(cmd::kEditCopy, [this] { editor_->Copy(); });
    ConnectCommand(cmd::kEditPaste, [this] { editor_->Paste(); });
    ConnectCommand(cmd::kItemVisible, [this] { editor_->Visible(); });
    ConnectDialog(cmd::kChannelAllocation, [this] { return editor_->ChannelAllocation(); });

    // The printed report. A printer that printed, or was chosen in Print
    // Setup, is the one the form header names.
    reports_ = std::make_unique<ReportPrinting>(doc_, printerName_, prompter_, frame_);
    ConnectCommand(cmd::kFilePrint, [this] { reports_->Print(); });
    ConnectCommand(cmd::kFilePrintPreview, [this] { reports_->Preview(); });
    ConnectCommand(cmd::kFilePrintSetup, [this] { reports_->PrintSetup(); });
    ConnectCommand(cmd::kFileExportPdf, [this] { reports_->ExportPdf(); });
    // Both a finished print and a Print Setup choice store the printer name and redraw only the
    // form header.
    const auto showPrinter = [this](const QString& name) {
        printerName_ = name;
        frame_->Refresh(tq47::kRefreshHeader);
    };
    connect(reports_.get(), &ReportPrinting::Printed, this, showPrinter);
    connect(reports_.get(), &ReportPrinting::PrinterChosen, this, showPrinter);
    connect(reports_.get(), &ReportPrinting::PrintingChanged, this, [this](bool on) { printing_ = on; });

    connect(frame_->View(), &RID47Evuv::FileDataRequested, this, &CTQ47App::ShowFileData);

    // Channel lists, whole documents, comparisons, plans and backups.
    interchange_ = std::make_unique<InterchangeCommands>(doc_, *frame_->View(), settings_, *store_, prompter_, frame_);
    ConnectCommand(cmd::kExportCsv, [this] { interchange_->ExportChannels(); });
    ConnectCommand(cmd::kExportJson, [this] { interchange_->ExportDocument(); });
    ConnectCommand(cmd::kImportCsv, [this] { interchange_->ImportChannels(); });
    ConnectCommand(cmd::kCompareFile, [this] { interchange_->CompareWithFile(); });
    ConnectCommand(cmd::kApplyPlan, [this] { interchange_->ApplyPlanFrom(); });
    ConnectCommand(cmd::kOpenBackups, [this] { interchange_->OpenBackupsFolder(); });
    // The bool `on` only sets the first check state. After each toggle, the inner `on` reads the
    // setting again, so the check mark shows what the toggle actually left rather than just
    // flipping. The inner lambda knows only these two commands: any id other than
    // kBackupBeforeWrite reads verifyAfterWrite.
    const auto checkable = [this](int command, bool on, std::function<void()> toggle) {
        QAction* action = frame_->Action(command);
        action->setCheckable(true);
        action->setChecked(on);
        ConnectCommand(command, [action, toggle = std::move(toggle), on = [this, command] {
                           return command == tq47::cmd::kBackupBeforeWrite ? settings_.backupBeforeWrite
                                                                           : settings_.verifyAfterWrite;
                       }] {
            toggle();
            action->setChecked(on());
        });
    };
    checkable(cmd::kBackupBeforeWrite, settings_.backupBeforeWrite,
              [this] { interchange_->ToggleBackupBeforeWrite(); });
    checkable(cmd::kVerifyAfterWrite, settings_.verifyAfterWrite, [this] { interchange_->ToggleVerifyAfterWrite(); });
}

void CTQ47App::ShowFileData() {
    // The viewer runs modally; the refresh below runs whether it changed the document or not.
    FileDataViewer(doc_, maintenance_, frame_).Run();
    // Whatever the outcome the window shows the document again, the current
    // group reselected and the menus by the option unit.
    frame_->Refresh(tq47::kRefreshChannels);
    frame_->UpdateCommandUI();
}

void CTQ47App::ProgramSeveralRadios() {
    // The single lead's port, kept open between transfers, is left free for
    // the run.
    link_->Close();
    // A copy of the document's data: StoreAllToImage changes only the plan, not the open document.
    tq47::RadioData plan = doc_.Data();
    tq47::StoreAllToImage(plan);
    tq47::FleetOptions options;
    options.verify = settings_.verifyAfterWrite;
    options.maintenance = maintenance_;
    options.backupFolder = fleetBackupFolder_;
    // A prompter of its own, parented to the dialog below, so fleet messages appear over the
    // dialog rather than the frame.
    QtPrompter prompter;
    // With no file name the dialog gets an empty string; otherwise only the file name, without its
    // folder.
    const QString file = doc_.FileName() == tq47::kNoFileName
                             ? QString()
                             : QFileInfo(QString::fromStdString(doc_.FileName())).fileName();
    FleetDialog dialog(plan, file, tq47::FleetLeadChoices(settings_, AvailablePorts(), tq47::ResolveDevicePath),
                       options, prompter, frame_);
    prompter.SetParent(&dialog);
    // Points to a stack object, so Fleet() is non-null only while exec runs.
    fleetDialog_ = &dialog;
    dialog.exec();
    fleetDialog_ = nullptr;
}

void CTQ47App::ConnectCommand(int command, std::function<void()> handler) {
    // Forwards to the frame, so this is valid only once frame_ has been created in InitInstance.
    frame_->ConnectCommand(command, std::move(handler));
}

void CTQ47App::ConnectDialog(int command, std::function<tq47::DialogOutcome()> runner) {
    frame_->ConnectDialog(command, std::move(runner));
}
