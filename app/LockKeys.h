#pragma once
// The states of the three lock keys, for the status bar. Read from the X server's keyboard
// indicators; where no X server is reached (Wayland, the offscreen platform) the states
// cannot be read, and the status bar then shows every key as off.

#include <functional>
#include <optional>

struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;

    bool operator==(const LockKeyStates&) const = default;
};

// Nothing when the states cannot be read.
using LockKeyReader = std::function<std::optional<LockKeyStates>()>;

// The X11 keyboard extension's indicators of the application's X display.
std::optional<LockKeyStates> ReadX11LockKeys();
