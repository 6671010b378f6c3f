#pragma once
// The user prompts as Qt dialogs, for the application to register at start-up: a message
// box for questions, a folder dialog for folder choices.

#include "platform/FolderPrompt.h"
#include "platform/UserPrompt.h"

class WidgetUserPrompt : public UserPrompt {
public:
    int Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool AskText(const QString& caption, const QString& prompt, QString& value) override;
};

class WidgetFolderPrompt : public FolderPrompt {
public:
    std::optional<QString> ChooseFolder(const QString& title, const QString& start) override;
};
