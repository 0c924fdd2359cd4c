/*
 * Keeps one copy running per user. Claim takes a lock file in the temp folder, then tries to
 * connect to a local server of the instance name. If a server answers, it sends the activate line
 * and returns false. If none answers, it removes any leftover socket and starts listening. The
 * listening copy accepts each later connection and emits activationRequested when that
 * connection's data holds the activate text. BringToFront raises a window and any modal dialog
 * open over it.
 */
#include "ui/app/single_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kActivate = "activate\n";

QString UserName() {
    // Falls back to the numeric user id when the account has no passwd entry or that entry has no
    // name.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The check looks for the text without its newline, so a read that has not yet
                // received the newline still counts.
                if (socket->readAll().contains(kActivate.trimmed())) emit activationRequested();
            });
        }
    });
}

QString SingleInstance::DefaultName() {
    const QString overridden = qEnvironmentVariable("TQ47WIN_INSTANCE");
    if (!overridden.isEmpty()) return overridden;
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName() + '-' + UserName();
}

bool SingleInstance::Claim() {
    // Two copies started at the same moment must not both become the first.
    QLockFile lock(QDir::temp().filePath(name_ + ".lock"));
    // QLockFile unlocks when `lock` leaves scope at either return, so the lock covers both the
    // connect attempt and the listen.
    lock.tryLock(3000);

    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        socket.write(kActivate);
        socket.waitForBytesWritten(kConnectTimeoutMs);
        socket.disconnectFromServer();
        return false;
    }
    // Nobody answered: a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    return true;
}

void BringToFront(QWidget* window) {
    if (!window) return;
    // Only the minimized bit is cleared, so a window that was maximized before it was minimized
    // comes back maximized.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // The modal dialog is raised after the window so it ends up on top of it and keeps the focus.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}
