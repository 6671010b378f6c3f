#pragma once
// Helpers of the finishing-pass and query tests around the brace lexer.

#include "AnalysisTestSupport.h"
#include "ThreadTestSupport.h"
#include "engine/testing/BraceLexer.h"

#include <atomic>
#include <functional>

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
