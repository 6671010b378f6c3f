#pragma once
// Questions that library code puts to the user without knowing of windows: a message with
// a set of buttons, answered with the result of the button chosen. The application
// registers the real dialog at start-up (WidgetUserPrompt); before that, and in tests that
// register none, a quiet default writes the question to the error stream and gives the
// cautious answer. Tests script answers with platform/testing/ScriptedPrompt.h.

#include "platform/AppServices.h"

#include <QFlags>
#include <QString>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// mbYesToAll: "Tak dla wszystkich", answered as mrAll, where "yes" and "all" are one answer.
enum TMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8, mbAll = 0x10, mbYesToAll = 0x20 };
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // The result of the chosen button: mrYes, mrNo, mrOk, mrCancel or mrAll (MessageResult).
    virtual int Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // A line of text: `value` comes in as the proposal and leaves as the answer; false when
    // the user cancelled (value unchanged). Prompts that cannot ask answer as cancelled.
    virtual bool AskText(const QString& caption, const QString& prompt, QString& value);
};

// Asks through the registered prompt.
int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons);
// Asks for a line of text through the registered prompt (see UserPrompt::AskText).
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The answer that keeps things as they are: No, else Cancel, else OK, else the first button.
int CautiousAnswer(TMsgDlgButtons buttons);
// Registers `prompt` (not owned; null restores the quiet default).
void RegisterUserPrompt(UserPrompt* prompt);
