/*
 * Shows the core's messages and questions as Qt message boxes, and picks data files with a Qt file
 * dialog. Each message's text, caption and icon are looked up from the core by its string id, with
 * the insert formatted into the text. The core's button set is mapped to Qt buttons, and the
 * pressed button is mapped back to an Answer. The file dialog starts in the folder of the current
 * document when the callback gives an absolute path, and otherwise in the process's working
 * directory.
 */
#include "ui/app/qt_prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/base/string_table.h"
#include "ui/base/qt_tr.h"

// The text is kept untranslated here; ChooseFile passes it through QTr when it builds the filter.
const char* const QtPrompter::kFileFilter = N_("TQ47 Files");

namespace {

// An icon value outside the four listed cases falls through to NoIcon.
QMessageBox::Icon ToQt(tq47::Icon icon) {
    switch (icon) {
    case tq47::Icon::kStop: return QMessageBox::Critical;
    case tq47::Icon::kQuestion: return QMessageBox::Question;
    case tq47::Icon::kExclamation: return QMessageBox::Warning;
    case tq47::Icon::kInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString Text(int stringId, const std::string& insert) {
    return QString::fromStdString(tq47::PlainText(tq47::FormatString(stringId, insert)));
}

// The caption is the title that the core assigns to this message id, not the message text itself.
QString Caption(int stringId) { return QString::fromStdString(tq47::StringText(tq47::TitleOfMessage(stringId))); }

}  // namespace

// A plain message is the detailed one with an empty detail, so no informative text is added.
void QtPrompter::Message(int stringId, const std::string& insert) { MessageWithDetail(stringId, insert, {}); }

void QtPrompter::MessageWithDetail(int stringId, const std::string& insert, const std::string& detail) {
    QMessageBox box(ToQt(tq47::IconOfMessage(stringId, tq47::Buttons::kOk)), Caption(stringId), Text(stringId, insert),
                    QMessageBox::Ok, parent_);
    TrStandardButtons(&box);
    if (!detail.empty()) box.setInformativeText(QString::fromStdString(detail));
    box.exec();
}

tq47::Answer QtPrompter::Ask(int stringId, const std::string& insert, tq47::Buttons buttons) {
    // Any Buttons value other than the two Yes/No sets gets a single Ok button.
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    if (buttons == tq47::Buttons::kYesNo) qtButtons = QMessageBox::Yes | QMessageBox::No;
    if (buttons == tq47::Buttons::kYesNoCancel) qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(ToQt(tq47::IconOfMessage(stringId, buttons)), Caption(stringId), Text(stringId, insert), qtButtons,
                    parent_);
    TrStandardButtons(&box);
    // Messages that the core marks this way make No the default button, so pressing Return answers
    // No.
    if (tq47::QuestionDefaultsToNo(stringId)) box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return tq47::Answer::kYes;
    case QMessageBox::No: return tq47::Answer::kNo;
    case QMessageBox::Ok: return tq47::Answer::kOk;
    default:
        // Escape or the window's close button: Cancel where there is one,
        // else the safe No.
        return buttons == tq47::Buttons::kYesNo ? tq47::Answer::kNo : tq47::Answer::kCancel;
    }
}

std::optional<std::string> QtPrompter::ChooseFile(tq47::FileDialogKind kind) {
    // Only kSaveAs opens a save dialog; every other kind asks for an existing file.
    const bool save = kind == tq47::FileDialogKind::kSaveAs;
    QFileDialog dialog(parent_, save ? QTr("Save As") : QTr("Open"));
    dialog.setNameFilter(QTr(kFileFilter) + "(*.tqd)");
    // In save mode, a name typed without an extension gets .tqd appended.
    dialog.setDefaultSuffix("tqd");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With no callback, or an empty or relative name, the else branch starts the dialog in the
    // working directory.
    const QString current = currentFile_ ? QString::fromStdString(currentFile_()) : QString();
    const QFileInfo info(current);
    if (!current.isEmpty() && info.isAbsolute()) {
        dialog.setDirectory(info.absolutePath());
        // Save As preselects the current file name, so accepting without typing targets the same
        // file.
        if (save) dialog.selectFile(info.fileName());
    } else {
        dialog.setDirectory(QDir::currentPath());
    }
    // Cancel, or an accept with nothing selected, gives nullopt; only the first selected path is
    // returned, converted to native separators.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}
