// Snapshots of an editor's view. A snapshot may be put into another editor, or into the
// same one after its text changed: everything it holds is checked against the text it
// lands in.

#include "editor/ecMemoStateStorage.h"

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoCore_state.h"
#include "editor/ecUserRanges.h"

#include <algorithm>

TecMemoStateStorage::TecMemoStateStorage(QObject* AOwner)
    : TComponent(AOwner),
      FUserRanges(std::make_unique<TUserRanges>()),
      FBookmarks(std::make_unique<TBookmarks>()),
      FColRanges(std::make_unique<TCollapsedRanges>())
{
}

TecMemoStateStorage::~TecMemoStateStorage() = default;

void TecMemoStateStorage::Assign(const TPersistent* Source)
{
    // A null Source fails the cast too and goes to the base class.
    const auto* other = qobject_cast<const TecMemoStateStorage*>(Source);
    if (!other) {
        TComponent::Assign(Source);
        return;
    }
    FCaretPos = other->FCaretPos;
    FScrollPos = other->FScrollPos;
    FSelMode = other->FSelMode;
    FSelBlock = other->FSelBlock;
    FSelRange = other->FSelRange;
    FReplaceMode = other->FReplaceMode;
    FWordWrap = other->FWordWrap;
    FModified = other->FModified;
    FUserRanges->Assign(other->FUserRanges.get());
    FBookmarks->Assign(other->FBookmarks.get());
    FColRanges->Assign(other->FColRanges.get());
}

void TecMemoStateStorage::Assign(const TSyntMemoCore* Source)
{
    if (!Source)
        return;
    // ScrollPosY lays lines out to count sub-lines; reading it changes nothing one sees.
    auto* editor = const_cast<TSyntMemoCore*>(Source);
    FCaretPos = Source->CaretPos();
    FScrollPos = QPoint(Source->ScrollPosX(), editor->ScrollPosY());
    FSelMode = Source->SelectMode();
    FSelBlock = Source->SelRect();
    // A start and a length packed into a point, not two ends; AssignTo hands them on in that
    // order.
    FSelRange = QPoint(Source->SelStart(), Source->SelLength());
    FReplaceMode = Source->ReplaceMode();
    FWordWrap = Source->WordWrap();
    FDisableFolding = Source->DisableFolding();
    FUserRanges->Assign(Source->UserRanges());
    FBookmarks->Assign(Source->BookmarkObj());
    FColRanges->Assign(Source->Collapsed());
    FMarkers.clear();
    for (const auto& marker : Source->Markers()) {
        // Each marker gets an object of its own, so the snapshot does not depend on how long the
        // editor keeps its markers.
        auto copy = std::make_unique<TMarker>();
        copy->CopyFrom(*marker);
        FMarkers.push_back(std::move(copy));
    }
    FModified = Source->Modified();
}

void TecMemoStateStorage::AssignTo(TPersistent* Dest) const { TComponent::AssignTo(Dest); }

// Puts the snapshot into Dest, moving single values to the nearest valid ones and dropping list
// entries that do not fit. Wrap and folds go in before the scroll position, because the vertical
// limit counts visual lines. A null Dest is ignored.
void TecMemoStateStorage::AssignTo(TSyntMemoCore* Dest) const
{
    if (!Dest)
        return;
    TSyntMemoCore& e = *Dest;
    const int textLength = e.TextLength();
    const int lineCount = e.LineCount();
    const int lastLine = std::max(0, lineCount - 1);
    auto lineEnd = [&](int line) { return line < lineCount ? e.LineLength(line) : 0; };
    const int widest = EditorState::WidestLineColumns(e, 0, lastLine);

    e.BeginUpdate();
    {
        // The line is settled first, since it decides how far X may go: X 10, Y 40 becomes X 6, Y
        // 4 in a text of five lines whose last has length 6.
        const int y = std::clamp(FCaretPos.Y, 0, lastLine);
        e.SetCaretPos(TCaretPos{std::clamp(FCaretPos.X, 0, lineEnd(y)), y});
    }
    e.SetReplaceMode(FReplaceMode);
    e.SetWordWrap(FWordWrap);

    TUserRanges* ranges = e.UserRanges();
    ranges->BeginUpdate();
    ranges->Assign(FUserRanges.get());
    // Backwards, so a deletion does not shift the entries still to be checked.
    for (int i = ranges->Count() - 1; i >= 0; --i) {
        const TUserRange* r = ranges->Items(i);
        if (!EditorState::RangeFits(r->StartPos().Value(), r->EndPos().Value(), textLength))
            ranges->Delete(i);
    }
    ranges->EndUpdate();

    TBookmarks* bookmarks = e.BookmarkObj();
    bookmarks->BeginUpdate();
    bookmarks->Assign(FBookmarks.get());
    for (int i = bookmarks->Count() - 1; i >= 0; --i) {
        const int at = bookmarks->Items(i)->Position().Value();
        // An offset equal to textLength is kept: it is the place after the last character.
        if (at < 0 || at > textLength)
            bookmarks->Delete(i);
    }
    bookmarks->EndUpdate();

    e.FMarkers.clear();
    for (const auto& marker : FMarkers) {
        const TCaretPos at = marker->CaretPos();
        const QPoint scroll = marker->ScrollPos();
        // Unlike the caret, a marker is kept unchanged or left out as a whole.
        const bool fits = marker->Position().Value() >= 0 && marker->Position().Value() <= textLength && at.Y >= 0 &&
                          at.Y <= lastLine && at.X >= 0 && at.X <= lineEnd(at.Y) && scroll.x() >= 0 &&
                          scroll.y() >= 0 && scroll.x() <= widest;
        if (fits) {
            auto copy = std::make_unique<TMarker>();
            copy->CopyFrom(*marker);
            e.FMarkers.push_back(std::move(copy));
        }
    }

    TCollapsedRanges* folds = e.Collapsed();
    folds->Assign(FColRanges.get());
    for (int i = folds->Count() - 1; i >= 0; --i) {
        const TCollapsedRange* f = folds->Ranges(i);
        const bool fits = f->Line().Value() >= 0 && f->LineCount() > 1 &&
                          f->Line().Value() + f->LineCount() <= lineCount &&
                          EditorState::RangeFits(f->StartPos().Value(), f->EndPos().Value(), textLength);
        if (!fits)
            folds->Delete(i);
    }
    e.ResetLineHeights(true, TextLine(0), TextLine(-1));
    e.CollapsedChanged();

    e.SetScrollPosX(std::clamp(FScrollPos.x(), 0, widest));
    if (e.WordWrap())
        EditorState::LayOutRows(e, FScrollPos.y());
    e.CalcLineCount(false);
    // With 30 visual lines a saved 50 becomes 29. With none, the inner max holds the upper bound
    // at 0, since std::clamp needs it not to be below the lower one.
    e.SetScrollPosY(std::clamp(FScrollPos.y(), 0, std::max(0, e.VisualLineCount() - 1)));
    e.SetSelectMode(FSelMode);
    e.SetDisableFolding(FDisableFolding);
    e.SetModified(FModified);
    if (e.SelectMode() == msColumn) {
        const int top = std::clamp(std::min(FSelBlock.top(), FSelBlock.bottom()), 0, lastLine);
        const int bottom = std::clamp(std::max(FSelBlock.top(), FSelBlock.bottom()), 0, lastLine);
        // The rows come first because the column limit is taken from the lines between them. The
        // saved corners may be reversed: 12 and 4 with a limit of 10 give 4 to 10.
        const int blockWidest = EditorState::WidestLineColumns(e, top, bottom);
        const int left = std::clamp(std::min(FSelBlock.left(), FSelBlock.right()), 0, blockWidest);
        const int right = std::clamp(std::max(FSelBlock.left(), FSelBlock.right()), 0, blockWidest);
        // Built from two corners because QRect counts its right and bottom edges as inside; a
        // width of right - left would end one column short.
        e.FBlock = QRect(QPoint(left, top), QPoint(right, bottom));
    } else {
        // The selection range keeps itself inside the text.
        e.SetSelectionRange(FSelRange.x(), FSelRange.y(), true);
    }
    e.EndUpdate(true);
}

// Takes ownership of the new markers; those held before are freed.
void TecMemoStateStorage::SetMarkers(std::vector<std::unique_ptr<TMarker>> Value) { FMarkers = std::move(Value); }
