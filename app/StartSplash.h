#pragma once
// The start window shown while the program starts, as the start timer and the welcome
// wizard reach it. The window registers itself while it exists; until one does, asking it
// to fade or to go does nothing.

#include <functional>

struct StartSplash {
    // The window's state: 1 asks for the fade-out, 2 means it is fading and frees itself.
    std::function<int()> Tag;
    std::function<void(int)> SetTag;
    // Frees the window at once.
    std::function<void()> Free;
};

// Registers the shown start window; an empty one (or one without its functions) means none.
void RegisterStartSplash(StartSplash Splash);
// Whether a start window is registered.
bool StartSplashExists();
// The start timer's tick: the window starts fading once it asked to or the counter is past
// 10 (two seconds after the main window was shown), so it never stays in the way.
void RequestStartSplashFade(int Tick);
// Frees the start window, when there is one: the welcome wizard must not be covered by it.
void FreeStartSplash();
