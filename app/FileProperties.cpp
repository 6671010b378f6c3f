/*
 * Asks the desktop's file manager, by D-Bus calls on the session bus, to show a file's properties,
 * and checks beforehand whether such a service is there. The two functions share no state, and
 * each connects to the bus for itself.
 */
#include "app/FileProperties.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

bool PropertiesOfFile(const QString& Path)
{
    const QFileInfo info(Path);
    // Symbolic links are followed: a link to a file passes, a folder or a dangling link does not.
    if (Path.isEmpty() || !info.isFile())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    // The address of the file, its name percent-encoded, and no start-up notification.
    call << QStringList{QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded())} << QString();
    // True means only that the message was queued; an error reply is not seen here.
    return bus.send(call);
}

bool FileManagerAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return false;
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    if (daemon->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(service);
}
