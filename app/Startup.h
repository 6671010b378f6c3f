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

// What a second start hands over for its first argument: the argument without blanks
// around it; a URL ("scheme://…") as it is, anything else as an absolute path from
// `currentFolder`. Empty when there is nothing to hand over.
QString HandOverTarget(const QString& argument, const QString& currentFolder);

// An installer waiting in the update folder of `dataFolder` is reported, never started:
// the user runs it himself once the editor is closed. A copy left from an earlier
// start of it is removed. True when one waits.
bool ReportPendingUpdate(const QString& dataFolder);

// Runs the program; returns the process exit code.
int RunProgram(int argc, char** argv);

// Globals the rest of the program reads after start-up.
const QString& InstallationId();
