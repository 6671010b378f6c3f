#pragma once
// The program's entry: fixed formats, folders, installation id and the start-up switches
// of the registry, in the order the rest of the program relies on.

#include <QString>

class Registry;

struct StartupSwitches {
    bool onlyOneInstance = true;  // hand a second start over to the running editor
    bool showStartForm = true;    // show the start window while starting
};

// Reads both switches from the program's registry key; a missing key or value, or one
// of another type, keeps the default (on).
StartupSwitches ReadStartupSwitches(const Registry& registry);

// Runs the program; returns the process exit code.
int RunProgram(int argc, char** argv);

// Globals the rest of the program reads after start-up.
const QString& InstallationId();
