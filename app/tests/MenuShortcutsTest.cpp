// Every shortcut a menu of the main window shows works while the keyboard is in a document's
// editor, with documents in MDI windows and in tabs; only Delete is the editor's. The menus
// are walked as they are, so commands that join them later are checked the same way.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

struct MenuShortcutsFromEditor : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // An open document whose editor has the keyboard.
    TCustomSyntaxMemo* focusedDocument()
    {
        if (window->DocumentPageCount() == 0)
            window->OtworzPliki({file(QStringLiteral("dokument.php"))});
        auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno());
        if (!okno)
            return nullptr;
        window->SetActiveDocument(okno);
        okno->Edytor->setFocus();
        return QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000) ? okno->Edytor : nullptr;
    }
    // The items of every menu and submenu of the menu bar that show a shortcut.
    static void collect(QMenu* menu, QList<QAction*>& out)
    {
        for (QAction* item : menu->actions()) {
            if (item->menu())
                collect(item->menu(), out);
            else if (!item->shortcut().isEmpty() && !out.contains(item))
                out << item;
        }
    }
    QList<QAction*> shownShortcuts()
    {
        QList<QAction*> out;
        for (QAction* top : window->menuBar()->actions())
            if (top->menu())
                collect(top->menu(), out);
        return out;
    }
};

TEST_F(MenuShortcutsFromEditor, CtrlWClosesTheDocumentInBothModes)
{
    for (const bool tabs : {false, true}) {
        window->TrybZakladkowy = tabs;
        TCustomSyntaxMemo* memo = focusedDocument();
        ASSERT_NE(memo, nullptr) << tabs;
        window->ActionList->UpdateActions();
        QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier);
        deleteLater();
        EXPECT_EQ(window->DocumentPageCount(), 0) << (tabs ? "tabs" : "MDI");
    }
}

TEST_F(MenuShortcutsFromEditor, EveryShownShortcutRunsItsCommand)
{
    for (const bool tabs : {false, true}) {
        window->TrybZakladkowy = tabs;
        ASSERT_NE(focusedDocument(), nullptr);
        window->ActionList->UpdateActions();
        const QList<QAction*> items = shownShortcuts();
        ASSERT_FALSE(items.isEmpty());
        int pressed = 0;
        for (QAction* item : items) {
            const QKeyCombination key = item->shortcut()[0];
            // Delete edits the text wherever the window has a command on it.
            if (key == QKeyCombination(Qt::Key_Delete) || !item->isEnabled() || !item->isVisible())
                continue;
            TCustomSyntaxMemo* memo = focusedDocument();
            ASSERT_NE(memo, nullptr) << qPrintable(item->text());
            window->ActionList->UpdateActions();
            if (!item->isEnabled())
                continue;
            // Only whether the key reaches the command: what the command does is tested
            // with it, and would end the document or open windows here.
            // A key of the document's context menu runs that menu's item first (the bookmark
            // keys: the same command from the document's side), whether or not the menu was
            // ever opened.
            QAction* runner = item;
            if (auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno()))
                for (QAction* own : okno->findChildren<QAction*>())
                    if (own != item && !own->menu() && own->shortcut() == item->shortcut()) {
                        runner = own;
                        break;
                    }
            QObject::disconnect(runner, &QAction::triggered, nullptr, nullptr);
            int runs = 0;
            QObject::connect(runner, &QAction::triggered, [&runs] { ++runs; });
            const QString before = memo->Text();
            QTest::keyClick(memo, key.key(), key.keyboardModifiers());
            // A key that also starts the editor's key sequences runs its item once no
            // further key of a sequence follows.
            if (auto* wait = memo->findChild<QTimer*>(QStringLiteral("SequenceTimer")); wait && wait->isActive()) {
                wait->stop();
                QMetaObject::invokeMethod(wait, "timeout");
            }
            EXPECT_EQ(runs, 1) << (tabs ? "tabs: " : "MDI: ") << qPrintable(item->text()) << " "
                               << qPrintable(item->shortcut().toString());
            EXPECT_EQ(memo->Text(), before) << qPrintable(item->text());
            QObject::disconnect(runner, &QAction::triggered, nullptr, nullptr);
            ++pressed;
        }
        EXPECT_GT(pressed, 0);
        // The next mode starts from nothing.
        window->acZamknijWszystkieExecute();
        deleteLater();
    }
}

}  // namespace
