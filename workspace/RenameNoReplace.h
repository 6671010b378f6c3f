#pragma once
// Moving a file or folder to a new name in one step that never replaces what is already
// there: a check beforehand would leave a moment in which another program's file could be
// overwritten. The move cannot be undone by the program.

#include <QString>

// True when `from` now has the name `to`; otherwise `error` says why (the system's text),
// and nothing changed.
bool RenameNoReplace(const QString& from, const QString& to, QString& error);
