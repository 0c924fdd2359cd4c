// Helpers for the window tests: a scratch working directory, the application
// started in it, and answering the modal dialogs a flow opens.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>

#include "ui/app/tq47_app.h"

namespace uitest {

// A unique single-instance name, so tests never meet each other or a real
// running copy.
inline QString UniqueInstance() { return "tq47win-test-" + QUuid::createUuid().toString(QUuid::Id128); }

// The application in a fresh working directory with an empty executable
// directory (no default files). The working directory is restored after.
struct Scratch {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    QString work;
    QString bin;
    std::unique_ptr<CTQ47App> app;

    explicit Scratch(const QString& iniText = {}) {
        work = dir.filePath("work");
        bin = dir.filePath("bin");
        QDir().mkpath(work);
        QDir().mkpath(bin);
        if (!iniText.isEmpty()) WriteFile(IniPath(), iniText.toUtf8());
        QDir::setCurrent(work);
    }
    ~Scratch() {
        app.reset();
        QDir::setCurrent(previous);
    }
    QString IniPath() const { return work + "/TQ47Win.ini"; }
    QString Work(const QString& name) const { return work + "/" + name; }

    CTQ47App& Start(const QStringList& args = {}) {
        app = std::make_unique<CTQ47App>(CTQ47App::Options{bin, UniqueInstance()});
        if (!app->InitInstance(args)) qFatal("start-up refused");
        return *app;
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
};

// While it lives, runs `action` once on the next visible modal dialog of
// type T. After thirty seconds it closes whatever modal dialog is open, so a
// flow that waits for an answer that never comes fails instead of hanging.
template <typename T>
class OnModal {
public:
    explicit OnModal(std::function<void(T*)> action) : action_(std::move(action)), deadline_(30000) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Seen() const { return seen_; }

private:
    void Poll() {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget && widget->isVisible()) {
            timer_.stop();
            seen_ = true;
            action_(widget);
        } else if (deadline_.hasExpired()) {
            timer_.stop();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    }

    std::function<void(T*)> action_;
    QDeadlineTimer deadline_;
    QTimer timer_;
    bool seen_ = false;
};

}  // namespace uitest
