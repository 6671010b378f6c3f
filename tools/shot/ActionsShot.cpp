// A window with a menu bar of editor actions over an editor holding bookmark 3 on line 12,
// its "Bookmarks" menu open.

#include "editing/commands/CommandItems.h"
#include "editing/commands/KeyMapping.h"
#include "editing/actions/ecActionsBookmarks.h"
#include "editing/actions/ecActionsCommands.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// A command action captioned as the key map names its command, with the map's shortcut.
template <class T>
T* CommandAction(TActionList* List)
{
    auto* action = new T(List);
    // A command the default key map does not hold gives null here, and the action then keeps the
    // caption it was constructed with.
    if (const TecCommandItem* item = DefaultKeyMapping()->CommandByID(action->Command()))
        action->SetCaption(item->Caption());
    action->SetKeyMappingSync(true);
    return action;
}

QString SampleText()
{
    QStringList lines;
    lines << QStringLiteral("// Zakładki: wiersz 12 ma zakładkę numer 3.");
    for (int i = 2; i <= 30; ++i)
        lines << (i == 12 ? QStringLiteral("    zażółć gęślą jaźń; // tu jest zakładka 3")
                          : QStringLiteral("    wiersz %1 = policz(%1); // żółta łódź").arg(i));
    return lines.join(u'\n');
}

}  // namespace

QWidget* ActionsShot(const QString&)
{
    auto* window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("Akcje edytora"));
    window->resize(900, 620);
    auto* memo = new TSyntaxMemo(window);
    memo->SetText(SampleText());
    window->setCentralWidget(memo);
    TSyntMemoCore* core = memo->Core();
    core->SetBookmark(3, core->CaretPosToStrPos(TCaretPos{4, 11}).Value());

    auto* list = new TActionList(window);
    list->SetShortcutScope(window, Qt::WindowShortcut);
    QMenu* edit = window->menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(CommandAction<TecUndo>(list)->Action());
    edit->addAction(CommandAction<TecRedo>(list)->Action());
    edit->addSeparator();
    edit->addAction(CommandAction<TecCut>(list)->Action());
    edit->addAction(CommandAction<TecCopy>(list)->Action());
    edit->addAction(CommandAction<TecPaste>(list)->Action());
    edit->addSeparator();
    edit->addAction(CommandAction<TecSelectAll>(list)->Action());

    QMenu* bookmarks = window->menuBar()->addMenu(QStringLiteral("&Bookmarks"));
    // The range takes in number 3, the one bookmark set above, next to numbers that have none; the
    // toggle entries below cover the same range.
    for (int nr = 0; nr <= 5; ++nr) {
        auto* go = new TecBookmarkGotoAction(list);
        go->SetBookmarkNr(nr);
        go->SetKeyMappingSync(true);
        bookmarks->addAction(go->Action());
    }
    bookmarks->addSeparator();
    for (int nr = 0; nr <= 5; ++nr) {
        auto* toggle = new TecBookmarkToggleAction(list);
        toggle->SetBookmarkNr(nr);
        toggle->SetKeyMappingSync(true);
        bookmarks->addAction(toggle->Action());
    }

    QMenu* view = window->menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(CommandAction<TecToggleNonPrinted>(list)->Action());
    view->addAction(CommandAction<TecToggleWordWrap>(list)->Action());
    view->addAction(CommandAction<TecToggleFolding>(list)->Action());
    view->addAction(CommandAction<TecToggleLineNumbersVisible>(list)->Action());

    // Bound to the editor, so the picture does not hang on the window manager's focus.
    for (int i = 0; i < list->ActionCount(); ++i)
        if (auto* action = qobject_cast<TecBaseMemoAction*>(list->Actions(i)))
            action->SetSyntMemo(memo);
    window->show();
    window->activateWindow();
    memo->setFocus();
    // Showing, activating and focusing take effect through events, so a few rounds are run before
    // the action states are refreshed.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // Comes after the loop that binds the editor, so that the states are worked out against this
    // memo and its bookmark.
    list->UpdateActions();

    // The open menu is a window of its own: the picture lays it over the main window where
    // the screen shows it.
    const QRect item = window->menuBar()->actionGeometry(bookmarks->menuAction());
    // popup() returns at once, whereas exec() would wait in its own event loop until the menu
    // closed and the picture would never be taken.
    bookmarks->popup(window->menuBar()->mapToGlobal(item.bottomLeft()));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QPixmap under = window->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        // Both geometries are in screen coordinates, so their difference is the menu's place
        // inside the window: a window at (100, 50) and a menu at (160, 72) give (60, 22).
        p.drawPixmap(bookmarks->geometry().topLeft() - window->geometry().topLeft(), bookmarks->grab());
    }
    bookmarks->hide();
    return PictureInPlaceOf(window, picture);
}
