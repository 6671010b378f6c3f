#pragma once
// A lexer built in code for the finishing pass and the queries: words, symbols, "//"
// comments, and a block rule "Open" ("{" to "}") whose highlighting and folding settings
// each test sets; a separator rule "Sep" after ";".

#include "AnalysisTestSupport.h"
#include "ThreadTestSupport.h"

#include <atomic>
#include <functional>

struct BraceLexer {
    TComponent owner;
    TSyntAnalyzer* lexer;
    TSyntaxFormat* wordStyle;
    TSyntaxFormat* braceStyle;
    TTagBlockCondition* open;
    TTagBlockCondition* close;
    TTagBlockCondition* sep;

    static constexpr int ttWord = 1;
    static constexpr int ttSymbol = 2;
    static constexpr int ttComment = 3;

    BraceLexer()
    {
        lexer = new TSyntAnalyzer(&owner);
        lexer->SetIdleAppendDelayInit(0);
        lexer->SetIdleAppendDelay(0);
        wordStyle = lexer->Formats()->Add();
        wordStyle->SetDisplayName(QStringLiteral("Word"));
        braceStyle = lexer->Formats()->Add();
        braceStyle->SetDisplayName(QStringLiteral("Brace"));
        braceStyle->SetBgColor(TColor(0x00FFFF));
        braceStyle->Font()->SetColor(TColor(0x0000FF));
        AddToken(ttComment, QStringLiteral("//[^\\r\\n]*"), nullptr);
        AddToken(ttWord, QStringLiteral("\\w+"), wordStyle);
        AddToken(ttSymbol, QStringLiteral("[{}\\[\\];=()]"), nullptr);

        close = lexer->BlockRules()->Add();
        close->SetDisplayName(QStringLiteral("Close"));
        close->SetBlockType(btRangeEnd);
        AddCond(close, QStringLiteral("}"));
        open = lexer->BlockRules()->Add();
        open->SetDisplayName(QStringLiteral("Open"));
        open->SetBlockType(btRangeStart);
        AddCond(open, QStringLiteral("{"));
        open->SetBlockEnd(QStringLiteral("Close"));
        open->SetStyle(braceStyle);
        sep = lexer->BlockRules()->Add();
        sep->SetDisplayName(QStringLiteral("Sep"));
        sep->SetBlockType(btLineBreak);
        sep->SetLinePos(lbBottom);
        AddCond(sep, QStringLiteral(";"));
    }

    void AddToken(int type, const QString& expression, TSyntaxFormat* style)
    {
        TTokenRule* r = lexer->TokenRules()->Add();
        r->SetTokenType(type);
        r->SetExpression(expression);
        r->SetStyle(style);
    }
    static TSingleTagCondition* AddCond(TTagBlockCondition* rule, const QString& tag, int type = ttSymbol)
    {
        TSingleTagCondition* c = rule->ConditionList()->Add();
        if (!tag.isEmpty())
            c->SetTags({tag});
        c->SetTokenTypes(1u << type);
        return c;
    }
};

// Analyses at once and waits until the finishing pass is installed.
inline void AnalyzeAndFinish(Doc& d)
{
    d.an->Analyze();
    ASSERT_TRUE(WaitFinishing(*d.an));
}

// "start-end" of every range of a collection, level by level.
inline QStringList DumpCollection(const TRangeCollection* c)
{
    QStringList out;
    for (int l = 0; c && l < c->LevelCount(); ++l)
        for (int i = 0; i < c->Levels(l)->Count(); ++i) {
            const TRange* r = c->Levels(l)->Items(i);
            out << QStringLiteral("%1-%2").arg(r->StartPos()).arg(r->EndPos());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The styles at Pos that the range styles give, as "style@start-end" (dynamic ones "*").
inline QStringList RangeStylesAt(TClientSyntAnalyzer& an, int pos, bool useDyno = true)
{
    TStyleEntries entries;
    an.GetRangeStyles(pos, entries, useDyno);
    QStringList out;
    for (int i = 0; i < entries.Count(); ++i) {
        const TStyleEntry* e = entries.Items(i);
        out << QStringLiteral("%1@%2-%3%4")
                   .arg(e->Style()->DisplayName())
                   .arg(e->StartPos())
                   .arg(e->EndPos())
                   .arg(e->IsDynoStyle() ? QStringLiteral("*") : QString());
    }
    return out;
}

// n blocks "{ a }" of three lines each (6 characters).
inline QString ManyBlocks(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("{\na\n}\n");
    return s;
}

// Once armed, holds the next finishing pass of an analysis as a stage begins, inside the
// analysis lock, until the test releases it or the pass is cancelled; AfterHold then runs
// on the worker, still inside the lock.
struct PassGate {
    TFinishStage stage = fsRangeDerivatives;
    std::atomic<bool> armed{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> hung{false};  // a wait on the worker reached its deadline
    std::function<void(const TSyntFinishThread&)> afterHold;

    void Attach(TClientSyntAnalyzer& an)
    {
        an.SetFinishProbe([this](const TSyntFinishThread& pass, TFinishStage s) {
            if (s != stage || !armed.load() || entered.exchange(true))
                return;
            if (!WaitFor([&] { return release.load() || pass.Terminated(); }))
                hung = true;
            if (afterHold)
                afterHold(pass);
        });
    }
    bool WaitEntered() { return WaitFor([this] { return entered.load(); }); }
};
