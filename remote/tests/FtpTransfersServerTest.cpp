// The FTP window's commands that change files, started from its tool bar and list menu,
// against the loopback test servers (pyftpdlib: MLSD and the hostile port; vsftpd: LIST,
// an anonymous account). Dialogs and questions are answered by the test.

#include "FtpWindowRig.h"
#include "ServedFiles.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/ftp/tests/FtpTestServer.h"
#include "storage/LumInlineUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolBar>

#include <sys/stat.h>

namespace {

bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

struct Transfers {
    FtpWindowRig rig;
    ScriptedPrompt prompt;

    TfFTP& Window() { return *rig.window; }
    TfFTP::FTPPanel& Slot() { return rig.window->FTP[0]; }

    bool Idle()
    {
        return QTest::qWaitFor([&] { return !Slot().Busy && !Slot().Lock(); }, 120000);
    }

    void Tool(int command)
    {
        for (QAction* a : Slot().Tools->actions())
            if (a->property("ftpCommand").isValid() && a->property("ftpCommand").toInt() == command) {
                ASSERT_TRUE(a->isEnabled());
                a->trigger();
                return;
            }
        FAIL() << "no tool button for command " << command;
    }

    void Menu(int command)
    {
        ASSERT_TRUE(Window().mnCommands[size_t(command)]->isEnabled());
        Window().mnCommands[size_t(command)]->trigger();
    }

    void Select(const QStringList& names)
    {
        TFtpFileList* list = Slot().Lista;
        list->Selection()->clearSelection();
        for (int row = 0; row < list->Model()->Count(); ++row)
            if (names.contains(list->Model()->Item(row).info.name))
                list->Selection()->select(list->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(list->SelectedRows().size(), names.size());
    }

    // Answers the open file dialog: `names` in `folder` (none: the folder itself).
    static void Choose(QFileDialog* dialog, const QString& folder, const QStringList& names = {})
    {
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->setDirectory(folder);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        QString text;
        if (names.size() == 1)
            text = names.front();
        else
            for (const QString& name : names)
                text += QLatin1Char('"') + name + QStringLiteral("\" ");
        edit->setText(text);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    }

    QString Folder() { return Slot().FTP->Folder(); }

    std::vector<FakeAppServices::Message> Take()
    {
        return std::exchange(rig.app.messages, {});
    }
};

class FtpTransfersServers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        server = FtpTestServer::Load(QString::fromLatin1(GetParam()));
        if (!server) {
            if (const QString why = FtpTestServer::Unavailable(QString::fromLatin1(GetParam())); !why.isEmpty())
                GTEST_SKIP() << GetParam() << " is not available here: " << why.toStdString();
            FAIL() << "no endpoint for " << GetParam();
        }
        marker = QStringLiteral("transfers-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
        const QString home = server->home == QLatin1String("/") ? QString() : server->home;
        served = server->root + home + QLatin1Char('/') + marker;
        ASSERT_TRUE(MakeServed(served));
        remote = home + QLatin1Char('/') + marker;
        ASSERT_TRUE(local.isValid());
    }
    void TearDown() override
    {
        if (!served.isEmpty())
            QDir(served).removeRecursively();
    }

    // Connects slot 0 in the test's remote folder.
    void Connect(Transfers& t)
    {
        t.rig.window->lAdres->setText(server->host);
        t.rig.window->lPort->setText(QString::number(server->port));
        t.rig.window->lUzytkownik->setText(server->user);
        t.rig.window->lHaslo->setText(server->password);
        t.rig.window->lKatalog->setText(remote);
        t.rig.window->lPassive->setChecked(true);
        ASSERT_EQ(t.rig.Connect(), 0) << t.rig.Errors().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(t.Idle());
    }

    std::optional<FtpTestServer> server;
    QString marker;
    QString served;  // the test's remote folder on this machine
    QString remote;  // the same as the server names it
    QTemporaryDir local;
    static inline int count = 0;
};

// A tree built on the server through the window (new folders, uploads of binary files)
// comes back byte for byte through a folder download; a single file goes through the save
// dialog and leaves the list as it was.
TEST_P(FtpTransfersServers, TreeUploadedAndDownloadedAgainIsByteEqual)
{
    Transfers t;
    ASSERT_NO_FATAL_FAILURE(Connect(t));
    const QString src = local.path() + QStringLiteral("/src");
    ASSERT_TRUE(QDir().mkpath(src));
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every += char(i);
    QByteArray random(300000, '\0');
    QRandomGenerator(121).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    ASSERT_TRUE(WriteAll(src + QStringLiteral("/a.bin"), random));
    ASSERT_TRUE(WriteAll(src + QStringLiteral("/zażółć.bin"), every));
    ASSERT_TRUE(WriteAll(src + QStringLiteral("/c.bin"), every + "\r\n\n\r" + random.left(777)));

    t.prompt.textAnswers = {QStringLiteral("drzewo"), QStringLiteral("  głęboki  ")};
    t.Tool(TfFTP::cmUtworzKatalog);
    ASSERT_TRUE(t.Idle());
    ASSERT_EQ(t.prompt.textQuestions.size(), 1u);
    EXPECT_EQ(t.prompt.textQuestions[0].caption, QStringLiteral("Tworzenie katalogu"));
    EXPECT_EQ(t.prompt.textQuestions[0].prompt, QStringLiteral("Nazwa"));
    ASSERT_TRUE(t.rig.Names(0).contains(QStringLiteral("drzewo")));

    t.Window().ZmianaKatalogu(0, QStringLiteral("drzewo"), true);
    ASSERT_TRUE(t.Idle());
    t.Menu(TfFTP::cmWyslij);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().OpenDialog, src, {QStringLiteral("a.bin"), QStringLiteral("zażółć.bin")}));
    ASSERT_TRUE(t.Idle());
    EXPECT_EQ(t.rig.Names(0), (QStringList{QStringLiteral("a.bin"), QStringLiteral("zażółć.bin")}));
    t.Menu(TfFTP::cmUtworzKatalog);
    ASSERT_TRUE(t.Idle());
    t.Window().ZmianaKatalogu(0, QStringLiteral("głęboki"), true);
    ASSERT_TRUE(t.Idle());
    t.Tool(TfFTP::cmWyslij);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().OpenDialog, src, {QStringLiteral("c.bin")}));
    ASSERT_TRUE(t.Idle());
    EXPECT_EQ(t.rig.Names(0), QStringList{QStringLiteral("c.bin")});
    // Names beginning with "." below the chosen folder: files come along, folders stay.
    // (vsftpd does not list them at all.)
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/drzewo/głęboki/.ukryty"), "ukryty"));
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/drzewo/głęboki/.git")));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/drzewo/głęboki/.git/config"), "x"));
    t.Window().ZmianaKatalogu(0, remote, true);
    ASSERT_TRUE(t.Idle());
    ASSERT_TRUE(t.Take().empty());

    const QString dst = local.path() + QStringLiteral("/dst");
    ASSERT_TRUE(QDir().mkpath(dst));
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("drzewo")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, dst));
    ASSERT_TRUE(t.Idle());
    EXPECT_TRUE(t.rig.app.messages.empty()) << Dump(t.rig.app.messages).toStdString();
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/drzewo/a.bin")), random);
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/drzewo/zażółć.bin")), every);
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/drzewo/głęboki/c.bin")), ReadAll(src + QStringLiteral("/c.bin")));
    EXPECT_EQ(QFileInfo::exists(dst + QStringLiteral("/drzewo/głęboki/.ukryty")), server->machineListing);
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/drzewo/głęboki/.git")));
    EXPECT_EQ(t.Folder(), remote);

    // A folder whose local counterpart is there already: the download stops, told why.
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("drzewo")}));
    t.Menu(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, dst));
    ASSERT_TRUE(t.Idle());
    auto messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_TRUE(messages[0].body.contains(QStringLiteral("już istnieje"))) << messages[0].body.toStdString();
    EXPECT_EQ(t.Folder(), remote);

    // One file: the save dialog proposes its name; the list is not made anew.
    t.Window().ZmianaKatalogu(0, QStringLiteral("drzewo"), true);
    ASSERT_TRUE(t.Idle());
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/drzewo/later.txt"), "later"));
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("zażółć.bin")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_TRUE(t.Window().SaveDialog && t.Window().SaveDialog->isVisible());
    auto* edit = t.Window().SaveDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("zażółć.bin"));
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().SaveDialog, dst, {QStringLiteral("jeden.bin")}));
    ASSERT_TRUE(t.Idle());
    EXPECT_TRUE(t.Take().empty());
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/jeden.bin")), every);
    EXPECT_FALSE(t.rig.Names(0).contains(QStringLiteral("later.txt")));
}

// A download says so in the status bar when it is done, and every file it brings keeps the
// server's time of it (the listing's modify fact, or MDTM where the server lists columns),
// not the moment it arrived: one file through the save dialog, several with a folder.
TEST_P(FtpTransfersServers, FtpDownloadTimesAreTheServersAndSuccessIsTold)
{
    const QDateTime old(QDate(2021, 5, 4), QTime(3, 2, 1), Qt::UTC);
    const QDateTime older(QDate(2019, 11, 12), QTime(13, 14, 15), Qt::UTC);
    const auto stamped = [](const QString& path, const QByteArray& data, const QDateTime& time) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush() &&
               file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(stamped(served + QStringLiteral("/stary.txt"), "stary", old));
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/kat")));
    ASSERT_TRUE(stamped(served + QStringLiteral("/kat/głęboki.txt"), "głęboki", older));
    const auto localTime = [](const QString& path) {
        return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
    };

    Transfers t;
    ASSERT_NO_FATAL_FAILURE(Connect(t));
    const QString dst = local.path();
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("stary.txt")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().SaveDialog, dst, {QStringLiteral("jeden.txt")}));
    ASSERT_TRUE(t.Idle());
    EXPECT_TRUE(t.Take().empty());
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/jeden.txt")), QByteArray("stary"));
    EXPECT_EQ(localTime(dst + QStringLiteral("/jeden.txt")), old);
    ASSERT_FALSE(t.rig.host.statusMessages.isEmpty());
    EXPECT_EQ(t.rig.host.statusMessages.last(), QStringLiteral("FTP: Pobrano plik %1/jeden.txt.").arg(dst));

    const QString into = dst + QStringLiteral("/razem");
    ASSERT_TRUE(QDir().mkpath(into));
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("kat"), QStringLiteral("stary.txt")}));
    t.Menu(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, into));
    ASSERT_TRUE(t.Idle());
    EXPECT_TRUE(t.Take().empty());
    EXPECT_EQ(localTime(into + QStringLiteral("/stary.txt")), old);
    EXPECT_EQ(ReadAll(into + QStringLiteral("/kat/głęboki.txt")), QByteArray("głęboki"));
    EXPECT_EQ(localTime(into + QStringLiteral("/kat/głęboki.txt")), older);
    EXPECT_EQ(t.rig.host.statusMessages.last(), QStringLiteral("FTP: Zakończono pobieranie. Pobrano plików: 2"));
}

// Deleting: several items after one question, a folder's content from the deepest level
// up, a folder that cannot go reported and passed; names of blanks only do nothing; a new
// file arrives empty and its empty twin stays in the temporary folder.
TEST_P(FtpTransfersServers, DeleteNewFolderAndNewFile)
{
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/del/sub/sub2")));
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/del/sub")) && MakeServed(served + QStringLiteral("/del")));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/del/x.txt"), "x"));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/del/sub/y.bin"), "y"));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/del/sub/sub2/z"), "z"));
    if (server->machineListing)
        ASSERT_TRUE(WriteAll(served + QStringLiteral("/del/sub/.ukryty"), "u"));
    // A folder holding a folder whose name begins with ".": left alone, so its parent stays.
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/stuck/.keep")));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/plik.txt"), "p"));
    ASSERT_TRUE(WriteAll(served + QStringLiteral("/<b>x<i>&amp;.txt"), "m"));
    Transfers t;
    ASSERT_NO_FATAL_FAILURE(Connect(t));

    // A name that looks like mark-up is asked about as it is.
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("<b>x<i>&amp;.txt")}));
    t.rig.app.answers = {mrNo};
    t.Tool(TfFTP::cmUsun);
    ASSERT_TRUE(t.Idle());
    auto asked = t.Take();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, QStringLiteral("Czy na pewno chcesz usunąć <b>&lt;b&gt;x&lt;i&gt;&amp;amp;.txt</b>?"));
    ASSERT_TRUE(QFile::remove(served + QStringLiteral("/<b>x<i>&amp;.txt")));
    t.Window().OdswiezKatalog(0, true);
    ASSERT_TRUE(t.Idle());

    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("stuck")}));
    t.rig.app.answers = {mrNo};
    t.Tool(TfFTP::cmUsun);
    ASSERT_TRUE(t.Idle());
    auto messages = t.Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, QStringLiteral("box"));
    EXPECT_EQ(messages[0].body, QStringLiteral("Czy na pewno chcesz usunąć <b>stuck</b>?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(messages[0].flags, MB_YESNO);
    EXPECT_TRUE(QFileInfo::exists(served + QStringLiteral("/stuck")));

    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("del"), QStringLiteral("stuck"), QStringLiteral("plik.txt")}));
    t.rig.app.answers = {mrYes};
    t.Menu(TfFTP::cmUsun);
    ASSERT_TRUE(t.Idle());
    messages = t.Take();
    ASSERT_EQ(messages.size(), 2u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].body, QStringLiteral("Zaznaczono 3 elementów. Czy na pewno chcesz je usunąć?"));
    EXPECT_EQ(messages[1].kind, QStringLiteral("error"));  // the server's refusal to remove "stuck"
    EXPECT_FALSE(QFileInfo::exists(served + QStringLiteral("/del")));
    EXPECT_FALSE(QFileInfo::exists(served + QStringLiteral("/plik.txt")));
    EXPECT_TRUE(QFileInfo::exists(served + QStringLiteral("/stuck/.keep")));
    EXPECT_EQ(t.rig.Names(0), QStringList{QStringLiteral("stuck")});
    EXPECT_EQ(t.Folder(), remote);

    // Blanks only: nothing is sent, nothing is said.
    t.prompt.textAnswers = {QStringLiteral("   "), QStringLiteral(" \t ")};
    t.Tool(TfFTP::cmUtworzKatalog);
    t.Menu(TfFTP::cmUtworzPlik);
    EXPECT_FALSE(t.Slot().Busy);
    EXPECT_EQ(t.prompt.textQuestions.size(), 2u);
    EXPECT_EQ(t.prompt.textQuestions[1].caption, QStringLiteral("Tworzenie pliku"));
    EXPECT_TRUE(t.Take().empty());

    const QString twin = TempPath() + QStringLiteral("nowy plik.txt");
    ASSERT_FALSE(TempPath().isEmpty());
    ASSERT_TRUE(WriteAll(twin, "old content"));
    t.prompt.textAnswers = {QStringLiteral(" nowy plik.txt ")};
    t.Menu(TfFTP::cmUtworzPlik);
    ASSERT_TRUE(t.Idle());
    EXPECT_TRUE(t.Take().empty());
    EXPECT_TRUE(QFileInfo(served + QStringLiteral("/nowy plik.txt")).isFile());
    EXPECT_EQ(QFileInfo(served + QStringLiteral("/nowy plik.txt")).size(), 0);
    EXPECT_TRUE(QFileInfo(twin).isFile());
    EXPECT_EQ(QFileInfo(twin).size(), 0);
    EXPECT_TRUE(t.rig.Names(0).contains(QStringLiteral("nowy plik.txt")));

    // A folder that is there already: the server's refusal is told, the slot is free again.
    t.Window().UtworzKatalog(0, QStringLiteral("stuck"));
    ASSERT_TRUE(t.Idle());
    messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].kind, QStringLiteral("error"));
}

// A failing file among several asks whether to go on: "Nie" stops with the server's folder
// as it was, "Tak" goes on. Uploads: a pipe is no file to send; a failure of the last file
// is told without a question.
TEST_P(FtpTransfersServers, FailuresAmongSeveralAskWhetherToGoOn)
{
    for (const char* name : {"f1.txt", "f2.txt", "f3.txt"})
        ASSERT_TRUE(WriteAll(served + QLatin1Char('/') + QLatin1String(name), name));
    Transfers t;
    ASSERT_NO_FATAL_FAILURE(Connect(t));
    const QString dst = local.path() + QStringLiteral("/dst");
    // A folder where f2.txt would land: that download cannot take its place.
    ASSERT_TRUE(QDir().mkpath(dst + QStringLiteral("/f2.txt")));

    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("f1.txt"), QStringLiteral("f2.txt"), QStringLiteral("f3.txt")}));
    t.rig.app.answers = {mrNo};
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, dst));
    ASSERT_TRUE(t.Idle());
    auto messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].kind, QStringLiteral("box"));
    EXPECT_TRUE(messages[0].body.startsWith(QStringLiteral("Nie udało się pobrać pliku <b>f2.txt</b> - Błąd: "))) << messages[0].body.toStdString();
    EXPECT_TRUE(messages[0].body.endsWith(QStringLiteral("\r\nCzy kontynuować?")));
    EXPECT_EQ(messages[0].title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/f1.txt")), "f1.txt");
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/f3.txt")));
    EXPECT_EQ(t.Folder(), remote);
    EXPECT_EQ(Tree(dst), (QStringList{QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));

    t.rig.app.answers = {mrYes};
    t.Menu(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, dst));
    ASSERT_TRUE(t.Idle());
    EXPECT_EQ(t.Take().size(), 1u);
    EXPECT_EQ(ReadAll(dst + QStringLiteral("/f3.txt")), "f3.txt");

    const QString src = local.path() + QStringLiteral("/src");
    ASSERT_TRUE(QDir().mkpath(src));
    ASSERT_TRUE(WriteAll(src + QStringLiteral("/u1.txt"), "u1") && WriteAll(src + QStringLiteral("/u3.txt"), "u3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(src + QStringLiteral("/u2.fifo")).constData(), 0600), 0);
    t.rig.app.answers = {mrYes};
    t.Tool(TfFTP::cmWyslij);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().OpenDialog, src,
                                              {QStringLiteral("u1.txt"), QStringLiteral("u2.fifo"), QStringLiteral("u3.txt")}));
    ASSERT_TRUE(t.Idle());
    messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].body, QStringLiteral("Nie udało się wysłać pliku <b>u2.fifo</b> - Błąd: To nie jest zwykły plik.\r\n"
                                               "Czy kontynuować wysyłkę pozostałych plików?"));
    EXPECT_EQ(ReadAll(served + QStringLiteral("/u1.txt")), "u1");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/u3.txt")), "u3");
    EXPECT_FALSE(QFileInfo::exists(served + QStringLiteral("/u2.fifo")));
    EXPECT_TRUE(t.rig.Names(0).contains(QStringLiteral("u3.txt")));

    // The last chosen file is gone before its turn: told, no question.
    ASSERT_TRUE(WriteAll(src + QStringLiteral("/v1.txt"), "v1") && WriteAll(src + QStringLiteral("/v2.txt"), "v2"));
    t.Menu(TfFTP::cmWyslij);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().OpenDialog, src, {QStringLiteral("v1.txt"), QStringLiteral("v2.txt")}));
    ASSERT_TRUE(t.Slot().Busy);
    ASSERT_TRUE(QFile::remove(src + QStringLiteral("/v2.txt")));
    ASSERT_TRUE(t.Idle());
    messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].kind, QStringLiteral("error"));
    EXPECT_EQ(messages[0].body, QStringLiteral("Nie udało się wysłać pliku <b>v2.txt</b>.\r\nPlik nie istnieje."));
    EXPECT_EQ(ReadAll(served + QStringLiteral("/v1.txt")), "v1");
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpTransfersServers, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The hostile server: a folder that lists itself, names that would leave the folder or
// split a command, and links planted at target names. Nothing appears outside the chosen
// folder; a link inside it is replaced, a link out of it is not written through.
TEST(FtpTransfersHostile, NothingLeavesTheChosenFolder)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString P = parent.path();
    const QString T = P + QStringLiteral("/cel");
    ASSERT_TRUE(QDir().mkpath(T));
    ASSERT_TRUE(WriteAll(P + QStringLiteral("/outside.txt"), "keep"));
    ASSERT_TRUE(WriteAll(T + QStringLiteral("/keep.txt"), "mine"));
    ASSERT_TRUE(QFile::link(P + QStringLiteral("/outside.txt"), T + QStringLiteral("/out.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("keep.txt"), T + QStringLiteral("/inner.txt")));
    const QStringList parentBefore = QDir(P).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    Transfers t;
    t.rig.window->lAdres->setText(server->host);
    t.rig.window->lPort->setText(QString::number(server->hostilePort));
    t.rig.window->lUzytkownik->setText(QStringLiteral("loop"));
    t.rig.window->lHaslo->setText(QStringLiteral("any"));
    t.rig.window->lPassive->setChecked(true);
    ASSERT_EQ(t.rig.Connect(), 0) << t.rig.Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(t.Idle());
    ASSERT_EQ(t.rig.Names(0), (QStringList{QStringLiteral("sub"), QStringLiteral("inner.txt"), QStringLiteral("ok.txt"),
                                           QStringLiteral("out.txt")}));

    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("inner.txt"), QStringLiteral("ok.txt"), QStringLiteral("out.txt")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, T));
    ASSERT_TRUE(t.Idle());
    auto messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].body, QStringLiteral("Pominięto elementy serwera o niedozwolonych nazwach:\r\n<b>out.txt</b>"));
    EXPECT_EQ(ReadAll(P + QStringLiteral("/outside.txt")), "keep");
    EXPECT_TRUE(QFileInfo(T + QStringLiteral("/out.txt")).isSymLink());
    EXPECT_FALSE(QFileInfo(T + QStringLiteral("/inner.txt")).isSymLink());
    EXPECT_EQ(ReadAll(T + QStringLiteral("/inner.txt")), "hostile\n");
    EXPECT_EQ(ReadAll(T + QStringLiteral("/keep.txt")), "mine");
    EXPECT_EQ(ReadAll(T + QStringLiteral("/ok.txt")), "hostile\n");

    // The folder that lists itself: 64 levels, then the walk stops and says so.
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("sub")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().PathDialog, T));
    ASSERT_TRUE(t.Idle());
    messages = t.Take();
    ASSERT_EQ(messages.size(), 2u) << Dump(messages).toStdString();
    EXPECT_TRUE(messages[0].body.contains(QStringLiteral("64"))) << messages[0].body.toStdString();
    EXPECT_EQ(messages[1].body, QStringLiteral("Pominięto elementy serwera o niedozwolonych nazwach:\r\n"
                                               "<b>esc\\x1B[2Jname\r\na/b\r\n/etc/x\r\n../x</b>"));
    QString deepest = T;
    for (int level = 1; level <= TfFTP::MaxWalkDepth; ++level)
        deepest += QStringLiteral("/sub");
    EXPECT_TRUE(QFileInfo(deepest).isDir());
    EXPECT_FALSE(QFileInfo::exists(deepest + QStringLiteral("/sub")));
    EXPECT_EQ(ReadAll(T + QStringLiteral("/sub/sub/ok.txt")), "hostile\n");
    EXPECT_EQ(QDir(P).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), parentBefore);
    for (const QString& path : Tree(T))
        EXPECT_FALSE(path.contains(QStringLiteral(".."))) << path.toStdString();
    EXPECT_FALSE(t.Slot().Busy);
}

// The data connection drops in the middle of a download: the file already there stays as
// it was, and nothing half-written is left beside it.
TEST(FtpTransfersHostile, DroppedDownloadKeepsTheOldFile)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(WriteAll(folder.path() + QStringLiteral("/payload.bin"), "old content"));
    Transfers t;
    t.rig.window->lAdres->setText(server->host);
    t.rig.window->lPort->setText(QString::number(server->hostilePort));
    t.rig.window->lUzytkownik->setText(QStringLiteral("drop"));
    t.rig.window->lHaslo->setText(QStringLiteral("any"));
    t.rig.window->lPassive->setChecked(true);
    ASSERT_EQ(t.rig.Connect(), 0) << t.rig.Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(t.Idle());
    ASSERT_NO_FATAL_FAILURE(t.Select({QStringLiteral("payload.bin")}));
    t.Tool(TfFTP::cmPobierz);
    ASSERT_NO_FATAL_FAILURE(Transfers::Choose(t.Window().SaveDialog, folder.path(), {QStringLiteral("payload.bin")}));
    ASSERT_TRUE(t.Idle());
    const auto messages = t.Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].kind, QStringLiteral("error"));
    EXPECT_EQ(ReadAll(folder.path() + QStringLiteral("/payload.bin")), "old content");
    EXPECT_EQ(Tree(folder.path()), QStringList{QStringLiteral("payload.bin")});
}

}  // namespace
