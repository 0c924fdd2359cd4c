// The Prompter of the window program: message boxes and file dialogs.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/base/prompter.h"

class QtPrompter : public tq47::Prompter {
public:
    // `parent` owns the dialogs; `currentFile` gives the document's file for
    // the dialogs' starting place.
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void SetCurrentFile(std::function<std::string()> currentFile) { currentFile_ = std::move(currentFile); }

    void Message(int stringId, const std::string& insert) override;
    void MessageWithDetail(int stringId, const std::string& insert, const std::string& detail) override;
    tq47::Answer Ask(int stringId, const std::string& insert, tq47::Buttons buttons) override;
    std::optional<std::string> ChooseFile(tq47::FileDialogKind kind) override;

    // The name filter of the data-file dialogs.
    static const char* const kFileFilter;

private:
    QPointer<QWidget> parent_;
    std::function<std::string()> currentFile_;
};
