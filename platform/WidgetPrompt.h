#pragma once
// The user prompt as a message box, for the application to register at start-up.

#include "platform/UserPrompt.h"

class WidgetUserPrompt : public UserPrompt {
public:
    int Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons) override;
};
