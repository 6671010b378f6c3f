// The FTP window against a scripted server on 127.0.0.1: opening and closing slots, the
// login prompt, the keep-alive, the dispatcher, the retry rule and the remote file list.
// The sessions' clock and the keep-alive timer are driven by the tests.

#include "FtpWindowRig.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "storage/database/LumConfig.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest/qtestkeyboard.h>

namespace {

const QList<QByteArray> kListing = {
    "-rw-r--r-- 1 anna www 1200 Mar  3 2023 zeta.txt",
    "drwxr-xr-x 2 anna www 4096 Mar  3 2023 pub",
    "-rw-r--r-- 1 anna www 3221225472 Jan 10 2024 big.iso",
    "-rw-r--r-- 1 anna www 10 Jan 10 2024 .hidden",
    "drwxr-xr-x 2 anna www 4096 Mar  3 2023 .",
    "drwxr-xr-x 2 anna www 4096 Mar  3 2023 ..",
    "-rw-r--r-- 1 anna www 10 Jan 10 2024 ../x",
    "-rw-r--r-- 1 anna www 10 Jan 10 2024 a/b",
    "-rw-r--r-- 1 anna www 10 Jan 10 2024 bell\x07name",
    "-rw-r--r-- 1 anna www 10 Jan 10 2024 two  blanks",
    "drwxr-xr-x 2 anna www 4096 Mar  3 2023 Alpha",
    "total 42",
};

class FtpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.AddFolder("/", kListing);
        server.AddFolder("/pub", {"drwxr-xr-x 2 anna www 4096 Mar  3 2023 docs", "-rw-r--r-- 1 anna www 5 Mar  3 2023 readme"});
        server.AddFolder("/pub/docs", {"-rw-r--r-- 1 anna www 5 Mar  3 2023 manual.pdf"});
        rig.Settings(server.Port());
    }
    TfFTP& w() { return *rig.window; }
    ScriptedFtpServer server;
    FtpWindowRig rig;
};

// Blanks around every value are ignored; the list shows usable entries only, folders first,
// names as listed, sizes beyond 32 bits in full, the folder in the status line.
TEST_F(FtpWindow, ConnectsAndListsTheFolder)
{
    rig.Settings(server.Port(), QStringLiteral("  tester "), QStringLiteral(" secret  "));
    w().lAdres->setText(QStringLiteral(" 127.0.0.1 "));
    w().lPort->setText(QStringLiteral(" %1 ").arg(server.Port()));
    ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rig.made.size(), 1);
    EXPECT_EQ(rig.made[0].host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(rig.made[0].user, QStringLiteral("tester"));
    EXPECT_EQ(rig.made[0].password, QStringLiteral("secret"));
    EXPECT_TRUE(rig.made[0].passive);

    const TfFTP::FTPPanel& slot = w().FTP[0];
    ASSERT_TRUE(slot.Page && slot.Lista && slot.Panel);
    EXPECT_EQ(w().PC->currentWidget(), slot.Page);
    EXPECT_EQ(w().PC->tabText(w().PC->indexOf(slot.Page)), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(slot.RootDir, QStringLiteral("/"));
    EXPECT_EQ(rig.Names(0), (QStringList{"Alpha", "pub", "big.iso", "two  blanks", "zeta.txt"}));
    const FtpListModel* model = slot.Lista->Model();
    EXPECT_EQ(model->Item(2).texts[FtpListItem::Size], QStringLiteral("3072,00 MB"));
    EXPECT_EQ(model->Item(2).texts[FtpListItem::Date], QStringLiteral("2024-01-10 00:00:00"));
    EXPECT_EQ(model->Item(4).texts[FtpListItem::Permission], QStringLiteral("-rw-r--r--"));
    EXPECT_EQ(model->Item(4).line, QString::fromLatin1(kListing[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot.Panel->text().isEmpty(); }, 20000));
    EXPECT_EQ(slot.Panel->text(), QStringLiteral(" Katalog: /"));
    EXPECT_FALSE(slot.Busy);
    EXPECT_TRUE(w().StatusBar->currentMessage().startsWith(QStringLiteral("(#0) "))) << w().StatusBar->currentMessage().toStdString();
    EXPECT_TRUE(w().btnPolacz->isEnabled());
    EXPECT_TRUE(rig.Errors().isEmpty());
}

// Settings that cannot make a connection are refused before anything is sent; a port that
// is no port number means the usual one.
TEST_F(FtpWindow, SettingsAreCheckedFirst)
{
    const struct {
        const char* address;
        const char* port;
        const char* message;
    } refused[] = {
        {"", "21", "Pole Adres nie może być puste!"},
        {"   ", "21", "Pole Adres nie może być puste!"},
        {"127.0.0.1", "", "Pole Port nie może być puste!"},
    };
    for (const auto& c : refused) {
        rig.app.messages.clear();
        w().lAdres->setText(QString::fromUtf8(c.address));
        w().lPort->setText(QString::fromUtf8(c.port));
        EXPECT_EQ(rig.Connect(false), -1);
        EXPECT_EQ(rig.Errors(), QStringList{QString::fromUtf8(c.message)}) << c.address << "/" << c.port;
        EXPECT_TRUE(w().lAdres->isEnabled());
    }
    EXPECT_TRUE(rig.made.isEmpty());

    w().lAdres->setText(QStringLiteral("127.0.0.1"));
    for (const char* port : {"abc", "99999", "0"}) {
        w().lPort->setText(QString::fromLatin1(port));
        rig.Connect(false);
        ASSERT_FALSE(rig.made.isEmpty());
        EXPECT_EQ(rig.made.last().port, 21) << port;
    }
}

TEST_F(FtpWindow, TwelfthConnectionIsRefused)
{
    for (int K = 0; K < TfFTP::SlotCount; ++K)
        ASSERT_EQ(rig.Connect(), K);
    EXPECT_EQ(w().PC->count(), 1 + TfFTP::SlotCount);
    rig.app.messages.clear();
    EXPECT_EQ(rig.Connect(), -1);
    EXPECT_EQ(rig.Errors(), QStringList{QStringLiteral("Przekroczono limit otwartych połączeń FTP.")});
    EXPECT_EQ(rig.made.size(), TfFTP::SlotCount);
    EXPECT_EQ(w().PC->count(), 1 + TfFTP::SlotCount);
    EXPECT_EQ(server.OpenConnections(), TfFTP::SlotCount);

    // A slot closed is the one the next connection takes.
    w().RozlaczPolaczenie(4);
    EXPECT_EQ(w().PC->currentWidget(), w().pgPolaczenie);
    EXPECT_EQ(rig.Connect(), 4);
}

// A refused login asks again, whatever the reply says, with what was tried filled in;
// "Anuluj" leaves the slot free, "Loguj" tries the new values with a new session.
TEST_F(FtpWindow, RefusedLoginAsksAgain)
{
    server.SetLoginRefusal("530 Access denied for wrong password secretly-wrong, sorry.");
    rig.Settings(server.Port(), QStringLiteral("tester"), QStringLiteral("secretly-wrong"));
    EXPECT_FALSE(rig.Connect().has_value());
    QPointer<TfHaslo> prompt = rig.Prompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Hasło"));
    EXPECT_EQ(prompt->lTytul->text(), QStringLiteral("Problem z logowaniem"));
    EXPECT_TRUE(prompt->lKomentarz->text().contains(QStringLiteral("Access denied"))) << prompt->lKomentarz->text().toStdString();
    EXPECT_FALSE(prompt->lKomentarz->text().contains(QStringLiteral("secretly-wrong"))) << "the password is masked";
    EXPECT_EQ(prompt->eNazwa->text(), QStringLiteral("tester"));
    EXPECT_EQ(prompt->eHaslo->text(), QStringLiteral("secretly-wrong"));
    EXPECT_FALSE(w().FTP[0].FTP) << "the slot is free while the prompt asks";
    EXPECT_FALSE(w().btnPolacz->isEnabled());

    int result = -2;
    // Asked again: cancelled this time.
    auto retry = [&] {
        result = -2;
        w().NowePolaczenie(true, -1, [&](int K) { result = K; });
        (void)QTest::qWaitFor([&] { return rig.Prompt() != nullptr; }, 20000);
    };
    prompt->btnAnulujClick();
    (void)QTest::qWaitFor([&] { return !prompt; }, 5000);
    retry();
    prompt = rig.Prompt();
    ASSERT_TRUE(prompt);
    prompt->btnAnulujClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -2; }, 5000));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(w().FTP[0].FTP);
    EXPECT_EQ(w().PC->count(), 1);
    EXPECT_TRUE(w().btnPolacz->isEnabled());

    retry();
    prompt = rig.Prompt();
    ASSERT_TRUE(prompt);
    const int sessions = rig.made.size();
    prompt->eNazwa->setText(QStringLiteral(" tester "));
    prompt->eHaslo->setText(QStringLiteral("secret "));
    QTest::keyClick(prompt->eHaslo, Qt::Key_Return);  // Enter in the password logs in
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -2; }, 20000));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rig.made.size(), sessions + 1);
    EXPECT_EQ(rig.made.last().password, QStringLiteral("secret"));
    EXPECT_TRUE(w().FTP[0].Page);
    const QStringList shown = rig.Errors() << w().StatusBar->currentMessage() << w().PC->tabText(1);
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
}

// Other failures are reported and ask nothing; without ShowKom nothing is shown at all.
TEST_F(FtpWindow, FailedConnectionsLeaveNothingBehind)
{
    // The server's text, shown as text after the Polish sentence that says what failed.
    server.Override("PWD", "550 Folder <b>gone</b>.", 2);
    EXPECT_EQ(rig.Connect(), -1);
    ASSERT_EQ(rig.Errors().size(), 1);
    EXPECT_EQ(rig.Errors()[0], QStringLiteral("Serwer odrzucił polecenie. Odpowiedź serwera: Folder <b>gone</b>."));
    EXPECT_EQ(rig.Prompt(), nullptr);

    server.SetLoginRefusal("530 Login incorrect.");
    w().lHaslo->setText(QStringLiteral("wrong"));
    rig.app.messages.clear();
    EXPECT_EQ(rig.Connect(false), -1);
    EXPECT_EQ(rig.Prompt(), nullptr);
    EXPECT_TRUE(rig.Errors().isEmpty());
    for (const TfFTP::FTPPanel& slot : w().FTP)
        EXPECT_FALSE(slot.FTP || slot.Page);
    EXPECT_EQ(w().PC->count(), 1);
}

// A start folder that is not there gives -1, but the connection and its page stay and work.
TEST_F(FtpWindow, MissingStartFolderKeepsThePage)
{
    w().lKatalog->setText(QStringLiteral("/nowhere"));
    EXPECT_EQ(rig.Connect(), -1);
    EXPECT_EQ(rig.Errors(), QStringList{QStringLiteral("Serwer odrzucił polecenie. Odpowiedź serwera: No such folder.")});
    ASSERT_TRUE(w().FTP[0].Page);
    bool listed = false;
    w().OdswiezKatalog(0, true, [&](bool ok) { listed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, 20000));
    EXPECT_EQ(rig.Names(0).size(), 5);

    w().lKatalog->setText(QStringLiteral("/pub"));
    EXPECT_EQ(rig.Connect(), 1);
    EXPECT_EQ(rig.Names(1), (QStringList{"docs", "readme"}));
}

// Every 60th tick a NOOP goes to each connected slot, one after another; the first that
// fails marks its slot dropped and ends the pass, the slots after it are served next time.
TEST_F(FtpWindow, KeepAliveServesConnectedSlots)
{
    for (int K = 0; K < 4; ++K)
        ASSERT_EQ(rig.Connect(), K);
    const auto tick = [&](int times) {
        for (int i = 0; i < times; ++i)
            w().TimerPingTimer();
    };
    tick(59);
    EXPECT_EQ(server.Count("NOOP"), 0);
    tick(1);
    // The server counts a NOOP before the window hears its answer: the pass has ended only
    // once the window has heard the last one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count("NOOP") == 4 && !w().PingPassRunning(); }, 20000));

    server.Override("NOOP", "421 Idle too long, closing.", 1, {}, 2);
    tick(60);
    // The dropped slot keeps its page, which offers to connect again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* again = w().FTP[2].Page ? w().FTP[2].Page->findChild<QPushButton*>(QStringLiteral("btnPolaczPonownie")) : nullptr;
        return again && !again->isHidden() && !w().PingPassRunning();
    }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(server.Count("NOOP"), 7) << "slot 3 waits for the next pass";
    EXPECT_TRUE(w().FTP[3].Page);
    EXPECT_TRUE(rig.Errors().isEmpty()) << "a failed keep-alive closes silently";

    tick(60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Count("NOOP") == 10; }, 20000));
}

// A slot with a command out sends nothing on the keep-alive; a listing the server stops
// sending ends by the stall time, with the busy mark cleared and the error shown.
TEST_F(FtpWindow, StalledListingHoldsTheKeepAliveAndTimesOut)
{
    ASSERT_EQ(rig.Connect(), 0);
    server.StallNextListing(40);
    std::optional<bool> listed;
    w().OdswiezKatalog(0, true, [&](bool ok) { listed = ok; });
    EXPECT_TRUE(w().FTP[0].Busy);
    EXPECT_TRUE(w().FTP[0].Lock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count("LIST") == 2; }, 20000));
    for (int i = 0; i < TfFTP::PingEvery; ++i)
        w().TimerPingTimer();
    QTest::qWait(50);
    EXPECT_EQ(server.Count("NOOP"), 0);
    EXPECT_FALSE(w().BeginChain(0)) << "no second operation on a busy slot";

    ASSERT_TRUE(rig.StallUntil([&] { return listed.has_value(); }));
    EXPECT_FALSE(*listed);
    EXPECT_FALSE(w().FTP[0].Busy);
    EXPECT_FALSE(w().FTP[0].Lock());
    EXPECT_EQ(rig.Errors(), QStringList{QStringLiteral("Serwer nie odpowiada: przekroczono czas oczekiwania.")});
    EXPECT_TRUE(rig.Names(0).isEmpty());
}

// A failure that reads as a late "successfully" is sent again, three times at most; any
// other failure reaches the caller at once with the server's text.
TEST_F(FtpWindow, RetryRule)
{
    ASSERT_EQ(rig.Connect(), 0);
    const struct {
        const char* reply;
        int times;
        int sent;  // CWDs to the folder
        bool ok;
        const char* text;
    } cases[] = {
        {"550 Previous transfer completed SUCCESSFULLY.", 2, 3, true, ""},
        {"550 Transfer successfully done, again.", 100, 1 + TfFTP::MaxRepeats, false, "Transfer successfully done, again."},
        {"550 Permission denied.", 1, 1, false, "Permission denied."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QByteArray folder = "/pub" + QByteArray::number(n++);
        server.AddFolder(folder);
        server.Override("CWD", c.reply, c.times, folder);
        std::optional<FtpResult> answer;
        w().RetryChangeDir(0, QString::fromLatin1(folder), [&](const FtpResult& r) { answer = r; });
        EXPECT_TRUE(w().FTP[0].Lock());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000)) << c.reply;
        EXPECT_FALSE(w().FTP[0].Lock());
        EXPECT_EQ(server.Count("CWD", folder), c.sent) << c.reply;
        EXPECT_EQ(answer->ok(), c.ok) << c.reply;
        if (!c.ok) {
            EXPECT_TRUE(answer->error.text.contains(QString::fromLatin1(c.text))) << answer->error.text.toStdString();
        }
    }
}

// ".." in the top folder does nothing; elsewhere it goes to the parent and lists it.
TEST_F(FtpWindow, UpGoesToTheParentBelowTheTop)
{
    ASSERT_EQ(rig.Connect(), 0);
    std::optional<bool> changed;
    const int lists = server.Count("LIST");
    w().ZmianaKatalogu(0, QStringLiteral(".."), true, [&](bool ok) { changed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.has_value(); }, 20000));
    EXPECT_FALSE(*changed);
    EXPECT_EQ(server.Count("LIST"), lists);
    EXPECT_EQ(rig.Names(0).size(), 5);

    changed.reset();
    w().ZmianaKatalogu(0, QStringLiteral("/pub/docs"), true, [&](bool ok) { changed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.has_value(); }, 20000));
    EXPECT_TRUE(*changed);
    EXPECT_EQ(rig.Names(0), QStringList{"manual.pdf"});

    // "Do góry" from the list menu, with the key the menu shows.
    QAbstractItemView* view = w().FTP[0].Lista->View();
    QTest::keyClick(view, Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Names(0) == QStringList({"docs", "readme"}); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().FTP[0].Panel->text() == QStringLiteral(" Katalog: /pub"); }, 20000));

    // A folder opened from the list is entered.
    w().FTP[0].Lista->Selection()->select(w().FTP[0].Lista->Model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Names(0) == QStringList{"manual.pdf"}; }, 20000));
    EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(QLatin1Char('\n')).toStdString();
}

// A list-menu item acts on the slot of the page in front; a tool button on its own slot.
// Commands whose work is not there yet are disabled everywhere until it is given.
TEST_F(FtpWindow, CommandsReachTheirSlot)
{
    ASSERT_EQ(rig.Connect(), 0);
    ASSERT_EQ(rig.Connect(), 1);
    ASSERT_EQ(rig.Connect(), 2);
    w().PC->setCurrentWidget(w().FTP[1].Page);
    w().mnCommands[TfFTP::cmRozlacz]->trigger();
    EXPECT_FALSE(w().FTP[1].FTP);
    EXPECT_TRUE(w().FTP[0].FTP && w().FTP[2].FTP);

    w().PC->setCurrentWidget(w().FTP[2].Page);
    QAction* disconnect0 = nullptr;
    for (QAction* a : w().FTP[0].Tools->actions())
        if (a->text() == QStringLiteral("Rozłącz"))
            disconnect0 = a;
    ASSERT_TRUE(disconnect0);
    EXPECT_EQ(disconnect0->toolTip(), QStringLiteral("Rozłącz połączenie z serwerem"));
    disconnect0->trigger();
    EXPECT_FALSE(w().FTP[0].FTP);
    EXPECT_TRUE(w().FTP[2].FTP);

    QStringList captions;
    for (QAction* a : w().FTP[2].Tools->actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->text() + (a->isEnabled() ? QString() : QStringLiteral("(-)")));
    EXPECT_EQ(captions, (QStringList{"Usuń", "Utwórz katalog", "|", "Wyślij", "Pobierz", "|", "Do góry", "Odśwież", "|",
                                     "Rozłącz"}));
    int deleted = -1;
    w().SetCommand(TfFTP::cmUsun, [&](int K) { deleted = K; });
    EXPECT_TRUE(w().FTP[2].Tools->actions()[0]->isEnabled());
    EXPECT_TRUE(w().mnCommands[TfFTP::cmUsun]->isEnabled());
    QTest::keyClick(w().FTP[2].Lista->View(), Qt::Key_Delete);
    EXPECT_EQ(deleted, 2);

    // "Otwórz plik" shows over a list with a selection only.
    w().popupListaPopup(w().FTP[2].Lista);
    EXPECT_FALSE(w().mnCommands[TfFTP::cmOtworzPlik]->isVisible());
    w().FTP[2].Lista->Selection()->select(w().FTP[2].Lista->Model()->index(3, 0), QItemSelectionModel::Select);
    w().popupListaPopup(w().FTP[2].Lista);
    EXPECT_TRUE(w().mnCommands[TfFTP::cmOtworzPlik]->isVisible());
}

// Closing a slot mid-listing ends the listing's chain at once; nothing of it arrives later,
// not even when a new connection has taken the same slot.
TEST_F(FtpWindow, ClosingASlotEndsItsChains)
{
    ASSERT_EQ(rig.Connect(), 0);
    server.StallNextListing(10);
    std::optional<bool> listed;
    w().OdswiezKatalog(0, true, [&](bool ok) { listed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count("LIST") == 2; }, 20000));
    w().RozlaczPolaczenie(0);
    ASSERT_TRUE(listed.has_value());
    EXPECT_FALSE(*listed);
    EXPECT_FALSE(w().FTP[0].FTP || w().FTP[0].Page || w().FTP[0].Lista || w().FTP[0].Panel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }, 20000));

    ASSERT_EQ(rig.Connect(), 0);
    *rig.now += 10 * 61000;
    QTest::qWait(100);
    EXPECT_EQ(rig.Names(0).size(), 5);
    EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(QLatin1Char('\n')).toStdString();

    // The window itself may go with a listing out.
    server.StallNextListing(10);
    w().OdswiezKatalog(0, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count("LIST") == 4; }, 20000));
    rig.window.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }, 20000));
}

TEST_F(FtpWindow, FiftyThousandEntries)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 50000; ++i)
        lines << "-rw-r--r-- 1 anna www " + QByteArray::number(i) + " Jan 10 2024 file" + QByteArray::number(i) + ".txt";
    lines << "drwxr-xr-x 2 anna www 4096 Mar  3 2023 zfolder";
    server.AddFolder("/big", lines);
    w().lKatalog->setText(QStringLiteral("/big"));
    ASSERT_EQ(rig.Connect(), 0);
    const FtpListModel* model = w().FTP[0].Lista->Model();
    ASSERT_EQ(model->Count(), 50001);
    EXPECT_EQ(model->Item(0).info.name, QStringLiteral("zfolder"));
    EXPECT_EQ(model->Item(1).info.name, QStringLiteral("file0.txt"));
    EXPECT_EQ(model->Item(2).info.name, QStringLiteral("file1.txt"));
    EXPECT_EQ(model->Item(3).info.name, QStringLiteral("file10.txt"));
}

// A name edited in place (F2) is renamed on the server in one try: a refusal shows the
// server's text and brings the old caption back, a name that could act on another entry is
// never sent, a success lists the folder again.
TEST_F(FtpWindow, RenamingInTheList)
{
    ASSERT_EQ(rig.Connect(), 0);
    w().show();
    TFtpFileList* list = w().FTP[0].Lista;
    // Connected once the folder line shows: until then the slot is busy and an edit renames nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().FTP[0].Panel->text().isEmpty() && !w().FTP[0].Busy; }, 20000));
    const int row = 4;
    ASSERT_EQ(rig.Names(0).value(row), QStringLiteral("zeta.txt"));
    auto rename = [&](const QString& name) {
        rig.app.messages.clear();
        QAbstractItemView* view = list->View();
        view->setFocus();
        view->setCurrentIndex(list->Model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QStringLiteral("zeta.txt"));
        editor->setText(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().FTP[0].Busy; }, 20000));
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit ends through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().FTP[0].Busy; }, 20000));
    };
    auto caption = [&] { return list->Model()->data(list->Model()->index(row, 0), Qt::DisplayRole).toString(); };

    rename(QStringLiteral("nowa.txt"));
    EXPECT_EQ(server.Count("RNFR", "zeta.txt"), 1);
    ASSERT_EQ(rig.Errors().size(), 1);
    EXPECT_EQ(caption(), QStringLiteral("zeta.txt"));

    for (const QString& hostile : {QStringLiteral("../zeta.txt"), QStringLiteral("a/b"), QStringLiteral("..")}) {
        SCOPED_TRACE(hostile.toStdString());
        rename(hostile);
        EXPECT_EQ(server.Count("RNFR"), 1);
        EXPECT_EQ(rig.Errors().size(), 1);
        EXPECT_EQ(caption(), QStringLiteral("zeta.txt"));
    }

    server.Override("RNFR", "350 Czekam na nową nazwę.");
    server.Override("RNTO", "250 Zmieniono.");
    const int listings = server.Count("LIST");
    rename(QStringLiteral("nowa.txt"));
    EXPECT_EQ(server.Count("RNTO", "nowa.txt"), 1);
    EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Count("LIST") > listings && !w().FTP[0].Busy; }, 20000));
}

// One model in four styles: the style is stored and applied to every open list, and the
// selection stays as it was.
TEST_F(FtpWindow, ViewStylesShareTheList)
{
    QTemporaryDir folder;
    TLumConfig config(folder.filePath(QStringLiteral("config.db")), false);
    config.SetValueInt(QStringLiteral("FTP"), QStringLiteral("Icons"), 2);
    rig.app.config = &config;
    ASSERT_EQ(rig.Connect(), 0);
    TFtpFileList* list = w().FTP[0].Lista;
    EXPECT_EQ(list->ViewStyle(), TFtpFileList::Report);
    EXPECT_EQ(list->currentWidget(), list->ReportView());
    QStringList headers;
    for (int c = 0; c < FtpListItem::ColumnCount; ++c)
        headers << list->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{"Nazwa pliku", "Prawa", "Właściciel", "Grupa", "Wielkość", "Data"}));
    list->Selection()->select(list->Model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const struct {
        QAction* item;
        int style;
        QListView::ViewMode mode;
    } styles[] = {
        {w().mnDuzeIkony, TFtpFileList::LargeIcons, QListView::IconMode},
        {w().mnMaleIkony, TFtpFileList::SmallIcons, QListView::ListMode},
        {w().mnLista, TFtpFileList::List, QListView::ListMode},
    };
    for (const auto& s : styles) {
        s.item->trigger();
        EXPECT_EQ(list->ViewStyle(), s.style);
        EXPECT_EQ(list->currentWidget(), list->IconView());
        EXPECT_EQ(list->IconView()->viewMode(), s.mode);
        EXPECT_EQ(config.GetValueInt(QStringLiteral("FTP"), QStringLiteral("Icons"), -1), s.style);
        EXPECT_EQ(list->SelectedRows(), QList<int>{1});
    }
    ASSERT_EQ(rig.Connect(), 1);
    EXPECT_EQ(w().FTP[1].Lista->ViewStyle(), TFtpFileList::List) << "a new page takes the stored style";
    rig.app.config = nullptr;
}

// The list's menu ticks the style the lists show: the stored one on a new page, then each
// one chosen from the menu itself, and only that one.
TEST_F(FtpWindow, ViewModeTickedInTheListMenu)
{
    QTemporaryDir folder;
    TLumConfig config(folder.filePath(QStringLiteral("config.db")), false);
    config.SetValueInt(QStringLiteral("FTP"), QStringLiteral("Icons"), 2);
    rig.app.config = &config;
    ASSERT_EQ(rig.Connect(), 0);
    w().show();
    TFtpFileList* list = w().FTP[0].Lista;
    // What the menu shows ticked when the user opens it on the list.
    auto ticked = [&] {
        auto* view = static_cast<QAbstractItemView*>(list->currentWidget());
        Q_EMIT view->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w().popupLista));
        QStringList names;
        for (QAction* a : w().mnWyswietlanie->actions())
            if (a->isChecked())
                names << a->text();
        w().popupLista->close();
        return names;
    };
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("Raport")});
    const struct {
        QAction* item;
        const char* caption;
    } chosen[] = {
        {w().mnDuzeIkony, "Duże ikony"},
        {w().mnLista, "Lista"},
        {w().mnMaleIkony, "Małe ikony"},
        {w().mnRaport, "Raport"},
    };
    for (const auto& c : chosen) {
        c.item->trigger();
        EXPECT_EQ(ticked(), QStringList{QString::fromUtf8(c.caption)}) << c.caption;
    }
    rig.app.config = nullptr;
}

// Embedded in the main window, the FTP window has nothing to close on Escape, and files
// dropped on it stay where they are: the window around it never sees them.
TEST_F(FtpWindow, EmbeddedWindowKeepsEscapeAndDrops)
{
    struct Host : QWidget {
        int drops = 0;
        Host() { setAcceptDrops(true); }
        void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
        void dropEvent(QDropEvent* e) override
        {
            ++drops;
            e->acceptProposedAction();
        }
    } host;
    w().setParent(&host);
    host.show();
    ASSERT_EQ(rig.Connect(), 0);
    QTest::keyClick(w().FTP[0].Lista->View(), Qt::Key_Escape);
    QTest::keyClick(w().lAdres, Qt::Key_Escape);
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().FTP[0].Page);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt"))});
    QWidget* target = w().FTP[0].Lista->View()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(host.drops, 0);
    w().setParent(nullptr);
}

}  // namespace
