#pragma once
// The style entries of an exported run taken straight from the analysis, for an editor
// whose style list holds nothing else (TSyntMemoCore::StyleListFromAnalysisOnly): the same
// entries in the same order and the same next offset as the editor's list, without its
// dispatch over sources that add nothing. Asked once per run, so the usual answers are
// given inline.

#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecTokenList.h"

#include <vector>

class TClientSyntAnalyzer;

class TAnalysisRunStyles {
public:
    // For a walk that changes nothing until it ends; Analysis may be null (no lexer).
    void Start(TClientSyntAnalyzer* Analysis, int TextLength);
    // Appends the analysis's styled ranges at Pos (dynamic ones left out), then its
    // token's style; answers the next offset after Pos where they may change, the text's
    // length when none does.
    int At(int Pos, TStyleEntries& List)
    {
        int next = FTextLength;
        auto bound = [&](int p) {
            if (p > Pos && p < next)
                next = p;
        };
        if (FAnalysis) {
            bound(RangesAt(Pos, List));
            bound(TokenAt(Pos, List));
        }
        return next;
    }

    // At for a run whose ranges add no entry, the usual case, without the list: Style is
    // the token's style (none between tokens and for a token without one), Next as At
    // answers. False, with nothing set, where At must be asked.
    bool TokenOnlyAt(int Pos, const TSyntaxFormat*& Style, int& Next)
    {
        if (Pos < FFrom || Pos >= FTokenOnlyTo)
            return false;
        int next = FTokenOnlyNext;
        Style = nullptr;
        if (const TSyntToken* found = TokenFrom(Pos)) {
            const TSyntToken& token = *found;
            int p;
            if (token.StartPos() > Pos) {
                p = token.StartPos();
            } else {
                if (const TRuleCollectionItem* rule = token.Rule())
                    Style = rule->Style();
                p = token.EndPos();
            }
            if (p > Pos && p < next)
                next = p;
        }
        Next = next;
        return true;
    }

private:
    int RangesAt(int Pos, TStyleEntries& List)
    {
        if (FKept && Pos >= FFrom && (FNext == -1 || Pos < FNext)) {
            for (const TEntry& e : FEntries)
                List.Add(e.Style, e.Start, e.End, e.Dynamic);
            return FNext;
        }
        return AskRanges(Pos, List);
    }
    int AskRanges(int Pos, TStyleEntries& List);
    // The token that holds Pos, else the first after it, else none.
    const TSyntToken* TokenFrom(int Pos)
    {
        // Runs follow each other, so the token of a run is mostly the one the last run
        // was in, or the next; else it is searched for.
        if (FLast) {
            if (FLast->StartPos() == Pos)
                return FLast;
            if (FLast->EndPos() == Pos) {
                if (++FToken < FTokens->Count())
                    return FLast = &FTokens->Items(FToken);
                FToken = -1;
                return FLast = nullptr;
            }
        }
        FToken = FTokens->NextAt(Pos);
        return FLast = FToken == -1 ? nullptr : &FTokens->Items(FToken);
    }
    int TokenAt(int Pos, TStyleEntries& List)
    {
        if (!FTokens)
            return AskToken(Pos, List);
        const TSyntToken* found = TokenFrom(Pos);
        if (!found)
            return -1;
        const TSyntToken& token = *found;
        if (token.StartPos() > Pos)
            return token.StartPos();
        if (const TRuleCollectionItem* rule = token.Rule())
            if (TSyntaxFormat* style = rule->Style())
                List.Add(style, token.StartPos(), token.EndPos(), false);
        return token.EndPos();
    }
    int AskToken(int Pos, TStyleEntries& List);

    TClientSyntAnalyzer* FAnalysis = nullptr;
    int FTextLength = 0;
    // The analysis's tokens, read here as its token query reads them when no tokens from
    // before an edit wait to be analysed again (else that query is asked). FToken: the
    // token the last run was in or before, -1 before the first; FLast that token.
    const TTokenList* FTokens = nullptr;
    int FToken = -1;
    const TSyntToken* FLast = nullptr;
    // The ranges' answer holds up to the next offset it names while the ranges are in
    // step with the text (no edit since the analysis's last pass): runs between asks
    // repeat it. [FFrom, FNext), FNext -1: to the text's end.
    bool FKeep = false;
    bool FKept = false;
    int FFrom = 0;
    int FNext = -1;
    struct TEntry {
        TSyntaxFormat* Style;
        int Start;
        int End;
        bool Dynamic;
    };
    std::vector<TEntry> FEntries;
    // Runs in [FFrom, FTokenOnlyTo) have their token's entry alone (the kept answer has no
    // entries, the tokens are read here), and none goes past FTokenOnlyNext; empty when
    // TokenOnlyAt must say no.
    int FTokenOnlyTo = 0;
    int FTokenOnlyNext = 0;
};
