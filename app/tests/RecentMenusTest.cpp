// The recent files where the window shows them besides "Ostatnio otwarte": the open button's
// drop-down and the pop-up menu of the empty document area, each listing the same entries
// and opening the file chosen.

#include "app/tests/MainMenusRig.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

namespace {

using RecentMenus = MainMenusRig;

// A right click at the middle of `Area`, as the window system delivers it.
void RightClick(QWidget* Area)
{
    const QPoint at = Area->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Area->mapToGlobal(at));
    QApplication::sendEvent(Area, &event);
}

}  // namespace

TEST_F(RecentMenus, ButtonAndDocumentAreaListTheRecentFilesAndOpenThem)
{
    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b.txt"));
    window->MRU1Add(a);
    window->MRU1Add(b);
    window->MRU2Add(QStringLiteral("/p/x.tx3"));
    const QStringList files = MenuEntries(window->mnOstatnioOtwarte);
    ASSERT_EQ(files.size(), 2);

    auto* open = qobject_cast<QToolButton*>(window->toolBarHome->widgetForAction(window->acOtworzPlik->Action()));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->menu(), nullptr);
    EXPECT_EQ(MenuEntries(open->menu()), files);

    // The empty document area offers "Nowy" and the same list.
    QStringList popup;
    for (QAction* item : window->popupGlobal->actions())
        popup << QString(item->text()).remove(u'&');
    EXPECT_EQ(popup, (QStringList{"Nowy", "Ostatnio otwarte", "", "Ustawienia programu..."}));
    QMenu* nowy = window->popupGlobal->actions().at(0)->menu();
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->actions(), QList<QAction*>{window->acNowyDokument->Action()});
    QMenu* recent = window->popupGlobal->actions().at(1)->menu();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(MenuEntries(recent), files);

    // An entry chosen on the button opens its file, one chosen on the pop-up another.
    open->menu()->actions().at(1)->trigger();
    ASSERT_EQ(window->DocumentPageCount(), 1);
    EXPECT_EQ(qobject_cast<TfOkno*>(window->lastOkno.data())->fShowName, a);
    ASSERT_EQ(MenuEntries(recent).value(0), MenuEntries(window->mnOstatnioOtwarte).value(0)) << "a went to the top";
    recent->actions().at(1)->trigger();
    ASSERT_EQ(window->DocumentPageCount(), 2);
    EXPECT_EQ(qobject_cast<TfOkno*>(window->lastOkno.data())->fShowName, b);
    EXPECT_EQ(MenuEntries(open->menu()), MenuEntries(window->mnOstatnioOtwarte));
    EXPECT_EQ(MenuEntries(recent), MenuEntries(window->mnOstatnioOtwarte));
}

TEST_F(RecentMenus, PopupOpensOnTheEmptyDocumentArea)
{
    // Before any document, and on the MDI area's free space once documents are there.
    RightClick(window->centralWidget());
    EXPECT_TRUE(window->popupGlobal->isVisible());
    window->popupGlobal->close();

    ASSERT_TRUE(openPhp());
    QMdiArea* area = mdi();
    ASSERT_NE(area, nullptr);
    for (QMdiSubWindow* sub : area->subWindowList()) {
        sub->showNormal();
        sub->setGeometry(0, 0, 200, 120);
    }
    settle();
    QWidget* free = area->viewport();
    const QPoint corner(free->width() - 5, free->height() - 5);
    ASSERT_EQ(free->childAt(corner), nullptr) << "no document under the click";
    QContextMenuEvent event(QContextMenuEvent::Mouse, corner, free->mapToGlobal(corner));
    QApplication::sendEvent(free, &event);
    EXPECT_TRUE(window->popupGlobal->isVisible());
    window->popupGlobal->close();
}
