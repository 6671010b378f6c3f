#pragma once
// A stand-in for the analysis of one document: it keeps tokens, the parser state and the
// ranges the block step makes, and records what the lexer asks of it, so the rules and the
// lexer's steps are tested without the incremental analysis.

#include "engine/ecSyntAnal.h"

#include <QStringList>
#include <vector>

class FakeLexerClient : public TLexerClient {
public:
    explicit FakeLexerClient(TSyntAnalyzer* lexer, bool full = true) : TLexerClient(lexer), FFull(full)
    {
        EnableByState(true);
    }

    std::vector<TSyntToken> tokens;
    int state = 0;
    // Rules of the ranges open now, innermost last (the parent test looks here).
    std::vector<TTagBlockCondition*> openRules;
    std::vector<std::unique_ptr<TTextRange>> ranges;
    QStringList calls;  // "DetectTag(rule,3)", "CloseRange(rule,4)", "LineBreak(rule,2)"
    int clears = 0;
    int idleAppends = 0;
    int formatChanges = 0;
    int stops = 0;
    int startSepRangeAnal = -1;
    std::function<void()> onStop;  // runs inside StopFinishing
    std::function<void()> onClear;

    // Adds a token of a type (no rule) over the next characters.
    void AddToken(int type, int length = 1)
    {
        const int start = tokens.empty() ? 0 : tokens.back().EndPos();
        TSyntToken t(nullptr, start, start + length);
        t.SetTokenType(type);
        tokens.push_back(t);
    }

    TSyntMemoStrings* TextSource() const override { return nullptr; }
    int TagCount() const override { return int(tokens.size()); }
    const TSyntToken& Tags(int Index) const override { return tokens.at(size_t(Index)); }
    bool IsEnabled(const TRuleCollectionItem* Rule, bool OnlyGlobal) const override
    {
        if (!Rule->Enabled() || (OnlyGlobal && !Rule->AlwaysEnabled()))
            return false;
        if (Rule->StatesPresent() != 0 && (state & Rule->StatesPresent()) != Rule->StatesPresent())
            return false;
        if (Rule->StatesAbsent() != 0 && (state & Rule->StatesAbsent()) != 0)
            return false;
        bool parent = !Rule->Block();
        if (Rule->Block())
            parent = Rule->StrictParent()
                         ? !openRules.empty() && openRules.back() == Rule->Block()
                         : std::find(openRules.begin(), openRules.end(), Rule->Block()) != openRules.end();
        return parent != Rule->NotParent();
    }
    // Whether the token step may settle rules by the state (the test above is the rules'
    // own for rules without a parent block); on from the start.
    void EnableByState(bool on) { SetEnablingState(on ? &state : nullptr); }
    void ApplyStates(const TRuleCollectionItem* Rule) override
    {
        state &= ~Rule->StatesRemove();
        state |= Rule->StatesAdd();
    }
    bool DetectTag(TTagBlockCondition* Rule, int RefTag) override
    {
        calls << QStringLiteral("DetectTag(%1,%2)").arg(Rule->DisplayName()).arg(RefTag);
        tokens.at(size_t(RefTag)).SetRule(Rule);
        if (Rule->TokenType() >= 0)
            tokens.at(size_t(RefTag)).SetTokenType(Rule->TokenType());
        return true;
    }
    bool IsFullAnalysis() const override { return FFull; }
    void SetStartSepRangeAnal(int Value) override { startSepRangeAnal = Value; }
    bool CloseRange(TTagBlockCondition* Cond, int RefTag) override
    {
        calls << QStringLiteral("CloseRange(%1,%2)").arg(Cond->DisplayName()).arg(RefTag);
        return closeAnswer;
    }
    bool CreateLineBreak(TTagBlockCondition* Rule, int RefTag) override
    {
        calls << QStringLiteral("LineBreak(%1,%2)").arg(Rule->DisplayName()).arg(RefTag);
        return true;
    }
    void AddRange(std::unique_ptr<TTextRange> Range) override { ranges.push_back(std::move(Range)); }
    void Clear() override
    {
        ++clears;
        if (onClear)
            onClear();
    }
    void IdleAppend() override { ++idleAppends; }
    void FormatChanged() override { ++formatChanges; }
    void StopFinishing() override
    {
        ++stops;
        if (onStop)
            onStop();
    }

    bool closeAnswer = true;

private:
    bool FFull;
};
