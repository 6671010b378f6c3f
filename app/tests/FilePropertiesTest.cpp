// The desktop's file-properties dialog asked for over the session bus, against a stand-in file
// manager on the private bus this test runs on (dbus-run-session).

#include "app/FileProperties.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Records what the program asks the file manager.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> asked;

public Q_SLOTS:
    void ShowItemProperties(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        asked << uris;
    }
};

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

TEST(FileProperties, AsksTheFileManagerForExistingFilesOnly)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    QDBusConnection manager = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-fm"));
    FakeFileManager fake;
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(kService));
    EXPECT_TRUE(FileManagerAvailable());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zamówienia #1 100%.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));

    // Neither a missing file nor a folder is asked about; requests keep their order, so the
    // file's request arriving alone shows that the others were never sent.
    EXPECT_FALSE(PropertiesOfFile(dir.filePath(QStringLiteral("brak.txt"))));
    EXPECT_FALSE(PropertiesOfFile(dir.filePath(QStringLiteral("folder"))));
    EXPECT_FALSE(PropertiesOfFile(QString()));
    EXPECT_TRUE(PropertiesOfFile(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.asked.isEmpty(); }, 5000));
    ASSERT_EQ(fake.asked.size(), 1);
    EXPECT_EQ(fake.asked[0], QStringList{QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded())});
    EXPECT_TRUE(fake.asked[0][0].endsWith(QLatin1String("zam%C3%B3wienia%20%231%20100%25.txt")))
        << fake.asked[0][0].toStdString();

    // No file manager on the bus: the request goes nowhere and nothing waits for it.
    ASSERT_TRUE(manager.unregisterService(kService));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value(); }, 5000));
    // Unless the bus could start one, nobody answers now.
    const QStringList startable = QDBusConnection::sessionBus().interface()->activatableServiceNames().value();
    EXPECT_EQ(FileManagerAvailable(), startable.contains(kService));
    EXPECT_TRUE(PropertiesOfFile(file));
    QTest::qWait(0);
    EXPECT_EQ(fake.asked.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-fm"));
}

}  // namespace

#include "FilePropertiesTest.moc"
