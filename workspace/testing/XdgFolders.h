#pragma once
// Private XDG folders for one test: the user's config and data folders, an administrator's
// config folder and a data folder of installed programs, all under one temporary folder,
// with the system's MIME database still found after them. The variables come back as they
// were when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <utility>

class XdgFolders {
public:
    XdgFolders()
    {
        for (const char* name : kNames)
            FSaved.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_CONFIG_DIRS", Path("etc").toUtf8());
        qputenv("XDG_DATA_DIRS", (Path("share") + QStringLiteral(":/usr/local/share:/usr/share")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ~XdgFolders()
    {
        for (const auto& [name, value] : FSaved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    XdgFolders(const XdgFolders&) = delete;
    XdgFolders& operator=(const XdgFolders&) = delete;

    // A path below the temporary folder, e.g. Path("config/mimeapps.list").
    QString Path(const char* Relative) const { return FRoot.path() + u'/' + QString::fromUtf8(Relative); }

    // Writes Bytes to Relative, making its folders.
    void Put(const char* Relative, const QByteArray& Bytes) const
    {
        const QString path = Path(Relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(Bytes);
    }
    // Another program's desktop entry, installed in the user's data folder.
    void InstallApp(const char* Id, const QByteArray& MimeTypes = "text/plain;") const
    {
        Put(("data/applications/" + QByteArray(Id)).constData(),
            "[Desktop Entry]\nType=Application\nName=" + QByteArray(Id) + "\nExec=true %f\nMimeType=" + MimeTypes +
                "\n");
    }

private:
    static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS",
                                             "XDG_CURRENT_DESKTOP"};
    QTemporaryDir FRoot;
    QList<std::pair<const char*, QByteArray>> FSaved;
};
