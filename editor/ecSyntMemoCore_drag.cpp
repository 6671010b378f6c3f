// Dragging the selection out of the editor: into another place of the same text, another
// editor or another program.

#include "editor/EditorHost.h"
#include "editor/ecEditorServices.h"
#include "editor/ecOleDrag.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/CodePages.h"

#include <QPointer>
#include <QTimer>

namespace {

// The RTF of the selection, when the editor copies as RTF and an RTF exporter is there.
QByteArray SelectionRtf(TSyntMemoCore* Memo)
{
    if (!Memo->Options().testFlag(soCopyAsRTF))
        return {};
    std::unique_ptr<IEditorExporter> exporter = EditorSvc().CreateExporter(TEditorExportFormat::Rtf, Memo);
    if (!exporter)
        return {};
    exporter->ExportSelection();
    return UnicodeToAnsiCP(exporter->ExportData(), CP_ACP);
}

}  // namespace

bool TSyntMemoCore::BeginOLEDrag()
{
    if (!FOptions.testFlag(soDragText) || !FHost || !FHost->AcceptsDrops())
        return false;
    QString dragText = SelText();
    bool onlyCopy = false;
    if (OnOleBeginDrag)
        OnOleBeginDrag(this, dragText, onlyCopy);
    FDraggedSelection = {FSelStart, FSelLength, FBlock, SelText()};
    std::unique_ptr<QMimeData> data =
        MakeDragData(dragText, FSelectMode == msColumn ? 2 : 3, SelectionRtf(this));

    FDragText = true;
    // The drop may close the document this editor shows: nothing of it is touched then.
    QPointer<TSyntMemoCore> self(this);
    const Qt::DropAction effect = RunDragLoop(std::move(data));
    if (!self)
        return effect != Qt::IgnoreAction;
    // A drop into this same editor moved the text itself and cleared FDragText. A move
    // elsewhere takes the text away from here, but only while the selection still holds
    // what was dragged: text changed under it meanwhile must not be deleted instead.
    if (effect == Qt::MoveAction && !onlyCopy && FDragText && DraggedSelectionIntact())
        ClearSelection();
    FDragText = false;
    return effect != Qt::IgnoreAction;
}

bool TSyntMemoCore::DraggedSelectionIntact() const
{
    const TDraggedSelection& d = FDraggedSelection;
    if (FSelectMode == msColumn ? FBlock != d.Block : (FSelStart != d.SelStart || FSelLength != d.SelLength))
        return false;
    return HaveSelection() && SelText() == d.Text;
}

void TSyntMemoCore::CancelMode()
{
    ResetHint();
    FDragging = false;
    FDraggedTextMargin = -1;
    FDragStaple = TStapleDrag{};
    if (FDoScroll)
        StopMiddleScroll();
    if (FScrollTimer)
        FScrollTimer->stop();
    // A drag of the selection is left to the system's drag loop, which ends it on Escape;
    // the focus moves to the editor a drag enters, which must not cancel the move into it.
}
