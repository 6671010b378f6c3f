#pragma once
// Parameters a script gives as one command line, split into the arguments a program
// receives: blanks separate, double quotes group, a backslash before a quote makes it a
// quote (backslashes before a quote pair up), backslashes elsewhere are characters. No
// shell sees the result, so "$(...)", ";", "*" and the like stay text.

#include <QString>
#include <QStringList>

QStringList SplitWindowsCommandLine(const QString& line);
