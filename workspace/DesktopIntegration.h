#pragma once
// Makes the program the handler of file types and starts it at log-on, through the
// freedesktop files of the user: the desktop entry taldrix.desktop in
// $XDG_DATA_HOME/applications, the [Default Applications] and [Added Associations] of
// $XDG_CONFIG_HOME/mimeapps.list, a MIME package and icon for the types no MIME database
// knows, and $XDG_CONFIG_HOME/autostart/taldrix.desktop.
//
// Associating, checking and removing all go by the one desktop id, so what "is registered"
// reports is what registering wrote. Every file is written beside itself and renamed over,
// so a failure leaves each file whole; the failures of one call are gathered into one
// Polish message.

#include <QString>
#include <QStringList>

class DesktopIntegration {
public:
    // ProgramPath: the program file the entries start (the running one in the program).
    explicit DesktopIntegration(QString ProgramPath);

    static QString DesktopId() { return QStringLiteral("taldrix.desktop"); }

    // Each returns false when anything failed, with the reason in LastError().
    bool RegisterType(const QString& Ext);
    bool UnregisterType(const QString& Ext);
    // Both at once, the desktop caches rebuilt once: the types of Register are associated,
    // those of Unregister removed unless Register names the same type (".htm" and ".html"
    // are one type). Removing what is not there is no failure and writes nothing.
    bool Apply(const QStringList& Register, const QStringList& Unregister);
    // Whether files named "*." Ext open with this program: the default application the
    // mimeapps.list files give for its type, read in their order of precedence.
    bool IsRegistered(const QString& Ext) const;

    // On when the user's autostart entry is present and not hidden.
    bool AutostartEnabled() const;
    // On: writes the entry unless it is on already with the same command. Off: removes it.
    bool SetAutostart(bool On);

    QString LastError() const { return FErrors.join(u'\n'); }

    // The files used, from the XDG variables of the moment.
    QString DesktopEntryPath() const;
    QString MimeAppsPath() const;
    QString AutostartPath() const;
    // Every mimeapps.list a lookup reads, most important first.
    QStringList MimeAppsLookupFiles() const;
    // The user's desktop entry listing Types in MimeType=, from the shipped template.
    QByteArray DesktopEntry(const QStringList& Types) const;
    QByteArray AutostartEntry() const;

private:
    struct Default {
        QString id;
        QString file;
    };
    Default DefaultFor(const QString& Type) const;
    bool IsInstalled(const QString& Id) const;
    QStringList EntryTypes() const;
    bool Write(const QString& Path, const QByteArray& Bytes);
    bool RemoveFile(const QString& Path);
    void RunCacheTool(const QString& Tool, const QString& Folder);

    QString FProgramPath;
    QStringList FErrors;
};
