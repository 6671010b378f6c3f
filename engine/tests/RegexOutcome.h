#pragma once
// What one match of a pattern gives, to compare two ways of answering it (a walk and the
// node procedure): whether it matched, where it ended, whether the step budget ran out,
// and the first groups' positions and lengths.

#include "engine/ecZRegExpr_p.h"

#include <QStringList>

struct TRegexOutcome {
    bool Matched = false;
    int End = 0;
    bool Budget = false;
    QList<int> Captures;

    bool operator==(const TRegexOutcome&) const = default;
};

// Matches with the given switch set to Walk, and sets it back on afterwards.
inline TRegexOutcome MatchOutcome(void (*Switch)(bool), bool Walk, const QString& Pattern, const QString& Text,
                                  int Pos, bool Back, int StepLimit, int Groups)
{
    Switch(Walk);
    TecRegExpr re;
    re.SetExpression(Pattern);
    re.SetStepLimit(StepLimit);
    TRegexOutcome o;
    int p = Pos;
    o.Matched = re.Match(Text, p, Back);
    Switch(true);
    o.End = o.Matched ? p : 0;
    o.Budget = re.BudgetExceeded();
    if (o.Matched)
        for (int g = 0; g < Groups; ++g)
            o.Captures << re.MatchPos(g) << re.MatchLen(g);
    return o;
}

inline QString Describe(const TRegexOutcome& o)
{
    QStringList caps;
    for (int c : o.Captures)
        caps << QString::number(c);
    return QStringLiteral("matched=%1 end=%2 budget=%3 captures=%4")
        .arg(o.Matched)
        .arg(o.End)
        .arg(o.Budget)
        .arg(caps.join(u' '));
}
