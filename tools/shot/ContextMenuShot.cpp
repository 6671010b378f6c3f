#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

QWidget* EditorContextMenuShot(const QString& file)
{
    auto* memo = static_cast<TSyntaxMemo*>(EditorShot(file));
    TSyntMemoCore* core = memo->Core();
    // A selection without edits: cut, copy and delete can run, undo and redo cannot.
    if (core->SelLength() == 0)
        core->SetSelection(0, std::min(6, core->TextLength()), false);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QPoint at(120, 60);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo->viewport(), &event);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    QMenu* menu = memo->DefaultPopupMenu();
    // The menu is a window of its own: the picture lays it over the editor where the
    // screen shows it.
    const QPixmap under = memo->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        if (menu)
            p.drawPixmap(menu->geometry().topLeft() - memo->geometry().topLeft(), menu->grab());
    }
    return PictureInPlaceOf(memo, picture);
}
