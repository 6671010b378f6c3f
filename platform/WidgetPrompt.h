#pragma once
// The user prompts as Qt dialogs, for the application to register at start-up: a message
// box for questions, a folder dialog for folder choices.

#include "platform/FolderPrompt.h"
#include "platform/UserPrompt.h"

class QDialog;
class QString;

// Closes the menus still open: a question shown while one is (a timer's, a server's answer)
// would open under it, and the menu would keep the mouse and the keyboard from it.
void CloseOpenMenus();

// Gives a dialog the width its title needs, so the window frame shows the whole title.
void FitTitle(QDialog& dialog);

class WidgetUserPrompt : public UserPrompt {
public:
    int Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool AskText(const QString& caption, const QString& prompt, QString& value) override;
};

class WidgetFolderPrompt : public FolderPrompt {
public:
    std::optional<QString> ChooseFolder(const QString& title, const QString& start) override;
};
