#pragma once
// The one walk over a text line that paints it, measures it (word-wrap breaks, sub-line
// sizes, hidden state), turns a point into a column and a column into a point, and tests
// points against the mark of a folded range. Painting and every position go through the
// same walk, so a character is always found where it was drawn. The styling of each run
// (the style list of a position and the order its layers are laid on) lives here too,
// because the walk styles every run it visits.
//
// The walk reads the editor through TLayoutView: the editor core keeps one, up to date,
// and owns the TLineLayout that walks over it. Styles are laid on a TTextStyle value and
// put on the canvas before anything is measured or drawn, so "no background" (clNone)
// survives every layer.

#include "editor/EditorUnits.h"
#include "editor/ecLineInfo.h"
#include "editor/ecStyleList.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/CaretPos.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/ControlTypes.h"
#include "platform/TextStyle.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IecExternalFormatter;
class TecCustomEmbeddedObject;
class TecEmbeddedObjects;
class TSyntMemoCore;
class TBlockStaple;
class TCanvas;
class TClientSyntAnalyzer;
class TCustomGutterObject;
class TCollapsedRanges;
class TDefaultStyles;
class TFont;
class TMarker;
class TNonPrinted;
class TRangeList;
class TSyntMemoStrings;
class TTabList;
class TUserRanges;

// What the walk reads of its editor. Pointers may be none: a missing companion adds
// nothing. OwnCanvas is the editor's own canvas; without one the editor has no window
// and the walk lays out nothing.
struct TLayoutView {
    // --- text, analysis and companions
    TSyntMemoStrings* Lines = nullptr;
    TClientSyntAnalyzer* SyntObj = nullptr;
    TCanvas* OwnCanvas = nullptr;
    TTabList* TabList = nullptr;
    TNonPrinted* NonPrinted = nullptr;
    TDefaultStyles* DefaultStyles = nullptr;
    // Drawn over the selection in place of the lexer's or the default selection style.
    TSyntaxFormat* SelectionOverride = nullptr;
    TUserRanges* UserRanges = nullptr;
    TCollapsedRanges* Collapsed = nullptr;
    TRangeList* SearchMarks = nullptr;
    std::vector<TMarker*> Markers;
    // Registered clients that add style entries, in registration order, then the text
    // source when it adds some.
    std::vector<IecExternalFormatter*> Formatters;

    // --- settings
    TFont* Font = nullptr;  // none: the default "Courier New" 10 of a new editor
    TColor Color = clWindow;
    TSyntaxMemoOptions Options;
    TSyntaxMemoOptionsEx OptionsEx;
    TSyntMemoPrintOptions PrintOptions;
    bool WordWrap = false;
    int Zoom = 100;
    int ScreenPixelsPerInch = 96;
    bool MonoFont = false;
    QSize DefExt;  // the cell of the monospaced layout
    // Without the monospaced layout: the size each printable ASCII character measures on
    // the own canvas in every font a run may take, when they all measure alike and side
    // by side add up; empty otherwise.
    QSize MeasuredCell;
    TEditCharCase CharCase = ecNormal;
    int Charset = 1;
    int LineSpacing = 1;
    int LineSpacingBefore = 0;
    int LineSpacingAfter = 0;
    int TextMargin = 2;
    TAlignment Alignment = taLeftJustify;
    TCollapseStyle CollapseStyle = csRegionName;
    bool DisableFolding = false;
    bool Transparent = false;
    // A background other than plain colour is painted under the text.
    bool BackgroundPicture = false;
    // The client area and the text area's margins (left: gutter and text margin).
    QSize ClientSize;
    QMargins Margin;
    // The first right margin line, in columns (pixels with RightMarginAbsolute).
    int RightMargin = 80;
    bool RightMarginAbsolute = false;

    // --- caret and selection
    bool Focused = false;
    TCaretPos CaretPos;
    int SelStart = 0;
    int SelLength = 0;
    TSyntSelectionMode SelectMode = msNone;
    // Column block: left() and right() logical columns, top() and bottom() lines (made
    // from its corner points, so right() is the right column itself).
    QRect Block;

    // --- overridable steps and events
    // The editor's own style list, when it replaces the gathering below.
    std::function<int(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine)> StyleList;
    // Sets NextPos (preset -1) to where the entries it added change.
    std::function<void(int CurPos, TStyleEntries& List, int& NextPos)> OnGetStyleEntry;
    std::function<void(int Line, TSyntaxFormat*& Style)> OnGetLineStyle;
    std::function<void(int Line, bool& InvSel, TColor& bg, TColor& fr)> OnLineHighLight;
    std::function<void(const QRect& Rect, TCaretPos TextPos, int CharCount)> OnDrawToken;
    std::function<void(int Line, int& RightMargin)> OnGetRightMargin;
    // Styles of synchronized editing at a position; the result as an external formatter's.
    std::function<int(int Pos, TStyleEntries& List)> SyncEditStyles;
    // The editor's own word test (it may be overridden or asked of a handler).
    std::function<bool(QChar C)> IsWordChar;
    // True suppresses the default fill of a line's background part.
    std::function<bool(TCanvas& Canvas, const QRect& Rect, int Line)> CustomDrawBackground;

    // Pictures and controls of an embedded-objects text source: each takes a cell of its
    // own size before its character. ObjectTarget is the editor they are measured for.
    TecEmbeddedObjects* EmbeddedObjects = nullptr;
    TSyntMemoCore* ObjectTarget = nullptr;

    // The gutter objects of the line being painted; their colours join the line's.
    const QList<TCustomGutterObject*>* GutterObjects = nullptr;

    // --- decorations drawn with the runs
    int StapleOffset = 2;
    std::function<void(TCanvas& Canvas, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom, int Level,
                       TBlockStaple* Staple)>
        DrawStaple;
    std::function<void(TCanvas& Canvas, int X, int Y)> DrawDefaultMark;
    // The client x of a text offset with the top and height of its visual line, for borders
    // that span visual lines; without it offsets are placed on the line being drawn.
    std::function<QRect(int Pos)> PosToClient;
};

// Characters the line walks passed over run by run, summed over the process (a walk that
// jumps to a place skips what lies before it). Read by tests, which tell a walk of what is
// shown from one of a whole long line.
quint64 LineLayoutWalkedChars();

class TLineLayout {
public:
    explicit TLineLayout(const TLayoutView& View);
    TLineLayout(const TLineLayout&) = delete;
    TLineLayout& operator=(const TLineLayout&) = delete;

    // --- the style list
    // Appends the entries covering CurPos from the sources Flags names (TStyleListSource),
    // with IncludeLine the current-line and line styles too; returns the next offset
    // after CurPos where the entries may change (the text length when none does). The
    // walk and PrepareCanvasAt ask the view's StyleList instead when it has one.
    int GetStyleList(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine);
    // Puts the style of the text at Pos on the canvas; the next style boundary.
    int PrepareCanvasAt(TCanvas& Canvas, int Pos);
    // The editor's colour and font at Pos, with the default style of the lexer that
    // analyses Pos (a sub-lexer's inside its region). Clears the hidden flag and centres.
    void ResetCanvasStyle(TTextStyle& Style, int Pos);
    // Lays one style on: notes its hidden flag and vertical alignment for the run; with
    // the monospaced layout a style never changes the font face or size.
    void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format);
    // Every entry whose dynamic flag equals Dynamic, in list order. On the own canvas
    // with non-printed characters shown, hidden text is shown in their font or colour.
    void ApplyStyleEntries(TTextStyle& Style, const TStyleEntries& List, bool Dynamic, bool OwnCanvas);

    // The run being laid out hides its text; its vertical alignment.
    bool HiddenStyle() const { return FHiddenStyle; }
    TVertAlignment VertAlignment() const { return FVertAlignment; }

    // --- the walk
    // Canvas: the editor's own or another (print, preview, export: only what
    // PrintOptions allows). R's left is the x of column 0, its top the y of the first
    // sub-line laid out, and x + width the right edge of fills; its height is not used. FromPos..ToPos select part of
    // the line (both 0: all of it; the part is clamped to the line).
    QPoint ProcessLine(TCanvas& Canvas, TLineInfo& LineInfo, int Line, TProcessLineOper ProcType, const QRect& R,
                       QPoint Param, int FromPos = 0, int ToPos = 0);

    // The default character cell (zoomed). Raises "Internal error: DefTextExt.cx = 0" for a
    // font without width.
    QSize DefTextExt() const;
    // While kept, the cell is measured once and then answered as it was: a paint asks for
    // it for every line (placing the text, the gutter's images, the right margin), and
    // without the monospaced layout each answer put the font on the canvas and took it off
    // again. Nothing a paint does changes the font or the zoom; keeping starts afresh.
    void KeepDefTextExt(bool Keep)
    {
        FKeepDefExt = Keep;
        FKeptDefExt.reset();
        FKeptFocused.reset();
    }
    // The kept cell, once measured while kept.
    const std::optional<QSize>& KeptDefTextExt() const { return FKeptDefExt; }
    // While the cell is kept (a paint), whether the editor had the focus, as first asked:
    // the view is brought up to date for the style list of every run painted, and asking
    // the window system walks the widget's parents each time. Ask answers it the first time.
    template <class Ask>
    bool FocusedWhileKept(Ask&& AskHost)
    {
        if (!FKeepDefExt)
            return AskHost();
        if (!FKeptFocused)
            FKeptFocused = AskHost();
        return *FKeptFocused;
    }
    // The height of the canvas's current font (the cell without a window, the cached cell
    // with the monospaced layout on the own canvas).
    int CurrentFontHeight(const TCanvas& Canvas) const;
    // What a folded range starting in Line shows, and the offset it is shown at; empty
    // when nothing is.
    QString CollapsedTextOfLine(int Line, int& Pos) const;
    // The analysis's staples of the line; empty without analysis.
    QList<TBlockStaple*> GetLineStaples(int Line) const;
    // Floating markers between the offsets (both inclusive); else those on the line.
    std::vector<TMarker*> GetLineMarkers(int Line, int FromPos, int ToPos) const;

    // A walk that only measures is running. It calls nothing that changes its editor, so
    // the view it started from still holds: the editor need not bring it up to date again
    // for the style list every run asks for.
    bool MeasuringWalk() const { return FMeasuringWalks > 0; }
    // Runs Walk as such a walk: one that asks the style list of many runs and changes
    // nothing in between (an export) is answered from the view as it is now.
    void RunMeasuringWalk(const std::function<void()>& Walk);

    // Where the canvas of the last run was set (for tests and the drawing of decorations):
    // the style value the walk put on the canvas.
    const TTextStyle& CurrentStyle() const { return FStyle; }

private:
    struct Walk;
    friend struct Walk;

    bool HasWindow() const { return FView.OwnCanvas != nullptr; }
    int StyleListAt(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine)
    {
        return FView.StyleList ? FView.StyleList(CurPos, List, Flags, IncludeLine)
                               : GetStyleList(CurPos, List, Flags, IncludeLine);
    }
    TSyntaxFormat* SelectionStyle() const;
    TSyntaxFormat* CurrentLineStyle() const;
    TSyntaxFormat* SearchMarkStyle() const;
    TSyntaxFormat* CollapseMarkStyle() const;
    TTextStyle BaseStyle(const TCanvas& Canvas, bool OwnCanvas) const;
    // The analysis's range styles at CurPos, appended to List; the next offset where they
    // may change (GetRangeStyles).
    int RangeStylesAt(int CurPos, TStyleEntries& List, bool Dynamic);

    // What a measuring walk learnt of a font it put on the canvas (-1: not yet asked).
    struct FontMeasures {
        QFont font;
        std::array<int, 128> widths;
        int height = -1;
    };
    static constexpr size_t KeptFonts = 8;
    // The measures of the editor's own canvas, kept from walk to walk: laying out the
    // shown lines asks the same few fonts for the same letters line after line. They hold
    // for one resolution and one cell of the monospaced layout (the height comes from it).
    struct OwnMeasures {
        std::vector<FontMeasures> fonts;  // at most KeptFonts, reserved: never moved
        int pixelsPerInch = 0;
        bool monoFont = false;
        QSize defExt;
    };

    const TLayoutView& FView;
    // What a source of the style list last answered in a measuring walk and the offsets
    // the answer holds for, [from, next) (next -1: to the text's end): every source answers
    // with the next offset where its entries may change, and a walk that changes nothing
    // asks again at every run up to there.
    struct KeptAnswer {
        bool valid = false;
        int from = 0;
        int next = -1;
        struct Entry {
            TSyntaxFormat* style;
            int start;
            int end;
            bool dynamic;
        };
        std::vector<Entry> entries;

        bool Holds(int CurPos) const { return valid && CurPos >= from && (next == -1 || CurPos < next); }
        // Appends the entries kept; answers next.
        int Repeat(TStyleEntries& List) const;
        // Keeps what the source added to List from index First on, asked at CurPos.
        void Keep(int CurPos, int Next, const TStyleEntries& List, int First);
    };
    // A kept answer of the source, else Ask's, kept when the walk only measures.
    template <class Ask>
    int KeptOrAsked(KeptAnswer& Kept, int CurPos, TStyleEntries& List, Ask&& AskSource);
    // Forgets what the last measuring walk kept.
    void ForgetKept();

    // The analysis's range styles, kept for one analysis and one dynamic setting.
    struct KeptRangeStyles : KeptAnswer {
        const TClientSyntAnalyzer* analysis = nullptr;
        bool dynamic = false;
    };
    KeptRangeStyles FKeptRanges;
    KeptAnswer FKeptUserRanges;
    KeptAnswer FKeptSyncEdit;
    bool FHiddenStyle = false;
    TVertAlignment FVertAlignment = vaCenter;
    TTextStyle FStyle;
    int FMeasuringWalks = 0;
    OwnMeasures FOwnMeasures;
    bool FKeepDefExt = false;
    mutable std::optional<QSize> FKeptDefExt;
    std::optional<bool> FKeptFocused;
};
