// The main window with a PHP document whose caret stands in "$obj->run": the document's
// context menu open, its element submenu beside it and the "Multi-Replace" submenu with
// the groups of two categories.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPainter>

namespace {

// An empty Category is handed on as it is, which is how the last of the groups below ends up
// without one.
void AddGroup(TecMultiReplace* Set, const QString& Name, const QString& Category)
{
    TecReplaceGroup* group = Set->Items()->Add();
    group->SetDisplayName(Name);
    group->SetCategory(Category);
}

void Settle()
{
    // Handling one event can post others, so the queue is run several times. This is a fixed
    // number of passes, not a wait: a timer that falls due later is not covered.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* DocumentMenuShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(1000, 640));
    if (auto* set = qobject_cast<TecMultiReplace*>(window->ecMultiReplace.data())) {
        // Groups already in the set are dropped, so the menu depends on these four alone: two
        // share a category, one has its own, one has none.
        set->Items()->Clear();
        AddGroup(set, QStringLiteral("Polskie znaki na encje"), QStringLiteral("HTML"));
        AddGroup(set, QStringLiteral("Usuń znaczniki"), QStringLiteral("HTML"));
        AddGroup(set, QStringLiteral("Usuń puste linie"), QStringLiteral("Tekst"));
        AddGroup(set, QStringLiteral("Bez kategorii"), QString());
    }

    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/zadanie.php"));
    // An unreadable fixture gives empty bytes and the document is still opened with them; the
    // search for "->run" then finds nothing and the caret is not moved.
    const QByteArray bytes = fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("zadanie.php"), bytes);
    if (!okno)
        return window;
    // Called once the groups are in place and before the submenu is opened and its first action
    // looked up.
    window->UpdateToolsMenu();
    TSyntMemoCore* core = okno->Edytor->Core();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    Settle();
    okno->Edytor->setFocus();
    const QString text = core->Text();
    // The last match is used, and offset 4 lands inside the method's name: a match at 100 puts the
    // caret at 104, between "u" and "n".
    if (const qsizetype at = text.lastIndexOf(QStringLiteral("->run")); at >= 0)
        core->SetCaretStrPos(int(at + 4));
    // Must follow the caret move, since the language key is read at the caret's position.
    okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
    Settle();

    // The menus are windows of their own: the picture lays them over the main window where
    // the screen shows them, the element and Multi-Replace submenus to the right.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // A fixed point in the editor, not the caret's place on screen; adding origin makes it global,
    // as popup() expects.
    const QPoint caretAt = okno->Edytor->mapTo(window, QPoint(160, 120));
    okno->ContextMenu()->popup(origin + caretAt);
    Settle();
    // Read only after the menu is shown, because popup() may shift a menu to keep it on the
    // screen.
    const QRect menuRect = okno->popupMenu->geometry();
    // Opens Sub level with its own item, overlapping the menu's right edge by 4 pixels: with the
    // menu at x 300 and 200 wide, Sub is asked for at 496. The result is in screen coordinates.
    auto besideItem = [&](QMenu* Sub) {
        const QRect item = okno->popupMenu->actionGeometry(Sub->menuAction());
        Sub->popup(menuRect.topLeft() + QPoint(menuRect.width() - 4, item.top()));
        Settle();
        return Sub->geometry();
    };
    const QPixmap menu = okno->popupMenu->grab();
    const QRect elementRect = besideItem(okno->mnElement);
    const QPixmap element = okno->mnElement->grab();
    // Both submenus open at the same right edge, so this one goes once its picture is taken.
    okno->mnElement->hide();
    const QRect toolsRect = besideItem(okno->ToolsMenu);
    const QPixmap tools = okno->ToolsMenu->grab();
    // value(0) gives null for an empty menu, so html stays null then, or when the first entry has
    // no submenu, and that layer is left out.
    QMenu* html = okno->ToolsMenu->actions().value(0) ? okno->ToolsMenu->actions().value(0)->menu() : nullptr;
    QRect htmlRect;
    QPixmap htmlPicture;
    if (html) {
        const QRect item = okno->ToolsMenu->actionGeometry(html->menuAction());
        html->popup(toolsRect.topLeft() + QPoint(toolsRect.width() - 4, item.top()));
        Settle();
        htmlRect = html->geometry();
        htmlPicture = html->grab();
    }
    const QPixmap under = window->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is passed on.
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        // Geometries are global, so origin is subtracted; whatever falls outside the window's size
        // is cut off.
        p.drawPixmap(menuRect.topLeft() - origin, menu);
        p.drawPixmap(elementRect.topLeft() - origin, element);
        p.drawPixmap(toolsRect.topLeft() - origin, tools);
        if (html)
            p.drawPixmap(htmlRect.topLeft() - origin, htmlPicture);
    }
    okno->popupMenu->hide();
    return PictureInPlaceOf(window, picture);
}
