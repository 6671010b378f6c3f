#pragma once
// User ranges: spans of text that the user or the program marks, independent of the
// syntax analysis, with a named style, a fold, separator lines above or below, or a
// highlight of their whole lines. The editor shifts them after text changes through the
// writers below, so their lines and list memberships stay right.
//
// Besides all ranges, the collection keeps three lists of the ranges that carry a style,
// can fold, and have separators: the queries asked for every painted line or run walk
// only those. A range is in a list exactly while its property says so; every writer,
// every way into and out of the collection, and its destruction keep that true.
//
// Text form of one range (AsString): StartPos;EndPos;Flags;"Style";LineBreakColor;Tag,
// the style name quoted with its quotes doubled. The INI section USER_RANGES holds one
// key per range (0, 1, 2, ...) with that text.

#include "editor/EditorUnits.h"
#include "platform/Collection.h"
#include "platform/Color.h"

#include <QList>
#include <QString>

class IEditorOwner;
class TMemIniFile;
class TStyleEntries;
class TSyntaxFormat;
struct TTextStyle;

namespace ecUserRangeTypes {
Q_NAMESPACE

// Where separator lines go: above the first line, below the last. The set's mask is the
// low two bits of Flags.
enum TLineBreakBoundFlag { lbTop = 0x1, lbBottom = 0x2 };
Q_DECLARE_FLAGS(TLineBreakBound, TLineBreakBoundFlag)
Q_FLAG_NS(TLineBreakBound)

}  // namespace ecUserRangeTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecUserRangeTypes::TLineBreakBound)
using ecUserRangeTypes::TLineBreakBound;
using ecUserRangeTypes::TLineBreakBoundFlag;

class TUserRanges;

class TUserRange : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int StartPos READ StartPosValue WRITE SetStartPosValue)
    Q_CLASSINFO("default:StartPos", "0")
    Q_PROPERTY(int EndPos READ EndPosValue WRITE SetEndPosValue)
    Q_CLASSINFO("default:EndPos", "0")
    Q_PROPERTY(int StartLine READ StartLineValue WRITE SetStartLineValue STORED false)
    Q_PROPERTY(int EndLine READ EndLineValue WRITE SetEndLineValue STORED false)
    Q_PROPERTY(QString Style READ Style WRITE SetStyle)
    Q_PROPERTY(TLineBreakBound LineBreaks READ LineBreaks WRITE SetLineBreaks)
    Q_CLASSINFO("default:LineBreaks", "[]")
    Q_PROPERTY(bool Collapsable READ Collapsable WRITE SetCollapsable)
    Q_CLASSINFO("default:Collapsable", "False")
    Q_PROPERTY(TColor LineBreakColor READ LineBreakColor WRITE SetLineBreakColor)
    Q_CLASSINFO("default:LineBreakColor", "clBlue")
    Q_PROPERTY(bool HighlightLines READ HighlightLines WRITE SetHighlightLines)
    Q_CLASSINFO("default:HighlightLines", "False")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")
    Q_PROPERTY(QString CollapseIcon READ CollapseIcon WRITE SetCollapseIcon)

public:
    TUserRange();
    // Leaves the lists of its collection first; a styled range lets the editor lay out
    // its lines again.
    ~TUserRange() override;

    TUserRanges* Ranges() const;

    // First character, and the position after the last. With an editor, writing them
    // also sets the lines: EndLine is the line before when EndPos starts a line (so a
    // range ending with a line break ends on that line).
    TextPos StartPos() const { return FStartPos; }
    void SetStartPos(TextPos Value);
    TextPos EndPos() const { return FEndPos; }
    void SetEndPos(TextPos Value);
    // Both in one change of the collection (one repaint); nothing when both are as they are.
    void SetBounds(TextPos AStartPos, TextPos AEndPos);
    TextLine StartLine() const { return FStartLine; }
    // With an editor: StartPos becomes the start of the line.
    void SetStartLine(TextLine Value);
    TextLine EndLine() const { return FEndLine; }
    // With an editor and a line of the text: EndPos becomes the start of the next line.
    void SetEndLine(TextLine Value);

    // The name of the style that formats the text; empty: none.
    const QString& Style() const { return FStyle; }
    void SetStyle(const QString& Value);
    TLineBreakBound LineBreaks() const { return FLineBreaks; }
    void SetLineBreaks(TLineBreakBound Value);
    bool Collapsable() const { return FCollapsable; }
    void SetCollapsable(bool Value);
    TColor LineBreakColor() const { return FLineBreakColor; }
    void SetLineBreakColor(TColor Value);
    bool HighlightLines() const { return FHighlightLines; }
    void SetHighlightLines(bool Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // Shown in place of the range when it is folded.
    const QString& CollapseIcon() const { return FCollapseIcon; }
    void SetCollapseIcon(const QString& Value) { FCollapseIcon = Value; }

    // Bits 0-1 LineBreaks (bit 0 top), bit 2 Collapsable, bit 3 HighlightLines.
    int Flags() const;
    void SetFlags(int Value);

    // The text form (see top). Reading never raises: it stops at the first part missing
    // or not a number, keeping what it set before.
    QString AsString() const;
    void SetAsString(const QString& Value);

    // From another range: LineBreaks, Collapsable, Style, StartPos and EndPos through
    // their writers; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    friend class TUserRanges;
    IEditorOwner* Editor() const;

    int StartPosValue() const { return FStartPos.Value(); }
    void SetStartPosValue(int Value) { SetStartPos(TextPos(Value)); }
    int EndPosValue() const { return FEndPos.Value(); }
    void SetEndPosValue(int Value) { SetEndPos(TextPos(Value)); }
    int StartLineValue() const { return FStartLine.Value(); }
    void SetStartLineValue(int Value) { SetStartLine(TextLine(Value)); }
    int EndLineValue() const { return FEndLine.Value(); }
    void SetEndLineValue(int Value) { SetEndLine(TextLine(Value)); }

    TextPos FStartPos;
    TextPos FEndPos;
    TextLine FStartLine;
    TextLine FEndLine;
    QString FStyle;
    TLineBreakBound FLineBreaks;
    bool FCollapsable = false;
    TColor FLineBreakColor = clBlue;
    bool FHighlightLines = false;
    int FTag = 0;
    QString FCollapseIcon;
};

class TUserRanges : public TCollection {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("default:Active", "True")

public:
    explicit TUserRanges(IEditorOwner* Owner = nullptr);
    // Every range goes first (each leaving the lists), then the lists.
    ~TUserRanges() override;

    IEditorOwner* Editor() const { return FOwner; }
    TUserRange* Items(int Index) const { return static_cast<TUserRange*>(TCollection::Items(Index)); }
    TUserRange* Add() { return static_cast<TUserRange*>(TCollection::Add()); }
    // Add, then StartPos, EndPos, Collapsable, LineBreaks and Style in that order.
    TUserRange* AddRange(TextPos AStartPos, TextPos AEndPos, bool ACollapsable, const QString& AStyle,
                         TLineBreakBound ALineBreaks);

    // While off, every query answers that there is nothing. Switching it with ranges
    // present lets the editor drop all layouts.
    bool Active() const { return FActive; }
    void SetActive(bool Value);

    // The ranges with a style, in the order they got it; the foldable ones; those with
    // separators.
    const QList<TUserRange*>& Formatted() const { return FFormatted; }
    const QList<TUserRange*>& Collapsible() const { return FCollapsible; }
    const QList<TUserRange*>& WithSeparators() const { return FWithSeparators; }

    // The editor's user style of that name, else the format of that name of its lexer;
    // none without an editor.
    TSyntaxFormat* FindStyle(const QString& AName) const;

    // --- queries (nothing while not Active)
    // Adds an entry (style, start, end, not dynamic) for every styled range holding Pos
    // whose style exists, walking the styled ranges from the last to the first. Returns
    // the next position where this can change: the least start after Pos and end of an
    // added range; -1 when none.
    int GetRangeStyles(TextPos Pos, TStyleEntries& List) const;
    // Lays the style of every styled range holding Pos over `Style` through the editor,
    // first to last; returns the least start after Pos and end of an applied range, -1
    // when none (also without an editor).
    int ApplyStyles(TTextStyle& Style, TextPos Pos) const;
    // For every styled range with HighlightLines over Line whose style exists and is
    // enabled: its background (unless clNone) to bgColor, its font colour (unless clNone,
    // and not for a background-only style) to frColor, and Selected. Later ranges win.
    void GetLineHighlight(TextLine Line, bool& Selected, TColor& bgColor, TColor& frColor) const;
    // The colour of the separator at the top of Line (a range's top separator on its first
    // line, or its bottom one on the line after its last); clNone when none.
    TColor GetLineBreak(TextLine Line) const;
    // The first foldable range starting on Line and spanning more than it; none otherwise.
    TUserRange* GetCollapsible(TextLine Line) const;
    // Over the foldable ranges of more than one line, the largest of: 0 Line is the first
    // line, -1 the last, -2 inside, -3 outside; -3 when there are none.
    int GetLineState(TextLine Line) const;
    // Of all ranges holding Pos, the one starting last (the first in the collection on a
    // tie); none otherwise.
    TUserRange* RangeAtPos(TextPos Pos) const;
    // The first range exactly from SelStart over SelLength characters.
    TUserRange* RangeAtSel(TextPos SelStart, int SelLength) const;

    // --- the USER_RANGES section of an INI file
    // Replaces the section (the rest of the file stays as it was); EFCreateError,
    // EWriteError, EIniFileError on failure, the file then untouched.
    void SaveToFile(const QString& FileName) const;
    // Replaces all ranges by those of the section, one per line in file order (a file
    // without the section leaves none). A file that cannot be read raises and leaves the
    // ranges as they were.
    void LoadFromFile(const QString& FileName);
    // The same over an INI file already in memory, for files that hold other sections too
    // and are read and written once (the editor state file).
    void SaveToIni(TMemIniFile& Ini) const;
    void LoadFromIni(const TMemIniFile& Ini);

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class TUserRange;
    // The range is leaving (deleted, moved out, destroyed) while still whole.
    void Leaving(TUserRange* Range);

    IEditorOwner* FOwner;
    bool FActive = true;
    bool FDestroying = false;
    QList<TUserRange*> FFormatted;
    QList<TUserRange*> FCollapsible;
    QList<TUserRange*> FWithSeparators;
};
