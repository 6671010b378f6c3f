#pragma once
// The styles the pictures of formatted lists show their three columns in.

#include "engine/ecSyntAnal_styles.h"

// 1: names, bold; 2: kinds, grey italic; 3: types, teal. Owned by Owner.
inline TSyntStyles* ThreeColumnListStyles(QObject* Owner)
{
    auto* styles = new TSyntStyles(Owner);
    TSyntaxFormat* name = styles->Styles()->Add();
    name->Font()->SetStyle(TFont::fsBold);
    TSyntaxFormat* kind = styles->Styles()->Add();
    kind->Font()->SetStyle(TFont::fsItalic);
    kind->Font()->SetColor(clGray);
    TSyntaxFormat* type = styles->Styles()->Add();
    type->Font()->SetColor(clTeal);
    return styles;
}
