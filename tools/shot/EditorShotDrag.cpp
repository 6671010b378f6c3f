// The editor picture's "--drag-over COL,LINE": the selection dragged within the editor, the
// mouse over (COL, LINE). The selection stays while the caret shows where the text would land.
#include "editor/ecSyntMemo.h"
#include "tools/shot/EditorShotDrag.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTextStream>

void ApplyDragOver(TCustomSyntaxMemo* memo)
{
    const QString option = ShotOption(QStringLiteral("drag-over"));
    if (option.isEmpty())
        return;
    const QStringList parts = option.split(u',');
    bool okColumn = false;
    bool okLine = false;
    const int column = parts.value(0).toInt(&okColumn);
    const int line = parts.value(1).toInt(&okLine);
    if (parts.size() != 2 || !okColumn || !okLine) {
        QTextStream(stderr) << "taldrix-shot: --drag-over wants COL,LINE\n";
        return;
    }
    TSyntMemoCore* core = memo->Core();
    core->SetDragText(true);
    QMimeData data;
    data.setText(core->SelText());
    const QPoint at = core->CaretToMouse(column, line) + QPoint(1, 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &move);
}
