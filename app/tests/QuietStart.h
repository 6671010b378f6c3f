#pragma once
// The start window and the tips come on the start timer's third tick in the program; a test
// that drives the timer or waits through it for other work turns them off, as a user can.

#include "app/Glowny.h"
#include "storage/database/LumConfig.h"

inline void QuietStart(TfGlowny& Window)
{
    if (TLumConfig* config = Window.Config()) {
        config->SetValueBool(QStringLiteral("Program"), QStringLiteral("StartForm"), false);
        config->SetValueBool(QStringLiteral("Program"), QStringLiteral("Tips"), false);
    }
}
