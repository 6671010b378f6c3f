#pragma once
// What painting reads of an editor: the text and its analysis, where the lines stand on
// screen (laid out on demand), folding, the selection, the styles and the caret. The editor
// owns all of it; the model only hands it out, so a view never holds a copy that an edit
// or a scroll could leave behind. Asking for a line's layout may lay the line out: that
// fills a cache of the editor and changes nothing a user can see.

#include "editor/ecSelection.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/CaretPos.h"

#include <QRect>
#include <QSize>
#include <QString>

class TBookmarks;
class TClientSyntAnalyzer;
class TCollapsedRanges;
class TDefaultStyles;
class TLineInfo;
class TSyntMemoCore;
class TSyntMemoStrings;
class TSyntStyles;
class TSyntaxFormat;
class TUserRanges;

class TEditModel {
public:
    explicit TEditModel(TSyntMemoCore& Owner) : FOwner(Owner) {}
    TEditModel(const TEditModel&) = delete;
    TEditModel& operator=(const TEditModel&) = delete;

    // ---- text and analysis
    // The store in use: the text source's when one is attached.
    TSyntMemoStrings* Lines() const;
    int LineCount() const;
    // The analysis in use, none without one.
    TClientSyntAnalyzer* SyntObj() const;
    // Brings the analysis up to Pos before the line there is laid out.
    void ContinueAnalysis(int Pos) const;
    // While an update is open the text may be half changed: nothing of it is drawn.
    bool Updating() const;

    // ---- lines on screen
    // The valid layout of a line, laid out now when it has none or a stale one.
    TLineInfo* LineInfo(int Line) const;
    // The nearest shown line from Line on, forwards.
    int NextShownLine(int Line) const;
    // Client y of the top of a line.
    int LineTop(int Line) const;
    // The first visible column (X) and line (Y), and the first visible row of that line.
    TCaretPos LeftTop() const;
    int TopSubLine() const;
    // The character cell of the text font.
    QSize Cell() const;
    // The line number text of a line.
    QString LineNumberText(int Line) const;

    // ---- folding
    // 1 a folded fold starts on the line, 0 an open one, -1 one ends there, -2 the line
    // lies inside one, -3 none (also outside the text and with folding disabled).
    int FoldState(int Line) const;
    // The label a folded line shows in place of its text; Pos where the label starts.
    QString CollapsedText(int Line, int& Pos) const;
    TCollapsedRanges* Collapsed() const;
    TUserRanges* UserRanges() const;
    TBookmarks* Bookmarks() const;

    // ---- selection and caret
    TSelection Selection() const;
    TCaretPos CaretPos() const;

    // ---- styles
    TDefaultStyles* DefaultStyles() const;
    TSyntStyles* UserStyles() const;
    TSyntaxFormat* SelectionStyleOverride() const;

    // ---- painting brackets
    // A paint is under way: what lays lines out defers the caret moves and scroll-bar
    // updates it finds necessary until it is over.
    bool Painting() const;
    void BeginPaint() const;
    void EndPaint() const;
    // While Keep holds, the character cell measured first is kept instead of being asked
    // of the layout for every line.
    void KeepCell(bool Keep) const;

private:
    TSyntMemoCore& FOwner;
};
