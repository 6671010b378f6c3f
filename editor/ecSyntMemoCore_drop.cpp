// Text dragged over the editor and dropped into it: from its own selection, another editor
// or another program.

#include "editor/EditorHost.h"
#include "editor/ecOleDrag.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecStrUtils_text.h"

#include <QStringList>

namespace {

// Ctrl held copies; otherwise the text moves.
Qt::DropAction EffectOf(Qt::KeyboardModifiers KeyState)
{
    return KeyState.testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

}  // namespace

bool TSyntMemoCore::OleDragEnter(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt,
                                 Qt::DropAction& Effect)
{
    Effect = EffectOf(KeyState);
    bool handled = false;
    if (OnOleDragEnter) {
        OnOleDragEnter(this, Data, KeyState, Pt, Effect, handled);
        if (handled)
            return true;
    }
    if (!DataObjectHasText(Data)) {
        Effect = Qt::IgnoreAction;
        return false;
    }
    if (FHost && !FHost->Focused())
        FHost->SetFocus();
    return true;
}

Qt::DropAction TSyntMemoCore::OleDragOver(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt)
{
    Qt::DropAction effect = EffectOf(KeyState);
    bool handled = false;
    if (OnOleDragOver) {
        OnOleDragOver(this, Data, KeyState, Pt, effect, handled);
        if (handled)
            return effect;
    }
    // The caret shows where the text would land.
    SetCaretPos(MouseToCaret(Pt.x(), Pt.y()));
    return CanInsertText(CaretStrPos()) ? effect : Qt::IgnoreAction;
}

void TSyntMemoCore::OleDragLeave() {}

Qt::DropAction TSyntMemoCore::OleDrop(const QMimeData* Data, Qt::KeyboardModifiers KeyState, QPoint Pt)
{
    Qt::DropAction effect = EffectOf(KeyState);
    bool handled = false;
    if (OnOleDrop) {
        OnOleDrop(this, Data, KeyState, Pt, effect, handled);
        if (handled)
            return effect;
    }
    if (!DataObjectHasText(Data))
        return Qt::IgnoreAction;
    const TCaretPos target = MouseToCaret(Pt.x(), Pt.y());

    if (std::exchange(FDragText, false)) {
        // The selection still holds what was dragged: it moves (or is copied) itself, so
        // folds, undo and a column block's shape go with it. Text that changed under it
        // meanwhile is not taken away: the drag's own copy is inserted instead, below.
        if (DraggedSelectionIntact()) {
            // Dropped where it came from: the drag ended here, and nothing moves.
            if (PosInSelection(target)) {
                ResetSelection();
                return Qt::CopyAction;
            }
            const bool copying = effect == Qt::CopyAction;
            if (!CanInsertText(CaretPosToStrPos(target).Value()) || (!copying && !CanClearSelection()))
                return Qt::IgnoreAction;
            MoveText(target, copying);
            return effect;
        }
        effect = Qt::CopyAction;
    }

    SetCaretPos(target);
    const QString text = GetDataObjectText(Data);
    // A refused place takes nothing, and says so: a source told "moved" would delete its
    // text, which then lives nowhere.
    if (text.isEmpty() || !CanInsertText(CaretStrPos()))
        return Qt::IgnoreAction;
    ResetSelection();
    if (DataObjectBlockType(Data) == 2)
        InsertTextBlock(SplitLines(text), FCaretPos);
    else
        InsertText(text);
    return effect;
}
