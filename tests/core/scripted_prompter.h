// A Prompter that answers from a script and records what it was asked, for
// the document and application flows.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/prompter.h"

namespace tq47::test {

class ScriptedPrompter : public Prompter {
public:
    std::vector<std::pair<int, std::string>> messages;  // id and insert of each message shown
    std::vector<int> questions;                         // ids of the questions asked
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> files;  // nothing = the dialog was cancelled
    int fileDialogs = 0;

    void Message(int stringId, const std::string& insert) override { messages.emplace_back(stringId, insert); }

    Answer Ask(int stringId, const std::string&, Buttons) override {
        questions.push_back(stringId);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << stringId;
            return Answer::kCancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<std::string> ChooseFile(FileDialogKind) override {
        ++fileDialogs;
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }

    std::vector<int> MessageIds() const {
        std::vector<int> ids;
        for (const auto& m : messages) ids.push_back(m.first);
        return ids;
    }
};

}  // namespace tq47::test
