#pragma once
// Why the system refuses to read or write a file, found by asking it again the way the
// failed operation did, and said in the words the user reads.

#include <QString>

// The reason in Polish, a phrase that completes "Nie udało się …: "; empty for 0. Callers
// that know which file or folder is at fault say so in their own words.
QString SystemErrorText(int Error);

// The system's answer (an errno value) to reading Path now; 0 when it can be read. A
// folder gives EISDIR, anything but a regular file ENODEV.
int OpenErrorOf(const QString& Path);

// The system's answer to writing Path now as a save does, by a new file beside it that is
// removed at once: a folder that is missing, not writable or on a read-only disk, a
// folder under the name, or less room left than Bytes. 0 when nothing stands in the way.
int SaveErrorOf(const QString& Path, qint64 Bytes);
