#pragma once
// The question asked before each replacement: a message window with Yes, No, Cancel and
// All, placed next to the match on the available area of the match's screen (or centred
// on it), so the match stays visible while the user decides.

#include "editing/search/ecReplaceDialog.h"

#include <functional>

class QMessageBox;

class TReplacePromptWindow : public IReplacePrompt {
public:
    int AskReplace(const QString& Question, QPoint Anchor, int LineHeight, bool AutoPos) override;

    // Shows the placed window and returns the button pressed (exec() unless a test
    // answers instead).
    std::function<int(QMessageBox&)> Runner;
};
