#pragma once
// The folded ranges of an editor and the lines they hide. A fold keeps its first line
// visible and hides the lines after it; the hidden lines of all folds are kept merged in a
// range list (nested folds make one interval), so whether a line shows is one search
// there, never a walk over the folds. The intervals are rebuilt only when folds come, go or
// move by lines.
//
// Which ranges can fold and how a fold is checked against the text again belong to the
// editor; here folds only follow text changes.

#include "editor/EditorUnits.h"
#include "editor/ecLifeToken.h"
#include "engine/ecLists.h"
#include "platform/Persistent.h"

#include <QString>
#include <vector>

class TCollapsedRange : public TSortedItem {
public:
    // All zero or empty (for copying).
    TCollapsedRange() = default;
    // A valid fold over LineCount lines from ALine, its text from APos to AEnd.
    TCollapsedRange(TextLine ALine, TextPos APos, TextPos AEnd, int ALineCount);

    int GetKey() const override { return FLine.Value(); }
    void CopyFrom(const TCollapsedRange& Range);

    // First line: stays visible. The sort key; it moves only through text changes.
    TextLine Line() const { return FLine; }
    TextPos StartPos() const { return FPos; }
    TextPos EndPos() const { return FEnd; }
    void SetEndPos(TextPos Value) { FEnd = Value; }
    // Lines spanned, the first included.
    int LineCount() const { return FLineCount; }
    void SetLineCount(int Value) { FLineCount = Value; }
    // Still matches the text: cleared by a change at or before its end, set again when the
    // editor checks the fold.
    bool Valid() const { return FValid; }
    void SetValid(bool Value) { FValid = Value; }
    // Folded by the user over a selection: never checked again.
    bool IsUser() const { return FUser; }
    void SetIsUser(bool Value) { FUser = Value; }
    // Shown in place of the folded lines; empty: the editor's own mark.
    const QString& ColText() const { return FColText; }
    void SetColText(const QString& Value) { FColText = Value; }
    // Expires when the fold is freed (unfolded, deleted, the list cleared).
    const TLifeToken& Life() const { return FLife; }

private:
    friend class TCollapsedRanges;

    TLifeToken FLife;

    TextLine FLine;
    TextPos FPos;
    TextPos FEnd;
    int FLineCount = 0;
    bool FValid = false;
    bool FUser = false;
    QString FColText;
};

class TCollapsedRanges : public TPersistent {
    Q_OBJECT

public:
    explicit TCollapsedRanges(QObject* parent = nullptr);
    ~TCollapsedRanges() override;

    int Count() const { return FList.Count(); }
    // In line order; EListError outside the list.
    TCollapsedRange* Ranges(int Index) const { return static_cast<TCollapsedRange*>(FList.Items(Index)); }
    TCollapsedRange* GetItem(int Index) const { return Ranges(Index); }

    // Takes the range and hides its lines.
    void Add(TCollapsedRange* Range);
    void Clear();
    // Frees the range at Index and rebuilds the hidden lines.
    void Delete(int Index);

    // Frees every fold starting at From..To - 1 and rebuilds the hidden lines once.
    // Answers how many went.
    int DeleteStartingIn(TextPos From, TextPos To);
    // A fold checked against the text again: valid, from Line over LineCount lines, its
    // text ending at End; a LineCount of 0 removes it.
    struct TRebinding {
        int Index;
        TextLine Line;
        TextPos End;
        int LineCount;
    };
    // Applies every rebinding (indexes as they are now) and rebuilds the hidden lines once,
    // so checking many folds after an edit costs one pass.
    void Rebind(std::vector<TRebinding> Changes);

    // The fold whose first line is aLine (none), and its index (-1).
    TCollapsedRange* GetCollapsed(TextLine aLine) const;
    int GetCollapsedIndex(TextLine aLine) const;
    bool IsLineVisible(TextLine Line) const { return FDiaps.RangeAt(Line.Value()) < 0; }
    // The hidden lines as merged intervals of line numbers.
    const TRangeList& HiddenLines() const { return FDiaps; }
    // Changes whenever the hidden lines may have changed, so whoever keeps sums over them
    // knows to look again.
    int Revision() const { return FRevision; }

    // Follows a text change at Pos: Count characters inserted (positive) or deleted
    // (negative), LineChange lines more or fewer. A fold ending before Pos stays; one
    // whose start the change reaches is unfolded (freed); later ones move, start and end
    // alike (its line count is left to the editor's check). Every fold at or after Pos is
    // marked not valid. True when the hidden lines were rebuilt.
    bool TextChanged(TextPos Pos, int Count, int LineChange);

    // From another TCollapsedRanges: a copy of each of its folds in order.
    void Assign(const TPersistent* Source) override;

private:
    void AddHidden(const TCollapsedRange& Range);
    void RebuildHidden();

    TSortedList FList;
    TRangeList FDiaps;
    int FRevision = 0;
};
