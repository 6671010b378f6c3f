// The editor picture's "--preedit TEXT": an input method composing TEXT at the end of the
// first line, shown where it will be typed but not yet part of the text.
#include "editor/ecSyntMemo.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QInputMethodEvent>

void ApplyPreedit(TCustomSyntaxMemo* memo)
{
    const QString preedit = ShotOption(QStringLiteral("preedit"));
    if (preedit.isEmpty())
        return;
    TSyntMemoCore* core = memo->Core();
    core->SetCaretPos(TCaretPos{core->LineCount() > 0 ? core->LineLength(0) : 0, 0});
    QList<QInputMethodEvent::Attribute> attributes;
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1);
    QInputMethodEvent event(preedit, attributes);
    QApplication::sendEvent(memo, &event);
}
