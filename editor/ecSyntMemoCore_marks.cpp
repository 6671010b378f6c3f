// Markers (a stack of places to jump back to), search marks and the caret animation.
#include "editor/ecMarker.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecLists.h"

#include <algorithm>

// Keeps a stack of places to return to, each with a text offset, a caret position and the scroll
// offsets, beside a list of search ranges. Collecting jumps to the newest marker and removes it;
// swapping trades it for the current place. FMarkers owns the markers, so the pointer returned
// here dies once its entry is collected or swapped out. The two goto methods step through the
// search ranges from the caret and wrap at either end.
TMarker* TSyntMemoCore::CreateMarker(TCaretPos cp)
{
    FMarkers.push_back(std::make_unique<TMarker>(CaretPosToStrPos(cp), cp, QPoint(ScrollPosX(), TopLine())));
    return FMarkers.back().get();
}

void TSyntMemoCore::DropMarker(TCaretPos Pos)
{
    CreateMarker(Pos);
    Invalidate();
    AnimateCaret(FAnimation->MarkerAnim());
}

namespace {

// The view first, then the caret: the caret then scrolls only when the marker's place
// no longer shows from the remembered view.
void JumpTo(TSyntMemoCore& Core, const TMarker& Marker)
{
    Core.SetScrollPosX(Marker.ScrollPos().x());
    Core.SetTopLine(Marker.ScrollPos().y());
    if (Core.Options().testFlag(soFloatMarkers))
        Core.SetCaretStrPos(Marker.Position().Value());
    else
        Core.SetCaretPos(Marker.CaretPos());
}

}  // namespace

bool TSyntMemoCore::CollectMarker()
{
    if (FMarkers.empty())
        return false;
    // The jump reads the marker by reference, so it has to finish before pop_back destroys it.
    JumpTo(*this, *FMarkers.back());
    FMarkers.pop_back();
    Invalidate();
    AnimateCaret(FAnimation->MarkerAnim());
    return true;
}

bool TSyntMemoCore::SwapMarker()
{
    if (FMarkers.empty())
        return false;
    CreateMarker(FCaretPos);
    // The place just pushed is last, so the former top sits at end() - 2. With A, B stacked and
    // the caret at C, the stack becomes A, B, C, the view goes to B, and A, C remain.
    const auto target = FMarkers.end() - 2;
    JumpTo(*this, **target);
    FMarkers.erase(target);
    Invalidate();
    AnimateCaret(FAnimation->MarkerAnim());
    return true;
}

void TSyntMemoCore::AnimateCaret(TAnimationType AnimType)
{
    QPoint at = CaretToMouse(FCaretPos.X, FCaretPos.Y);
    at.ry() += LineHeight(FCaretPos) - 1;
    DoAnimate(at, AnimType);
}

void TSyntMemoCore::DoAnimate(QPoint Pt, TAnimationType AnimType) { FAnimation->Animate(Pt, AnimType); }

// ---- search marks ------------------------------------------------------------------------

void TSyntMemoCore::SetSearchMark(int sStart, int sLength, bool DoAdd)
{
    if (sLength < 1)
        return;
    if (!DoAdd)
        FSearchMarks->Clear();
    // Kept inside the text: a mark past its end would never be painted nor reached.
    const int length = TextLength();
    const int start = std::clamp(sStart, 0, length);
    // Adding in 64 bits keeps a huge sLength from overflowing. In a text of 100, start 95 with
    // length 10 gives 95 to 100.
    const int end = int(std::clamp<qint64>(qint64(sStart) + sLength, 0, length));
    if (start < end)
        FSearchMarks->Add(std::make_unique<TRange>(start, end));
    if (!DoAdd) {
        Invalidate();
        UpdateCaret();
    }
}

bool TSyntMemoCore::GotoNextSearchMark()
{
    const int count = FSearchMarks->Count();
    if (count == 0)
        return false;
    const int pos = CaretStrPos();
    int index = FSearchMarks->NextAt(pos);
    if (index < 0) {
        index = 0;
    } else {
        const TRange* mark = FSearchMarks->Items(index);
        // The end is exclusive: a mark from 5 to 8 holds the caret at 7 but not at 8.
        if (mark->StartPos() <= pos && pos < mark->EndPos())
            ++index;
        if (index >= count)
            index = 0;
    }
    SetCaretStrPos(FSearchMarks->Items(index)->StartPos());
    return true;
}

bool TSyntMemoCore::GotoPriorSearchMark()
{
    const int count = FSearchMarks->Count();
    if (count == 0)
        return false;
    const int pos = CaretStrPos();
    int index = FSearchMarks->PriorAt(pos);
    if (index < 0) {
        index = count - 1;
    } else {
        const TRange* mark = FSearchMarks->Items(index);
        if (mark->StartPos() <= pos && pos < mark->EndPos())
            --index;
        // A lone mark around the caret gives -1 here and wraps to itself, so the caret moves to
        // its start.
        if (index < 0)
            index = count - 1;
    }
    SetCaretStrPos(FSearchMarks->Items(index)->StartPos());
    return true;
}
