// The walk over one line: set-up, the run loop, the end of the line, and the small
// per-line queries it uses.
#include "editor/ecLineLayout.h"

#include "editor/ecEmbObj.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecMarker.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecTabList.h"
#include "editor/ecUserRanges.h"
#include "engine/HidingStyles.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/MetricsCanvas.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Runs are measured in pieces of at most this many characters.
constexpr int MaxRunLength = 256;
// Re-measuring a wrapped line stops once this many sub-lines closed at their old breaks.
constexpr int UnchangedSubLinesToStop = 6;
// Unwrapped lines at least this long keep their run stops for hit tests.
constexpr int RunStopsFromLength = 4096;
// A stop is kept once this many characters passed since the last one: a walk from a stop
// then measures a few runs before its target, and a line of tens of megabytes keeps tens
// of megabytes of stops rather than three numbers for every run.
constexpr int RunStopSpacing = 64;
// A walk on a long line whose positions follow from their columns starts this close to
// its target at most: farther from the last stop it starts at the column of a place
// just before the target instead of walking the runs in between.
constexpr int ColumnJumpFrom = 1024;

std::atomic<quint64> walkedChars{0};

}  // namespace

quint64 LineLayoutWalkedChars()
{
    return walkedChars.load(std::memory_order_relaxed);
}

struct TLineLayout::Walk {
    TLineLayout& L;
    const TLayoutView& V;
    TCanvas& canvas;
    TLineInfo& li;
    const int line;
    const TProcessLineOper op;
    const QRect R;
    QPoint param;

    bool own = false;
    bool wordWrap = false;
    bool fixedHeight = false;
    bool selShown = false;
    bool dynShown = false;
    bool columnSel = false;
    bool noBgFill = false;
    bool bgPicture = false;
    int wrapEdge = 0;
    std::optional<QRect> clip;

    // The line, seen in the whole text the walk holds a share of: a walk reads a few
    // windows of a line that may be tens of megabytes long, and a copy of it per walk
    // cost more than the walk. Held, the text stays as it was for the walk even when a
    // callback of a drawing walk changes the document.
    QString wholeText;
    QStringView lineText;
    int lineStart = 0;  // text offset of the line
    int partOfs = 0;    // index of the part's first character in the line
    int partStart = 0;  // text offset of the part
    int count = 0;

    int idx = 0;  // run index within the part
    int runLen = 0;
    int col = 0;  // logical column reached, tabs expanded
    int X = 0;
    int Y = 0;
    int subLine = 0;
    int h = 0;

    TSyntaxFormat* lineStyle = nullptr;
    TLineHighlightAttr hlAnalysis;
    TLineHighlightAttr hlLine;
    TStyleEntries entries;
    int selStartCol = 0;
    int selEndCol = 0;
    bool selVisible = false;
    QString collapsedText;
    int collapsedPos = 0;
    bool pastEnd = false;
    bool unchanged = true;

    // Right-to-left runs of the part, [start, end) part indexes, in order. The current one
    // is measured whole when the walk reaches its start (rtlX, rtlWidth), and hit tests
    // inside it go by the caret positions the canvas places in its text; rtlTextAt[k] is
    // the index in rtlText where part index start + k begins (k up to the run's length).
    std::vector<std::pair<int, int>> rtlRuns;
    // The part is searched for them as the walk reaches its text: a walk that starts at a
    // run stop, or stops at its target, never passes over the rest of a long line. Every
    // part index before rtlScanned has been searched.
    int rtlScanned = 0;
    size_t rtlCur = 0;
    bool rtlOpen = false;
    bool inRtl = false;
    int rtlX = 0;
    int rtlWidth = 0;
    QString rtlText;
    std::vector<int> rtlTextAt;

    // Drawing: the colour of the background strip last drawn right of a run (clNone when
    // none is pending), the staples still to draw in the line's indentation and their
    // nesting level, and the markers of the line.
    TColor extColor = clNone;
    QList<TBlockStaple*> staples;
    int stapleLevel = 0;
    // The lines of the staple placed last and the x it got.
    struct {
        bool valid = false;
        int first = 0;
        int last = 0;
        int x = 0;
    } placedStaple;
    std::vector<TMarker*> markers;

    // The style each run starts from, kept per lexer: building it makes a font. And the
    // font last put on the canvas: measuring walks put one only when it differs, as
    // nothing else touches their canvas (a drawing walk's callbacks and objects may).
    // What a run's style set on the layout: the style, hidden text, vertical alignment.
    struct RunStyle {
        TTextStyle style;
        bool hidden = false;
        TVertAlignment align = vaCenter;
    };
    struct ResetStyle {
        const TSyntAnalyzer* lexer = nullptr;
        RunStyle style;
    };
    std::optional<ResetStyle> resetStyle;
    std::optional<QFont> applied;
    // What a measuring walk learnt of the fonts it put on its canvas: its own, or on the
    // editor's canvas what the walks before it learnt (TLineLayout::FOwnMeasures);
    // measuresAt is the entry of the font in `applied`, past the end when none is.
    using FontMeasures = TLineLayout::FontMeasures;
    std::vector<FontMeasures> walkMeasures;
    std::vector<FontMeasures>* fontMeasures = &walkMeasures;
    size_t measuresAt = SIZE_MAX;
    struct RunKey {
        const TSyntAnalyzer* lexer = nullptr;
        std::vector<std::pair<const TSyntaxFormat*, bool>> styles;
    };
    struct KnownStyle {
        RunKey key;
        RunStyle style;
    };
    RunKey runKey;
    std::vector<KnownStyle> knownStyles;

    // Embedded objects standing in the part, in list order; each leaves once it is laid out.
    std::vector<TecCustomEmbeddedObject*> objects;

    // Run stops of a long line (see TLineInfo::TRunStops), recorded while hit tests walk it.
    bool recordStops = false;
    // StopsKey of this walk, taken once when it records stops: nothing it asks for
    // changes during the walk, and recording asks at every run.
    int stopsKey = 0;
    int blankWidth = 0;
    QPoint result;
    // A layout that goes on from a stop starts from the height of the part before it.
    int resumedHeight = 0;
    // Characters passed run by run (LineLayoutWalkedChars).
    quint64 walked = 0;

    Walk(TLineLayout& Layout, TCanvas& Canvas, TLineInfo& Info, int ALine, TProcessLineOper Op, const QRect& ARect,
         QPoint Param)
        : L(Layout), V(Layout.FView), canvas(Canvas), li(Info), line(ALine), op(Op), R(ARect), param(Param)
    {
    }

    QChar Ch(int i) const { return lineText[partOfs + i]; }
    // The right edge of fills: the first pixel right of R.
    int RightEdge() const { return R.x() + R.width(); }
    bool IsWord(QChar c) const { return V.IsWordChar ? V.IsWordChar(c) : IsWordChar(c); }
    int CellHeight() const { return L.DefTextExt().height(); }
    // A row's height with the line spacing added. Spacing below zero narrows a row, but
    // never below the text height (the row's own when that is less): a row of no height
    // would hide its text, and the caret and the mouse could no longer reach it.
    int Spaced(int Height, int Spacing) const
    {
        return std::max({0, Height + Spacing, std::min(Height, CellHeight())});
    }

    int NextTab(int c) const
    {
        if (!V.TabList)
            return c + 1;
        return V.TabList->NextTab(DisplayCol(c), V.OptionsEx.testFlag(soAllowZeroTab)).Value();
    }

    // The shown text of Len characters from part index From at logical column Col: tabs
    // expanded, control marks 28-31 dropped when asked, the editor's and the styles'
    // letter case applied. Col ends at the column after the text.
    QString DisplayText(int From, int Len, int& Col) const
    {
        const bool dropMarks = V.OptionsEx.testFlag(soCorrectNonPrinted);
        const QChar* text = lineText.constData() + partOfs + From;
        // The tab search runs many characters a step: a long line's runs are all searched
        // when it is laid out. A run of a few characters (a token of highlighted text) is
        // looked through directly, spared the string search's set-up.
        constexpr int ShortRun = 16;
        const bool plain =
            Len <= ShortRun ? std::none_of(text, text + Len,
                                           [dropMarks](QChar c) {
                                               return c == u'\t' || (dropMarks && c.unicode() >= 28 && c.unicode() <= 31);
                                           })
                            : !QStringView(text, Len).contains(u'\t') &&
                                  !(dropMarks && std::any_of(text, text + Len, [](QChar c) {
                                        return c.unicode() >= 28 && c.unicode() <= 31;
                                    }));
        QString s;
        if (plain) {
            // Nothing expands or drops: the text as it stands, not copied. It points into
            // the text the walk holds, which outlives the walk's every use of it; a change
            // of letter case below writes to a copy of its own.
            s = QString::fromRawData(text, Len);
            Col += Len;
        } else {
            s.reserve(Len);
            for (int i = From; i < From + Len; ++i) {
                const QChar c = Ch(i);
                if (c == u'\t') {
                    const int next = std::max(NextTab(Col), Col);
                    s.append(QString(next - Col, u' '));
                    Col = next;
                } else if (dropMarks && c.unicode() >= 28 && c.unicode() <= 31) {
                    continue;
                } else {
                    s.append(c);
                    ++Col;
                }
            }
        }
        if (V.CharCase == ecUpperCase)
            ChangeStringCase(s, ccUpper);
        else if (V.CharCase == ecLowerCase)
            ChangeStringCase(s, ccLower);
        ApplyChangeCase(s, partStart + From, entries);
        return s;
    }

    bool MonoMeasure() const { return V.MonoFont && own; }

    QSize Extent(const QString& s) const
    {
        if (MonoMeasure())
            return s.isEmpty() ? QSize(0, V.DefExt.height()) : QSize(int(s.size()) * V.DefExt.width(), V.DefExt.height());
        return canvas.TextExtent(s);
    }

    int CharWidth(QChar c) const
    {
        if (MonoMeasure())
            return V.DefExt.width();
        FontMeasures* m = CurrentMeasures();
        if (!m || c.unicode() >= m->widths.size())
            return canvas.TextExtent(QString(c)).width();
        int& w = m->widths[c.unicode()];
        if (w < 0)
            w = canvas.TextExtent(QString(c)).width();
        return w;
    }

    int FontHeight() const
    {
        FontMeasures* m = CurrentMeasures();
        if (!m)
            return L.CurrentFontHeight(canvas);
        if (m->height < 0)
            m->height = L.CurrentFontHeight(canvas);
        return m->height;
    }

    // A measuring walk changes its canvas's font only through PutStyle and objects, so
    // what it learnt of a font holds for the whole walk: word wrap asks the width of every
    // character, and every run asks the height, while the font changes from token to token.
    FontMeasures* CurrentMeasures() const
    {
        return op != ptDrawing && measuresAt < fontMeasures->size() ? &(*fontMeasures)[measuresAt] : nullptr;
    }
    void MeasuresFor(const QFont& Font)
    {
        std::vector<FontMeasures>& fonts = *fontMeasures;
        measuresAt = fonts.size();
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].font == Font) {
                measuresAt = i;
                return;
            }
        if (fonts.size() >= TLineLayout::KeptFonts)
            return;  // the rest are measured each time
        fonts.emplace_back();
        fonts.back().font = Font;
        fonts.back().widths.fill(-1);
    }
    // On the editor's canvas a measuring walk starts from what the walks before it learnt,
    // unless the resolution or the monospaced cell changed since.
    void UseOwnMeasures()
    {
        if (!own || op == ptDrawing)
            return;
        TLineLayout::OwnMeasures& kept = L.FOwnMeasures;
        const int ppi = canvas.PixelsPerInch();
        if (kept.pixelsPerInch != ppi || kept.monoFont != V.MonoFont || kept.defExt != V.DefExt) {
            kept.fonts.clear();
            kept.pixelsPerInch = ppi;
            kept.monoFont = V.MonoFont;
            kept.defExt = V.DefExt;
        }
        // A walk started inside this one (a hit test) adds to the same list: it must not move.
        kept.fonts.reserve(TLineLayout::KeptFonts);
        fontMeasures = &kept.fonts;
    }
    void GrowHeight()
    {
        if (!fixedHeight)
            h = std::max(h, FontHeight());
    }

    // A run of mixed scripts is split at the boundary of the characters below code 128,
    // so each piece goes out in one character set.
    void ExtractAnsiPart()
    {
        if (!V.OptionsEx.testFlag(soExtractAnsiParts) || runLen <= 1)
            return;
        const bool ansi = Ch(idx).unicode() < 128;
        for (int i = 1; i < runLen; ++i)
            if ((Ch(idx + i).unicode() < 128) != ansi) {
                runLen = i;
                return;
            }
    }

    // --- styling

    bool FillSuppressed() const
    {
        return L.FStyle.BgColor == clNone || (noBgFill && (!own || L.FStyle.BgColor == V.Color));
    }

    void FillArea(const QRect& Rect)
    {
        if (Rect.width() <= 0 || Rect.height() <= 0 || FillSuppressed())
            return;
        if (V.CustomDrawBackground && V.CustomDrawBackground(canvas, Rect, line))
            return;
        canvas.FillSolid(Rect, ColorToQColor(L.FStyle.BgColor));
    }

    void ApplySelection()
    {
        L.ApplyStyle(L.FStyle, L.SelectionStyle());
        if (TSyntaxFormat* sel = L.SelectionStyle()) {
            if (columnSel)
                entries.Add(sel, partStart + selStartCol, partStart + selEndCol, false);
            else
                entries.Add(sel, V.SelStart, V.SelStart + V.SelLength, false);
        }
        hlAnalysis.Apply(L.FStyle, true);
        hlLine.Apply(L.FStyle, true);
    }

    // Styles the canvas for the character at part index At; the next style boundary
    // (a text offset). AfterWrap: the rest of a sub-line before a break, which entries
    // starting at the break must not colour.
    int StyleRun(int At, bool AfterWrap)
    {
        const int P = partStart + At;
        entries.Clear();
        int mask;
        if (!own)
            mask = V.PrintOptions.testFlag(mpBlockHighlight) ? slNoMarks : slTokensOnly;
        else
            mask = dynShown ? slAll : slNoDynamic;
        int boundary = L.StyleListAt(P, entries, mask, false);
        if (AfterWrap) {
            TStyleEntries kept;
            for (int i = 0; i < entries.Count(); ++i) {
                const TStyleEntry* e = entries.Items(i);
                if (e->StartPos() != P)
                    kept.Add(e->Style(), e->StartPos(), e->EndPos(), e->IsDynoStyle());
            }
            entries = std::move(kept);
        }
        if (op == ptLineHeight && own && V.MonoFont) {
            L.FHiddenStyle = false;
            for (int i = 0; i < entries.Count(); ++i)
                if (const TSyntaxFormat* s = entries.Items(i)->Style(); s && s->Enabled() && s->Hidden())
                    L.FHiddenStyle = true;
            return boundary;
        }
        TSyntaxFormat* curLine = own && line == V.CaretPos.Y ? L.CurrentLineStyle() : nullptr;
        if (!KnownRunStyle(P)) {
            ResetRunStyle(P, runKey.lexer);
            if (bgPicture)
                L.FStyle.BgColor = clNone;
            if (op != ptLineHeight)
                hlAnalysis.Apply(L.FStyle, false);
            L.ApplyStyleEntries(L.FStyle, entries, false, own);
            if (lineStyle)
                L.ApplyStyle(L.FStyle, lineStyle);
            if (curLine)
                L.ApplyStyle(L.FStyle, curLine);
            if (op != ptLineHeight)
                hlLine.Apply(L.FStyle, false);
            L.ApplyStyleEntries(L.FStyle, entries, true, own);
            KeepRunStyle();
        }
        // Kept for the borders a line-wide style draws around the whole part, and for its
        // letter case. A measuring walk draws no borders: it keeps them only for a case.
        const bool drawn = op == ptDrawing;
        if (curLine && curLine->Enabled() && (drawn || curLine->ChangeCase() != ccNone))
            entries.Add(curLine, partStart, partStart + count + 2, false);
        if (lineStyle && (drawn || lineStyle->ChangeCase() != ccNone))
            entries.Add(lineStyle, partStart, partStart + count + 2, false);
        if (op == ptDrawing && !pastEnd && !L.FHiddenStyle && !AfterWrap && selVisible) {
            if (At >= selStartCol && At < selEndCol)
                ApplySelection();
            if (At < selStartCol && partStart + selStartCol < boundary)
                boundary = partStart + selStartCol;
            else if (partStart + selEndCol < boundary && At < selEndCol)
                boundary = partStart + selEndCol;
        }
        if (!own && L.FStyle.BgColor == V.Color)
            L.FStyle.BgColor = clNone;
        PutStyle();
        return boundary;
    }

    // Within one walk a run's style follows from its lexer and its entries' styles alone
    // (the line's own styles and colours stay put): styles already laid on are reused,
    // sparing a font built per run.
    bool KnownRunStyle(int P)
    {
        runKey.lexer = V.SyntObj ? V.SyntObj->AnalyzerAtPos(P) : nullptr;
        runKey.styles.clear();
        for (int i = 0; i < entries.Count(); ++i)
            runKey.styles.emplace_back(entries.Items(i)->Style(), entries.Items(i)->IsDynoStyle());
        for (const KnownStyle& k : knownStyles)
            if (k.key.lexer == runKey.lexer && k.key.styles == runKey.styles) {
                SetRunStyle(k.style);
                return true;
            }
        return false;
    }

    void KeepRunStyle()
    {
        constexpr size_t KeptStyles = 32;
        // A line's tokens come in a few styles: room for them at once, not grown by copies.
        if (knownStyles.empty())
            knownStyles.reserve(8);
        if (knownStyles.size() < KeptStyles)
            knownStyles.push_back({runKey, CurrentRunStyle()});
    }

    // The style a run of `Lexer` starts from.
    void ResetRunStyle(int P, const TSyntAnalyzer* Lexer)
    {
        if (resetStyle && resetStyle->lexer == Lexer) {
            SetRunStyle(resetStyle->style);
            return;
        }
        L.ResetCanvasStyle(L.FStyle, P);
        resetStyle = ResetStyle{Lexer, CurrentRunStyle()};
    }

    RunStyle CurrentRunStyle() const { return {L.FStyle, L.FHiddenStyle, L.FVertAlignment}; }
    void SetRunStyle(const RunStyle& Style)
    {
        L.FStyle = Style.style;
        L.FHiddenStyle = Style.hidden;
        L.FVertAlignment = Style.align;
    }

    // A measuring walk needs only the font on its canvas; colours are for drawing.
    void PutStyle()
    {
        if (op == ptDrawing) {
            L.FStyle.ApplyTo(canvas);
            return;
        }
        if (applied && *applied == L.FStyle.Font)
            return;
        if (canvas.Font() != L.FStyle.Font)
            canvas.SetFont(L.FStyle.Font);
        applied = L.FStyle.Font;
        MeasuresFor(*applied);
    }

    // --- set-up

    void SetUp(int FromPos, int ToPos)
    {
        own = &canvas == V.OwnCanvas;
        UseOwnMeasures();
        L.FStyle = L.BaseStyle(canvas, own);
        clip = canvas.ClipBounds();

        selShown = own && op != ptLineHeight && (V.Focused || !V.Options.testFlag(soHideSelection));
        dynShown = V.SyntObj && own && op != ptLineHeight && (V.Focused || !V.Options.testFlag(soHideDynamic));
        columnSel = selShown && V.SelectMode == msColumn && line >= V.Block.top() && line <= V.Block.bottom() &&
                    V.Block.left() < V.Block.right();
        noBgFill = (!own && !V.PrintOptions.testFlag(mpBackColor)) || V.Transparent;
        wordWrap = own ? V.WordWrap : V.PrintOptions.testFlag(mpWordWrap);
        bgPicture = own && V.BackgroundPicture;
        fixedHeight = V.Options.testFlag(soFixedLineHeight) && own;

        if (wordWrap) {
            if (!own) {
                wrapEdge = RightEdge();
            } else if (V.Options.testFlag(soBreakOnRightMargin)) {
                int rm = V.RightMargin;
                if (V.OnGetRightMargin)
                    V.OnGetRightMargin(line, rm);
                if (rm < 1)
                    wordWrap = false;
                else if (V.RightMarginAbsolute)
                    wrapEdge = rm + R.left() + 1;
                else
                    wrapEdge = rm * L.DefTextExt().width() + R.left() + 1;
            } else {
                wrapEdge = V.ClientSize.width() + R.left() - V.Margin.left() - V.Margin.right();
            }
        }

        if (V.OnGetLineStyle)
            V.OnGetLineStyle(line, lineStyle);

        wholeText = V.Lines->Text();
        lineStart = V.Lines->LineIndex(line) - 1;
        lineText = QStringView(wholeText).mid(lineStart, V.Lines->LineLength(line));
        const int length = int(lineText.size());
        // The part never reaches past its line, whatever ToPos asks.
        FromPos = std::max(0, FromPos);
        ToPos = std::clamp(ToPos, 0, length);
        if (FromPos >= length) {
            partOfs = length;
            count = 0;
        } else {
            partOfs = FromPos;
            count = ToPos >= 1 ? std::max(0, ToPos - FromPos) : length - FromPos;
        }
        partStart = lineStart + partOfs;

        // Selected columns of the part.
        if (columnSel) {
            selStartCol = std::clamp(TextColumn(V.Block.left()) - partOfs, 0, INT_MAX);
            selEndCol = std::max(selStartCol, TextColumn(V.Block.right()) - partOfs);
            selVisible = true;
        } else if (selShown && V.SelectMode != msColumn && V.SelLength >= 1 && partStart < V.SelStart + V.SelLength &&
                   partStart + count >= V.SelStart) {
            selStartCol = std::max(0, V.SelStart - partStart);
            selEndCol = V.SelStart + V.SelLength - partStart;
            selVisible = true;
        }

        if (own && !V.DisableFolding) {
            collapsedText = L.CollapsedTextOfLine(line, collapsedPos);
            if (!collapsedText.isEmpty() && collapsedPos - partStart >= 0 && collapsedPos - partStart < count)
                count = collapsedPos - partStart;
        }


        if (V.EmbeddedObjects)
            objects = V.EmbeddedObjects->GetObjectsInRange(partStart, partStart + count);

        if (op == ptDrawing) {
            if (own || V.PrintOptions.testFlag(mpBlockStaples)) {
                staples = L.GetLineStaples(line);
                DropStaplesNotDrawn();
            }
            if (own)
                markers = L.GetLineMarkers(line, partStart, partStart + count);
        }
        if (op == ptDrawing && (own || V.PrintOptions.testFlag(mpLineHighlight)))
            GatherLineHighlight();

        // Starting sub-line.
        Y = R.top();
        if (op == ptDrawing) {
            if (param.x() >= 1 && param.x() < li.LineCount()) {
                idx = std::max(0, li.GetWordBreak(param.x() - 1).Value() - partOfs);
                subLine = param.x();
            }
        } else if (wordWrap && objects.empty() &&
                   (op == ptMouseToText || op == ptTestOverCollapsed || op == ptTestOverImage)) {
            while (subLine < li.LineCount() - 1 && param.y() >= Y + li.GetHeights(subLine)) {
                Y += li.GetHeights(subLine);
                idx = std::max(0, li.GetWordBreak(subLine).Value() - partOfs);
                ++subLine;
            }
        } else if (wordWrap && objects.empty() && op == ptTextToMouse) {
            while (subLine < li.LineCount() - 1 && li.GetWordBreak(subLine).Value() - partOfs < param.x()) {
                Y += li.GetHeights(subLine);
                idx = std::max(0, li.GetWordBreak(subLine).Value() - partOfs);
                ++subLine;
            }
        }
        idx = std::min(idx, count);
        col = ColumnAt(idx);
        StartAtRunStop();
        if (op == ptLineHeight)
            h = fixedHeight ? CellHeight() : resumedHeight;
        else
            h = li.GetHeights(subLine);
    }

    // The logical column before part index At (hidden text counts as shown).
    int ColumnAt(int At) const
    {
        int c = 0;
        for (int i = 0; i < partOfs + At && i < lineText.size(); ++i)
            c = lineText[i] == u'\t' ? std::max(NextTab(c), c) : c + 1;
        return c;
    }

    // The line index of the character at a logical column (the line length past its end
    // counts blanks beyond).
    int TextColumn(int LogCol) const
    {
        int c = 0;
        for (int i = 0; i < lineText.size(); ++i) {
            const int next = lineText[i] == u'\t' ? std::max(NextTab(c), c) : c + 1;
            if (LogCol < next)
                return LogCol <= c ? i : i + 1;
            c = next;
        }
        return int(lineText.size()) + (LogCol - c);
    }

    void GatherLineHighlight()
    {
        if (V.SyntObj)
            V.SyntObj->GetLineHighlight(line, hlAnalysis.InvSel, hlAnalysis.bg, hlAnalysis.fr, dynShown);
        if (V.UserRanges)
            V.UserRanges->GetLineHighlight(TextLine(line), hlAnalysis.InvSel, hlAnalysis.bg, hlAnalysis.fr);
        if (V.GutterObjects)
            for (const TCustomGutterObject* object : *V.GutterObjects) {
                if (!object || (object->BgColor() == clNone && object->ForeColor() == clNone))
                    continue;
                if (object->BgColor() != clNone)
                    hlLine.bg = object->BgColor();
                if (object->ForeColor() != clNone)
                    hlLine.fr = object->ForeColor();
                hlLine.InvSel = object->SelInvertColors();
            }
        if (V.OnLineHighLight)
            V.OnLineHighLight(line, hlLine.InvSel, hlLine.bg, hlLine.fr);
    }

    void SubLineStart()
    {
        if (op == ptLineHeight || V.Alignment == taLeftJustify) {
            if (!(recordStops && idx > 0))  // a hit test that starts at a run stop keeps its x
                X = R.left();
            return;
        }
        const int free = (wordWrap ? wrapEdge : RightEdge()) - li.GetWidths(subLine);
        X = V.Alignment == taRightJustify ? free - V.TextMargin : R.left() + (free - R.left()) / 2;
        if (op == ptDrawing && X > R.left()) {
            StyleRun(idx, false);
            FillBackgroundArea(QRect(R.left(), Y, X - R.left(), h));
        }
    }

    // --- run stops of long lines

    // The styling a walk measures under beyond the text's own: the lexer's dynamic range
    // styles (which follow the caret; a layout never shows them) and the current-line
    // style where it can change a letter's width. Walks share stops only where both agree,
    // so without dynamic ranges the stops a layout leaves serve the hit tests and the
    // painting that follow it, also after the caret came onto the line (an edit lays the
    // line out before the caret moves there).
    int StopsKey() const
    {
        const bool dynamicRanges = dynShown && V.SyntObj->DynoConditions() && V.SyntObj->DynoConditions()->LevelCount() > 0;
        return (dynamicRanges ? 1 : 0) | (line == V.CaretPos.Y && CurrentLineChangesMeasure() ? 2 : 0);
    }

    bool CurrentLineChangesMeasure() const
    {
        const TSyntaxFormat* style = own ? L.CurrentLineStyle() : nullptr;
        if (!style || !style->Enabled())
            return false;
        return style->FormatType() == ftFontAttr || style->FormatType() == ftCustomFont || style->Hidden() ||
               style->ChangeCase() != ccNone;
    }

    // Hit tests and painting on a long unwrapped line start at the last known run before
    // their target; the walk from there is the same walk, so a character is found where it
    // was drawn. A painting walk splits its runs at the selection's edges and, with staples
    // on the line, at each blank of the indentation: runs after such a split start where no
    // other walk starts one, so it neither records stops there nor starts past one. A layout
    // of a part that grows goes on from the last stop of the part laid out before.
    void StartAtRunStop()
    {
        const bool hitTest = op == ptMouseToText || op == ptTextToMouse;
        const bool drawing = op == ptDrawing && staples.isEmpty();
        // A layout records only (it must see every run for the line's height). With the
        // monospaced layout it measures no runs, and decides hidden text on its own terms.
        const bool layout = op == ptLineHeight && !V.MonoFont;
        // Object cells shift the columns a stop would record: a line with objects walks whole.
        recordStops = (hitTest || drawing || layout) && own && !wordWrap && V.Alignment == taLeftJustify && partOfs == 0 &&
                      count >= RunStopsFromLength && objects.empty();
        if (!recordStops)
            return;
        stopsKey = StopsKey();
        if (layout) {
            ResumeLayout();
            // Every run passed over would have measured one cell high in any of its fonts.
            if (ColumnsGiveX() && JumpByColumns(count, std::nullopt))
                resumedHeight = std::max(resumedHeight, V.MeasuredCell.height());
            return;
        }
        const TLineInfo::TRunStops* stops = li.RunStops();
        std::optional<int> targetIndex;
        std::optional<int> targetX;  // from the line's left edge
        if (op == ptTextToMouse) {
            targetIndex = param.x();
        } else if (op == ptMouseToText) {
            targetX = param.x() - R.left();
        } else {
            if (!clip)
                return;
            // Well left of the painted area: what the runs before the stop would have drawn
            // (a letter's overhang, the strip right of a run) lies outside it.
            const int margin = std::max(64, 4 * L.DefTextExt().width());
            targetX = clip->x() - margin - R.left();
        }
        size_t k = 0;
        if (stops && stops->key == stopsKey && !stops->index.empty()) {
            if (targetIndex) {
                k = size_t(std::upper_bound(stops->index.begin(), stops->index.end(), *targetIndex) - stops->index.begin());
            } else {
                k = size_t(std::upper_bound(stops->x.begin(), stops->x.end(), *targetX) - stops->x.begin());
                if (op == ptDrawing && selVisible) {
                    const auto sel = std::upper_bound(stops->index.begin(), stops->index.end(), selStartCol);
                    k = std::min(k, size_t(sel - stops->index.begin()));
                }
            }
            // Stops past the part's end (text folded away since) are not used.
            k = std::min(k, size_t(std::upper_bound(stops->index.begin(), stops->index.end(), count) -
                                   stops->index.begin()));
        }
        if (k > 0) {
            --k;
            idx = stops->index[k];
            X = R.left() + stops->x[k];
            col = stops->column[k];
            // A stop is never inside a right-to-left run (only at its start): the search for
            // them may begin here, as it would stand after the text before the stop.
            rtlScanned = std::max(rtlScanned, idx);
        }
        if (ColumnsGiveX())
            JumpByColumns(targetIndex, targetX);
    }

    // Whether the x of a place on this line is its column times the cell: the monospaced
    // layout measures every shown character as one cell, and with no style that hides
    // text every character is shown. Right-to-left runs take as many cells, placed in
    // their own order; JumpByColumns stops before them. A layout that measures its runs
    // does so where every font a run may take measures the printable ASCII characters
    // as one cell (MeasuredCell): the columns of such characters give their x there too.
    bool ColumnsGiveX() const
    {
        if (!recordStops || HidingStyleCount() != 0)
            return false;
        return MonoMeasure() ? V.DefExt.width() > 0 : !V.MonoFont && V.MeasuredCell.width() > 0;
    }
    int ColumnCell() const { return MonoMeasure() ? V.DefExt.width() : V.MeasuredCell.width(); }

    // Moves the walk's start from where it stands to just before its target (a part index,
    // or an x from the line's left edge) when that lies far ahead: the column of the place
    // is counted from the text alone, tabs expanded and dropped marks left out as the runs
    // would, and its x follows from it. The place is kept as a stop for the walks after.
    // A character from the Hebrew block up, which may open a right-to-left run or take
    // another width, ends the count: the walk goes on from before it. Where runs are
    // measured, so does any character but the printable ASCII ones, a tab and a dropped
    // mark, whose widths the measured cell does not vouch for.
    // Returns whether the walk moved.
    bool JumpByColumns(std::optional<int> TargetIndex, std::optional<int> TargetX)
    {
        const int cell = ColumnCell();
        const int startX = idx > 0 ? X - R.left() : 0;
        const int limit = TargetIndex ? std::clamp(*TargetIndex, 0, count) : count;
        const qint64 targetCol =
            TargetX ? qint64(col) + std::max<qint64>(0, qint64(*TargetX) - startX) / cell : qint64(INT_MAX);
        if ((TargetIndex && limit - idx <= ColumnJumpFrom) || (TargetX && targetCol - col <= ColumnJumpFrom))
            return false;
        const bool dropMarks = V.OptionsEx.testFlag(soCorrectNonPrinted);
        const char16_t otherFrom = MonoMeasure() ? 0x0590 : 0x007F;
        const bool controlsAreCells = MonoMeasure();
        const char16_t* text = reinterpret_cast<const char16_t*>(lineText.constData()) + partOfs;
        int i = idx;
        qint64 c = col;
        while (i < limit) {
            const char16_t u = text[i];
            qint64 next;
            if (u >= 0x20 && u < otherFrom)
                next = c + 1;
            else if (u >= otherFrom)
                break;
            else if (u == u'\t')
                next = std::max<qint64>(NextTab(int(c)), c);
            else if (dropMarks && u >= 28 && u <= 31)
                next = c;
            else if (controlsAreCells)
                next = c + 1;
            else
                break;
            if (next > targetCol)
                break;
            c = next;
            ++i;
        }
        if (i <= idx || c > INT_MAX / cell)
            return false;
        X = R.left() + startX + int(c - col) * cell;
        col = int(c);
        idx = i;
        rtlScanned = std::max(rtlScanned, idx);
        TLineInfo::TRunStops& stops = li.MakeRunStops(stopsKey);
        const auto at = std::lower_bound(stops.index.begin(), stops.index.end(), idx);
        if (at != stops.index.end() && *at == idx)
            return true;
        const auto n = at - stops.index.begin();
        stops.index.insert(at, idx);
        stops.x.insert(stops.x.begin() + n, X - R.left());
        stops.column.insert(stops.column.begin() + n, col);
        return true;
    }

    // A measuring layout of a part that grew: the runs up to the last stop it recorded
    // before are not measured again (GetLineInfo names where the earlier part ended in
    // the x of Param). The tallest of them is where the height starts from.
    void ResumeLayout()
    {
        const TLineInfo::TRunStops* stops = li.RunStops();
        if (param.x() <= 0 || !stops || stops->key != stopsKey || stops->tallest < 0 || stops->index.empty())
            return;
        const int end = std::min(param.x(), count);
        const size_t k = size_t(std::upper_bound(stops->index.begin(), stops->index.end(), end) - stops->index.begin());
        if (k == 0)
            return;
        idx = stops->index[k - 1];
        X = R.left() + stops->x[k - 1];
        col = stops->column[k - 1];
        rtlScanned = std::max(rtlScanned, idx);
        resumedHeight = stops->tallest;
    }

    void RecordRunStop()
    {
        if (!recordStops || (inRtl && idx != rtlRuns[rtlCur].first))
            return;
        if (op == ptDrawing && selVisible && idx >= selStartCol)
            return;
        TLineInfo::TRunStops& stops = li.MakeRunStops(stopsKey);
        if (!stops.index.empty() && idx - stops.index.back() < RunStopSpacing)
            return;
        stops.index.push_back(idx);
        stops.x.push_back(X - R.left());
        stops.column.push_back(col);
    }

    // --- right-to-left runs

    // Blanks, digits and the separators of numbers read in either direction: they neither
    // open nor end a right-to-left run.
    static bool NeutralForDirection(QChar c)
    {
        return IsSpaceChar(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'"';
    }

    // Finds the right-to-left runs that start before part index Upto, a run found whole.
    void FindRightToLeftRuns(int Upto)
    {
        const char16_t* text = reinterpret_cast<const char16_t*>(lineText.constData()) + partOfs;
        const int limit = std::min(Upto, count);
        int i = rtlScanned;
        while (i < limit) {
            // Four characters at a time while all of them lie below U+0400.
            while (i + 4 <= limit) {
                std::uint64_t four;
                std::memcpy(&four, text + i, sizeof four);
                if (four & 0xFC00FC00FC00FC00ull)
                    break;
                i += 4;
            }
            if (i >= limit)
                break;
            const QChar c = Ch(i);
            // Nothing before the Hebrew block reads right to left: a long line of Latin
            // text is passed over without asking for each character's class.
            if (c.unicode() < 0x0590 || NeutralForDirection(c) || GetCharDirection(c) != 1) {
                ++i;
                continue;
            }
            const int start = i++;
            while (i < count && (NeutralForDirection(Ch(i)) || GetCharDirection(Ch(i)) != 0))
                ++i;
            rtlRuns.emplace_back(start, i);
        }
        rtlScanned = std::max(rtlScanned, i);
    }

    // Step 2 of a run: closes a right-to-left run the walk has passed, opens (and measures)
    // the one it reaches, and cuts the run at their edges so a right-to-left run is laid
    // out apart from the text around it.
    void RightToLeftRun()
    {
        // Every run that starts within this one cuts it.
        FindRightToLeftRuns(idx + runLen);
        if (rtlCur < rtlRuns.size() && rtlOpen && idx >= rtlRuns[rtlCur].second) {
            X = rtlX + rtlWidth;
            ++rtlCur;
            rtlOpen = false;
        }
        // Runs the walk jumped over (a part or sub-line starting past them) are never shown.
        while (rtlCur < rtlRuns.size() && rtlRuns[rtlCur].second <= idx)
            ++rtlCur;
        inRtl = false;
        if (rtlCur >= rtlRuns.size())
            return;
        auto& [start, end] = rtlRuns[rtlCur];
        if (idx >= start && idx < end) {
            runLen = std::min(runLen, end - idx);
            inRtl = true;
        } else if (idx + runLen > start) {
            runLen = start - idx;
        }
        if (inRtl && !rtlOpen) {
            start = idx;
            rtlOpen = true;
            rtlX = X;
            rtlText.clear();
            rtlTextAt.clear();
            int c = col;
            for (int k = start; k < end; ++k) {
                rtlTextAt.push_back(int(rtlText.size()));
                rtlText += DisplayText(k, 1, c);
            }
            rtlTextAt.push_back(int(rtlText.size()));
            rtlWidth = Extent(rtlText).width();
        }
    }

    // The index within the current right-to-left run whose caret lies nearest to Px (the
    // lowest on a tie); 0 when none lies within reach.
    int RightToLeftHit(int Px) const
    {
        constexpr int Reach = 1000;
        const std::vector<int> carets = canvas.CaretPlacement(rtlText);
        int best = 0;
        int bestDistance = Reach;
        for (size_t k = 0; k < rtlTextAt.size(); ++k) {
            const int at = rtlTextAt[k];
            if (at < 0 || size_t(at) >= carets.size())
                continue;
            const int distance = std::abs(rtlX + carets[size_t(at)] - Px);
            if (distance < bestDistance) {
                best = int(k);
                bestDistance = distance;
            }
        }
        return best;
    }

    int RightToLeftCaretX(int Index) const
    {
        const std::vector<int> carets = canvas.CaretPlacement(rtlText);
        const int k = Index - rtlRuns[rtlCur].first;
        const int at = k >= 0 && size_t(k) < rtlTextAt.size() ? rtlTextAt[size_t(k)] : 0;
        return rtlX + (size_t(at) < carets.size() ? carets[size_t(at)] : 0);
    }

    // --- the run loop

    // Where a wrapped sub-line breaks inside the run: a line index within the part, or
    // -1 when the whole run fits.
    int WrapPosition() const
    {
        int x = X;
        int candidate = idx;
        bool atLineStart = X == R.left();
        int c = col;
        // The word test is asked once a character: the previous one's answer carries over.
        bool prevWord = partOfs + idx > 0 && IsWord(lineText[partOfs + idx - 1]);
        for (int i = idx; i < idx + runLen; ++i) {
            const QChar ch = Ch(i);
            if (ch == u'\t') {
                const int next = std::max(NextTab(c), c);
                x += CharWidth(u' ') * (next - c);
                c = next;
            } else {
                x += CharWidth(ch);
                ++c;
            }
            const bool word = IsWord(ch);
            if (IsSpaceChar(ch)) {
                candidate = i + 1;
                atLineStart = false;
                if (V.OptionsEx.testFlag(soWordWrapAtSpace) && x >= wrapEdge)
                    return candidate;
                prevWord = word;
                continue;
            }
            if ((!prevWord || !word || atLineStart) && i > candidate)
                candidate = i;
            if (!word)
                atLineStart = false;
            prevWord = word;
            if (x >= wrapEdge)
                return candidate;
        }
        return -1;
    }

    void Advance()
    {
        int c = col;
        DisplayText(idx, runLen, c);
        AdvanceTo(c);
    }
    // The run passed when its shown text, which ends at column EndCol, is already known.
    void AdvanceTo(int EndCol)
    {
        col = EndCol;
        idx += runLen;
        walked += quint64(runLen);
    }

    // Closes the sub-line that ends at break b while measuring; false ends the call.
    bool CloseMeasuredSubLine(int b)
    {
        if (unchanged)
            unchanged = li.GetWordBreak(subLine).Value() == b + partOfs;
        if (!unchanged)
            li.SetWordBreak(subLine, LinePos(b + partOfs));
        h = Spaced(h, (subLine == 0 ? V.LineSpacingBefore : 0) + V.LineSpacing);
        li.SetHeights(subLine, h);
        li.SetWidths(subLine, X - R.left());
        ++subLine;
        SubLineStart();
        if (unchanged && subLine >= UnchangedSubLinesToStop)
            return false;
        h = fixedHeight ? CellHeight() : 0;
        return true;
    }

#include "editor/ecLineLayout_draw.inc"

    // --- embedded objects

    // The object's size and its box, vertically centred in the cell of height h at X.
    QSize ObjectSize(TecCustomEmbeddedObject* Obj) const { return Obj->GetSize(V.ObjectTarget, &canvas); }
    QRect ObjectBox(QSize Size) const { return QRect(X, Y + (h - Size.height()) / 2, Size.width(), Size.height()); }

    // One object's cell; false ends the walk. AtEnd: an object behind the line's last character.
    bool LayOutObject(TecCustomEmbeddedObject* Obj, bool AtEnd)
    {
        const QSize size = ObjectSize(Obj);
        applied.reset();  // an object may measure itself on the canvas
        measuresAt = SIZE_MAX;
        const int w = size.width();
        switch (op) {
        case ptDrawing:
            FillBackgroundArea(QRect(X, Y, w, h));
            Obj->Draw(V.ObjectTarget, canvas, ObjectBox(size));
            break;
        case ptLineHeight:
            if (!fixedHeight)
                h = std::max(h, size.height());
            break;
        case ptMouseToText:
            if (AtEnd) {
                if (X + w >= param.x()) {
                    X += w;
                    return false;
                }
                result.rx() += 1;
                break;
            }
            if (param.x() < X + w && param.y() < Y + h) {
                result.rx() += idx + (param.x() >= X + w / 2 ? 1 : 0);
                return false;
            }
            result.rx() += 1;
            break;
        case ptTextToMouse:
            if (AtEnd) {
                if (count >= param.x())
                    return true;
                param.rx() -= 1;
                break;
            }
            param.rx() -= 1;
            if (idx >= param.x()) {
                result = QPoint(idx == param.x() ? X + w : X, Y);
                return false;
            }
            break;
        case ptTestOverImage:
            if (ObjectBox(size).contains(param)) {
                result.rx() = Obj->Index();
                return false;
            }
            break;
        default:
            break;
        }
        X += w;
        return true;
    }

    // Lays out the objects standing at the run's start and cuts the run before the next
    // object inside it; false ends the walk.
    bool ObjectsAtRunStart()
    {
        for (TecCustomEmbeddedObject* obj : objects) {
            const int at = obj->GetPosition() - partStart;
            if (at > idx && at < idx + runLen)
                runLen = at - idx;
        }
        while (!objects.empty() && objects.front()->GetPosition() - partStart <= idx) {
            TecCustomEmbeddedObject* obj = objects.front();
            objects.erase(objects.begin());
            if (obj->GetPosition() - partStart == idx && !LayOutObject(obj, false))
                return false;
        }
        return true;
    }

    // One run; false ends the walk.
    bool RunStep()
    {
        const int boundary = StyleRun(idx, false);
        runLen = std::max(1, std::min(boundary - (partStart + idx), count - idx));
        runLen = std::min(runLen, MaxRunLength);
        RightToLeftRun();
        RecordRunStop();

        if (L.FHiddenStyle) {
            // A break at hidden text still ends its sub-line, or what follows would be
            // shown on a sub-line other than the one it was measured on.
            if (wordWrap && op != ptLineHeight) {
                const int b = li.GetWordBreak(subLine).Value() - partOfs;
                if (b >= 1 && b == idx)
                    return EndDisplayedSubLine();
                if (b > idx && b < idx + runLen)
                    runLen = b - idx;
            }
            if (op == ptTextToMouse && param.x() >= idx && param.x() < idx + runLen) {
                result = QPoint(X, Y);
                return false;
            }
            Advance();
            return true;
        }

        if (!objects.empty() && !ObjectsAtRunStart())
            return false;

        if (wordWrap) {
            if (op == ptLineHeight) {
                GrowHeight();
                // A right-to-left run is never broken: its characters are placed as a whole.
                int b = inRtl ? -1 : WrapPosition();
                if (b < 0) {
                    ExtractAnsiPart();
                    int c = col;
                    X += Extent(DisplayText(idx, runLen, c)).width();
                    AdvanceTo(c);
                    return true;
                }
                if (subLine > 1 && b == li.GetWordBreak(subLine - 1).Value() - partOfs)
                    ++b;
                b = std::clamp(b, idx, idx + runLen);
                runLen = b - idx;
                int c = col;
                X += Extent(DisplayText(idx, runLen, c)).width();
                AdvanceTo(c);
                return CloseMeasuredSubLine(b);
            }
            const int b = li.GetWordBreak(subLine).Value() - partOfs;
            if (b >= 1 && b >= idx && b < idx + runLen) {
                if (idx < b) {
                    runLen = b - idx;
                } else {
                    return EndDisplayedSubLine();
                }
            }
        }

        // The indentation is drawn blank by blank, so each staple meets the run it stands in.
        if (op == ptDrawing && !staples.isEmpty()) {
            if (IsSpaceChar(Ch(idx))) {
                int n = 1;
                while (n < runLen && IsSpaceChar(Ch(idx + n)))
                    ++n;
                runLen = n;
            } else {
                staples.removeIf([this](TBlockStaple* st) { return st->FXPos + R.left() - V.StapleOffset > X; });
            }
        }

        ExtractAnsiPart();
        int endCol = col;
        const QString text = DisplayText(idx, runLen, endCol);
        const QSize ext = Extent(text);
        const int width = ext.width();

        switch (op) {
        case ptDrawing:
            DrawRun(text, ext);
            DrawRunBorders(partStart + idx, partStart + idx + runLen, QRect(X, Y, width, h), false);
            DrawRunMarkers(false, width);
            DrawRunStaples(false, width);
            if (own && V.NonPrinted && V.NonPrinted->Visible())
                DrawNonPrinted(false);
            if (V.OnDrawToken)
                V.OnDrawToken(QRect(X, Y, width, h), TCaretPos{partOfs + idx, line}, runLen);
            break;
        case ptLineHeight:
            if (V.MonoFont && own && !wordWrap && !V.Options.testFlag(soVariableHorzScrollBar)) {
                h = V.DefExt.height();
                X += width;
                idx = count;  // straight to the end of the line
                return true;
            }
            GrowHeight();
            break;
        case ptMouseToText:
            if (inRtl && param.x() < rtlX + rtlWidth && param.y() < Y + h) {
                result.rx() += rtlRuns[rtlCur].first + RightToLeftHit(param.x());
                return false;
            }
            if (param.x() < X + width && param.y() < Y + h) {
                result.rx() += idx + NearestLength(param.x());
                return false;
            }
            break;
        case ptTextToMouse: {
            if (inRtl && param.x() >= rtlRuns[rtlCur].first && param.x() < rtlRuns[rtlCur].second) {
                result = QPoint(RightToLeftCaretX(param.x()), Y);
                return false;
            }
            const int runEnd = idx + runLen;
            if (param.x() == runEnd) {
                const bool lastSubLine = subLine >= li.LineCount() - 1;
                const bool atBreak = wordWrap && li.GetWordBreak(subLine).Value() - partOfs == param.x();
                result = lastSubLine || !atBreak ? QPoint(X + width, Y) : QPoint(R.left(), Y + li.GetHeights(subLine));
                return false;
            }
            if (param.x() >= idx && param.x() < runEnd) {
                int c = col;
                result = QPoint(X + Extent(DisplayText(idx, param.x() - idx, c)).width(), Y);
                return false;
            }
            break;
        }
        default:
            break;
        }

        X += width;
        if (op == ptDrawing && !wordWrap && clip && clip->x() + clip->width() < X) {
            const int pos = partStart + idx + runLen;
            DrawRunBorders(pos, pos, QRect(X, Y, 0, h), true);
            return false;
        }
        if (op == ptDrawing && !staples.isEmpty() && !IsSpaceChar(Ch(idx)))
            staples.clear();
        AdvanceTo(endCol);
        return true;
    }

    // Of the two run prefixes whose right edges lie around Px, the length of the nearer
    // (the shorter on a tie).
    int NearestLength(int Px) const
    {
        int k = 0;
        int left = X;
        while (k < runLen) {
            int c = col;
            const int next = X + Extent(DisplayText(idx, k + 1, c)).width();
            if (next > Px)
                return Px - left <= next - Px ? k : k + 1;
            left = next;
            ++k;
        }
        return k;
    }

    // A run starting at the stored break of the current sub-line: that sub-line ends.
    bool EndDisplayedSubLine()
    {
        switch (op) {
        case ptMouseToText:
            if (param.y() < Y + h) {
                result.rx() += idx - 1;
                return false;
            }
            break;
        case ptTestOverCollapsed:
        case ptTestOverImage:
            if (param.y() < Y + h)
                return false;
            break;
        case ptDrawing:
            StyleRun(idx, true);
            if (selVisible && idx > selStartCol && idx < selEndCol)
                ApplySelection();
            PutStyle();
            FillBackgroundArea(QRect(X, Y, RightEdge() - X, h));
            DrawRunBorders(partStart + idx, partStart + idx, QRect(X, Y, RightEdge() - X, h), true);
            if (clip && clip->y() + clip->height() < Y + h)
                return false;
            if (param.y() >= 0 && param.y() == subLine)
                return false;
            break;
        default:
            break;
        }
        X = R.left();
        Y += li.GetHeights(subLine);
        ++subLine;
        h = li.GetHeights(subLine);
        SubLineStart();
        staples.clear();
        return true;
    }

    // --- the end of the line

    // Where a column block's edge at logical column LogCol lies past the text's end, Blanks
    // blank cells after it. The block keeps to the columns the ruler counts, whole cells
    // from the line's left: the text before it is drawn in its styles' fonts, narrower or
    // wider than whole cells, and counting blanks from its end would leave the edge
    // ragged from line to line. A line not laid out from its left edge (another
    // alignment, a wrapped line's later sub-lines) counts blanks from its text's end.
    int BlockEdgeX(int LogCol, int Blanks) const
    {
        const int fromTextEnd = X + Blanks * blankWidth;
        if (V.Alignment != taLeftJustify || subLine > 0)
            return fromTextEnd;
        const int cell = L.DefTextExt().width();
        return R.left() + (LogCol - ColumnAt(0)) * cell;
    }

    void EndOfLine()
    {
        pastEnd = true;
        entries.Clear();
        const int pos = partStart + count;

        if (!collapsedText.isEmpty()) {
            dynShown = false;
            StyleRun(count, false);
            TSyntaxFormat* mark = L.CollapseMarkStyle();
            L.ApplyStyle(L.FStyle, mark);
            if (mark)
                entries.Add(mark, pos, pos + 1, false);
            if (!columnSel && V.SelLength > 0 && pos >= V.SelStart && pos < V.SelStart + V.SelLength)
                ApplySelection();
            PutStyle();
            const QSize ext = Extent(collapsedText);
            switch (op) {
            case ptDrawing:
                DrawRunText(collapsedText, X, ext.width(), ext.height());
                DrawRunBorders(pos, pos + 1, QRect(X, Y, ext.width(), h), false);
                X += ext.width();
                extColor = clNone;
                break;
            case ptMouseToText:
                result.rx() += count;
                return;
            case ptTestOverCollapsed:
                result = param.x() >= X && param.x() < X + ext.width() ? QPoint(ext.width(), h) : QPoint(0, 0);
                return;
            case ptLineHeight:
                GrowHeight();
                X += ext.width();
                break;
            default:
                break;
            }
        }

        StyleRun(count, false);
        blankWidth = L.HasWindow() ? canvas.TextExtent(u" ").width() : 0;
        if (blankWidth <= 0)
            blankWidth = 16;
        int fillStart = X;

        // The column block's fill puts the selection on the canvas: the line's end is
        // styled again after it. Otherwise the style put above still stands.
        const bool blockFilled = op == ptDrawing && columnSel && count < selEndCol;
        if (blockFilled) {
            int at = count;
            if (selStartCol >= at) {
                const int w = std::max(0, BlockEdgeX(V.Block.left(), selStartCol - at) - fillStart);
                FillBackgroundArea(QRect(fillStart, Y, w, h));
                fillStart += w;
                at = selStartCol;
            }
            if (at < selEndCol) {
                const TTextStyle keep = L.FStyle;
                ApplySelection();
                PutStyle();
                const int w = std::max(0, BlockEdgeX(V.Block.right(), selEndCol - at) - fillStart);
                FillBackgroundArea(QRect(fillStart, Y, w, h));
                fillStart += w;
                L.FStyle = keep;
            }
        }

        if (blockFilled)
            StyleRun(count, false);
        if (count < selEndCol && !columnSel && selVisible) {
            const bool keepToText =
                V.OptionsEx.testFlag(soNormalSelToLineEnd) && (V.SelectMode == msNone || V.SelectMode == msNormal);
            if (!keepToText) {
                ApplySelection();
                PutStyle();
            }
        }

        switch (op) {
        case ptDrawing:
            FillBackgroundArea(QRect(fillStart, Y, RightEdge() - fillStart, h));
            DrawRunBorders(pos, pos + 2, QRect(fillStart, Y, RightEdge() - fillStart, h), true);
            DrawRunMarkers(true, 0);
            DrawRunStaples(true, 0);
            for (TecCustomEmbeddedObject* obj : objects)
                LayOutObject(obj, true);
            if (own && V.NonPrinted && V.NonPrinted->Visible())
                DrawNonPrinted(true);
            break;
        case ptLineHeight: {
            for (TecCustomEmbeddedObject* obj : objects)
                LayOutObject(obj, true);
            bool hidden;
            if (count > 0) {
                hidden = subLine == 0 && h == 0;
            } else {
                hidden = L.FHiddenStyle;
                if (!hidden && !fixedHeight)
                    h = std::max(h, FontHeight());  // objects on an empty line keep their height
            }
            li.SetHiddenByStyle(hidden);
            if (recordStops)
                li.MakeRunStops(stopsKey).tallest = h;
            // A hidden line takes no room: the spacing of shown lines is not added to it.
            if (!hidden) {
                h = Spaced(h, (subLine == 0 ? V.LineSpacingBefore : 0) + V.LineSpacingAfter + V.LineSpacing);
            }
            li.SetHeights(subLine, h);
            li.SetWidths(subLine, X - R.left());
            li.TruncateWordBreaks(subLine);
            break;
        }
        case ptMouseToText:
            result.rx() += count;
            for (TecCustomEmbeddedObject* obj : objects)
                if (!LayOutObject(obj, true))
                    return;
            result.rx() += std::max(0, param.x() - X) / blankWidth;
            break;
        case ptTextToMouse:
            for (TecCustomEmbeddedObject* obj : objects)
                LayOutObject(obj, true);
            result = QPoint(std::max(0, param.x() - count) * blankWidth + X, Y);
            break;
        case ptTestOverImage:
            for (TecCustomEmbeddedObject* obj : objects)
                if (!LayOutObject(obj, true))
                    return;
            break;
        default:
            break;
        }
    }

    QPoint Run(int FromPos, int ToPos)
    {
        SetUp(FromPos, ToPos);
        SubLineStart();
        while (idx < count)
            if (!RunStep())
                return result;
        // A right-to-left run at the end of the line ends where it was measured to.
        if (rtlOpen && rtlCur < rtlRuns.size() && idx >= rtlRuns[rtlCur].second && op != ptLineHeight)
            X = rtlX + rtlWidth;
        EndOfLine();
        return result;
    }
};

QPoint TLineLayout::ProcessLine(TCanvas& Canvas, TLineInfo& LineInfo, int Line, TProcessLineOper ProcType,
                                const QRect& R, QPoint Param, int FromPos, int ToPos)
{
    const QPoint initial(ProcType == ptTestOverImage ? -1 : 0, 0);
    if (!FView.Lines || Line < 0 || Line >= FView.Lines->Count() || !HasWindow())
        return initial;
    Walk walk(*this, Canvas, LineInfo, Line, ProcType, R, Param);
    walk.result = initial;
    struct CountWalked {
        const Walk& walk;
        ~CountWalked() { walkedChars.fetch_add(walk.walked, std::memory_order_relaxed); }
    } count{walk};
    if (ProcType == ptDrawing)
        return walk.Run(FromPos, ToPos);
    // Drawing hands control to callbacks and objects; measuring does not. What a measuring
    // walk keeps of the style list holds for that walk alone.
    ForgetKept();
    const QScopedValueRollback measuring(FMeasuringWalks, FMeasuringWalks + 1);
    return walk.Run(FromPos, ToPos);
}

void TLineLayout::RunMeasuringWalk(const std::function<void()>& Walk)
{
    ForgetKept();
    const QScopedValueRollback measuring(FMeasuringWalks, FMeasuringWalks + 1);
    Walk();
    ForgetKept();
}

QSize TLineLayout::DefTextExt() const
{
    if (FKeptDefExt)
        return *FKeptDefExt;
    if (FView.MonoFont) {
        if (FKeepDefExt)
            FKeptDefExt = FView.DefExt;
        return FView.DefExt;
    }
    TTextStyle style;
    style.PixelsPerInch = FView.ScreenPixelsPerInch;
    const TSyntAnalyzer* lexer = FView.SyntObj ? FView.SyntObj->Owner() : nullptr;
    if (lexer && lexer->DefStyle())
        style.SetFont(*lexer->DefStyle()->Font());
    else if (FView.Font)
        style.SetFont(*FView.Font);
    TTextMetric metric;
    if (FView.OwnCanvas) {
        FView.OwnCanvas->Save();
        FView.OwnCanvas->SetFont(style.Font);
        metric = FView.OwnCanvas->TextMetrics();
        FView.OwnCanvas->Restore();
    } else {
        metric = MetricsCanvas(style.Font).TextMetrics();
    }
    QSize size(metric.AveCharWidth, metric.Height);
    if (FView.Zoom != 100)
        size = QSize(int(std::lround(double(size.width()) * FView.Zoom / 100)),
                     int(std::lround(double(size.height()) * FView.Zoom / 100)));
    if (size.width() == 0)
        throw Exception(QStringLiteral("Internal error: DefTextExt.cx = 0"));
    if (FKeepDefExt)
        FKeptDefExt = size;
    return size;
}

int TLineLayout::CurrentFontHeight(const TCanvas& Canvas) const
{
    if (!HasWindow())
        return DefTextExt().height();
    if (FView.MonoFont && &Canvas == FView.OwnCanvas)
        return FView.DefExt.height();
    return Canvas.TextExtent(u"W").height();
}

QString TLineLayout::CollapsedTextOfLine(int Line, int& Pos) const
{
    Pos = 0;
    if (FView.CollapseStyle == csLineSeparator || !FView.Collapsed || !FView.Lines)
        return QString();
    const TCollapsedRange* range = FView.Collapsed->GetCollapsed(TextLine(Line));
    if (!range)
        return QString();
    if (FView.CollapseStyle == csEndEllipsis) {
        Pos = FView.Lines->LineIndex(Line) - 1 + FView.Lines->LineLength(Line);
        return QStringLiteral("...");
    }
    Pos = range->StartPos().Value();
    if (!range->ColText().isEmpty())
        return range->ColText();
    return FView.CollapseStyle == csRegionName ? QStringLiteral("...") : QString();
}

QList<TBlockStaple*> TLineLayout::GetLineStaples(int Line) const
{
    QList<TBlockStaple*> list;
    if (FView.SyntObj)
        FView.SyntObj->GetStaples(Line, list);
    return list;
}

std::vector<TMarker*> TLineLayout::GetLineMarkers(int Line, int FromPos, int ToPos) const
{
    std::vector<TMarker*> list;
    const bool floating = FView.Options.testFlag(soFloatMarkers);
    for (TMarker* marker : FView.Markers) {
        const bool match = floating ? marker->Position().Value() >= FromPos && marker->Position().Value() <= ToPos
                                    : marker->CaretPos().Y == Line;
        if (match)
            list.push_back(marker);
    }
    return list;
}
