#pragma once
// The web engine reads its switches and the shared contexts before the application object
// is made, which the shared test main does: a test file over the real engine calls this from
// a namespace-scope initialiser, so it runs before that. No GPU on test machines; as root the
// engine's sandbox cannot start at all.

#include "platform/WebEngineView.h"

#include <QtGlobal>
#include <unistd.h>

inline bool PrepareWebEngineForTests()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PrepareWebEngine();
    return true;
}

// How long a test waits for the engine's answer: it runs in processes of its own.
constexpr int kWebEngineAnswerMs = 30000;
