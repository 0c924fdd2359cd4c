// CMainFrame, the single main window: menus, toolbar and status bar built
// from the core's command table, every command routed through OnCommand,
// the refreshes after commands, help, and the size and settings kept across
// sessions. It builds no feature: the application builds them and connects
// their commands here.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "core/dialogs/menu_dialog_flow.h"
#include "core/document/document.h"

class FrameContext;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class RID47Evuv;

class CMainFrame : public QMainWindow, public tq47::DocumentListener {
    Q_OBJECT
public:
    explicit CMainFrame(FrameContext& context);
    ~CMainFrame() override;

    // The one place commands arrive, from menus, toolbar and keys.
    void OnCommand(int command);

    // The application connects the features' dialogs and handlers here. A
    // dialog of the Common, Signalling or Channel menu runs inside the
    // frame's store, reload and refresh; any other command (Radio, Print,
    // Visible, the grid's Copy and Paste) just runs its handler.
    using DialogRunner = std::function<tq47::DialogOutcome()>;
    void ConnectDialog(int command, DialogRunner runner);
    void ConnectCommand(int command, std::function<void()> handler);

    void Refresh(int hint);
    // Enables every command by the menu masks of the loaded radio.
    void UpdateCommandUI();

    // Size from the settings file, limited by the screen; centred; shown.
    void ShowInitially(bool maximized);

    QAction* Action(int command) const;
    RID47Evuv* View() const { return view_; }
    QLabel* ClockPane() const { return clock_; }
    QLabel* IdlePane() const { return idle_; }
    QLabel* LockPane(int index) const { return locks_[index]; }

    // DocumentListener.
    void TitleChanged(const std::string& title) override;
    void UpdateAllViews() override;
    void FileNameChanged(const std::string& path) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int command, const QString& text);
    void RebuildRecentFiles();
    void UpdateIndicators();
    void ContextHelp();
    void RunMenuDialog(int command);
    void PassToFocus(int command);
    void Configure();
    void ToggleColumn(int flag);
    void SaveSettings();

    FrameContext& context_;
    RID47Evuv* view_;
    std::map<int, QAction*> actions_;
    std::map<int, DialogRunner> dialogs_;
    std::map<int, std::function<void()>> handlers_;
    QToolBar* toolbar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentPlaceholder_ = nullptr;
    std::vector<QAction*> recentActions_;
    QLabel* idle_ = nullptr;
    QLabel* locks_[3] = {};
    QLabel* clock_ = nullptr;
    QTimer* timer_ = nullptr;
    bool settingsSaved_ = false;
};
