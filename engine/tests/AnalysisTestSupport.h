/*
 * Renders what an analyser holds as plain text lines, so a test can compare two analyses with one
 * list comparison. The order is fixed: tokens, ranges, open ranges, regions, line breaks, then the
 * final parser state. Links between records are written as indexes and rules as display names, not
 * as pointers, so analyses of separate documents can compare equal. A recording client beside it
 * keeps the notices, which the dump leaves out.
 */
#pragma once
// Documents analysed by the lexers of a small fixture library, and texts of what an
// analysis holds, so two analyses can be compared as a whole.

#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/FixtureLexers.h"

#include <QStringList>
#include <gtest/gtest.h>

// Records what an analysis tells its client.
struct RecordingSyntClient : IecSyntClient {
    int formatChanges = 0;
    int finishes = 0;
    QStringList failures;
    void FormatChanged() override { ++formatChanges; }
    void Finished() override { ++finishes; }
    void AnalysisFailed(const QString& Message) override { failures << Message; }
};

// A null rule becomes "-", so a record without a rule still fills its field.
inline QString RuleName(const TCollectionItem* rule) { return rule ? rule->DisplayName() : QStringLiteral("-"); }

// Everything the parse made, one line per record.
inline QStringList DumpAnalysis(const TClientSyntAnalyzer& a)
{
    QStringList out;
    // The state is looked up with the token's index i, not with its character offset.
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
    // The parent is written as its index, or -1 without one. The range's stored index is printed
    // as well as i, so a mismatch between the two shows.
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
