// What the main frame needs of the program around it: the document, the
// settings and the file they live in, the recent-file list, the prompter,
// the printer the header names, and help. The application provides it; the
// frame knows nothing else of the application, and the application's
// features are connected to the frame, not reached through it.
#pragma once

#include <QString>

#include "core/app/app_settings.h"
#include "core/app/recent_files.h"
#include "core/app/settings_store.h"
#include "core/base/prompter.h"
#include "core/document/document.h"

class FrameContext {
public:
    virtual tq47::CTQ47Doc& Doc() = 0;
    virtual tq47::AppSettings& Settings() = 0;
    // The settings file: the frame stores the port paths and, at exit, the
    // window size there.
    virtual tq47::SettingsStore& Store() = 0;
    // The frame adds the files the document opens or saves as; the list
    // reaches the settings file only through SaveRecentFiles.
    virtual tq47::RecentFileList& RecentFiles() = 0;
    virtual void SaveRecentFiles() = 0;
    virtual tq47::Prompter& Prompter() = 0;
    // Maintenance mode, in the title.
    virtual bool Maintenance() const = 0;
    // The printer the view's header names.
    virtual const QString& PrinterName() const = 0;
    // Raised while a print job runs: the close question waits for its end.
    virtual bool Printing() const = 0;
    // Opens help at the topic of a help context.
    virtual void ShowHelp(int context) = 0;

protected:
    ~FrameContext() = default;
};
