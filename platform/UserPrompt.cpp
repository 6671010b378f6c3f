#include "platform/UserPrompt.h"

#include <cstdio>

namespace {

UserPrompt* g_prompt = nullptr;

}  // namespace

int CautiousAnswer(TMsgDlgButtons buttons)
{
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbAll)
        return mrAll;
    return mrCancel;
}

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    if (g_prompt)
        return g_prompt->Ask(message, type, buttons);
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    return CautiousAnswer(buttons);
}

void RegisterUserPrompt(UserPrompt* prompt) { g_prompt = prompt; }
