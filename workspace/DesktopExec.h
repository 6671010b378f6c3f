#pragma once
// The program's path as the command of a desktop entry's Exec line. A launcher splits that
// line into arguments and expands field codes, so a blank, quote, dollar or percent sign in
// the install folder would otherwise start another program or hand it other arguments.

#include <QString>

// Path quoted by the entry's argument rules where it holds a reserved character, then
// escaped as a string value of the file (backslashes doubled, line breaks as \n, "%" as
// "%%"). The build's own entry is written by the same rules
// (shellext/linux/MakeDesktopEntry.cmake), so both agree for any path.
QString DesktopExecProgram(const QString& Path);
