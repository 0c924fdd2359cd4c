// Decisions that need a person: a message, a question, a file to choose.
// The window program answers with message boxes and file dialogs, the
// command-line tool on the terminal, tests from a script. Flows such as
// File Save run in the core against this interface, so they behave the same
// everywhere.
#pragma once

#include <optional>
#include <string>

namespace tq47 {

enum class Buttons { kOk, kYesNo, kYesNoCancel };
enum class Answer { kOk, kYes, kNo, kCancel };
enum class Icon { kStop, kQuestion, kExclamation, kInformation };
enum class FileDialogKind {
    kOpen,    // an existing data file
    kSaveAs,  // a data file to write; asks before overwriting
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A string-table message with "%1" replaced by `insert`, and an OK button.
    virtual void Message(int stringId, const std::string& insert) = 0;
    // The same with a second paragraph under the text: which device the
    // lead is, why it would not open. A prompter without room for one shows
    // the message alone.
    virtual void MessageWithDetail(int stringId, const std::string& insert, const std::string& detail);
    virtual Answer Ask(int stringId, const std::string& insert, Buttons buttons) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseFile(FileDialogKind kind) = 0;
};

// The icon a message or question is shown with. Completions carry the
// information icon, errors the stop icon, questions the question icon unless
// the message says otherwise.
Icon IconOfMessage(int stringId, Buttons buttons);
// Questions whose Yes can destroy what the radio holds: Enter means No.
bool QuestionDefaultsToNo(int stringId);
// The string id of the box's title: the program's name, but the alignment
// dialogs' own messages carry the dialog's title.
int TitleOfMessage(int stringId);

}  // namespace tq47
