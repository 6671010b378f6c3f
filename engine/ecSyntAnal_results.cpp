#include "engine/ecSyntAnal_results.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils.h"
#include "platform/Exception.h"

#include <algorithm>
#include <array>
#include <bit>

TParserResults::TParserResults(TSyntAnalyzer* AOwner, TGetTextSource SrcProc, IecSyntClient* AClient)
    : TLexerClient(AOwner), FSrcProc(std::move(SrcProc)), FClient(AClient)
{
    if (!FSrcProc || !FSrcProc())
        throw Exception(QStringLiteral("Source procedure not passed from syntax server"));
    SetEnablingState(&FCurState);
    SetDirectTokens(&FTagList);
    SetNewestShare(&FNewestShare);
}

TParserResults::~TParserResults() = default;

TSyntMemoStrings* TParserResults::TextSource() const { return FSrcProc ? FSrcProc() : nullptr; }

QString TParserResults::GetTokenStr(int Index) const
{
    const TSyntToken& token = FTagList.Items(Index);
    const TSyntMemoStrings* store = TextSource();
    return store ? token.GetStr(store->Text()) : QString();
}

TSubLexerRange* TParserResults::SubLexerRanges(int Index) const
{
    if (Index < 0 || Index >= SubLexerRangeCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FSubLexerBlocks[size_t(Index)].get();
}

void TParserResults::Clear()
{
    FTagList.Clear();
    FSubLexerBlocks.clear();
    FRegionIndex.Clear();
    FStateChanges.clear();
    FUndo.clear();
    FKeepUndo = true;
    FRegionCloses.clear();
    FCurState = 0;
}

void TParserResults::Finished() { FFinished = true; }

// ---- rule enabling and parser state ----

void TParserResults::ApplyStates(const TRuleCollectionItem* Rule)
{
    int state = FCurState;
    if (Rule->StatesRemove() != 0)
        state &= ~Rule->StatesRemove();
    if (Rule->StatesAdd() != 0)
        state |= Rule->StatesAdd();
    if (state == FCurState)
        return;
    LogUndo({TUndoEntry::ukState, FStepCount, 0, FCurState});
    FCurState = state;
}

void TParserResults::TrimStateChanges()
{
    while (!FStateChanges.empty() && FStateChanges.back().TokenIndex >= TagCount())
        FStateChanges.pop_back();
    FCurState = FStateChanges.empty() ? 0 : FStateChanges.back().State;
}

int TParserResults::ParserStateAtPos(int TokenIndex) const
{
    const auto after = std::upper_bound(FStateChanges.begin(), FStateChanges.end(), TokenIndex,
                                        [](int index, const TStateRecord& r) { return index < r.TokenIndex; });
    return after == FStateChanges.begin() ? 0 : std::prev(after)->State;
}

int TParserResults::NextParsePos() const
{
    const int next = FTagList.IsEmpty() ? 1 : FTagList.Last().EndPos() + 1;
    return std::max(next, FLastAnalPos);
}

// ---- regions ----

void TParserResults::AppendRegion(std::unique_ptr<TSubLexerRange> Region)
{
    FRegionIndex.Append(Region->StartPos(), Region->EndPos());
    FSubLexerBlocks.push_back(std::move(Region));
}

void TParserResults::CloseRegion(int Index, int EndPos, int CondEndPos, int CondEndStart)
{
    FSubLexerBlocks[size_t(Index)]->Close(EndPos, CondEndPos, CondEndStart);
    FRegionIndex.SetEnd(Index, EndPos);
}

void TParserResults::ReopenRegion(int Index)
{
    FSubLexerBlocks[size_t(Index)]->Reopen();
    FRegionIndex.SetEnd(Index, -1);
}

void TParserResults::EraseRegion(int Index)
{
    FSubLexerBlocks.erase(FSubLexerBlocks.begin() + Index);
    FRegionIndex.Erase(Index);
}

TSyntAnalyzer* TParserResults::AnalyzerAtPos(int Pos) const
{
    if (Pos < 0)
        return Owner();
    const int index = FRegionIndex.LastCovering(Pos);
    return index < 0 ? Owner() : LexerOf(FSubLexerBlocks[size_t(index)].get());
}

void TParserResults::WalkSubLexerEnds(QStringView Source, int Pos)
{
    // Only the regions still open or ending past this character matter; the index finds
    // them without walking the closed ones before (a long text holds thousands).
    for (int i = FRegionIndex.LastReachingPast(SubLexerRangeCount(), Pos - 1); i >= 0;
         i = FRegionIndex.LastReachingPast(i, Pos - 1)) {
        TSubLexerRange* region = FSubLexerBlocks[size_t(i)].get();
        // A region whose start text is still being read lies ahead.
        if (region->StartPos() >= Pos)
            continue;
        if (region->IsOpen()) {
            // Asked at every step inside the region: most characters cannot begin an end
            // match, and telling so needs no run.
            TSubAnalyzerRule* rule = region->Rule();
            const int length = rule && rule->EndCanMatchAt(Source, Pos) ? rule->MatchEnd(Source, Pos) : 0;
            if (length <= 0) {
                FCurLexer = LexerOf(region);
                return;
            }
            if (region->Rule()->IncludeBounds()) {
                CloseRegion(i, Pos - 1 + length, Pos - 1 + length, Pos - 1);
                FCurLexer = LexerOf(region);
            } else {
                CloseRegion(i, Pos - 1, Pos - 1 + length, Pos - 1);
            }
            const int from = FTagList.PriorAt(region->StartPos());
            if (Owner()->IsSeparateBlocks())
                FRegionCloses.push_back({TagCount(), from});
            else
                CloseAtEnd(from);
        } else if (region->EndPos() > Pos - 1) {
            // The 1-based Pos is the character at offset Pos - 1: the region holds it up
            // to and including its last character.
            FCurLexer = LexerOf(region);
            return;
        }
    }
}

bool TParserResults::TryStartSubLexer(TSubAnalyzerRule* Rule, QStringView Source, int Pos)
{
    // Checked at every step, and most characters cannot begin a start match.
    const bool fromBegin = Rule->FromTextBegin() && Pos == 1;
    if (!fromBegin && !Rule->StartCanMatchAt(Source, Pos))
        return false;
    return StartSubLexer(Rule, Source, Pos, fromBegin);
}

bool TParserResults::StartSubLexer(TSubAnalyzerRule* Rule, QStringView Source, int Pos, bool fromBegin)
{
    if (!Rule->SyntAnalyzer() || !IsEnabled(Rule, false))
        return false;
    int length = 0;
    if (!fromBegin) {
        length = Rule->MatchStart(Source, Pos);
        if (length <= 0)
            return false;
    }
    if (!FSubLexerBlocks.empty()) {
        const TSubLexerRange* last = FSubLexerBlocks.back().get();
        // A region of this rule that ended right here is not reopened at once; nor is one
        // that was opened at this very position already (the check runs twice when no
        // blank was skipped in between, and again after a restart).
        if (last->Rule() == Rule &&
            (last->EndPos() + 1 == Pos || (last->IsOpen() && last->CondStartPos() == Pos - 1)))
            return true;
    }
    ApplyStates(Rule);
    const int start = Rule->IncludeBounds() ? Pos - 1 : Pos - 1 + length;
    AppendRegion(std::make_unique<TSubLexerRange>(Rule, Pos - 1, start));
    return true;
}

namespace {

// Whether a start of the rule could begin at the 1-based Pos: TryStartSubLexer asks the
// same first, but the steps ask every rule at every position, most of them for a
// character that rules it out.
bool StartMayBeginAt(const TSubAnalyzerRule* rule, QStringView source, int pos)
{
    return (rule->FromTextBegin() && pos == 1) || rule->StartCanMatchAt(source, pos);
}

}  // namespace

void TParserResults::WalkSubLexerStarts(QStringView Source, int Pos)
{
    TSyntAnalyzer* owner = Owner();
    TSyntAnalyzer* current = FCurLexer ? FCurLexer : owner;
    const QList<TCollectionItem*>* rules = &current->SubAnalyzers()->ItemList();
    const bool own = !rules->isEmpty();
    const bool owners = current != owner && !owner->SubAnalyzers()->ItemList().isEmpty();
    if (!own && !owners)
        return;
    // Most characters that begin a start of either lexer's rules are not followed by a
    // character that goes on with one: only the rules the pair leaves are asked, in their
    // order (the others would find no match). The text's first position and its end are
    // asked in full.
    if (Pos >= 2 && Pos <= Source.size()) {
        const char16_t c = Source[Pos - 1].unicode();
        if (c < 256) {
            const char16_t next = Pos < Source.size() ? Source[Pos].unicode() : char16_t(0xFFFF);
            const TSubLexerStarts* mine = own ? &current->SubLexerStarts() : nullptr;
            const TSubLexerStarts* theirs = owners ? &owner->SubLexerStarts() : nullptr;
            if ((!mine || mine->HasPairs()) && (!theirs || theirs->HasPairs())) {
                quint64 asked = mine ? mine->RulesAt(c, next) : 0;
                for (; asked != 0; asked &= asked - 1) {
                    auto* rule = static_cast<TSubAnalyzerRule*>((*rules)[std::countr_zero(asked)]);
                    if (StartSubLexer(rule, Source, Pos, false))
                        return;
                }
                if (current == owner)
                    return;
                rules = &owner->SubAnalyzers()->ItemList();
                for (asked = theirs ? theirs->RulesAt(c, next) : 0; asked != 0; asked &= asked - 1) {
                    auto* rule = static_cast<TSubAnalyzerRule*>((*rules)[std::countr_zero(asked)]);
                    if (rule->AlwaysEnabled() && StartSubLexer(rule, Source, Pos, false))
                        return;
                }
                return;
            }
            if ((!own || !current->SubLexerMayStartWith(c)) && (!owners || !owner->SubLexerMayStartWith(c)))
                return;
        }
    }
    for (qsizetype i = 0; i < rules->size(); ++i) {
        auto* rule = static_cast<TSubAnalyzerRule*>((*rules)[i]);
        if (StartMayBeginAt(rule, Source, Pos) && TryStartSubLexer(rule, Source, Pos))
            return;
    }
    if (current == owner)
        return;
    rules = &owner->SubAnalyzers()->ItemList();
    for (qsizetype i = 0; i < rules->size(); ++i) {
        auto* rule = static_cast<TSubAnalyzerRule*>((*rules)[i]);
        if (rule->AlwaysEnabled() && StartMayBeginAt(rule, Source, Pos) && TryStartSubLexer(rule, Source, Pos))
            return;
    }
}

// ---- the next-token step ----

namespace {

// The step skips blanks one character at a time: the answer for U+0000-U+00FF comes from
// a table made once.
bool IsBlankChar(QChar c)
{
    static const auto latin = [] {
        std::array<bool, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = IsSpaceChar(QChar(char16_t(i)));
        return t;
    }();
    return c.unicode() < 256 ? latin[c.unicode()] : IsSpaceChar(c);
}

}  // namespace

bool TParserResults::ParseNextToken(QStringView Source, int& Pos)
{
    TSyntAnalyzer* owner = Owner();
    if (!owner)
        return true;
    const int length = int(Source.size());
    FStepCount = TagCount() + 1;

    CheckSubLexerEnd(Source, Pos);
    CheckSubLexerStart(Source, Pos);

    const int stepStart = Pos;
    if (FCurLexer->SkipSpaces()) {
        const bool keepBreaks = FCurLexer->ParseEndOfLine();
        while (Pos <= length) {
            const QChar c = Source[Pos - 1];
            if (!IsBlankChar(c) || (keepBreaks && IsLineBreakChar(c)))
                break;
            ++Pos;
        }
    }
    const bool atEnd = Pos > length;
    // The start check has run at this position already: a second run would only find the
    // region it opened.
    if (Pos != stepStart)
        CheckSubLexerStart(Source, Pos);
    CheckSubLexerEnd(Source, Pos);
    if (atEnd)
        return true;

    TSyntAnalyzer* current = FCurLexer;
    std::optional<TSyntToken> token = owner->GetToken(this, Source, Pos, current != owner);
    if (!token && current != owner)
        token = current->GetToken(this, Source, Pos, false);
    // A parse event may answer an empty or negative length: taken as no token, so the
    // step always moves on.
    if (token && token->EndPos() <= token->StartPos())
        token.reset();

    if (!token) {
        ++Pos;
    } else {
        TSyntToken& t = *token;
        if (t.EndPos() > length)
            t.SetEndPos(length);
        // A token stops where a region opened inside it starts.
        const int inside = FRegionIndex.LastStartingBetween(t.StartPos(), t.EndPos());
        if (inside >= 0)
            t.SetEndPos(FSubLexerBlocks[size_t(inside)]->StartPos());
        SaveStateChange();
        FTagList.Add(t);
        const bool nested = current != owner;
        // Inside a region the steps of both lexers below read the same newest tokens;
        // what one of them changes of them makes the next read them anew. Closed again
        // however the steps end.
        struct TShareOpen {
            TNewestShare& Share;
            bool Opened;
            TShareOpen(TNewestShare& S, bool Open) : Share(S), Opened(Open)
            {
                if (Opened)
                    Share = {true, -1, {}};
            }
            ~TShareOpen()
            {
                if (Opened)
                    Share.Open = false;
            }
        } shareOpen(FNewestShare, nested);
        if (!owner->IsSeparateBlocks()) {
            owner->CheckBlockRules(this, Source, nested);
            if (nested) {
                // A sub-lexer whose own blocks are separate leaves its tag detection to
                // the detection step, also inside a document whose blocks are not.
                if (current->IsSeparateBlocks())
                    current->DetectTags(this, Source, false);
                current->CheckBlockRules(this, Source, false);
            }
        } else {
            owner->DetectTags(this, Source, nested);
            if (nested)
                current->DetectTags(this, Source, false);
        }
        Pos = t.EndPos() + 1;
    }
    FLastAnalPos = Pos;
    return false;
}
