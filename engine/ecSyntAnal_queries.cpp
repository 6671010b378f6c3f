/*
 * Answers what a painter or editor asks about one position or line: the styles there, folds,
 * separator lines, staples and the ranges lit up by the caret. Queries on the installed
 * collections turn the current position into an old one, search, and turn the hits back before
 * handing them out; those about a whole line get their stretch from OldLineStretch. Lookups of
 * tokens and text ranges index the live lists directly. SetCurPos leaves its result in
 * FCurDynamic, which the style and line highlight queries read through IsDynoActive, so it has to
 * run before a paint that should show a new caret position.
 */
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"

#include <algorithm>

// Every query runs on the user-interface thread without the lock: it reads the tokens and
// text ranges, which only this thread changes, and the installed collections, which the
// finishing pass never touches. The collections hold positions from the last finished
// pass; FChanges maps them to and from the current text.

namespace {

// The cast is unchecked: the caller must name the type held by the collection the range came from.
template <typename T>
T* As(TRange* Range)
{
    return static_cast<T*>(Range);
}

}  // namespace

// ---- token and range styles ----

int TClientSyntAnalyzer::GetTokenStyle(int Pos, TStyleEntries& StlList)
{
    // The answer is the position to ask about next: the start of a token still ahead, the end of
    // the token covering Pos, or -1 when nothing follows. A style is added only in the covering
    // case.
    const int count = TagCount();
    int t;
    // A painter usually asks at the position it was last given, so the remembered token or its
    // successor answers without a search. With a cached token 5 to 9, a question at 9 takes the
    // next index. The index may be stale after the list shrank, hence the range check, and its
    // positions are compared anew each time.
    if (FNextTokIndex >= 0 && FNextTokIndex < count) {
        const TSyntToken& cached = FTagList[FNextTokIndex];
        if (cached.StartPos() == Pos)
            t = FNextTokIndex;
        else if (cached.EndPos() == Pos)
            t = FNextTokIndex + 1 < count ? FNextTokIndex + 1 : -1;
        else
            t = FTagList.NextAt(Pos);
    } else {
        t = FTagList.NextAt(Pos);
    }
    // A -1 is stored too and makes the next call search again.
    FNextTokIndex = t;

    int result = -1;
    if (t != -1) {
        const TSyntToken& token = FTagList[t];
        if (token.StartPos() > Pos)
            return token.StartPos();
        if (TSyntaxFormat* style = token.Style())
            StlList.Add(style, token.StartPos(), token.EndPos(), false);
        return token.EndPos();
    }
    if (FSavedTags.IsEmpty())
        return result;

    // Past the tokens parsed since the edit: the tokens from before it, moved by the
    // edits, paint until the parse catches up.
    const int old = FChanges.CurToOld(Pos);
    int s = FSavedTags.NextAt(old);
    if (s == -1)
        return -1;
    // Saved tokens that the edits moved or squeezed to end at or before Pos have nothing left to
    // paint here; returning such an end would not move the painter on.
    while (s < FSavedTags.Count() && FChanges.OldToCur(FSavedTags[s].EndPos()) <= Pos)
        ++s;
    if (s >= FSavedTags.Count())
        return -1;
    const TSyntToken& saved = FSavedTags[s];
    const int b = FChanges.OldToCur(saved.StartPos());
    const int e = FChanges.OldToCur(saved.EndPos());
    // Whether the token lies ahead is decided in old positions, while the answer is given in
    // current ones.
    if (saved.StartPos() > old)
        return b;
    if (TSyntaxFormat* style = saved.Style())
        StlList.Add(style, b, e, false);
    return e;
}

// A style with sfOutOfRange works the other way round: it shows while its range is not among the
// active ones. Without the flag it shows while the range is active.
bool TClientSyntAnalyzer::IsDynoActive(const TStyledRange* Range) const
{
    const bool active = FCurDynamic.contains(Range->FRange);
    const bool outOfRange = Range->FFlags & TStyledRange::sfOutOfRange;
    return active != outOfRange;
}

// Adds the styles of the ranges covering Pos and returns the next position where the set may
// change, or -1 if there is none. With UseDyno off, styles tied to a text range are left out.
int TClientSyntAnalyzer::GetRangeStyles(int Pos, TStyleEntries& StlList, bool UseDyno)
{
    if (!FRangeStyles)
        return -1;
    // The member list is reused as scratch space, so its content holds only until the next call.
    QList<TRange*>& found = FRangesAtPos;
    found.clear();
    const int next = FRangeStyles->GetRangesAtPos(found, FChanges.CurToOld(Pos));
    int result = next == -1 ? -1 : FChanges.OldToCur(next);
    // A painter steps to the answer: it must lie ahead even where an edit squeezed the
    // old stretch to nothing.
    if (result != -1 && result <= Pos)
        result = Pos + 1;
    for (TRange* r : found) {
        const auto* styled = As<TStyledRange>(r);
        // Whole-line styles are left to GetLineHighlight.
        if (styled->FFlags & TStyledRange::sfLineHighlight)
            continue;
        const int start = FChanges.OldToCur(styled->StartPos());
        const int end = FChanges.OldToCur(styled->EndPos());
        // The search ran on old positions; after mapping, an edit may have left the range beside
        // Pos, so it is tested again as a half-open stretch.
        if (start > Pos || end <= Pos)
            continue;
        if (!styled->FRange)
            StlList.Add(styled->Style(), start, end, false);
        else if (UseDyno && IsDynoActive(styled))
            StlList.Add(styled->Style(), start, end, true);
    }
    return result;
}

// Gives the line, counted from 0, as a half-open stretch S to E of old positions. LineIndex is
// 1-based, hence the minus one: an index of 11 with a space of 6 is the current stretch 10 to 16,
// before mapping. On false, S and E are not set.
bool TClientSyntAnalyzer::OldLineStretch(int Line, int& S, int& E) const
{
    const TSyntMemoStrings* store = TextSource();
    if (!store || Line < 0 || Line >= store->Count())
        return false;
    const int start = store->LineIndex(Line) - 1;
    S = FChanges.CurToOld(start);
    E = FChanges.CurToOld(start + store->LineSpace(Line));
    return true;
}

// The three results are written only when a range applies, so the caller must fill in its defaults
// first. Where several apply, the one visited last wins.
void TClientSyntAnalyzer::GetLineHighlight(int Line, bool& InvSel, TColor& bgColor, TColor& frColor, bool UseDyno)
{
    int s, e;
    // Most lexers highlight no whole lines: a line of megabytes is not searched for them.
    if (!FRangeStyles || !FLineHighlights || !OldLineStretch(Line, s, e))
        return;
    FRangeStyles->ForEachRangeAtRange(s, e, [&](TRange* r) {
        const auto* styled = As<TStyledRange>(r);
        TSyntaxFormat* style = styled->Style();
        if (!(styled->FFlags & TStyledRange::sfLineHighlight) || !style || !style->Enabled())
            return;
        if (styled->FRange && !(UseDyno && IsDynoActive(styled)))
            return;
        InvSel = styled->FFlags & TStyledRange::sfInvertColors;
        // A colour of clNone keeps whatever the caller or an earlier range put there.
        if (style->BgColor() != clNone)
            bgColor = style->BgColor();
        if (style->FormatType() != ftBackGround && style->Font()->Color() != clNone)
            frColor = style->Font()->Color();
    });
}

// ---- folding ----

int TClientSyntAnalyzer::GetLineState(int Line)
{
    // Returns 0 if a fold opens on the line, -1 if one ends, -2 if the line is inside one, -3 if
    // none concerns it. For a line stretching from 10 to 16, a fold 12 to 40 gives 0, one from 3
    // to 12 gives -1, and one from 3 to 40 gives -2. When several hold, opening beats ending and
    // ending beats inside.
    int s, e;
    if (!FCollapsables || !OldLineStretch(Line, s, e))
        return -3;
    // Only ranges that reach out of the line tell anything here.
    bool opensHere = false;
    bool endsHere = false;
    bool inside = false;
    FCollapsables->ForEachEdgeRange(s, e, [&](const TRange* r) {
        if (r->StartPos() >= s)
            opensHere = opensHere || r->EndPos() >= e;
        else if (r->EndPos() < e)
            endsHere = true;
        else
            inside = true;
    });
    return opensHere ? 0 : endsHere ? -1 : inside ? -2 : -3;
}

TTextRange* TClientSyntAnalyzer::GetRangeAtLine(int Line)
{
    int s, e;
    if (!FCollapsables || !OldLineStretch(Line, s, e))
        return nullptr;
    TTextRange* found = nullptr;
    FCollapsables->ForEachEdgeRange(s, e, [&](TRange* r) {
        const auto* fold = As<TCollapsibleRange>(r);
        // Only a fold that starts on this line and reaches its end counts, and the first one found
        // is kept. FSource is an index recorded by an earlier pass, so it is checked against the
        // present list.
        if (found || fold->StartPos() < s || fold->EndPos() < e || fold->FSource < 0 || fold->FSource >= RangeCount())
            return;
        TTextRange* range = Ranges(fold->FSource);
        // Range indexes move with edits: the range must still be the one folded here.
        if (range->StartIdx() >= 0 && range->StartIdx() < TagCount() &&
            Tags(range->StartIdx()).StartPos() == FChanges.OldToCur(fold->StartPos()))
            found = range;
    });
    return found;
}

TTextRange* TClientSyntAnalyzer::GetNearestColRange(int Pos)
{
    if (!FCollapsables)
        return nullptr;
    QList<TRange*> found;
    FCollapsables->GetRangesAtPos(found, FChanges.CurToOld(Pos));
    // Walks from the last range reported to the first and skips those whose source index has
    // dropped out of the list.
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const auto* fold = As<TCollapsibleRange>(found[i]);
        if (fold->FSource >= 0 && fold->FSource < RangeCount())
            return Ranges(fold->FSource);
    }
    return nullptr;
}

// ---- separator lines and staples ----

TLineBreakRange* TClientSyntAnalyzer::GetLineBreak(int Line)
{
    if (!FLineBreakRanges)
        return nullptr;
    int s, e;
    QList<TRange*> found;
    // A separator drawn above its range belongs to the line the range starts on, and it takes
    // precedence over one left by the line before.
    if (OldLineStretch(Line, s, e)) {
        FLineBreakRanges->GetRangesAtRange(found, s, e);
        for (qsizetype i = found.size() - 1; i >= 0; --i) {
            auto* lb = As<TLineBreakRange>(found[i]);
            if (lb->StartPos() >= s && lb->StartPos() < e && lb->FRule && lb->FRule->LinePos() == lbTop)
                return lb;
        }
    }
    found.clear();
    if (OldLineStretch(Line - 1, s, e)) {
        FLineBreakRanges->GetRangesAtRange(found, s, e);
        for (qsizetype i = found.size() - 1; i >= 0; --i) {
            auto* lb = As<TLineBreakRange>(found[i]);
            if (lb->EndPos() < e && lb->FRule && lb->FRule->LinePos() == lbBottom)
                return lb;
        }
    }
    return nullptr;
}

// Appends to List without clearing it.
void TClientSyntAnalyzer::GetStaples(int Line, QList<TBlockStaple*>& List)
{
    int s, e;
    if (!FStaples || !OldLineStretch(Line, s, e))
        return;
    QList<TRange*> found;
    FStaples->GetRangesAtRange(found, s, e);
    for (TRange* r : found)
        List.append(As<TBlockStaple>(r));
}

// The ends are mapped at the time of the call, so the lines follow edits made since the last pass.
// Without a staple or a text, both results stay untouched.
void TClientSyntAnalyzer::GetStapleLines(const TBlockStaple* Staple, int& sLine, int& eLine) const
{
    const TSyntMemoStrings* store = TextSource();
    if (!Staple || !store)
        return;
    sLine = store->StrToCaret(FChanges.OldToCur(Staple->StartPos())).Y;
    eLine = store->StrToCaret(FChanges.OldToCur(Staple->EndPos())).Y;
}

void TClientSyntAnalyzer::ResetStaples()
{
    if (!FStaples)
        return;
    for (int l = 0; l < FStaples->LevelCount(); ++l) {
        TRangeList* level = FStaples->Levels(l);
        for (int i = 0; i < level->Count(); ++i)
            As<TBlockStaple>(level->Items(i))->FXPos = -1;
    }
}

// ---- dynamic highlighting ----

bool TClientSyntAnalyzer::SetCurPos(int Pos, bool OutOfLine)
{
    // The caret is remembered for RefreshDynamic. The answer is true only when the set of active
    // ranges changed.
    FDynCurPos = Pos;
    FDynOut = OutOfLine;
    QList<TRange*> zones;
    const int old = FChanges.CurToOld(Pos);
    if (FDynoConditions)
        FDynoConditions->GetRangesAtPos(zones, old);
    // Zones always contain the position they are found at, so this drops nothing today;
    // it keeps a caret past the end of its line out of a zone that would end there.
    if (OutOfLine)
        zones.removeIf([old](const TRange* z) { return z->EndPos() <= old; });
    QList<TTextRange*> active;
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const auto* zone = As<TDynoRange>(zones[i]);
        // Of nested zones with the same rule only the last in the list stays active: three zones
        // of one rule leave one range. Zones without a rule are all kept.
        if (zone->FRule) {
            bool deeper = false;
            for (qsizetype j = i + 1; j < zones.size() && !deeper; ++j)
                deeper = As<TDynoRange>(zones[j])->FRule == zone->FRule;
            if (deeper)
                continue;
        }
        active.append(zone->FRange);
    }
    // Compared item by item: QList's own comparison hands a null array to memcmp when
    // both lists are empty.
    if (active.size() == FCurDynamic.size() && std::equal(active.cbegin(), active.cend(), FCurDynamic.cbegin()))
        return false;
    FCurDynamic = active;
    return true;
}

// Works out the active ranges again for a caret that has not moved, for use when the zones or the
// text changed under it.
void TClientSyntAnalyzer::RefreshDynamic() { SetCurPos(FDynCurPos, FDynOut); }

// ---- ranges and tokens by position ----

QPoint TClientSyntAnalyzer::GetRangeBound(const TTextRange* Range) const
{
    // The point holds the start in x and the end in y. An open range gives its start twice, and a
    // range whose start token is not in the list gives -1 for both.
    if (!Range || Range->StartIdx() < 0 || Range->StartIdx() >= TagCount())
        return QPoint(-1, -1);
    const int x = Tags(Range->StartIdx()).StartPos();
    const bool closed = Range->IsClosed() && Range->EndIdx() < TagCount();
    return QPoint(x, closed ? Tags(Range->EndIdx()).EndPos() : x);
}

QPoint TClientSyntAnalyzer::GetColRangeBound(TTextRange* Range)
{
    if (!Range)
        return QPoint(-1, -1);
    int s = Range->StartIdx();
    int e = Range->EndIdx();
    if (TSyntAnalyzer* lexer = Owner(); lexer && lexer->OnGetCollapseRange)
        lexer->OnGetCollapseRange(this, Range, s, e);
    // The indexes are checked after the handler has run, since what it leaves in them is what gets
    // used.
    if (s < 0 || s >= TagCount())
        return QPoint(-1, -1);
    const int x = Tags(s).StartPos();
    return QPoint(x, e >= 0 && e < TagCount() ? Tags(e).EndPos() : x);
}

// Finds a range only if it starts exactly at APos.
int TClientSyntAnalyzer::RangeIdxAtPos(int APos) const
{
    const int i = FRanges.PriorAt(APos);
    return i >= 0 && Ranges(i)->StartPos() == APos ? i : -1;
}

TTextRange* TClientSyntAnalyzer::RangeAtPos(int APos) const
{
    const int i = RangeIdxAtPos(APos);
    return i == -1 ? nullptr : Ranges(i);
}

int TClientSyntAnalyzer::NearestRangeIdxAtPos(int APos) const
{
    // Goes back from the last range starting no later than APos to the first closed one that
    // reaches it. The end counts as reached: a range 5 to 20 is found at 20. Open ranges are
    // passed over.
    for (int i = FRanges.PriorAt(APos); i >= 0; --i) {
        const TTextRange* r = Ranges(i);
        if (r->IsClosed() && r->EndIdx() < TagCount() && Tags(r->EndIdx()).EndPos() >= APos)
            return i;
    }
    return -1;
}

TTextRange* TClientSyntAnalyzer::NearestRangeAtPos(int APos) const
{
    const int i = NearestRangeIdxAtPos(APos);
    return i == -1 ? nullptr : Ranges(i);
}

TCaretPos TClientSyntAnalyzer::GetTagPos(int Index) const
{
    const TSyntMemoStrings* store = TextSource();
    if (!store || Index < 0 || Index >= TagCount())
        return TCaretPos{-1, -1};
    TCaretPos result;
    result.Y = store->StrToCaret(Tags(Index).StartPos()).Y;
    const int lineStart = store->LineIndex(result.Y) - 1;
    // X counts the earlier tokens that reach into the line, including one that began on a line
    // above. With the line starting at 10, earlier tokens ending at 8, 14 and 20 add two.
    for (int j = Index - 1; j >= 0 && Tags(j).EndPos() > lineStart; --j)
        ++result.X;
    return result;
}
