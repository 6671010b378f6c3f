// The document tab sets: closing from a tab, dragging a tab, when each tab set shows, the
// window menu's items, the active document without the focus, the nested redraw lock and the
// panel-moving menu.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>

namespace {

using Tabs = DocumentAreaRig;

// Checks how the main window keeps its two tab sets, MDI children, caption and menus in step with
// the open documents, mostly by calling its handlers directly. Documents open in the first set
// unless the third argument of OtworzPlik is 1, which puts them in the second. TrybZakladkowy is
// set before opening, as it decides between docked pages and MDI children. Tab set visibility is
// checked after UpdateTabSetsVisibility, and deleteLater() follows a close before the tabs are
// counted.
TEST_F(Tabs, TheCloseButtonAsksTheDocumentAndAClosedOneTakesItsTab)
{
    window->TrybZakladkowy = true;
    TfOkno* okno = window->OtworzPlik(file(QStringLiteral("a.txt")));
    ASSERT_NE(okno, nullptr);
    // A changed document is what makes the close ask at all. Cancel must keep the tab; No then
    // closes it without saving.
    okno->Edytor->Core()->Lines()->SetModified(true);
    services.answers = {mrCancel};
    window->MDITabSetCloseBtnClick(first(), 0);
    deleteLater();
    ASSERT_EQ(first()->count(), 1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(services.messages[0].body.startsWith(QStringLiteral("Zapisać zmiany w <b>a.txt</b>")));

    services.answers = {mrNo};
    window->MDITabSetCloseBtnClick(first(), 0);
    deleteLater();
    EXPECT_EQ(first()->count(), 0);
}

TEST_F(Tabs, ADropOnATabMovesTheCurrentTabThere)
{
    window->TrybZakladkowy = true;
    window->resize(800, 600);
    // The drop is matched against the tabs' rectangles, so the window needs a real size and must
    // be shown.
    window->show();
    QList<TfOkno*> windows;
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        windows << window->OtworzPlik(file(QString::fromLatin1(name)));
    window->SetActiveDocument(windows[2]);
    ASSERT_EQ(first()->currentIndex(), 2);
    QTabBar* bar = first()->tabBar();
    // Outside every tab: nothing moves.
    window->MDITabSetDragDrop(first(), QPoint(bar->width() + 50, bar->height() / 2));
    EXPECT_EQ(first()->indexOf(windows[2]->fPage), 2);
    // The tab that moves is the current one, not one named by the call: 1, 2, 3 with 3 current
    // becomes 3, 1, 2, and 3 stays current.
    window->MDITabSetDragDrop(first(), bar->tabRect(0).center());
    EXPECT_EQ(first()->indexOf(windows[2]->fPage), 0);
    EXPECT_EQ(first()->indexOf(windows[0]->fPage), 1);
    EXPECT_EQ(first()->currentIndex(), 0);
}

TEST_F(Tabs, TheFirstTabSetShowsInMdiModeAboveTheThreshold)
{
    window->TrybZakladkowy = false;
    window->resize(800, 600);
    window->show();
    // With one document the set shows only if ShowOneTab is on; with two it shows either way, and
    // with none it stays hidden.
    for (const bool showOne : {false, true}) {
        SCOPED_TRACE(showOne);
        window->ShowOneTab = showOne;
        window->genMax = true;
        TfOkno* okno = window->OtworzPlik(file(QStringLiteral("one%1.txt").arg(showOne)));
        ASSERT_NE(okno, nullptr);
        // A precondition for the visibility checks: the child has to be maximized, as genMax
        // asked.
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(okno->parentWidget())->isMaximized());
        window->UpdateTabSetsVisibility();
        EXPECT_EQ(first()->isVisible(), showOne);
        TfOkno* other = window->OtworzPlik(file(QStringLiteral("two%1.txt").arg(showOne)));
        window->UpdateTabSetsVisibility();
        EXPECT_TRUE(first()->isVisible());
        EXPECT_FALSE(second()->isVisible());
        // Both are closed so that the next pass starts without documents again.
        for (TfOkno* w : {okno, other}) {
            w->close();
            deleteLater();
        }
        window->UpdateTabSetsVisibility();
        EXPECT_FALSE(first()->isVisible());
    }
}

TEST_F(Tabs, TheSecondTabSetShowsWithDocumentsAndItsLastOneResetsTheCaption)
{
    window->TrybZakladkowy = true;
    window->resize(900, 600);
    window->show();
    TfOkno* left = window->OtworzPlik(file(QStringLiteral("l.txt")));
    TfOkno* right = window->OtworzPlik(file(QStringLiteral("r.txt")), -1, 1);
    window->UpdateTabSetsVisibility();
    EXPECT_TRUE(first()->isVisible());
    EXPECT_TRUE(second()->isVisible());
    // The splitter handle beside the second set must come and go with it, or a bare handle would
    // remain at the edge.
    EXPECT_TRUE(host().spRight2()->handle(1)->isVisible());
    window->SetActiveDocument(right);
    EXPECT_EQ(window->lastOkno, right);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" [%1]").arg(right->fFileName)));

    right->close();
    deleteLater();
    window->UpdateTabSetsVisibility();
    EXPECT_FALSE(second()->isVisible());
    EXPECT_FALSE(host().spRight2()->handle(1)->isVisible());
    // The other document is still open, yet the caption drops its bracketed name, because the
    // document it named is gone.
    EXPECT_FALSE(window->windowTitle().contains(u'['));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Taldrix 2014 - v")));
    EXPECT_TRUE(first()->isVisible());
    Q_UNUSED(left);
}

TEST_F(Tabs, WindowMenuItemsFindTheirDocumentOrNothing)
{
    window->TrybZakladkowy = true;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")), -1, 1);
    window->SetActiveDocument(a);
    b->glownaItemMenu->trigger();
    EXPECT_EQ(window->lastOkno, b);
    EXPECT_EQ(second()->currentWidget(), b->fPage.data());

    // The item of a document closed meanwhile (kept by someone) finds nothing.
    QAction stale;
    // The item holds only the document's number, copied before the close, so the handler has to
    // look the document up and cope with finding none.
    stale.setData(a->fLP);
    a->close();
    deleteLater();
    window->OknoDokumentuClick(&stale);
    EXPECT_EQ(window->lastOkno, b);
    // A lookup that finds nothing must still give back any redraw lock it took, or the window
    // would stop repainting.
    EXPECT_EQ(window->LockItems, 0);
}

// The frames' system menus share one set of pictures: each item keeps the picture the style
// draws for it, whichever frame came first.
TEST_F(Tabs, EveryChildFrameMenuShowsTheStylesPictureOfItsItem)
{
    window->TrybZakladkowy = false;
    window->genMax = false;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")));
    auto* frameA = qobject_cast<QMdiSubWindow*>(a->parentWidget());
    auto* frameB = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    ASSERT_TRUE(frameA && frameB);
    const struct {
        const char* text;
        QStyle::StandardPixmap picture;
    } items[] = {
        {"&Restore", QStyle::SP_TitleBarNormalButton},
        {"Mi&nimize", QStyle::SP_TitleBarMinButton},
        {"Ma&ximize", QStyle::SP_TitleBarMaxButton},
        {"&Close", QStyle::SP_TitleBarCloseButton},
    };
    // Finds an item by its exact text, "&" mark included; null if the menu lacks it, which the
    // caller asserts against.
    auto itemOf = [](QMdiSubWindow* frame, const QString& text) -> QAction* {
        for (QAction* item : frame->systemMenu()->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    };
    for (const auto& i : items) {
        // Translated in Qt's own context, so the search also matches when a translation is loaded.
        const QString text = QMdiSubWindow::tr(i.text);
        SCOPED_TRACE(text.toStdString());
        QAction* itemA = itemOf(frameA, text);
        QAction* itemB = itemOf(frameB, text);
        ASSERT_TRUE(itemA && itemB);
        // Compared as images of one size, since two icons cannot be compared directly.
        const QImage drawn = frameB->style()->standardIcon(i.picture, nullptr, frameB).pixmap(16, 16).toImage();
        EXPECT_EQ(itemA->icon().pixmap(16, 16).toImage(), drawn);
        EXPECT_EQ(itemB->icon().pixmap(16, 16).toImage(), drawn);
    }
}

TEST_F(Tabs, WithoutTheFocusTheActiveDocumentIsTheCurrentChildOrTab)
{
    window->TrybZakladkowy = false;
    window->genMax = false;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")));
    TfOkno* c = window->OtworzPlik(file(QStringLiteral("c.txt")), -1, 1);
    window->SetActiveDocument(a);
    EXPECT_EQ(window->ActiveOkno(), a);
    EXPECT_EQ(window->ActiveForm(), a);
    EXPECT_EQ(window->ActiveEdytor(), a->Edytor);
    EXPECT_EQ(first()->currentWidget(), a->fPage.data());
    // A tab of the first set brings its MDI child forward.
    first()->setCurrentWidget(b->fPage);
    EXPECT_EQ(window->ActiveOkno(), b);
    EXPECT_EQ(window->lastOkno, b);
    EXPECT_EQ(window->GetActiveEditor(), b);
    // The current document counts first for the commands.
    window->lastOkno = c;
    EXPECT_EQ(window->GetActiveEditor(), c);
    EXPECT_EQ(window->ActiveOkno(), b);
}

TEST_F(Tabs, AWindowClosedBeforeItsActivationIsLeftAlone)
{
    window->TrybZakladkowy = true;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")));
    window->SetActiveDocument(a);
    window->UpdateTabSetsVisibility();
    b->close();
    // The closed document still exists until deleteLater(), so this stands for an activation that
    // arrives in between. It must neither change the current tab nor put the name in the caption.
    window->lastOkno = b;
    window->ActivateLastWindow();
    EXPECT_EQ(first()->currentWidget(), a->fPage.data());
    EXPECT_FALSE(window->windowTitle().contains(b->fFileName));
    deleteLater();
    EXPECT_EQ(first()->count(), 1);
    // With no last document, the activation falls back to the one whose tab is current.
    window->lastOkno = nullptr;
    window->ActivateLastWindow();
    EXPECT_EQ(window->lastOkno, a);
}

TEST_F(Tabs, TheRedrawLockNestsAndSurvivesAnExtraUnlock)
{
    window->MLockWindowUpdate(true);
    window->MLockWindowUpdate(true);
    // The lock counts: two locks and one unlock leave it at 1, so drawing stays off until the
    // second unlock.
    window->MLockWindowUpdate(false);
    EXPECT_FALSE(window->updatesEnabled());
    window->MLockWindowUpdate(false);
    EXPECT_TRUE(window->updatesEnabled());
    // One unlock too many must stop at 0. At -1 the next lock would only get back to 0 and leave
    // drawing on.
    window->MLockWindowUpdate(false);
    EXPECT_EQ(window->LockItems, 0);
    EXPECT_TRUE(window->updatesEnabled());
    // The main menus' refresh inside a bulk lock leaves the lock in place.
    window->MLockWindowUpdate(true);
    window->OdswiezStatusyGlowne();
    EXPECT_FALSE(window->updatesEnabled());
    window->MLockWindowUpdate(false);
}

TEST_F(Tabs, ThePanelMenuMovesAPageIntoThePanelItIsNamedAfter)
{
    // The menus are filled on this call, so it is repeated after a page has moved.
    window->popupNarzedziaPopup();
    const QList<QAction*> katalogi = window->mnpKatalogi->actions();
    QStringList captions;
    for (QAction* a : katalogi)
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Konsola"), QStringLiteral("Bazy danych")}));
    EXPECT_EQ(window->mnpNarzedzia->actions().size(), 4);
    // The menu is named after the target: its items are the pages of PCNarzedzia, and a click
    // takes one over to PCKatalogi.
    katalogi.at(0)->trigger();
    EXPECT_EQ(window->PCNarzedzia->count(), 1);
    EXPECT_EQ(window->PCKatalogi->tabText(window->PCKatalogi->count() - 1), QStringLiteral("Konsola"));
    window->popupNarzedziaPopup();
    // The moved page was added at the end of PCKatalogi, so its item is now the last one here.
    // Moving back appends as well: it lands at index 1, not at its old place 0.
    window->mnpNarzedzia->actions().last()->trigger();
    EXPECT_EQ(window->PCNarzedzia->count(), 2);
    EXPECT_EQ(window->PCNarzedzia->tabText(1), QStringLiteral("Konsola"));
}

}  // namespace
