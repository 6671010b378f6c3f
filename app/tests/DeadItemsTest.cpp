// Menu items a user picks and gets something from: "Wiersz poleceń" gives a command line,
// "Porównywanie plików" compares the paths typed into it, and the update check says when it has nothing to ask or cannot reach its service.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"

#include "app/GlownyUpdate.h"
#include "app/update/UpdateCheck.h"
#include "platform/NetworkState.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfUstawienia.h"
#include "workspace/TfPorownywarka.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// Each test finds a menu item by its caption, triggers it as the user would, and reads the outcome
// from the window's widgets or from hooks the test puts in place. A test may install its own
// dialog runner without restoring it, because the rig's TearDown puts the previous one back.
struct DeadItems : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        // Qt reports a widget as having focus only while its window is active, so the later
        // hasFocus() waits would time out without this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QAction* item(QMenu* menu, const QString& caption)
    {
        // text() returns a copy, so removing the mnemonic ampersands leaves the menu unchanged.
        // The first match wins, and callers must check for nullptr.
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == caption)
                return a;
        return nullptr;
    }

    // An open document whose editor has the keyboard.
    TfOkno* focusedDocument()
    {
        window->OtworzPliki({file(QStringLiteral("dokument.php"))});
        auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno());
        if (!okno)
            return nullptr;
        okno->Edytor->setFocus();
        // A focus wait that runs out gives nullptr too, so one ASSERT in the test covers both a
        // missing document and a missing focus.
        return QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000) ? okno : nullptr;
    }
};

TEST_F(DeadItems, CommandLineStartsTheFirstTerminalInstalledElseTakesTheKeysIntoTheConsole)
{
    struct Case {
        QStringList installed;
        QString started;  // empty: no terminal, the console's command line
    };
    // The first case lists xterm before konsole yet expects konsole. The list is only searched
    // with contains(), so the preference must come from the window's own order of asking.
    const Case cases[] = {
        {{QStringLiteral("xterm"), QStringLiteral("konsole")}, QStringLiteral("/usr/bin/konsole")},
        {{QStringLiteral("xterm")}, QStringLiteral("/usr/bin/xterm")},
        {{}, {}},
    };
    TfOkno* okno = focusedDocument();
    ASSERT_TRUE(okno);
    const QString before = okno->Lines().Text();
    window->KonsolaFolder = dir.path();
    QAction* terminal = item(window->mnNarzedziaGlowne, QStringLiteral("Wiersz poleceń"));
    ASSERT_TRUE(terminal);
    for (const Case& c : cases) {
        QStringList started;
        // Program and folder are joined with '@', so one comparison checks both. Comparing with a
        // one-entry list also shows that exactly one program was started.
        window->StartProgram = [&](const QString& program, const QString& folder) {
            started << program + u'@' + folder;
        };
        window->FindProgram = [&](const QString& name) {
            return c.installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
        // Earlier passes may have moved the focus. Starting from the editor makes the last case
        // prove that the menu item itself moves the keyboard to the console.
        okno->Edytor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000));
        terminal->trigger();
        if (!c.started.isEmpty()) {
            EXPECT_EQ(started, QStringList{c.started + u'@' + dir.path()});
            continue;
        }
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(window->PCNarzedzia->currentWidget(), window->pgKonsola);
        EXPECT_TRUE(window->StatusPanels[TfGlowny::PanelMessage]->text().contains(QStringLiteral("terminala")));
        // What the user types next is a command, not text of the document.
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys);
        // The keys go to whichever widget has focus, not straight to the console field. Had focus
        // stayed in the editor, "ls" would land in the document and both checks below would fail.
        QTest::keyClicks(keys, QStringLiteral("ls"));
        EXPECT_EQ(window->eKonsolaKomenda->text(), QStringLiteral("ls"));
        EXPECT_EQ(okno->Lines().Text(), before);
    }
}

TEST_F(DeadItems, FileComparisonLoadsThePathsTypedIntoItsFields)
{
    // The file is closed when the lambda returns, so its bytes are on disk before the path is
    // used. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a = write("a.txt", "jeden\ndwa\ntrzy\n");
    const QString b = write("b.txt", "jeden\nDWIE\ntrzy\ncztery\n");
    enum How { Button, LeaveFieldThenEnter, OnlyLeftThenButton };
    struct Seen {
        QString left, right, status;
    };
    How how = Button;
    Seen seen;
    // One runner serves all three triggers: it holds how and seen by reference, so the test
    // changes how before each trigger and reads seen afterwards.
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* compare = qobject_cast<TfPorownywarka*>(&dialog);
        if (!compare)
            return int(mrNo);
        // exec() below blocks, so the typing is queued first and runs inside the dialog's own
        // event loop. The reject() at its end is what lets exec() return.
        QMetaObject::invokeMethod(
            compare,
            [&, compare] {
                // The start with both fields empty has nothing to load.
                compare->Timer->stop();
                compare->TimerTimer();
                compare->Plik1->setFocus();
                (void)QTest::qWaitFor([compare] { return compare->Plik1->hasFocus(); }, 5000);
                QTest::keyClicks(compare->Plik1, a);
                if (how == LeaveFieldThenEnter) {
                    // Only this way moves the focus off the first field before the second is
                    // filled; the others send keys to Plik2 without focusing it here.
                    compare->Plik2->setFocus();
                    (void)QTest::qWaitFor([compare] { return compare->Plik2->hasFocus(); }, 5000);
                }
                if (how != OnlyLeftThenButton)
                    QTest::keyClicks(compare->Plik2, b);
                if (how == LeaveFieldThenEnter)
                    QTest::keyClick(compare->Plik2, Qt::Key_Return);
                else
                    compare->btnAnaliza->click();
                // The comparison runs in slices, so it is driven to its end here; otherwise the
                // texts and the status could be read half done.
                while (compare->Comparing())
                    compare->CompareSlice();
                seen = {compare->CodeEdit1->Core()->Lines()->Text(), compare->CodeEdit2->Core()->Lines()->Text(),
                        compare->StatusText()};
                compare->reject();
            },
            Qt::QueuedConnection);
        return compare->exec();
    });
    QAction* menu = item(window->mnNarzedziaGlowne, QStringLiteral("Porównywanie plików"));
    ASSERT_TRUE(menu);
    for (const How h : {Button, LeaveFieldThenEnter}) {
        how = h;
        // Cleared so that results of the previous pass cannot satisfy the checks of this one.
        seen = {};
        menu->trigger();
        // Aligned rows: the right side's added last line faces an empty one.
        EXPECT_EQ(seen.left.split(u'\n').mid(0, 3), QStringList({"jeden", "dwa", "trzy"})) << int(h);
        EXPECT_EQ(seen.right.split(u'\n').mid(0, 4), QStringList({"jeden", "DWIE", "trzy", "cztery"})) << int(h);
        // "dwa" against "DWIE" is the one modified line, "cztery" the one added, and nothing on
        // the left lacks a partner.
        EXPECT_EQ(seen.status, QStringLiteral("Dodanych linii 1, Zmodyfikowanych 1, Usuniętych 0")) << int(h);
    }
    how = OnlyLeftThenButton;
    menu->trigger();
    EXPECT_TRUE(seen.left.startsWith(QStringLiteral("jeden")));
    EXPECT_EQ(seen.status, QStringLiteral("Wskaż plik do porównania po prawej stronie."));
}

TEST_F(DeadItems, UpdateCheckSaysWhenItHasNoServiceOrCannotReachIt)
{
    TLumConfig* config = window->Config();
    ASSERT_TRUE(config);
    const auto setService = [config](const QString& url) {
        config->SetValue(QStringLiteral("Windows"), QStringLiteral("UpdateUrl"), url);
    };
    QAction* settings = item(window->mnOpcje, QStringLiteral("Ustawienia programu..."));
    ASSERT_TRUE(settings);
    QString note;
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        // The runner never shows the form, so isVisible() would be false for every label.
        // isHidden() tells whether the label itself was hidden, and an empty note stands for that.
        if (auto* form = qobject_cast<TfUstawienia*>(&dialog))
            note = form->lAktualizacje->isHidden() ? QString() : form->lAktualizacje->text();
        return int(mrCancel);
    });
    // Listening picks a free port and closing releases it, which gives an address where a
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString service = QStringLiteral("https://127.0.0.1:%1/aktualizacje").arg(closed.serverPort());
    closed.close();
    // A plain http address gets the same note as an empty one; only the https address counts as a
    // service.
    const struct {
        QString url;
        bool noted;
    } cases[] = {{QString(), true}, {QStringLiteral("http://127.0.0.1/aktualizacje"), true}, {service, false}};
    for (const auto& c : cases) {
        setService(c.url);
        // If the settings form never opens, this text stays and fails either check below.
        note = QStringLiteral("<nie pokazano>");
        window->ActionList->UpdateActions();
        settings->trigger();
        if (c.noted)
            EXPECT_TRUE(note.contains(QStringLiteral("Nie ustawiono adresu usługi aktualizacji"))) << note.toStdString();
        else
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    }

    // With a service but no network the start's check says so on the status line.
    QLabel* status = window->StatusPanels[TfGlowny::PanelMessage];
    // The address from the last case is still in the configuration, so the missing network is the
    // only obstacle here.
    SetNetworkStateOverride(false);
    EXPECT_EQ(StartUpdateCheck(*window), nullptr);
    SetNetworkStateOverride({});
    EXPECT_TRUE(status->text().contains(QStringLiteral("nie ma połączenia z siecią"))) << status->text().toStdString();

    // A service nobody answers at: the Polish sentence, then the library's own words.
    SetNetworkStateOverride(true);
    // The worker may be destroyed while the wait below runs events; QPointer then turns null,
    // which the final check relies on.
    QPointer<TAktualizacje> worker = StartUpdateCheck(*window);
    SetNetworkStateOverride({});
    ASSERT_TRUE(worker);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->text().startsWith(QStringLiteral("Nie udało się połączyć z usługą aktualizacji")); }, 20000))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << status->text().toStdString();
    if (worker)
        worker->wait();
}

}  // namespace
