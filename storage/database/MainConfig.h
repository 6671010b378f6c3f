#pragma once
// The program's settings store itself, for code in storage/ and the layers above it that
// needs more than settings values: the other tables of the settings file and their
// transactions. The main window registers where its store is found at start-up; before
// that, after the window is gone and in tests that register nothing there is none.
// Settings values, and batches of them, go through App().Config() alone.

#include <functional>

class TLumConfig;

using MainConfigSource = std::function<TLumConfig*()>;

// The registered store, or null.
TLumConfig* MainConfig();
// Registers `source` (empty: none); returns what was registered before.
MainConfigSource RegisterMainConfig(MainConfigSource source);
