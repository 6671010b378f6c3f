#pragma once
// Short forms for the regular-expression tests.

#include "engine/ecZRegExpr.h"

#include <QString>

namespace regextest {

// Where a match of `Pattern` anchored at `Pos` ends (forward) or starts (backward); 0
// when there is none.
inline int MatchAt(const QString& Pattern, const QString& Text, int Pos = 1, bool Back = false,
                   quint16 Mods = TecRegExpr::DefaultModifiers)
{
    TecRegExpr re;
    re.SetModifierMask(Mods);
    re.SetExpression(Pattern);
    return re.Match(Text, Pos, Back) ? Pos : 0;
}

// The message a compile of `Pattern` raises; empty when it compiles.
inline QString CompileError(const QString& Pattern, quint16 Mods = TecRegExpr::DefaultModifiers)
{
    TecRegExpr re;
    re.SetModifierMask(Mods);
    try {
        re.Compile(Pattern);
    } catch (const ERegExprError& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace regextest
