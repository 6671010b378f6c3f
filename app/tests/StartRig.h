#pragma once
// The main window for the start timer's steps, the welcome wizard and the tips: temporary
// program, user and registry folders, the window's questions answered in turn, and files
// whose time and size a test sets.

#include "app/tests/DocumentAreaRig.h"
#include "platform/AppFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

struct StartRig : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // The registry follows the folders; the rig's folders leave it out.
        AppFolders f = Folders();
        f.configFolder = dir.filePath(QStringLiteral("config/"));
        QDir().mkpath(f.configFolder);
        SetFolders(f);
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static void stamp(const QString& path, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // A document of `text` whose file was last written an hour ago, so a later write is told
    // apart by its time even within the file system's precision.
    TfOkno* openAged(const QString& name, const QByteArray& text, int place = 0)
    {
        const QString path = dir.filePath(name);
        write(path, text);
        stamp(path, QDateTime::currentDateTimeUtc().addSecs(-3600));
        return qobject_cast<TfOkno*>(window->OtworzPlik(path, -1, place));
    }
    QString tipsFile() const { return Folders().languageFolder + QStringLiteral("tipsy.txt"); }
};
