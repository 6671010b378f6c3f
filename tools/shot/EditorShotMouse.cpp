/*
 * Plays a left-button drag on the editor by sending a press, a move and a release to its viewport.
 * ApplyMouseDrag parses both ends before it sends anything, so a malformed option moves nothing.
 * The caret points are turned into pixels through the core's own layout.
 */
#include "tools/shot/EditorShotMouse.h"

#include "editor/ecSyntMemo.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextStream>

namespace {

bool ParsePoint(const QString& Text, TCaretPos& P)
{
    const QStringList parts = Text.split(u',');
    bool okColumn = false;
    bool okLine = false;
    P.X = parts.value(0).toInt(&okColumn);
    P.Y = parts.value(1).toInt(&okLine) - 1;
    return parts.size() == 2 && okColumn && okLine && P.X >= 0 && P.Y >= 0;
}

void Send(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Held,
          Qt::KeyboardModifiers Mods)
{
    // sendEvent returns after the event has been handled, so the event can live on the stack and
    // the three steps arrive in order.
    QMouseEvent event(Type, QPointF(At), QPointF(Target->mapToGlobal(At)), Button, Held, Mods);
    QApplication::sendEvent(Target, &event);
}

}  // namespace

void ApplyMouseDrag(TCustomSyntaxMemo* memo)
{
    const QString option = ShotOption(QStringLiteral("drag"));
    if (option.isEmpty())
        return;
    TCaretPos from;
    TCaretPos to;
    const QStringList ends = option.split(u'-');
    if (ends.size() != 2 || !ParsePoint(ends[0], from) || !ParsePoint(ends[1], to)) {
        QTextStream(stderr) << "taldrix-shot: --drag wants COL,LINE-COL,LINE\n";
        return;
    }
    Qt::KeyboardModifiers mods;
    const QString wanted = ShotOption(QStringLiteral("drag-mods")).toLower();
    // The names are looked for anywhere in the text, so "ctrl+alt" sets both keys.
    if (wanted.contains(QStringLiteral("alt")))
        mods |= Qt::AltModifier;
    if (wanted.contains(QStringLiteral("ctrl")))
        mods |= Qt::ControlModifier;
    if (wanted.contains(QStringLiteral("shift")))
        mods |= Qt::ShiftModifier;
    TSyntMemoCore* core = memo->Core();
    // Inside the cell, at mid height of the line: where a user would aim.
    const auto aim = [core](TCaretPos P) {
        return core->CaretToMouse(P.X, P.Y) + QPoint(1, core->LineHeight(P.Y) / 2);
    };
    QWidget* viewport = memo->viewport();
    Send(viewport, QEvent::MouseButtonPress, aim(from), Qt::LeftButton, Qt::LeftButton, mods);
    // A move has no button as its cause but still reports the left one as held; the release
    // reports it as the cause and no longer as held.
    Send(viewport, QEvent::MouseMove, aim(to), Qt::NoButton, Qt::LeftButton, mods);
    Send(viewport, QEvent::MouseButtonRelease, aim(to), Qt::LeftButton, Qt::NoButton, mods);
}
