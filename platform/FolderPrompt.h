#pragma once
// Choosing a folder from library code that knows no windows. The application registers the
// real dialog at start-up (WidgetFolderPrompt); before that, and in tests that register
// none, nothing is chosen. Tests answer with platform/testing/ScriptedFolderPrompt.h.

#include <QString>
#include <optional>

class FolderPrompt {
public:
    virtual ~FolderPrompt() = default;
    // The folder the user chose, the dialog opened at `start`; nullopt when he cancelled.
    virtual std::optional<QString> ChooseFolder(const QString& title, const QString& start) = 0;
};

// Asks through the registered prompt.
std::optional<QString> ChooseFolder(const QString& title, const QString& start);
// Registers `prompt` (not owned; null restores the quiet default).
void RegisterFolderPrompt(FolderPrompt* prompt);
