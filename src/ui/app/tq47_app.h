// The application object: one running copy, the settings file in the working
// directory, maintenance mode, the document and the main frame.
//
// InitInstance is the one place that builds things: the frame, then each
// feature with the few things it needs (the document, the settings, the
// maintenance flag, a parent window), and it connects the features'
// commands to the frame. The frame shows menus, toolbar and status bar and
// routes command ids; features are reached here, not through the frame.
// The frame sees the application only as its FrameContext (the document,
// settings, recent files, prompter and help), so it includes nothing of
// this file.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "core/app/app_settings.h"
#include "core/app/recent_files.h"
#include "core/dialogs/menu_dialog_flow.h"
#include "core/document/document.h"
#include "ui/app/frame_context.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/qt_settings_store.h"

class AlignmentFeature;
class CMainFrame;
class ParameterDialogs;
class EditorCommands;
class InterchangeCommands;
class RadioCommands;
class RadioLink;
class ReportPrinting;
class FileDataViewer;
class FleetDialog;
class SingleInstance;

class CTQ47App : public QObject, public FrameContext {
    Q_OBJECT
public:
    struct Options {
        QString exeDir;        // where the default files are looked for
        QString instanceName;  // the single-instance name
    };
    // The executable's directory and the default instance name.
    static Options DefaultOptions();

    explicit CTQ47App(Options options);
    ~CTQ47App() override;

    // The start-up sequence; false when the program is to end at once (a
    // copy is already running).
    bool InitInstance(const QStringList& args);

    // FrameContext: what the frame is given.
    tq47::CTQ47Doc& Doc() override { return doc_; }
    tq47::AppSettings& Settings() override { return settings_; }
    QtSettingsStore& Store() override { return *store_; }
    tq47::RecentFileList& RecentFiles() override { return recent_; }
    void SaveRecentFiles() override;
    QtPrompter& Prompter() override { return prompter_; }
    bool Maintenance() const override { return maintenance_; }
    const QString& PrinterName() const override { return printerName_; }
    bool Printing() const override { return printing_; }
    void ShowHelp(int context) override;

    CMainFrame* MainFrame() const { return frame_; }
    // The serial link to the radio and its access gauge, for every feature
    // that talks to the radio.
    RadioLink& Link() { return *link_; }
    // Radio > Upload and Download.
    RadioCommands* Radio() const { return radio_.get(); }
    // Radio > Alignment.
    AlignmentFeature* Alignment() const { return alignment_.get(); }
    // The channel editor's Edit, Visible and allocation commands.
    EditorCommands* Editor() const { return editor_.get(); }
    // File > Print, Print Preview, Print Setup and Export as PDF.
    ReportPrinting* Reports() const { return reports_.get(); }
    // Shift+F9 on the grid.
    void ShowFileData();
    InterchangeCommands* Interchange() const { return interchange_.get(); }
    // Radio > Program Several Radios: the dialog while it is open.
    FleetDialog* Fleet() const { return fleetDialog_; }
    // Where the fleet's backups go ("" for the user's backups folder; tests
    // point it elsewhere).
    void SetFleetBackupFolder(std::string folder) { fleetBackupFolder_ = std::move(folder); }

    void SetPrinterName(const QString& name) { printerName_ = name; }
    void SetPrinting(bool printing) { printing_ = printing; }

private:
    // Each feature, built on what it needs, and its commands.
    void BuildFeatures();
    void ConnectCommand(int command, std::function<void()> handler);
    // A dialog of the Common, Signalling or Channel menu: the frame runs it
    // inside its store, reload and refresh.
    void ConnectDialog(int command, std::function<tq47::DialogOutcome()> runner);
    void ProgramSeveralRadios();

    Options options_;
    QtPrompter prompter_;
    QtPrompter gaugePrompter_;  // the link's messages, over the access gauge
    tq47::CTQ47Doc doc_;
    std::unique_ptr<QtSettingsStore> store_;
    tq47::AppSettings settings_;
    tq47::RecentFileList recent_;
    SingleInstance* instance_ = nullptr;
    CMainFrame* frame_ = nullptr;
    std::unique_ptr<RadioLink> link_;
    std::unique_ptr<RadioCommands> radio_;
    std::unique_ptr<AlignmentFeature> alignment_;
    std::unique_ptr<ParameterDialogs> parameterDialogs_;
    std::unique_ptr<EditorCommands> editor_;
    std::unique_ptr<ReportPrinting> reports_;
    std::unique_ptr<InterchangeCommands> interchange_;
    FleetDialog* fleetDialog_ = nullptr;
    std::string fleetBackupFolder_;
    QString printerName_;
    bool maintenance_ = false;
    bool printing_ = false;
};
