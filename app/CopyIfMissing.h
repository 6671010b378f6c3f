#pragma once
// Gives the user a copy of a shipped data file the first time it is needed, so the user's
// changes never go into the program folder.

#include <QString>

// Without `Destination`: copies ProgramFolder + Name to DataFolder + Name when the latter
// is missing and the former exists (Name relative, "data/Data.ecs"). With one: copies the
// full path `Name` to `Destination` when the destination is missing and `Name` exists.
// Every failure is ignored: the program then works without the file. The copy is the
// user's to change, writable by him whatever the mode of the installed file.
void CopyIfMissing(const QString& Name, const QString& Destination = {});
