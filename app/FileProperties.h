#pragma once
// The desktop's properties dialog of a file, shown by the file manager over the session bus.
// An entry point of its own: windows that show a file's details offer it.

#include <QString>

// Asks the file manager to show the properties of the existing file Path. False when Path
// names no file or no session bus could take the request. The request does not wait for an
// answer: when no file manager runs, nothing is shown.
bool PropertiesOfFile(const QString& Path);

// Whether a file manager on the session bus answers such requests: one runs, or the bus can
// start one.
bool FileManagerAvailable();
