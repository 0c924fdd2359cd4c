/*
 * The main window builds its menus, toolbar and status bar from the core's tables, keeps one
 * QAction per command in actions_, and sends the commands they trigger through OnCommand.
 * OnCommand drops disabled commands and hands edit commands to the focused widget. For any other
 * command it ends an open cell edit, then dispatches recent files, languages, menu dialogs and
 * column toggles before its own switch and the handlers connected from outside. Menu dialogs run
 * through the runners of ConnectDialog as one undo step, bracketed by BeginStep and EndStep. A
 * one-second timer refreshes the clock and lock indicators, and SaveSettings writes the window
 * size and recent files once.
 */
#include "ui/app/main_frame.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "core/app/app_settings.h"
#include "core/app/frame_rules.h"
#include "core/app/language_setting.h"
#include "core/app/lock_keys.h"
#include "core/app/recent_files.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"
#include "ui/app/frame_context.h"
#include "ui/app/icons.h"
#include "ui/app/shell_dialogs.h"
#include "ui/base/qt_text.h"
#include "ui/editor/form_view.h"
#include "ui/link/serial_ports.h"

namespace {

// The status bar's prompt: a text longer than the bar (a longer language on
// a narrow window) ends in "..." instead of being cut off under the
// indicators.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Painted in place of QLabel's own paint: the text is elided to the contents width on every
    // paint, so resizing re-elides it. The minimum width of 1 set in CreateStatusBar lets the
    // label shrink below its text.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};

// A command can have several accelerators; each matching entry adds one sequence, and a command
// with none gets an empty list.
QList<QKeySequence> KeysOf(int command) {
    QList<QKeySequence> keys;
    for (const auto& a : tq47::Accelerators()) {
        if (a.command == command) keys << QKeySequence(QString::fromLatin1(a.keys));
    }
    return keys;
}

bool IsShiftF1(QEvent* event) {
    // ShortcutOverride is caught as well as KeyPress, so Shift+F1 is swallowed before any shortcut
    // can claim it.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & Qt::ShiftModifier);
}

}  // namespace

CMainFrame::CMainFrame(FrameContext& context) : context_(context), view_(new RID47Evuv(context.Doc(), this)) {
    setWindowIcon(AppIcon());
    setCentralWidget(view_);
    // The view gets a pointer to the settings' own flags, so the flags ToggleColumn flips are the
    // ones the view reads.
    view_->SetColumnFlags(&context_.Settings().columnFlags);
    view_->SetPrompter(&context_.Prompter());
    // Menus come first: the toolbar and status bar look up the View actions the menus made in
    // actions_, and the context actions below need Copy and Paste there.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    view_->SetContextActions({Action(tq47::cmd::kEditCopy), Action(tq47::cmd::kEditPaste)});
    // Every edit in the view re-evaluates which commands are enabled.
    connect(view_, &RID47Evuv::Edited, this, &CMainFrame::UpdateCommandUI);
    // A value kept other than given (clamped into the band, snapped to the
    // step) is said in the status bar; the next edit's notice replaces it.
    connect(view_, &RID47Evuv::Notice, this, [this](const QString& text) {
        if (text.isEmpty()) {
            statusBar()->clearMessage();
        } else {
            statusBar()->showMessage(text);
        }
    });
    // The view's header shows the configured port and the printer.
    view_->SetLink(context_.Settings().comPort, context_.PrinterName());
    TitleChanged(context_.Doc().Title());
    // Shift+F1 reaches nothing: neither context help nor the allocation
    // dialog its old accelerator named.
    qApp->installEventFilter(this);
    // The indicators tick once a second; ShowInitially fills them at once, so the first second is
    // not blank.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
    timer_->start(1000);
}

CMainFrame::~CMainFrame() {
    // An edit still open ends now, while the document and the frame are whole.
    view_->FinishEdit();
    // FinishEdit runs before the disconnect, so the signals it sends still reach a whole frame;
    // after it, nothing from the view reaches a frame being destroyed.
    disconnect(view_, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    // SaveSettings writes nothing when closeEvent has already saved.
    SaveSettings();
}

// Each action made here is recorded in actions_ under its command and triggers OnCommand. Its data
// holds the command id, which eventFilter reads for F1 help.
QAction* CMainFrame::MakeAction(int command, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(command);
    const QString prompt = Q(tq47::CommandPrompt(command));
    const QString tip = Q(tq47::CommandTip(command));
    action->setStatusTip(prompt);
    // An empty tip leaves the toolkit's default tooltip, the action's text.
    if (!tip.isEmpty()) action->setToolTip(tip);
    action->setShortcuts(KeysOf(command));
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    actions_[command] = action;
    return action;
}

QAction* CMainFrame::Action(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenus() {
    // `stack` holds the open popups: kPopup pushes and kEnd pops, and separators, commands and the
    // recent placeholder go into the innermost one. The table must balance them.
    std::vector<QMenu*> stack;
    for (const auto& entry : tq47::MainMenu()) {
        using K = tq47::MenuEntryKind;
        switch (entry.kind) {
        case K::kPopup: {
            const QString text = Q(tq47::TrMenu(entry.text));
            QMenu* menu = stack.empty() ? menuBar()->addMenu(text) : stack.back()->addMenu(text);
            menu->installEventFilter(this);  // F1 on a highlighted item
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            // The first popup the table makes is taken as the File menu, which receives the recent
            // files.
            if (!fileMenu_) fileMenu_ = menu;
            stack.push_back(menu);
            break;
        }
        case K::kEnd: stack.pop_back(); break;
        case K::kSeparator: stack.back()->addSeparator(); break;
        case K::kRecentFiles:
            recentPlaceholder_ = stack.back()->addAction(Q(tq47::TrMenu(entry.text)));
            recentPlaceholder_->setEnabled(false);
            break;
        case K::kCommand: {
            QAction* action = MakeAction(entry.id, Q(tq47::TrMenu(entry.text)));
            action->setIcon(CommandIcon(entry.id));
            // Icons show on the toolbar but not in the menus.
            action->setIconVisibleInMenu(false);
            stack.back()->addAction(action);
            break;
        }
        }
    }
    // The recent files are rebuilt each time the File menu opens, so the list is current without
    // tracking its changes.
    connect(fileMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentFiles);

    // The column-item commands run consecutively from kItemFirst, one per column flag, and each
    // starts checked as its saved flag says.
    for (int k = 0; k < tq47::kColumnFlagCount; ++k) {
        QAction* item = actions_[tq47::cmd::kItemFirst + k];
        item->setCheckable(true);
        item->setChecked(context_.Settings().columnFlags[k] != 0);
    }
    // View > Language: one checked, the one the settings file keeps.
    auto* languages = new QActionGroup(this);
    const int chosen = tq47::LanguageChoiceIndex(tq47::LanguageSetting(context_.Store()));
    // A language command the menu lacks is skipped. The one whose offset equals the saved index is
    // checked, so index 2 checks kLanguageFirst + 2, and the group keeps the checks exclusive.
    for (int command = tq47::cmd::kLanguageFirst; command <= tq47::cmd::kLanguageLast; ++command) {
        QAction* item = Action(command);
        if (!item) continue;
        item->setCheckable(true);
        item->setChecked(command - tq47::cmd::kLanguageFirst == chosen);
        languages->addAction(item);
    }
    // Keys without a menu item of their own: Cut and F1.
    for (int command : {tq47::cmd::kEditCut, tq47::cmd::kHelp}) {
        // Added to the window itself, so their shortcuts work without any menu item; empty text,
        // since they show nowhere.
        addAction(MakeAction(command, QString()));
    }
}

void CMainFrame::CreateToolBar() {
    QToolBar* bar = toolbar_ = addToolBar(Q(tq47::Tr("Toolbar")));
    bar->setObjectName("toolbar");
    bar->setIconSize(QSize(16, 16));
    for (int command : tq47::ToolbarCommands()) {
        // A zero in the toolbar list is a separator.
        if (command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = Action(command);
        // A toolbar command without a menu item gets an action of its own, labelled by its tip.
        if (!action) action = MakeAction(command, Q(tq47::CommandTip(command)));
        action->setIcon(CommandIcon(command));
        bar->addAction(action);
        // A screen reader describes a button by what the help bar says of it.
        if (QWidget* button = bar->widgetForAction(action)) button->setAccessibleDescription(action->statusTip());
    }
    QAction* toolbarItem = actions_[tq47::cmd::kViewToolbar];
    toolbarItem->setCheckable(true);
    toolbarItem->setChecked(true);
    // However the toolbar is hidden, its own context menu included, the View item follows.
    connect(bar, &QToolBar::visibilityChanged, toolbarItem, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    idle_ = new ElidingLabel(Q(tq47::StringText(tq47::kStrIdlePrompt)), bar);
    // With a minimum width of 1, the eliding label yields room to the indicators on a narrow
    // window.
    idle_->setMinimumWidth(1);
    bar->addWidget(idle_, 1);
    const char* names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        locks_[i] = new QLabel(bar);
        locks_[i]->setObjectName(names[i]);
        locks_[i]->setAlignment(Qt::AlignCenter);
        locks_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Wide enough for the name plus two spaces, so the bar does not shift when a lock key
        // toggles; 1005 does the same for the clock.
        locks_[i]->setMinimumWidth(locks_[i]->fontMetrics().horizontalAdvance(QString(names[i]) + "  "));
        bar->addPermanentWidget(locks_[i]);
    }
    clock_ = new QLabel("00:00", bar);
    clock_->setObjectName("clock");
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setMinimumWidth(clock_->fontMetrics().horizontalAdvance(" 00:00  "));
    bar->addPermanentWidget(clock_);

    QAction* statusItem = actions_[tq47::cmd::kViewStatusBar];
    statusItem->setCheckable(true);
    statusItem->setChecked(true);
}

void CMainFrame::UpdateIndicators() {
    clock_->setText(Q(tq47::ClockText(QTime::currentTime().hour(), QTime::currentTime().minute())));
    const tq47::LockKeys keys = tq47::ReadLockKeys();
    const bool on[3] = {keys.caps, keys.num, keys.scroll};
    // Each lock label shows its own object name while its key is on, and nothing while it is off.
    for (int i = 0; i < 3; ++i) locks_[i]->setText(on[i] ? locks_[i]->objectName() : QString());
}

void CMainFrame::RebuildRecentFiles() {
    // The previous recent-file actions are deleted before the new ones go in.
    for (QAction* a : recentActions_) delete a;
    recentActions_.clear();
    const auto& files = context_.RecentFiles().Files();
    recentPlaceholder_->setVisible(files.empty());
    const std::string cwd = QDir::currentPath().toStdString();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // File i triggers kRecentFile + i, which OnCommand turns back into an index: the third
        // file (i = 2) is kRecentFile + 2.
        const int command = tq47::cmd::kRecentFile + static_cast<int>(i);
        auto* action = new QAction(Q(tq47::RecentFileMenuText(i, files[i], cwd)), fileMenu_);
        action->setData(command);
        action->setStatusTip(Q(tq47::CommandPrompt(tq47::cmd::kRecentFile)));
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        // Inserted before the placeholder in list order; the placeholder shows only while the list
        // is empty.
        fileMenu_->insertAction(recentPlaceholder_, action);
        recentActions_.push_back(action);
    }
}

void CMainFrame::UpdateCommandUI() {
    const tq47::RadioData& radio = context_.Doc().Data();
    // All commands are first set from the core's rule; Undo and Redo are then overridden from the
    // document's history.
    for (auto& [command, action] : actions_) action->setEnabled(tq47::CommandEnabled(command, radio));
    // Undo and Redo while there is a step to take; a text field takes its
    // own keys.
    actions_[tq47::cmd::kEditUndo]->setEnabled(context_.Doc().CanUndo());
    actions_[tq47::cmd::kEditRedo]->setEnabled(context_.Doc().CanRedo());
    for (int k = 0; k < tq47::kColumnFlagCount; ++k) {
        actions_[tq47::cmd::kItemFirst + k]->setChecked(context_.Settings().columnFlags[k] != 0);
    }
}

void CMainFrame::ConnectDialog(int command, DialogRunner runner) { dialogs_[command] = std::move(runner); }

void CMainFrame::ConnectCommand(int command, std::function<void()> handler) { handlers_[command] = std::move(handler); }

void CMainFrame::OnCommand(int command) {
    namespace cmd = tq47::cmd;
    tq47::CTQ47Doc& doc = context_.Doc();
    // Disabled commands are dropped here too, so a shortcut cannot run what its greyed menu item
    // would not.
    if (!tq47::CommandEnabled(command, doc.Data())) return;
    const bool editCommand = command == cmd::kEditCopy || command == cmd::kEditPaste || command == cmd::kEditCut ||
                             command == cmd::kEditUndo || command == cmd::kEditRedo;
    if (editCommand) {
        // The enabled states are updated at once, since Undo and Redo change what can be undone.
        PassToFocus(command);
        UpdateCommandUI();
        return;
    }
    // Any other command first ends an open cell edit: it commits to its cell.
    view_->FinishEdit();
    // Recent files are tested before the command groups: kRecentFile + 1 opens the second file.
    // The list is saved right away, since opening a file can change it.
    if (command >= cmd::kRecentFile && command < cmd::kRecentFile + tq47::kRecentFileCount) {
        tq47::OpenRecentFile(doc, context_.RecentFiles(), static_cast<std::size_t>(command - cmd::kRecentFile));
        context_.SaveRecentFiles();
        return;
    }
    if (command >= cmd::kLanguageFirst && command <= cmd::kLanguageLast) {
        // Kept for the next start: the texts already shown stay as they are.
        const auto choices = tq47::LanguageChoices();
        const auto index = static_cast<std::size_t>(command - cmd::kLanguageFirst);
        // An index beyond the choices the core offers does nothing.
        if (index < choices.size()) {
            tq47::SaveLanguageSetting(context_.Store(), choices[index].code);
            // Flushed at once, so the choice survives even if the program does not end normally.
            context_.Store().Flush();
            context_.Prompter().Message(tq47::kMsgLanguageNextStart, {});
        }
        return;
    }
    switch (tq47::GroupOfCommand(command)) {
    case tq47::CommandGroup::kCommon:
    case tq47::CommandGroup::kSignalling:
    case tq47::CommandGroup::kChannel: RunMenuDialog(command); return;
    // The column-item command's offset from kItemFirst is the flag index.
    case tq47::CommandGroup::kColumnItem: ToggleColumn(command - cmd::kItemFirst); return;
    default: break;
    }
    switch (command) {
    case cmd::kFileNew: doc.OnFileNew(); break;
    case cmd::kFileOpen: doc.OnFileOpen(); break;
    case cmd::kFileSave: doc.OnFileSave(); break;
    case cmd::kFileSaveAs: doc.OnFileSaveAs(); break;
    case cmd::kConfigure: Configure(); break;
    case cmd::kAppExit: close(); break;
    // The View item follows through visibilityChanged; the status bar has no such connection, so
    // its item is set by hand below.
    case cmd::kViewToolbar: toolbar_->setVisible(!toolbar_->isVisible()); break;
    case cmd::kViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        actions_[cmd::kViewStatusBar]->setChecked(statusBar()->isVisible());
        break;
    case cmd::kHelpTopics: context_.ShowHelp(tq47::help::kContents); break;
    case cmd::kHelp: ContextHelp(); break;
    case cmd::kGetStarted: GetStartedDialog(this).exec(); break;
    case cmd::kAbout:
    case cmd::kAppAbout: AboutDialog(this).exec(); break;
    default:
        // Commands connected from outside through ConnectCommand; a command with no handler does
        // nothing.
        if (auto it = handlers_.find(command); it != handlers_.end()) it->second();
        break;
    }
    // These four can change the document's file name, and with it the recent list, so the list is
    // saved after each of them.
    if (command == cmd::kFileOpen || command == cmd::kFileSaveAs || command == cmd::kFileSave ||
        command == cmd::kFileNew) {
        context_.SaveRecentFiles();
    }
    UpdateCommandUI();
}

void CMainFrame::RunMenuDialog(int command) {
    const auto it = dialogs_.find(command);
    if (it == dialogs_.end()) return;  // its dialog is not connected yet
    tq47::CTQ47Doc& doc = context_.Doc();
    tq47::RadioData& radio = doc.Data();
    // The dialog is one undoable step: the working objects go into the
    // image before it (BeginStep stores them), and whatever it changed
    // counts once it is done and the objects are reloaded.
    const tq47::CTQ47Doc::UndoSnapshot before = doc.BeginStep();
    // The runner shows the dialog and returns its outcome; the group's After function turns that
    // outcome into a refresh hint.
    const tq47::DialogOutcome outcome = it->second();
    int hint = tq47::kRefreshNone;
    switch (tq47::GroupOfCommand(command)) {
    case tq47::CommandGroup::kCommon: hint = tq47::AfterCommonDialog(command, radio, outcome); break;
    case tq47::CommandGroup::kSignalling: hint = tq47::AfterSignallingDialog(command); break;
    // Any command not in the Common or Signalling group is taken as Channel Allocation.
    default: hint = tq47::AfterChannelAllocation(radio, outcome); break;
    }
    // The step closes before the refresh, so the view is rebuilt from the reloaded objects.
    doc.EndStep(before);
    Refresh(hint);
    UpdateCommandUI();
}

void CMainFrame::PassToFocus(int command) {
    namespace cmd = tq47::cmd;
    QWidget* focus = QApplication::focusWidget();
    // A focused line edit takes all five commands itself, with Undo as the default arm.
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        switch (command) {
        case cmd::kEditCopy: edit->copy(); break;
        case cmd::kEditPaste: edit->paste(); break;
        case cmd::kEditCut: edit->cut(); break;
        case cmd::kEditRedo: edit->redo(); break;
        default: edit->undo(); break;
        }
        return;
    }
    // Copy and Paste act on the grid when it has the focus; Undo and Redo
    // on the document wherever the focus is.
    const bool undo = command == cmd::kEditUndo || command == cmd::kEditRedo;
    // Copy and Paste with the focus elsewhere do nothing.
    if (undo || focus == view_->Grid()) {
        if (auto it = handlers_.find(command); it != handlers_.end()) it->second();
    }
}

void CMainFrame::Refresh(int hint) {
    switch (hint) {
    case tq47::kRefreshChannels: {
        tq47::RadioData& radio = context_.Doc().Data();
        // The channel view is reselected on the group the cursor already stands on, then rebuilt.
        tq47::SelectGroup(radio, radio.cursor.group);
        view_->Rebuild();
        UpdateCommandUI();
        break;
    }
    case tq47::kRefreshHeader: view_->SetLink(context_.Settings().comPort, context_.PrinterName()); break;
    case tq47::kRefreshBand: context_.Doc().OnBandChanged(); break;
    default: break;
    }
}

void CMainFrame::Configure() {
    auto& settings = context_.Settings();
    ConfigurationDialog dialog(
        settings.comPort, settings.portPaths, [] { return AvailablePorts(); }, this);
    // Only an accepted dialog changes and stores the settings; the header is refreshed either way.
    if (dialog.exec() == QDialog::Accepted) {
        settings.comPort = dialog.ComPort();
        settings.portPaths = dialog.DevicePaths();
        tq47::SavePortPaths(context_.Store(), settings);
        context_.Store().Flush();
    }
    Refresh(tq47::kRefreshHeader);
}

void CMainFrame::ToggleColumn(int flag) {
    int& value = context_.Settings().columnFlags[flag];
    // Any nonzero flag counts as on and flips to 0, so a stored 5 becomes 0 and a 0 becomes 1.
    value = value ? 0 : 1;
    view_->ToggleColumns(flag, value != 0);
}

void CMainFrame::ContextHelp() {
    // The frame's own context asks the view for the focused column's topic.
    context_.ShowHelp(view_->HelpContext());
}

void CMainFrame::TitleChanged(const std::string& title) {
    setWindowTitle(Q(tq47::WindowTitle(title, context_.Maintenance())));
}

void CMainFrame::UpdateAllViews() {
    view_->Rebuild();
    UpdateCommandUI();
}

// Each new file name goes into the recent list in memory; only SaveRecentFiles writes it out.
void CMainFrame::FileNameChanged(const std::string& path) { context_.RecentFiles().Add(path); }

void CMainFrame::ShowInitially(bool maximized) {
    // The window's own screen when it has one, else the primary screen.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const tq47::Size screenSize{available.width(), available.height()};
    const auto& s = context_.Settings();
    // The core fits the saved size to the available area and derives the minimum from the screen.
    const tq47::Size size = tq47::InitialWindowSize({s.width, s.height}, screenSize);
    const tq47::Size minimum = tq47::MinimumTrackSize(screenSize);
    setMinimumSize(minimum.width, minimum.height);
    resize(size.width, size.height);
    // Centred on the available area: an 800 x 600 window on an area centred at (960, 520) goes to
    // (560, 220).
    move(available.center() - QPoint(size.width / 2, size.height / 2));
    UpdateIndicators();
    UpdateCommandUI();
    if (maximized) {
        showMaximized();
    } else {
        show();
    }
}

void CMainFrame::SaveSettings() {
    // Only the first call writes: closeEvent saves, and the destructor's call then does nothing.
    if (settingsSaved_) return;
    settingsSaved_ = true;
    auto& s = context_.Settings();
    // When maximized, the normal geometry's size is kept, so the next start has an unmaximized
    // size to go with the maximized flag.
    const QSize size = isMaximized() && normalGeometry().isValid() ? normalGeometry().size() : this->size();
    s.width = size.width();
    s.height = size.height();
    s.maximized = isMaximized();
    tq47::SaveExitSettings(context_.Store(), s);
    context_.SaveRecentFiles();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // An open edit counts among the changes the close question is about.
    view_->FinishEdit();
    // When the window stays open, the event is ignored and no settings are saved.
    if (tq47::DecideClose(context_.Doc(), context_.Printing()) == tq47::CloseDecision::kKeepOpen) {
        event->ignore();
        return;
    }
    // The timer stops before the close, so no indicator update runs on a closing window.
    timer_->stop();
    SaveSettings();
    event->accept();
    // Exit ends the program: a help window left open must not keep it
    // running behind a closed main window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) window->close();
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The filter is on the whole application, so Shift+F1 is swallowed whatever widget has the
    // focus.
    if (IsShiftF1(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            // F1 on a highlighted menu item: the topic of its command.
            const QAction* active = menu->activeAction();
            // No highlighted item, or one whose data holds no command (such as the recent
            // placeholder, whose data reads as 0), opens the contents.
            const int command = active ? active->data().toInt() : 0;
            // Each menu up the chain of parent menus is hidden before help opens, so no menu stays
            // up over the help window.
            for (QWidget* w = menu; qobject_cast<QMenu*>(w); w = w->parentWidget()) w->hide();
            context_.ShowHelp(command ? tq47::help::kCommandBase + command : tq47::help::kContents);
            return true;
        }
    }
    // All other events go on to the default handling.
    return QMainWindow::eventFilter(watched, event);
}
