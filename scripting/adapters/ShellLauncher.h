#pragma once
// What the shell routines of scripts hand to the desktop: an address or document to open with
// its program, or a program to start with an argument list. Start-up leaves the desktop's own
// launcher in place; tests register a recording one.

#include <QString>
#include <QStringList>
#include <QUrl>

class ShellLauncher {
public:
    virtual ~ShellLauncher();
    virtual bool OpenUrl(const QUrl& url) = 0;
    // No shell sees the arguments: each reaches the program as it is.
    virtual bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory) = 0;
};

// Replaces the launcher in use (null: the desktop's own) and gives the one before.
ShellLauncher* RegisterShellLauncher(ShellLauncher* launcher);
ShellLauncher& CurrentShellLauncher();
