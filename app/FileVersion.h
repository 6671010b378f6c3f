#pragma once
// Version numbers of program files. The build writes the project's version into a record
// inside our executables; a file without such a record has no version (0.0.0.0), as has a
// missing one.

#include <QString>
#include <QtGlobal>

struct TFileVersion {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;

    friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// The version of this program, from the build.
TFileVersion ProgramVersion();
// The version record of a file; zeros when the file is missing, unreadable or has none.
TFileVersion GetFileVersionNumbers(const QString& FileName);
// "major.minor" with Short, else "major.minor.release.build", of `App` or, when `App` is
// empty, of this program.
QString VersionText(bool Short, const QString& App = {});
