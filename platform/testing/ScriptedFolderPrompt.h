#pragma once
// Answers folder choices from a script and records the questions, so tests drive library
// code that asks for a folder without any window.

#include "platform/FolderPrompt.h"

#include <deque>
#include <vector>

class ScriptedFolderPrompt : public FolderPrompt {
public:
    struct Question {
        QString title;
        QString start;
    };

    std::vector<Question> questions;
    std::deque<std::optional<QString>> answers;  // given in turn; cancelled once they run out

    ScriptedFolderPrompt() { RegisterFolderPrompt(this); }
    ~ScriptedFolderPrompt() override { RegisterFolderPrompt(nullptr); }

    std::optional<QString> ChooseFolder(const QString& title, const QString& start) override
    {
        questions.push_back({title, start});
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
};
