// The style list of a position and the steps that lay its styles on a run.
#include "editor/ecDefaultStyles.h"
#include "editor/ecLineLayout.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Canvas.h"
#include "platform/Font.h"

TLineLayout::TLineLayout(const TLayoutView& View) : FView(View) {}

namespace {

TSyntAnalyzer* LexerOf(const TLayoutView& View)
{
    return View.SyntObj ? View.SyntObj->Owner() : nullptr;
}

// The font of a new editor, for views that name none.
const TFont& DefaultFont()
{
    // Built on first use and kept for the life of the program, so the reference stays good even
    // while other statics are destroyed.
    static const TFont* font = [] {
        auto* f = new TFont;
        f->SetName(QStringLiteral("Courier New"));
        f->SetSize(10);
        return f;
    }();
    return *font;
}

}  // namespace

// The view's override comes first, then the style of the lexer, then the editor's default. The
// answer is null when none of them is there.
TSyntaxFormat* TLineLayout::SelectionStyle() const
{
    if (FView.SelectionOverride)
        return FView.SelectionOverride;
    if (TSyntAnalyzer* lexer = LexerOf(FView); lexer && lexer->MarkedBlock())
        return lexer->MarkedBlock();
    return FView.DefaultStyles ? FView.DefaultStyles->SelectioMark() : nullptr;
}

// A style set in the lexer goes before the editor's default; the search and collapse marks below
// are chosen the same way.
TSyntaxFormat* TLineLayout::CurrentLineStyle() const
{
    if (TSyntAnalyzer* lexer = LexerOf(FView); lexer && lexer->CurrentLine())
        return lexer->CurrentLine();
    return FView.DefaultStyles ? FView.DefaultStyles->CurrentLine() : nullptr;
}

TSyntaxFormat* TLineLayout::SearchMarkStyle() const
{
    if (TSyntAnalyzer* lexer = LexerOf(FView); lexer && lexer->SearchMatch())
        return lexer->SearchMatch();
    return FView.DefaultStyles ? FView.DefaultStyles->SearchMark() : nullptr;
}

TSyntaxFormat* TLineLayout::CollapseMarkStyle() const
{
    if (TSyntAnalyzer* lexer = LexerOf(FView); lexer && lexer->CollapseStyle())
        return lexer->CollapseStyle();
    return FView.DefaultStyles ? FView.DefaultStyles->CollapseMark() : nullptr;
}

// Adds the kept entries in their old order, as the source did, because the order decides which
// style is laid over which.
int TLineLayout::KeptAnswer::Repeat(TStyleEntries& List) const
{
    for (const Entry& e : entries)
        List.Add(e.style, e.start, e.end, e.dynamic);
    return next;
}

// Copies the answer a source has just given. Entries before First came from other sources and
// would be added twice if they were kept too. At CurPos 10, a Next of 25 or -1 makes a valid
// answer, while 10 or 7 does not.
void TLineLayout::KeptAnswer::Keep(int CurPos, int Next, const TStyleEntries& List, int First)
{
    // An answer that names no offset ahead holds for CurPos alone.
    valid = Next == -1 || Next > CurPos;
    from = CurPos;
    next = Next;
    entries.clear();
    for (int i = First; i < List.Count(); ++i) {
        const TStyleEntry* e = List.Items(i);
        entries.push_back({e->Style(), e->StartPos(), e->EndPos(), e->IsDynoStyle()});
    }
}

template <class Ask>
int TLineLayout::KeptOrAsked(KeptAnswer& Kept, int CurPos, TStyleEntries& List, Ask&& AskSource)
{
    // Outside a measuring walk the source is asked each time, and the kept answer is neither read
    // nor changed.
    if (!MeasuringWalk())
        return AskSource();
    if (Kept.Holds(CurPos))
        return Kept.entries.empty() ? Kept.next : Kept.Repeat(List);
    const int first = List.Count();
    const int next = AskSource();
    Kept.Keep(CurPos, next, List, first);
    return next;
}

// Has to run once a source might answer differently, since a valid answer is repeated without
// asking. The old entries stay in place until Keep replaces them.
void TLineLayout::ForgetKept()
{
    FKeptRanges.valid = false;
    FKeptUserRanges.valid = false;
    FKeptSyncEdit.valid = false;
}

// Adds the styles that hold at CurPos to List and answers the next offset where the styles may
// change, at most the end of the text. List is only added to, so it should come in empty. The
// order of the sources matters: within one pass of ApplyStyleEntries, later entries are laid over
// earlier ones.
int TLineLayout::GetStyleList(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine)
{
    const int textLength = FView.Lines ? FView.Lines->TextLength() : 0;
    int nextPos = textLength;
    // Keeps the nearest offset ahead: from 100, the answers 140, 120 and -1 leave 120. Anything at
    // or before CurPos is ignored, so no source can send a walk backwards.
    auto bound = [&](int p) {
        if (p > CurPos && p < nextPos)
            nextPos = p;
    };

    if (FView.SyntObj) {
        if (Flags & slRangeStyles)
            bound(RangeStylesAt(CurPos, List, (Flags & slDynamicRanges) != 0));
        if (Flags & slTokenStyle)
            bound(FView.SyntObj->GetTokenStyle(CurPos, List));
    }
    if ((Flags & slUserRanges) && FView.UserRanges)
        bound(KeptOrAsked(FKeptUserRanges, CurPos, List,
                          [&] { return FView.UserRanges->GetRangeStyles(TextPos(CurPos), List); }));
    if ((Flags & slStyleEntryEvent) && FView.OnGetStyleEntry) {
        // Stays -1, and so sets no bound, when the handler does not touch it.
        int p = -1;
        FView.OnGetStyleEntry(CurPos, List, p);
        bound(p);
    }
    if ((Flags & slSearchMarks) && FView.SearchMarks) {
        // The marks are sorted and apart, so the one at or after CurPos is found by search.
        const int index = FView.SearchMarks->NextAt(CurPos);
        if (index >= 0) {
            const auto* mark = static_cast<const TRange*>(FView.SearchMarks->Items(index));
            if (mark->StartPos() <= CurPos) {
                List.Add(SearchMarkStyle(), mark->StartPos(), mark->EndPos(), true);
                bound(mark->EndPos());
            } else {
                // A mark further on adds no style yet, but the run must end where it starts, or
                // the mark's first characters would be drawn without it.
                bound(mark->StartPos());
            }
        }
    }
    for (IecExternalFormatter* formatter : FView.Formatters)
        if (formatter)
            bound(formatter->GetStyleEntries(CurPos, List));
    if (FView.SyncEditStyles)
        bound(KeptOrAsked(FKeptSyncEdit, CurPos, List, [&] { return FView.SyncEditStyles(CurPos, List); }));

    if (IncludeLine && FView.Lines) {
        const int line = FView.Lines->StrToCaret(CurPos).Y;
        const int lineStart = FView.Lines->LineIndex(line) - 1;
        // The last line has no following line to ask, so it reaches to the end of the text.
        const int nextStart = line + 1 < FView.Lines->Count() ? FView.Lines->LineIndex(line + 1) - 1 : textLength;
        if (line == FView.CaretPos.Y) {
            if (TSyntaxFormat* style = CurrentLineStyle()) {
                List.Add(style, lineStart, nextStart, false);
                bound(nextStart);
            }
        }
        // Added after the current line's style, so on the caret's line this one is laid over it.
        if (FView.OnGetLineStyle) {
            TSyntaxFormat* style = nullptr;
            FView.OnGetLineStyle(line, style);
            if (style) {
                List.Add(style, lineStart, nextStart, false);
                bound(nextStart);
            }
        }
    }
    return nextPos;
}

// Works like KeptOrAsked, but a kept answer must also come from the same analysis and the same
// Dynamic setting, as either may give other ranges.
int TLineLayout::RangeStylesAt(int CurPos, TStyleEntries& List, bool Dynamic)
{
    TClientSyntAnalyzer* analysis = FView.SyntObj;
    // The ranges at a position hold up to the next offset the analysis answers, as long as
    // nothing changes (a measuring walk changes nothing) and its ranges are in step with
    // the text: with an edit since its last pass, positions are mapped, and a mapped
    // answer is asked afresh each time.
    const bool keep = MeasuringWalk() && analysis->Changes().Count() == 0;
    KeptRangeStyles& kept = FKeptRanges;
    if (keep && kept.analysis == analysis && kept.dynamic == Dynamic && kept.Holds(CurPos))
        return kept.entries.empty() ? kept.next : kept.Repeat(List);
    const int first = List.Count();
    const int next = analysis->GetRangeStyles(CurPos, List, Dynamic);
    // Cleared even when the new answer is not kept, so an answer from before an edit cannot be
    // repeated later.
    kept.valid = false;
    if (keep) {
        kept.Keep(CurPos, next, List, first);
        kept.analysis = analysis;
        kept.dynamic = Dynamic;
    }
    return next;
}

TTextStyle TLineLayout::BaseStyle(const TCanvas& Canvas, bool OwnCanvas) const
{
    TTextStyle style;
    style.PixelsPerInch = Canvas.PixelsPerInch();
    // Zoom scales pixel sizes on the editor's own canvas only; a page keeps its own scale.
    style.Zoom = OwnCanvas ? FView.Zoom : 100;
    style.SetFont(FView.Font ? *FView.Font : DefaultFont());
    style.BgColor = FView.Color;
    return style;
}

// Starts a run afresh: the view's font and colour, then the default style of the lexer found at
// Pos. The hidden flag and the vertical alignment are members that ApplyStyle sets, so without the
// reset they would carry over from the run before.
void TLineLayout::ResetCanvasStyle(TTextStyle& Style, int Pos)
{
    const TTextStyle keep = Style;
    Style.BgColor = FView.Color;
    Style.SetFont(FView.Font ? *FView.Font : DefaultFont());
    // Put back after SetFont, so the scale chosen in BaseStyle outlasts the change of font.
    Style.Zoom = keep.Zoom;
    Style.PixelsPerInch = keep.PixelsPerInch;
    FHiddenStyle = false;
    FVertAlignment = vaCenter;
    if (FView.SyntObj)
        if (TSyntAnalyzer* lexer = FView.SyntObj->AnalyzerAtPos(Pos); lexer && lexer->DefStyle())
            ApplyStyle(Style, lexer->DefStyle());
}

void TLineLayout::ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format)
{
    if (!Format || !Format->Enabled())
        return;
    const TFormatFlags flags = Format->FormatFlags();
    // A format without the flag leaves the earlier answer alone; one with it can also turn hiding
    // off again.
    if (flags.testFlag(ffHidden))
        FHiddenStyle = Format->Hidden();
    if ((Format->FormatType() == ftCustomFont || Format->FormatType() == ftFontAttr) && flags.testFlag(ffVertAlign))
        FVertAlignment = Format->VertAlignment();
    Format->ApplyTo(Style, !FView.MonoFont);
}

// Lays on only the entries whose dynamic flag equals Dynamic. The fixed pass has to come first,
// which puts dynamic styles on top whatever their place in List: a search mark covers the current
// line's style although GetStyleList adds it earlier.
void TLineLayout::ApplyStyleEntries(TTextStyle& Style, const TStyleEntries& List, bool Dynamic, bool OwnCanvas)
{
    for (int i = 0; i < List.Count(); ++i) {
        const TStyleEntry* entry = List.Items(i);
        if (entry->IsDynoStyle() == Dynamic)
            ApplyStyle(Style, entry->Style());
    }
    // Hidden text is brought back in the fixed pass alone, so a dynamic style that hides still
    // does. On a canvas other than the editor's own, hidden text stays hidden.
    if (Dynamic || !FHiddenStyle || !OwnCanvas || !FView.NonPrinted || !FView.NonPrinted->Visible())
        return;
    // Hidden text is shown while the non-printed marks are, set apart in their look.
    FHiddenStyle = false;
    if (FView.NonPrinted->UseFont()) {
        // The background laid on by the styles is kept, so a highlighted line stays highlighted
        // behind the text.
        const TColor keepBg = Style.BgColor;
        Style.SetFont(*FView.NonPrinted->Font());
        Style.BgColor = keepBg;
    } else if (FView.NonPrinted->Color() != clNone) {
        Style.FontColor = FView.NonPrinted->Color();
    }
}

// Sets the canvas up for the text at Pos and answers the offset up to which that look holds. The
// style is built up completely before it goes to the canvas: base, reset, fixed entries, dynamic
// entries.
int TLineLayout::PrepareCanvasAt(TCanvas& Canvas, int Pos)
{
    // Told by address. Any other canvas gets the slNoMarks styles and a zoom of 100.
    const bool own = &Canvas == FView.OwnCanvas;
    TStyleEntries list;
    int next = StyleListAt(Pos, list, own ? slAll : slNoMarks, true);
    // Turned into the end of the text, so the caller gets an offset it can walk to.
    if (next == -1)
        next = FView.Lines ? FView.Lines->TextLength() : 0;
    TTextStyle style = BaseStyle(Canvas, own);
    ResetCanvasStyle(style, Pos);
    ApplyStyleEntries(style, list, false, own);
    ApplyStyleEntries(style, list, true, own);
    style.ApplyTo(Canvas);
    return next;
}
