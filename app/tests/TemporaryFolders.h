#pragma once
// Program and user folders inside a test's temporary directory, holding the data folders a main
// window reads when it starts, so no test reads or writes the settings of the user running it.

#include "platform/AppFolders.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

inline void UseTemporaryFolders(const QTemporaryDir& dir, std::initializer_list<const char*> extraUserFolders = {})
{
    AppFolders f;
    f.programFolder = dir.filePath(QStringLiteral("prog/"));
    f.dataFolder = dir.filePath(QStringLiteral("user/"));
    f.languageFolder = f.programFolder + QStringLiteral("data/lang/polski/");
    SetFolders(f);
    for (const char* sub : {"data/sfiles", "data/lexers"})
        QDir().mkpath(f.dataFolder + QString::fromLatin1(sub));
    for (const char* sub : extraUserFolders)
        QDir().mkpath(f.dataFolder + QString::fromLatin1(sub));
    QDir().mkpath(f.programFolder + QStringLiteral("data"));
}
