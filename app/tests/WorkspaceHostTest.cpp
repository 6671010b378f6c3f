// The main window as the host of the tool windows, reached the way those windows reach it
// (the registered host): the wait window, the status line, the active document and its
// editor, opening files, and window openers turning the main window's action on and off.

#include "app/tests/DocumentAreaRig.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "workspace/TfCzekac.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

using WorkspaceHostOnMainWindow = DocumentAreaRig;

TEST_F(WorkspaceHostOnMainWindow, IsRegisteredForAsLongAsTheWindowLives)
{
    WorkspaceHost& host = Workspace();
    EXPECT_EQ(&host, &window->WorkspaceServices());
    window.reset();
    EXPECT_NE(&Workspace(), &host);
    // The quiet default answers again.
    EXPECT_EQ(Workspace().ActiveOkno(), nullptr);
    EXPECT_FALSE(Workspace().OpenWindow(QStringLiteral("TfAbout")));
}

TEST_F(WorkspaceHostOnMainWindow, ShowsAndFreesTheOneWaitWindow)
{
    Workspace().OknoCzekaj(true, QStringLiteral("Łączenie z serwerem..."));
    ASSERT_TRUE(window->fCzekac);
    EXPECT_EQ(window->fCzekac->Label1->text(), QStringLiteral("Łączenie z serwerem..."));
    Workspace().OknoCzekaj(true);
    EXPECT_EQ(window->findChildren<TfCzekac*>().size(), 1);
    EXPECT_EQ(window->fCzekac->Label1->text(), QStringLiteral("Łączenie z serwerem..."));
    Workspace().OknoCzekaj(false);
    EXPECT_FALSE(window->fCzekac);
}

TEST_F(WorkspaceHostOnMainWindow, WritesTheStatusLineAndGivesItBack)
{
    QLabel* panel = window->StatusPanels[TfGlowny::PanelMessage];
    Workspace().ShowStatusMessage(QStringLiteral("Pobieranie listy plików..."));
    EXPECT_EQ(panel->text(), QStringLiteral("Pobieranie listy plików..."));
    Workspace().ShowStatusMessage(QString());
    EXPECT_NE(panel->text(), QStringLiteral("Pobieranie listy plików..."));
}

TEST_F(WorkspaceHostOnMainWindow, OpensFilesAndAnswersTheActiveDocumentAndItsEditor)
{
    window->TrybZakladkowy = true;
    WorkspaceHost& host = Workspace();
    EXPECT_EQ(host.ActiveOkno(), nullptr);
    EXPECT_EQ(host.lastOkno(), nullptr);
    EXPECT_EQ(host.lastEdytor(), nullptr);

    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b.txt"));
    TfOkno* left = host.OtworzPlik(a);
    ASSERT_NE(left, nullptr);
    TfOkno* right = host.OtworzPlik(b, -1, 1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(recent, (QStringList{a, b}));
    EXPECT_EQ(first()->indexOf(left->fPage), 0);
    EXPECT_EQ(second()->indexOf(right->fPage), 0);
    // An open file brings its window back; a missing one opens nothing.
    EXPECT_EQ(host.OtworzPlik(a), left);
    EXPECT_EQ(host.OtworzPlik(dir.filePath(QStringLiteral("brak.txt"))), nullptr);

    for (TfOkno* okno : {right, left}) {
        window->SetActiveDocument(okno);
        EXPECT_EQ(host.lastOkno(), okno);
        EXPECT_EQ(host.lastEdytor(), okno->Edytor);
        ASSERT_NE(host.ActiveOkno(), nullptr);
        EXPECT_EQ(host.ActiveOkno(), window->ActiveOkno());
    }

    left->close();
    right->close();
    deleteLater();
    EXPECT_EQ(host.ActiveOkno(), nullptr);
    EXPECT_EQ(host.lastOkno(), nullptr);
    EXPECT_EQ(host.lastEdytor(), nullptr);
}

// The document windows and the tool windows reach the main window through different hosts
// made of the same roles: whichever host a window holds, it sees the same documents, lexer
// library, filter and status line.
TEST_F(WorkspaceHostOnMainWindow, BothHostsAnswerTheSharedRolesAlike)
{
    window->TrybZakladkowy = true;
    DocumentHost& documentHost = window->Documents();
    WorkspaceHost& workspaceHost = window->WorkspaceServices();
    TfOkno* okno = documentHost.OtworzPlik(file(QStringLiteral("a.txt")));
    ASSERT_NE(okno, nullptr);
    window->SetActiveDocument(okno);

    QLabel* panel = window->StatusPanels[TfGlowny::PanelMessage];
    const struct {
        const char* host;
        DocumentsRole& documents;
        FeedbackRole& feedback;
    } hosts[] = {{"document host", documentHost, documentHost}, {"workspace host", workspaceHost, workspaceHost}};
    for (const auto& h : hosts) {
        EXPECT_EQ(h.documents.lastOkno(), okno) << h.host;
        EXPECT_EQ(h.documents.lastEdytor(), okno->Edytor) << h.host;
        EXPECT_EQ(h.documents.ActiveOkno(), okno) << h.host;
        EXPECT_EQ(h.documents.DocumentWindows(0), QList<TfOkno*>{okno}) << h.host;
        EXPECT_EQ(h.documents.SyntaxManager(), window->SyntaxManager) << h.host;
        EXPECT_TRUE(h.documents.DetectEncodingHandler()) << h.host;
        EXPECT_EQ(h.documents.GenFilter(), window->GenFilter()) << h.host;
        h.feedback.ShowStatusMessage(QString::fromLatin1(h.host));
        EXPECT_EQ(panel->text(), QString::fromLatin1(h.host));
    }
    // What one host sets, the other answers.
    workspaceHost.SetLastOkno(nullptr);
    EXPECT_EQ(documentHost.lastOkno(), nullptr);
    documentHost.SetLastOkno(okno);
    EXPECT_EQ(workspaceHost.lastOkno(), okno);

    okno->close();
    deleteLater();
}

// "O programie" follows its window's opener: disabled while no opener of "TfAbout" is registered,
// then it opens the window with the main window as owner; removing the opener disables it.
TEST_F(WorkspaceHostOnMainWindow, AnOpenerEnablesItsActionAndItsRemovalDisablesIt)
{
    auto* about = window->findChild<TAction*>(QStringLiteral("acOprogramie"));
    ASSERT_NE(about, nullptr);
    // The program's own box is taken away first: the action follows whatever is registered.
    Workspace().RegisterWindowOpener(QStringLiteral("TfAbout"), nullptr);
    window->ActionList->UpdateActions();
    EXPECT_FALSE(about->Enabled());
    EXPECT_FALSE(about->Action()->isEnabled());
    EXPECT_FALSE(about->Execute());

    QList<QWidget*> owners;
    Workspace().RegisterWindowOpener(QStringLiteral("TfAbout"), [&](QWidget* owner) { owners << owner; });
    EXPECT_TRUE(about->Action()->isEnabled());
    window->ActionList->UpdateActions();
    EXPECT_TRUE(about->Enabled());
    about->Action()->trigger();
    EXPECT_EQ(owners, (QList<QWidget*>{window.get()}));
    EXPECT_TRUE(Workspace().CanOpenWindow(QStringLiteral("TfAbout")));
    EXPECT_TRUE(Workspace().OpenWindow(QStringLiteral("TfAbout")));
    EXPECT_EQ(owners.size(), 2);

    Workspace().RegisterWindowOpener(QStringLiteral("TfAbout"), nullptr);
    EXPECT_FALSE(about->Action()->isEnabled());
    window->ActionList->UpdateActions();
    EXPECT_FALSE(about->Enabled());
    EXPECT_FALSE(Workspace().OpenWindow(QStringLiteral("TfAbout")));
    about->Action()->trigger();
    EXPECT_EQ(owners.size(), 2);
}

// A window's test may register its stand-in over the main window's host: the windows then
// talk to the stand-in, and the main window's host is back once the stand-in goes.
TEST_F(WorkspaceHostOnMainWindow, AStandInTakesOverUntilItGoes)
{
    {
        FakeWorkspaceHost fake;
        Workspace().OknoCzekaj(true, QStringLiteral("x"));
        EXPECT_FALSE(window->fCzekac);
        ASSERT_EQ(fake.waits.size(), 1u);
        EXPECT_TRUE(fake.waitShown);
    }
    EXPECT_EQ(&Workspace(), &window->WorkspaceServices());
}

}  // namespace
