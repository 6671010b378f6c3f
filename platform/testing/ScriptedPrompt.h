#pragma once
// Answers user prompts from a script and records the questions, so tests drive library
// code that asks the user without any window.

#include "platform/UserPrompt.h"

#include <deque>
#include <optional>
#include <vector>

class ScriptedPrompt : public UserPrompt {
public:
    struct Question {
        QString message;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
    };

    std::vector<Question> questions;
    std::deque<int> answers;  // given in turn; the cautious answer once they run out

    struct TextQuestion {
        QString caption;
        QString prompt;
        QString proposal;
    };
    std::vector<TextQuestion> textQuestions;
    std::deque<std::optional<QString>> textAnswers;  // nullopt: cancel; cancels once they run out

    ScriptedPrompt() { RegisterUserPrompt(this); }
    ~ScriptedPrompt() override { RegisterUserPrompt(nullptr); }

    int Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        questions.push_back({message, type, buttons});
        if (answers.empty())
            return CautiousAnswer(buttons);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    bool AskText(const QString& caption, const QString& prompt, QString& value) override
    {
        textQuestions.push_back({caption, prompt, value});
        if (textAnswers.empty())
            return false;
        std::optional<QString> a = textAnswers.front();
        textAnswers.pop_front();
        if (!a)
            return false;
        value = *a;
        return true;
    }
};
