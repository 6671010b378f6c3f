#pragma once
// Synchronized editing: blocks of text (sync ranges) in which every word that occurs at
// least twice forms a word group; an edit inside one occurrence of a group is repeated at
// all the others. The editor asks where an edit must be repeated, tells how the text
// changed, paints the ranges and the occurrences in three styles, and reports the caret so
// the group it stands in is shown as the active one.

#include "editor/ecLifeToken.h"
#include "engine/ecLists.h"
#include "platform/Persistent.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TStyleEntries;
class TSyntaxFormat;
class TSyntMemoCore;

// One occurrence of a word. EndPos lies one past the position after the word's last
// character, so a caret standing right after the word still counts as inside it; the
// visible word ends at EndPos - 1.
class TSyncWord : public TRange {
public:
    using TRange::TRange;
    std::unique_ptr<TRange> CreateLike(int AStartPos, int AEndPos) const override
    {
        return std::make_unique<TSyncWord>(AStartPos, AEndPos);
    }
    void Shift(int Delta)
    {
        FStartPos += Delta;
        FEndPos += Delta;
    }
    void Grow(int Delta) { FEndPos += Delta; }
};

// One sync range: the block StartPos..EndPos (exclusive) and its word groups, each a list
// of TSyncWord in text order, ordered among themselves alphabetically by word.
class TSyncRecord : public TRange {
public:
    // The block is clipped to the text `AText` (the editor's whole text) and its word
    // groups collected; words cut by either end of the block are left out.
    TSyncRecord(int AStart, int AEnd, const QString& AText, bool IgnoreCase);
    ~TSyncRecord() override;

    int Count() const { return int(FList.size()); }
    TRangeList* GetItem(int Index) const;  // EListError outside the list
    void Delete(int Index);                // EListError outside the list

    // Moves the block and every occurrence in it.
    void Shift(int Delta);
    void Grow(int Delta) { FEndPos += Delta; }

    // Watched by whoever hands the range out beyond the editor's own code.
    const TLifeToken& Life() const { return FLife; }

private:
    std::vector<std::unique_ptr<TRangeList>> FList;
    TLifeToken FLife;
};

class TSyntSyncEdit : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TSyntaxFormat* InactiveWordsStyle READ InactiveWordsStyle WRITE SetInactiveWordsStyle)
    Q_PROPERTY(TSyntaxFormat* ActiveWordsStyle READ ActiveWordsStyle WRITE SetActiveWordsStyle)
    Q_PROPERTY(TSyntaxFormat* SyncRangeStyle READ SyncRangeStyle WRITE SetSyncRangeStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")
    Q_PROPERTY(bool IgnoreCase READ IgnoreCase WRITE SetIgnoreCase)
    Q_CLASSINFO("default:IgnoreCase", "False")

public:
    // The owner is the editor whose text the ranges lie in; it may be none in a copy that
    // only holds settings.
    explicit TSyntSyncEdit(TSyntMemoCore* AOwner, QObject* parent = nullptr);
    ~TSyntSyncEdit() override;

    // Drops every sync range.
    void Clear();
    // A sync range over AStart..AEnd of the editor's text; false when disabled, for an
    // empty span, or when no word group is left. Ranges it overlaps are replaced.
    bool AddRange(int AStart, int AEnd);
    // A sync range over the editor's selection, which is then cleared.
    bool AddCurSelection();
    // The range containing Pos, -1 when none.
    int SyncRangeAt(int Pos) const;
    int Count() const;
    // EListError "List index out of bounds (%d)" outside the ranges.
    TSyncRecord* SyncRanges(int Index) const;
    void Delete(int Index);
    // The first range starting, respectively ending, on the line; -1 when none.
    int RangeStartAtLine(int Line) const;
    int RangeEndAtLine(int Line) const;

    // Drops the word groups whose occurrences are no longer equally long (an edit that was
    // not repeated, such as an undo) and the ranges left without groups.
    void Validate();
    // Where an edit of Count characters (negative: a deletion) at APos must be made: the
    // same place in every occurrence of the group holding APos, the edited one included.
    // None when APos is in no group or the deletion would leave the word.
    std::optional<QList<int>> SyncPositions(int APos, int Count) const;
    // Follows an edit of the text (APos -1: the whole text was replaced).
    void TextChanged(int APos, int Count);
    // Follows the caret; true when the range or group it stands in changed.
    bool UpdateActive();
    // The style entries at APos and the next position where they may change (-1: none).
    int GetStyleEntries(int APos, TStyleEntries& Entries) const;

    // (range index, group index) of the caret; X -1 outside every range.
    QPoint ActiveCoord() const { return FActiveCoord; }

    TSyntaxFormat* InactiveWordsStyle() const { return FInactiveWordsStyle.get(); }
    void SetInactiveWordsStyle(TSyntaxFormat* Value);
    TSyntaxFormat* ActiveWordsStyle() const { return FActiveWordsStyle.get(); }
    void SetActiveWordsStyle(TSyntaxFormat* Value);
    TSyntaxFormat* SyncRangeStyle() const { return FSyncRangeStyle.get(); }
    void SetSyncRangeStyle(TSyntaxFormat* Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool Value) { FIgnoreCase = Value; }

    // From another TSyntSyncEdit: the ranges go, the styles and Enabled are copied.
    void Assign(const TPersistent* Source) override;

private:
    TSyncRecord* Record(int Index) const;
    void Repaint() const;

    // A sync edit made apart from the editor may outlive it: then it has no text to follow.
    QPointer<TSyntMemoCore> FOwner;
    std::unique_ptr<TRangeList> FSyncList;
    std::unique_ptr<TSyntaxFormat> FInactiveWordsStyle;
    std::unique_ptr<TSyntaxFormat> FActiveWordsStyle;
    std::unique_ptr<TSyntaxFormat> FSyncRangeStyle;
    QPoint FActiveCoord{-1, 0};
    bool FEnabled = true;
    bool FIgnoreCase = false;
};
