// The documents' "Multi-Replace" submenus follow the program's groups on both tab sets, and
// a right click in a document opens its context menu refreshed for the element there.

#include "app/tests/DocumentAreaRig.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>

namespace {

using DocumentToolsMenu = DocumentAreaRig;

// Checks two menus of a document in the running window: the submenu built from the replace groups,
// and the context menu opened by a right click. The first test changes the groups that the window
// shares between documents on two tab sets, then compares each submenu's top-level texts, gathered
// by this helper, with the groups' categories. A submenu is read only after ContextMenu() was
// called on its document.
QStringList Categories(TfOkno* okno)
{
    QStringList out;
    for (QAction* a : okno->ToolsMenu->actions())
        out << a->text();
    return out;
}

TEST_F(DocumentToolsMenu, ToolsMenuRebuiltInTabModeAfterTheGroupsChange)
{
    window->TrybZakladkowy = true;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")), -1, 1);
    ASSERT_TRUE(a && b);
    // Shows that b really landed on the second tab set, so the loop at the end covers both sets.
    ASSERT_EQ(second()->indexOf(b->fPage), 0);
    window->SetActiveDocument(a);
    auto* set = qobject_cast<TecMultiReplace*>(window->ecMultiReplace.data());
    ASSERT_NE(set, nullptr);
    set->Items()->Clear();
    window->UpdateToolsMenu();
    // a's menu is made before the groups change, b's only after.
    EXPECT_FALSE(a->ContextMenu() && a->ToolsMenu->menuAction()->isVisible());

    TecReplaceGroup* group = set->Items()->Add();
    group->SetDisplayName(QStringLiteral("Encje"));
    group->SetCategory(QStringLiteral("HTML"));
    // The groups' own window confirmed: every document's submenu is made anew.
    QTimer::singleShot(0, [] {
        // Queued before the command starts, this runs inside the event loop of the modal window
        // the command opens and accepts it there. With no modal dialog active it does nothing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window->SystemRun(window->EditorAction(QStringLiteral("acUstawieniaMultiReplace")));
    for (TfOkno* okno : {a, b}) {
        okno->ContextMenu();
        EXPECT_EQ(Categories(okno), QStringList{QStringLiteral("HTML")});
        EXPECT_TRUE(okno->ToolsMenu->menuAction()->isVisible());
    }
}

TEST_F(DocumentToolsMenu, ARightClickOpensTheRefreshedContextMenu)
{
    window->TrybZakladkowy = true;
    window->resize(800, 600);
    window->show();
    TfOkno* okno = window->OtworzPlik(file(QStringLiteral("c.txt")));
    ASSERT_NE(okno, nullptr);
    window->SetActiveDocument(okno);
    okno->Edytor->Core()->SetText(QStringLiteral("zobacz plik.txt"));
    // Offset 13 falls inside "plik.txt", which starts at offset 7, so the element at the caret is
    // that file name.
    okno->Edytor->Core()->SetCaretStrPos(13);
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, okno->Edytor->viewport()->mapToGlobal(at));
    QApplication::sendEvent(okno->Edytor->viewport(), &event);
    QApplication::processEvents();
    EXPECT_TRUE(okno->popupMenu->isVisible());
    EXPECT_EQ(okno->mnElement->menuAction()->statusTip(), QStringLiteral("plik.txt"));
    // The item for creating the file carries the full path in the test's folder, while the submenu
    // above shows the name as written.
    EXPECT_EQ(okno->mnElementUtworz->statusTip(), dir.filePath(QStringLiteral("plik.txt")));
    okno->popupMenu->hide();
}

}  // namespace
