#pragma once
// A snapshot of an editor's view (caret, scroll position, selection, folds, bookmarks,
// markers, user ranges, the modes around them), taken from one editor and put back into
// the same or another one, so a document shown again looks as it was left.

#include "editor/ecSyntMemoTypes.h"
#include "engine/CaretPos.h"
#include "platform/Component.h"

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class TBookmarks;
class TCollapsedRanges;
class TMarker;
class TSyntMemoCore;
class TUserRanges;

class TecMemoStateStorage : public TComponent {
    Q_OBJECT

public:
    explicit TecMemoStateStorage(QObject* AOwner = nullptr);
    ~TecMemoStateStorage() override;

    // From another storage: everything but DisableFolding and the markers. Other sources
    // go to the inherited handling (an assignment error).
    void Assign(const TPersistent* Source) override;
    // Takes a snapshot of the editor.
    void Assign(const TSyntMemoCore* Source);
    // Puts the snapshot into the editor, in one update. Positions that do not fit the
    // editor's text are brought inside it; folds, bookmarks, markers and user ranges that
    // do not fit are left out.
    void AssignTo(TSyntMemoCore* Dest) const;

    TCaretPos CaretPos() const { return FCaretPos; }
    void SetCaretPos(TCaretPos Value) { FCaretPos = Value; }
    // X ScrollPosX, Y ScrollPosY.
    QPoint ScrollPos() const { return FScrollPos; }
    void SetScrollPos(QPoint Value) { FScrollPos = Value; }
    TSyntSelectionMode SelMode() const { return FSelMode; }
    void SetSelMode(TSyntSelectionMode Value) { FSelMode = Value; }
    QRect SelBlock() const { return FSelBlock; }
    void SetSelBlock(QRect Value) { FSelBlock = Value; }
    // X the selection's start offset, Y its length.
    QPoint SelRange() const { return FSelRange; }
    void SetSelRange(QPoint Value) { FSelRange = Value; }
    bool ReplaceMode() const { return FReplaceMode; }
    void SetReplaceMode(bool Value) { FReplaceMode = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    bool DisableFolding() const { return FDisableFolding; }
    void SetDisableFolding(bool Value) { FDisableFolding = Value; }
    TUserRanges* UserRanges() const { return FUserRanges.get(); }
    TBookmarks* Bookmarks() const { return FBookmarks.get(); }
    TCollapsedRanges* ColRanges() const { return FColRanges.get(); }
    const std::vector<std::unique_ptr<TMarker>>& Markers() const { return FMarkers; }
    // Frees the markers held and keeps these.
    void SetMarkers(std::vector<std::unique_ptr<TMarker>> Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    TCaretPos FCaretPos;
    QPoint FScrollPos;
    TSyntSelectionMode FSelMode = msNone;
    QRect FSelBlock;
    QPoint FSelRange;
    bool FReplaceMode = false;
    bool FWordWrap = false;
    bool FDisableFolding = false;
    std::unique_ptr<TUserRanges> FUserRanges;
    std::unique_ptr<TBookmarks> FBookmarks;
    std::unique_ptr<TCollapsedRanges> FColRanges;
    std::vector<std::unique_ptr<TMarker>> FMarkers;
    bool FModified = false;
};
