#pragma once
// Which files are programs: the file browser opens documents, it never starts a program, and
// a program's bytes opened as text are of no use to anyone.

#include <QString>

// True for a regular file named ".exe" (any case) and for an executable file in the system's
// own program format. Scripts are text and count as documents. A pipe or a device is never
// read here, so asking about one cannot hold the program up.
bool IsBinaryProgram(const QString& Path);
