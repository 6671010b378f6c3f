/*
 * Passes questions to the registered prompt; with none registered, writes them to stderr and
 * answers without waiting, a message through CautiousAnswer and a text query as cancelled.
 */
#include "platform/UserPrompt.h"

#include <cstdio>

namespace {

UserPrompt* g_prompt = nullptr;

}  // namespace

int CautiousAnswer(TMsgDlgButtons buttons)
{
    // The order of the tests decides: Yes, No and Cancel together give mrNo, and mrYes comes only
    // when No, Cancel and OK are all absent.
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbYes)
        return mrYes;
    if (buttons & (mbAll | mbYesToAll))
        return mrAll;
    // An empty set ends here.
    return mrCancel;
}

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    if (g_prompt)
        return g_prompt->Ask(message, type, buttons);
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return CautiousAnswer(buttons);
}

bool UserPrompt::AskText(const QString& caption, const QString& prompt, QString&)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(prompt));
    return false;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    if (g_prompt)
        return g_prompt->AskText(caption, prompt, value);
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(prompt));
    return false;
}

void RegisterUserPrompt(UserPrompt* prompt) { g_prompt = prompt; }
