// One running copy per user: the first copy listens on a local socket named
// after the executable and the user; a later copy finds it, asks it to come
// to the front and ends without showing anything.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QWidget;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // True when this is the only copy (and it now listens for later ones);
    // false once the running copy has been asked to come to the front.
    bool Claim();

    // "<executable base name>-<user>"; TQ47WIN_INSTANCE names another
    // instance (tests run several side by side).
    static QString DefaultName();

signals:
    void activationRequested();

private:
    QString name_;
    QLocalServer server_;
};

// Restores the window when it is minimized, raises it and gives it the
// focus, then does the same for a dialog it has open.
void BringToFront(QWidget* window);
