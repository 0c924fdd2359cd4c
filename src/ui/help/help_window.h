// The help window: the program's HTML help book, opened at the topic of a
// help context. One window serves every request.
#pragma once

#include <QWidget>

class QTextBrowser;
class QShortcut;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens (or brings up) the help window at the topic of `context`.
    static HelpWindow* ShowContext(int context);
    // The window when it exists; for tests.
    static HelpWindow* Instance();

    QTextBrowser* Browser() const { return browser_; }
    // The page and anchor shown, e.g. "dialogs.html#h131174", within the
    // pages of the language in use.
    QString CurrentLocation() const;

private:
    HelpWindow();
    void Open(const QString& location);

    QTextBrowser* browser_;
    QString root_;  // "qrc:/help/" or the folder of a language's pages
    QString location_;
};

// F1 in `widget` (a dialog) opens help at `context`.
QShortcut* AttachHelp(QWidget* widget, int context);
