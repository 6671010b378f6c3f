#pragma once
// What the analysis of one document produces: tokens, sub-lexer regions and the parser
// state, and the single next-token step the whole incremental analysis is built on
// (TParserResults); also the records the finishing work derives from the text ranges
// (styled ranges, dynamic-highlight zones, folds, staples, separator lines), which the
// style and range queries read.
//
// Positions in records are offsets (0 = text start) with the end excluded. The parse
// position of the next-token step is 1-based: the index of the next character to look at.

#include "engine/ecLists.h"
#include "engine/ecRegionIndex.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_newest.h"
#include "engine/ecTokenList.h"

#include <QStringView>

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TSyntMemoStrings;

// The document's text store; asked anew on every use, never cached.
using TGetTextSource = std::function<TSyntMemoStrings*()>;

// One region of the text analysed by another lexer.
class TSubLexerRange : public TRange {
public:
    TSubLexerRange(TSubAnalyzerRule* ARule, int ACondStartPos, int AStartPos)
        : TRange(AStartPos, -1), FRule(ARule), FCondStartPos(ACondStartPos)
    {
    }
    TSubAnalyzerRule* Rule() const { return FRule; }
    // -1 while the region is open.
    int CondEndPos() const { return FCondEndPos; }
    // Where the start match begins.
    int CondStartPos() const { return FCondStartPos; }
    bool IsOpen() const { return FEndPos == -1; }
    // Where the end match begins (the end match may be part of the region); -1 while open.
    int CondEndStart() const { return FCondEndStart; }

private:
    // Only the results change a region's end, so their lookup index stays in step.
    friend class TParserResults;
    void Close(int AEndPos, int ACondEndPos, int ACondEndStart)
    {
        FEndPos = AEndPos;
        FCondEndPos = ACondEndPos;
        FCondEndStart = ACondEndStart;
    }
    void Reopen() { Close(-1, -1, -1); }

    TSubAnalyzerRule* FRule;
    int FCondEndPos = -1;
    int FCondStartPos;
    int FCondEndStart = -1;
};

// A styled stretch made by the finishing work.
class TStyledRange : public TRange {
public:
    static constexpr quint8 sfLineHighlight = 1;  // the whole line; never a per-position style
    static constexpr quint8 sfOutOfRange = 2;     // shown while its text range is NOT active
    static constexpr quint8 sfInvertColors = 4;
    static constexpr quint8 sfSubLexer = 8;  // style of a sub-lexer region

    TStyledRange(int AStartPos, int AEndPos, TSyntaxFormat* AStyle) : TRange(AStartPos, AEndPos), FStyle(AStyle) {}
    // The one character at AStartPos.
    static std::unique_ptr<TStyledRange> Create1(int AStartPos, TSyntaxFormat* AStyle)
    {
        return std::make_unique<TStyledRange>(AStartPos, AStartPos + 1, AStyle);
    }

    // The text range whose activity switches the style on; none for a static style.
    TTextRange* FRange = nullptr;
    TSyntaxFormat* FStyle;
    quint8 FFlags = 0;
    TSyntaxFormat* Style() const { return FStyle; }
};

// A caret zone that activates the dynamic highlighting of one text range.
class TDynoRange : public TRange {
public:
    TDynoRange(int AStart, int AEnd, TTextRange* ARange) : TRange(AStart, AEnd), FRange(ARange) {}
    TTextRange* FRange;
    // The range's rule when that rule has DynSelectMin; else none.
    TTagBlockCondition* FRule = nullptr;
};

// A foldable stretch; FSource is the index of its text range in the range list.
class TCollapsibleRange : public TRange {
public:
    TCollapsibleRange(int ASource, int AStart, int AEnd) : TRange(AStart, AEnd), FSource(ASource) {}
    int FSource;
};

// The vertical line joining the start and the end of a block.
class TBlockStaple : public TRange {
public:
    TBlockStaple(int AStart, int AEnd, TTagBlockCondition* ARule) : TRange(AStart, AEnd), FRule(ARule) {}
    int FXPos = -1;  // cached horizontal pixel position; -1 while not computed
    TTagBlockCondition* FRule;
};

// A separator line a line-break rule asked for.
class TLineBreak {
public:
    TLineBreak(int ARefTag, int ALine, TTagBlockCondition* ARule) : FRefTag(ARefTag), FLine(ALine), FRule(ARule) {}
    int FRefTag;
    // The line the separator stands at: the start line of the token for lbTop, the line
    // after the token's end line for lbBottom.
    int FLine;
    TTagBlockCondition* FRule;
    // The token count the rule matched at: the separator goes when that match is undone.
    int FMatchCount = 0;
    // The largest token count that removes this separator or one before it (see
    // FMatchCount and FRefTag): an edit finds the first separator it may remove by binary
    // search.
    int FMaxCut = 0;
};

// The text of the token of a TLineBreak.
class TLineBreakRange : public TRange {
public:
    TLineBreakRange(int AStart, int AEnd, TTagBlockCondition* ARule) : TRange(AStart, AEnd), FRule(ARule) {}
    TTagBlockCondition* FRule;
};

// One edit recorded for mapping positions: characters inserted (Count > 0) or deleted
// (Count < 0) at Pos.
class TTextChangeInfo {
public:
    TTextChangeInfo(int Pos, int Count) : FPos(Pos), FCount(Count) {}
    int FPos;
    int FCount;
};

// Tokens, sub-lexer regions and parser state of one document analysed by one lexer, and
// the next-token step. The incremental analysis (TClientSyntAnalyzer) completes it.
class TParserResults : public TLexerClient {
public:
    // SrcProc must give a text store now; otherwise the construction fails with
    // "Source procedure not passed from syntax server".
    TParserResults(TSyntAnalyzer* AOwner, TGetTextSource SrcProc, IecSyntClient* AClient);
    ~TParserResults() override;

    // --- TLexerClient
    TSyntMemoStrings* TextSource() const override;
    // Final: the block steps read FTagList directly (DirectTokens).
    int TagCount() const final { return FTagList.Count(); }
    const TSyntToken& Tags(int Index) const final { return FTagList.Items(Index); }
    // Asked for nearly every rule at every step: kept here, where the analyser's own
    // test can take it in. The incremental analysis adds the parent-block test, only for
    // rules that name a parent or are strict or NotParent: the token step may settle the
    // others by the state word alone (EnablingState, set at construction).
    bool IsEnabled(const TRuleCollectionItem* Rule, bool OnlyGlobal) const override
    {
        return Rule->EnabledInState(FCurState, OnlyGlobal);
    }
    void ApplyStates(const TRuleCollectionItem* Rule) override;
    void Clear() override;

    int GetTokenType(int Index) const { return FTagList.Items(Index).TokenType(); }
    // The token's text in the current text.
    QString GetTokenStr(int Index) const;
    const TTokenList& TokenList() const { return FTagList; }

    IecSyntClient* Client() const { return FClient.Get(); }
    void SetClient(IecSyntClient* Value) { FClient = Value; }
    bool IsFinished() const { return FFinished; }

    int SubLexerRangeCount() const { return int(FSubLexerBlocks.size()); }
    TSubLexerRange* SubLexerRanges(int Index) const;
    // The lexer in force at an offset: the innermost region's there, else the owner.
    TSyntAnalyzer* AnalyzerAtPos(int Pos) const;

    int ParserState() const { return FCurState; }
    void SetParserState(int Value) { FCurState = Value; }
    // The state that was in force when the token at TokenIndex was made.
    int ParserStateAtPos(int TokenIndex) const;

    // --- parsing steps
    // Records the state when it differs from the last record, under the index the next
    // token will get. Asked for every token, and mostly the state has not moved.
    void SaveStateChange()
    {
        const int last = FStateChanges.empty() ? 0 : FStateChanges.back().State;
        if (FCurState != last)
            FStateChanges.push_back({TagCount(), FCurState});
    }
    // After tokens were removed: drops the records of removed tokens; the state becomes
    // the last remaining record's value (or 0).
    void TrimStateChanges();
    // The 1-based position of the next character to analyse.
    int NextParsePos() const;
    // One step at the 1-based Pos of Source; true when the end of the text was reached
    // without a token.
    bool ParseNextToken(QStringView Source, int& Pos);

    // Closes the open ranges whose rule has EndOfTextClose (from token FromTagIdx on,
    // when that is not 0) at the last token.
    virtual void CloseAtEnd(int FromTagIdx) = 0;
    virtual void Finished();

protected:
    struct TStateRecord {
        int TokenIndex;
        int State;
    };

    // Something the parse did to what was there already: a token classified anew, a
    // text range closed, the parser state changed. Each carries the token count of the
    // step that did it, so an edit can undo exactly what the steps after the restart
    // point did (see the incremental analysis).
    struct TUndoEntry {
        enum TKind : quint8 { ukTokenRule, ukRangeClosed, ukState };
        TKind Kind;
        int Count;  // token count of the step; INT_MAX: done at the end of the text
        int Index;  // token index (ukTokenRule)
        int OldValue;  // token type (ukTokenRule), state (ukState), FEndCondIndex (ukRangeClosed)
        int OldValue2 = -1;  // FEnd (ukRangeClosed)
        void* Object = nullptr;  // rule (ukTokenRule), range (ukRangeClosed)
        bool Flag = false;  // ukRangeClosed: the range left the list of open ranges
        // The largest Count of this entry and those before it: steps that close regions
        // log under an earlier count, so Count alone is not ordered along the log, but
        // this is, and an edit finds its cut by binary search.
        int MaxCount = 0;
    };

    // A region closed while its document's blocks wait for the separate block step: the
    // ranges opened inside it are closed at its end once the block step has reached the
    // tokens that were there then (Count).
    struct TRegionClose {
        int Count;
        int FromTagIdx;
    };
    std::deque<TRegionClose> FRegionCloses;

    // The token count the current step's changes are recorded under.
    int StepCount() const { return FStepCount; }
    void SetStepCount(int Value) { FStepCount = Value; }
    void LogUndo(const TUndoEntry& Entry)
    {
        if (!FKeepUndo)
            return;
        FUndo.push_back(Entry);
        FUndo.back().MaxCount = std::max(Entry.Count, FUndo.size() > 1 ? FUndo[FUndo.size() - 2].MaxCount : INT_MIN);
    }
    // A deque: the log of a large text holds hundreds of thousands of entries, and a
    // vector would copy them all at once whenever it grows.
    std::deque<TUndoEntry> FUndo;
    // False while the results came from a one-off analysis of the whole text, which keeps
    // no log: an entry per closed range and per reclassified token is megabytes on a large
    // text its caller will not edit. An edit then starts the analysis again from the
    // text's beginning, where no log is needed. Clear turns it on.
    bool FKeepUndo = true;

    TGetTextSource FSrcProc;
    TClientRef<IecSyntClient> FClient;
    bool FFinished = false;
    // Changed only through the four calls below, which keep FRegionIndex in step.
    std::vector<std::unique_ptr<TSubLexerRange>> FSubLexerBlocks;
    void AppendRegion(std::unique_ptr<TSubLexerRange> Region);
    void CloseRegion(int Index, int EndPos, int CondEndPos, int CondEndStart);
    void ReopenRegion(int Index);
    void EraseRegion(int Index);
    TTokenList FTagList;
    int FCurState = 0;
    std::vector<TStateRecord> FStateChanges;
    int FLastAnalPos = 0;

private:
    // Closes the regions whose end matches at Pos and finds the lexer in force there.
    // Asked twice a step: mostly the step is inside the last region, still open, and no
    // end begins here, which is told without the walk (the walk asks the end again
    // where one begins, and gets the same answer).
    void CheckSubLexerEnd(QStringView Source, int Pos)
    {
        FCurLexer = Owner();
        if (FSubLexerBlocks.empty())
            return;
        if (const TSubLexerRange* last = FSubLexerBlocks.back().get(); last->IsOpen() && last->StartPos() < Pos) {
            TSubAnalyzerRule* rule = last->Rule();
            if (!rule || !rule->EndCanMatchAt(Source, Pos) || rule->MatchEnd(Source, Pos) <= 0) {
                FCurLexer = LexerOf(last);
                return;
            }
        }
        // After the last region closed, the steps until the next one opens are in none.
        if (!FRegionIndex.AnyReachingPast(Pos - 1))
            return;
        WalkSubLexerEnds(Source, Pos);
    }
    void WalkSubLexerEnds(QStringView Source, int Pos);
    // Opens a region when a sub-lexer rule starts at Pos. Asked once or twice a step:
    // most characters begin no start of either lexer's rules, which is told here. The
    // text's first position (where a rule from the text's beginning opens without a
    // match) and its end are asked in full.
    void CheckSubLexerStart(QStringView Source, int Pos)
    {
        if (Pos >= 2 && Pos <= Source.size()) {
            const char16_t c = Source[Pos - 1].unicode();
            TSyntAnalyzer* owner = Owner();
            TSyntAnalyzer* current = FCurLexer ? FCurLexer : owner;
            if (c < 256 && !current->SubLexerMayStartWith(c) && (current == owner || !owner->SubLexerMayStartWith(c)))
                return;
        }
        WalkSubLexerStarts(Source, Pos);
    }
    void WalkSubLexerStarts(QStringView Source, int Pos);
    bool TryStartSubLexer(TSubAnalyzerRule* Rule, QStringView Source, int Pos);
    // TryStartSubLexer past its first-character test, which the caller has made.
    bool StartSubLexer(TSubAnalyzerRule* Rule, QStringView Source, int Pos, bool FromBegin);
    TSyntAnalyzer* LexerOf(const TSubLexerRange* Region) const
    {
        TSyntAnalyzer* lexer = Region->Rule() ? Region->Rule()->SyntAnalyzer() : nullptr;
        return lexer ? lexer : Owner();
    }

    // Where each region starts and ends, for AnalyzerAtPos.
    TRegionCoverIndex FRegionIndex;

    // The lexer the step reads the text with; set by the sub-lexer checks.
    TSyntAnalyzer* FCurLexer = nullptr;
    int FStepCount = 0;
    // Open only around the block steps after each new token.
    TNewestShare FNewestShare;
};
