#pragma once
// Documents analysed by the lexers of a small fixture library, and texts of what an
// analysis holds, so two analyses can be compared as a whole.

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

inline QString AnalysisFixture(const char* name)
{
    return QStringLiteral(ANALYSIS_DATA_DIR "/") + QString::fromLatin1(name);
}

// The lexers of data/analysis/Analysis.lxl.
struct FixtureLexers {
    TComponent owner;
    TSyntaxManager* lib;
    FixtureLexers()
    {
        RegisterLexerClasses();
        lib = new TSyntaxManager(&owner);
        lib->LoadFromFile(AnalysisFixture("Analysis.lxl"));
    }
    TSyntAnalyzer* Get(const char* name) const { return lib->FindAnalyzer(QStringLiteral("Test::") + QLatin1String(name)); }
};

// Records what an analysis tells its client.
struct RecordingSyntClient : IecSyntClient {
    int formatChanges = 0;
    int finishes = 0;
    QStringList failures;
    void FormatChanged() override { ++formatChanges; }
    void Finished() override { ++finishes; }
    void AnalysisFailed(const QString& Message) override { failures << Message; }
};

// A text store and its analysis, with the store's change notice wired to the analysis.
struct Doc {
    TSyntMemoStrings text;
    std::unique_ptr<TClientSyntAnalyzer> an;

    // Runs whenever the analysis asks for its text store (on the user-interface thread).
    std::function<void()> onSource;

    Doc(TSyntAnalyzer* lexer, const QString& s, IecSyntClient* client = nullptr)
    {
        text.SetTextStr(s);
        an = std::make_unique<TClientSyntAnalyzer>(lexer,
                                                   [this] {
                                                       if (onSource)
                                                           onSource();
                                                       return &text;
                                                   },
                                                   client);
        text.OnChange = [this](TSyntMemoStrings*, int pos, int count, int lineChange) {
            if (an)
                an->TextChanged(pos, count, 0, lineChange);
        };
    }
    ~Doc() { text.OnChange = nullptr; }

    // Idle slices until the pass is done (no event loop needed).
    void RunIdle(int maxSlices = 1000000)
    {
        for (int i = 0; i < maxSlices && !an->IsFinished(); ++i)
            an->IdleTimerTick();
    }
    void Insert(int pos, const QString& s) { text.InsertTxt(s, pos); }
    void Delete(int pos, int count) { text.DeleteTxt(pos, count); }

    QString TokenText(int i) const { return an->GetTokenStr(i); }
    // "text" per token, in order.
    QStringList Words() const
    {
        QStringList result;
        for (int i = 0; i < an->TagCount(); ++i)
            result << TokenText(i);
        return result;
    }
    int IndexOfToken(const QString& s, int from = 0) const
    {
        for (int i = from; i < an->TagCount(); ++i)
            if (TokenText(i) == s)
                return i;
        return -1;
    }
};

// Runs the event loop until the analysis's finishing pass is installed (true) or the
// deadline, which only a hung pass reaches, passes (false).
inline bool WaitFinishing(const TClientSyntAnalyzer& an)
{
    QDeadlineTimer deadline(60000);
    while (an.IsFinishing() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    return !an.IsFinishing();
}

inline QString RuleName(const TCollectionItem* rule) { return rule ? rule->DisplayName() : QStringLiteral("-"); }

// Everything the parse made, one line per record.
inline QStringList DumpAnalysis(const TClientSyntAnalyzer& a)
{
    QStringList out;
    for (int i = 0; i < a.TagCount(); ++i) {
        const TSyntToken& t = a.Tags(i);
        out << QStringLiteral("token %1 %2-%3 type %4 %5 state %6")
                   .arg(i)
                   .arg(t.StartPos())
                   .arg(t.EndPos())
                   .arg(t.TokenType())
                   .arg(RuleName(t.Rule()))
                   .arg(a.ParserStateAtPos(i));
    }
    for (int i = 0; i < a.RangeCount(); ++i) {
        const TTextRange* r = a.Ranges(i);
        out << QStringLiteral("range %1 [%2..%3] at %4 ident %5 cond %6/%7 %8 parent %9 index %10")
                   .arg(i)
                   .arg(r->StartIdx())
                   .arg(r->EndIdx())
                   .arg(r->StartPos())
                   .arg(r->IdentIdx())
                   .arg(r->CondIndex())
                   .arg(r->EndCondIndex())
                   .arg(RuleName(r->Rule()))
                   .arg(r->Parent() ? r->Parent()->Index() : -1)
                   .arg(r->Index());
    }
    for (int i = 0; i < a.OpenCount(); ++i)
        out << QStringLiteral("open %1").arg(a.Opened(i)->Index());
    for (int i = 0; i < a.SubLexerRangeCount(); ++i) {
        const TSubLexerRange* r = a.SubLexerRanges(i);
        out << QStringLiteral("region %1-%2 cond %3-%4 %5")
                   .arg(r->StartPos())
                   .arg(r->EndPos())
                   .arg(r->CondStartPos())
                   .arg(r->CondEndPos())
                   .arg(RuleName(r->Rule()));
    }
    for (int i = 0; i < a.LineBreakCount(); ++i) {
        const TLineBreak* b = a.LineBreaks(i);
        out << QStringLiteral("break %1 line %2 %3").arg(b->FRefTag).arg(b->FLine).arg(RuleName(b->FRule));
    }
    out << QStringLiteral("state %1").arg(a.ParserState());
    return out;
}
