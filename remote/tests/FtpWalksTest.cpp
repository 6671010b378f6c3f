// Walks through remote folder trees (delete, download, upload) against a scripted server:
// links on the server are never entered, one walk takes a bounded number of entries, and
// "Anuluj" stops it between two commands.

#include "FtpWindowRig.h"
#include "PlacedUploads.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "storage/database/LumConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

struct Walks {
    ScriptedFtpServer server;
    FtpWindowRig rig;

    TfFTP& w() { return *rig.window; }

    void Connect()
    {
        rig.Settings(server.Port());
        ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(u'\n').toStdString();
        ASSERT_TRUE(Idle());
    }

    bool Idle()
    {
        return QTest::qWaitFor([&] { return !w().FTP[0].Busy && !w().FTP[0].Lock(); }, 20000);
    }

    void Select(const QStringList& names)
    {
        TFtpFileList* list = w().FTP[0].Lista;
        list->Selection()->clearSelection();
        for (int row = 0; row < list->Model()->Count(); ++row)
            if (names.contains(list->Model()->Item(row).info.name))
                list->Selection()->select(list->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(list->SelectedRows().size(), names.size());
    }

    // The selection deleted, the question answered "Tak".
    void Delete(const QStringList& names)
    {
        ASSERT_NO_FATAL_FAILURE(Select(names));
        rig.app.answers = {mrYes};
        w().UsunElement(0);
    }

    // The selection downloaded into `folder` (more than one item, or a folder).
    void Download(const QStringList& names, const QString& folder)
    {
        ASSERT_NO_FATAL_FAILURE(Select(names));
        w().PobierzPliki(0);
        QFileDialog* dialog = w().PathDialog;
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->setDirectory(folder);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    }

    // Folder changes the server was asked for, by the folder they name.
    QStringList Entered() const
    {
        QStringList folders;
        for (const QByteArray& c : server.Commands())
            if (c.startsWith("CWD "))
                folders << QString::fromUtf8(c.mid(4));
        return folders;
    }

    QString Report() const { return rig.Errors().join(u'\n'); }
};

// However a listing tells it, "shared" in /old is a link to a folder elsewhere: deleting
// /old removes the link with DELE and never looks inside it, and the report names it.
TEST(RemoteLinks, DeleteRemovesTheLinkOnlyInEveryListingForm)
{
    const struct {
        const char* form;
        bool machine;
        QList<QByteArray> list;     // the long listing of /old
        QList<QByteArray> mlsd;     // its machine-readable listing
    } cases[] = {
        {"long listing", false,
         {"lrwxrwxrwx 1 o g 9 Jan 15 2023 shared -> ../shared", "-rw-r--r-- 1 o g 5 Jan 15 2023 a.txt"}, {}},
        {"slink type", true, {},
         {"type=OS.unix=slink:/shared;modify=20230115000000; shared", "type=file;size=5;modify=20230115000000; a.txt"}},
        {"mode with file type", true, {},
         {"type=dir;unix.mode=0120777;modify=20230115000000; shared", "type=file;size=5;modify=20230115000000; a.txt"}},
        {"folder in MLSD, link in LIST", true,
         {"lrwxrwxrwx 1 o g 9 Jan 15 2023 shared -> ../shared", "-rw-r--r-- 1 o g 5 Jan 15 2023 a.txt"},
         {"type=dir;unique=801g2;modify=20230115000000; shared", "type=file;size=5;unique=801g3;modify=20230115000000; a.txt"}},
        {"only the unique fact: a link back to /old", true,
         {"01-15-23  12:00PM       <DIR>          shared", "01-15-23  12:00PM                5 a.txt"},
         {"type=dir;unique=801g1;modify=20230115000000; shared", "type=file;size=5;unique=801g3;modify=20230115000000; a.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Walks t;
        t.server.SetMachineListing(c.machine);
        t.server.AddFolder("/", {"drwxr-xr-x 2 o g 4096 Jan 15 2023 old"}, {"type=dir;unique=801g1;modify=20230115000000; old"});
        t.server.AddFolder("/old", c.list, c.mlsd);
        t.server.AddFolder("/old/shared", {"-rw-r--r-- 1 o g 5 Jan 15 2023 keep.txt"},
                           {"type=file;size=5;modify=20230115000000; keep.txt"});
        ASSERT_NO_FATAL_FAILURE(t.Connect());
        ASSERT_NO_FATAL_FAILURE(t.Delete({QStringLiteral("old")}));
        ASSERT_TRUE(t.Idle());
        EXPECT_FALSE(t.Entered().join(u' ').contains(QStringLiteral("shared"))) << t.Entered().join(u' ').toStdString();
        EXPECT_EQ(t.server.Count("DELE", "keep.txt"), 0);
        EXPECT_EQ(t.server.Count("DELE", "shared"), 1);
        EXPECT_EQ(t.server.Count("DELE", "a.txt"), 1);
        EXPECT_EQ(t.server.Count("RMD", "old"), 1);
        EXPECT_TRUE(t.Report().contains(QStringLiteral("old/shared"))) << t.Report().toStdString();
    }
}

// A selected link is removed as a link; a download leaves links out (two links to "." in a
// folder would otherwise lead it round for ever) and names them.
TEST(RemoteLinks, SelectedLinkAndDownloadThroughLinksToItself)
{
    Walks t;
    t.server.SetMachineListing(true);
    t.server.AddFolder("/", {"lrwxrwxrwx 1 o g 9 Jan 15 2023 link -> pub", "drwxr-xr-x 2 o g 4096 Jan 15 2023 pub"},
                       {"type=dir;unique=801g5;modify=20230115000000; link", "type=dir;unique=801g5;modify=20230115000000; pub"});
    t.server.AddFolder("/pub",
                       {"lrwxrwxrwx 1 o g 1 Jan 15 2023 here -> .", "lrwxrwxrwx 1 o g 1 Jan 15 2023 again -> .",
                        "-rw-r--r-- 1 o g 8 Jan 15 2023 a.txt"},
                       {"type=dir;unique=801g5;modify=20230115000000; here", "type=dir;unique=801g5;modify=20230115000000; again",
                        "type=file;size=8;unique=801g6;modify=20230115000000; a.txt"});
    // The server holds what it lists: a download asks the size before it fetches.
    t.server.SetFile("/pub/a.txt", "8 bytes\n");
    t.server.AddFolder("/link", {}, {});
    t.server.AddFolder("/pub/here", {}, {});
    t.server.AddFolder("/pub/again", {}, {});
    ASSERT_NO_FATAL_FAILURE(t.Connect());

    QTemporaryDir local;
    ASSERT_NO_FATAL_FAILURE(t.Download({QStringLiteral("pub")}, local.path()));
    ASSERT_TRUE(t.Idle());
    EXPECT_EQ(QDir(local.path() + QStringLiteral("/pub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(t.server.Count("RETR"), 1);
    EXPECT_TRUE(t.Report().contains(QStringLiteral("pub/here")) && t.Report().contains(QStringLiteral("pub/again")))
        << t.Report().toStdString();

    t.rig.app.messages.clear();
    ASSERT_NO_FATAL_FAILURE(t.Delete({QStringLiteral("link")}));
    ASSERT_TRUE(t.Idle());
    EXPECT_EQ(t.server.Count("DELE", "link"), 1);
    EXPECT_EQ(t.server.Count("RMD"), 0);
    EXPECT_FALSE(t.Entered().contains(QStringLiteral("/link")));
}

// A setting bounds the entries one walk takes; reaching it ends the walk with a message.
TEST(WalkLimits, EntryLimitEndsTheWalkAndSaysSo)
{
    QTemporaryDir settings;
    TLumConfig config(settings.filePath(QStringLiteral("config.db")), false);
    Walks t;
    t.rig.app.config = &config;
    config.SetValueInt(QStringLiteral("FTP"), QStringLiteral("MaxWalkEntries"), 3);
    QList<QByteArray> files;
    for (int i = 0; i < 6; ++i)
        files << "-rw-r--r-- 1 o g 8 Jan 15 2023 f" + QByteArray::number(i);
    t.server.AddFolder("/", {"drwxr-xr-x 2 o g 4096 Jan 15 2023 many"});
    t.server.AddFolder("/many", files);
    ASSERT_NO_FATAL_FAILURE(t.Connect());
    ASSERT_NO_FATAL_FAILURE(t.Delete({QStringLiteral("many")}));
    ASSERT_TRUE(t.Idle());
    // The folder itself and two of its files.
    EXPECT_EQ(t.server.Count("DELE"), 2);
    EXPECT_EQ(t.server.Count("RMD"), 0);
    EXPECT_TRUE(t.Report().contains(QStringLiteral("więcej niż 3 elementów"))) << t.Report().toStdString();
    t.rig.app.config = nullptr;
}

// "Anuluj" shows while a walk runs and stops it once the command under way has answered:
// nothing after it is sent, and a download leaves only whole files behind.
TEST(WalkLimits, CancelStopsEveryWalkBetweenTwoCommands)
{
    const struct {
        const char* verb;
        const char* after;  // a command the walk would send next
    } cases[] = {{"RETR", "RETR"}, {"DELE", "RMD"}, {"STOR", "STOR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        Walks t;
        t.server.AddFolder("/", {"drwxr-xr-x 2 o g 4096 Jan 15 2023 tree"});
        for (const char* name : {"/tree/a", "/tree/b", "/tree/c"})
            t.server.SetFile(name, "whole file\n");
        t.server.AddFolder("/tree", {"-rw-r--r-- 1 o g 11 Jan 15 2023 a", "-rw-r--r-- 1 o g 11 Jan 15 2023 b",
                                     "-rw-r--r-- 1 o g 11 Jan 15 2023 c"});
        ASSERT_NO_FATAL_FAILURE(t.Connect());
        QTemporaryDir local;
        const QString verb = QString::fromLatin1(c.verb);
        t.server.Hold(c.verb);
        if (verb == QLatin1String("RETR")) {
            ASSERT_NO_FATAL_FAILURE(t.Download({QStringLiteral("tree")}, local.path()));
        } else if (verb == QLatin1String("DELE")) {
            ASSERT_NO_FATAL_FAILURE(t.Delete({QStringLiteral("tree")}));
        } else {
            QStringList files;
            for (const char* name : {"x", "y", "z"}) {
                QFile file(local.filePath(QString::fromLatin1(name)));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("up\n") == 3);
                files << file.fileName();
            }
            t.w().WyslijWybranePliki(0, files);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.server.Count(c.verb) == 1; }, 20000));
        ASSERT_TRUE(t.w().btnAnuluj->isVisibleTo(&t.w()));
        t.w().btnAnuluj->click();
        t.server.Release();
        ASSERT_TRUE(t.Idle());
        EXPECT_EQ(t.server.Count(c.verb), 1);
        if (QByteArray(c.after) != c.verb)
            EXPECT_EQ(t.server.Count(c.after), 0);
        EXPECT_FALSE(t.w().btnAnuluj->isVisibleTo(&t.w()));
        // The upload under way still takes its file's place whole; no other goes up.
        if (verb == QLatin1String("STOR"))
            EXPECT_EQ(PlacedUploads(t.server), QStringList{QStringLiteral("x")});
        if (verb == QLatin1String("RETR")) {
            const QString tree = local.filePath(QStringLiteral("tree"));
            const QStringList left = QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
            QFile file(tree + QLatin1Char('/') + left.front());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("whole file\n"));
        }
    }
}

}  // namespace
