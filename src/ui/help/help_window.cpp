/*
 * Keeps a single help window in a guarded pointer. Because the window is deleted on close, the
 * pointer clears itself, and the next ShowContext builds a fresh window. ShowContext maps a help
 * context to a page and anchor through the core. Open prefixes the book root of the language in
 * use and points the browser there. Each source change of the browser keeps location_ relative to
 * that root. AttachHelp wires F1 in a dialog to ShowContext.
 */
#include "ui/help/help_window.h"

#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/menus/help_contexts.h"
#include "ui/base/qt_tr.h"

namespace {

// Null until the first request, and null again after the window is closed, since WA_DeleteOnClose
// destroys it.
QPointer<HelpWindow> gWindow;

// The pages of the language in use; the English pages for a language
// without its own.
QString BookRoot() { return QString("qrc:/help/") + QString::fromStdString(tq47::HelpBookFolderInUse()); }

}  // namespace

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // No icon of its own: a window without one shows the program's
    // (QApplication::windowIcon), which the program sets at start.
    setWindowTitle(QTr("TQ47Win Help"));
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QTr("&Contents"), this, [this] { Open("index.html"); });
    QAction* back = bar->addAction(QTr("&Back"), browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QTr("&Forward"), browser_, &QTextBrowser::forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Strips the root prefix so CurrentLocation stays a page and anchor after links, Back and
    // Forward too; this needs root_ set before the first source change, which Open does.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { location_ = url.toString().mid(root_.size()); });
    browser_->setOpenExternalLinks(true);
    browser_->setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    resize(620, 520);
}

void HelpWindow::Open(const QString& location) {
    // The root is looked up on each open, so a change of the language in use takes effect at the
    // next help request.
    root_ = BookRoot();
    location_ = location;
    browser_->setSource(QUrl(root_ + location));
}

QString HelpWindow::CurrentLocation() const { return location_; }

HelpWindow* HelpWindow::Instance() { return gWindow; }

HelpWindow* HelpWindow::ShowContext(int context) {
    if (!gWindow) gWindow = new HelpWindow;
    gWindow->Open(QString::fromStdString(tq47::HelpLocation(context)));
    gWindow->show();
    gWindow->raise();
    gWindow->activateWindow();
    return gWindow;
}

QShortcut* AttachHelp(QWidget* widget, int context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), widget);
    // The shortcut fires while focus is anywhere in the widget or its children, so F1 opens the
    // context of the dialog it was attached to.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget, [context] { HelpWindow::ShowContext(context); });
    return shortcut;
}
