/*
 * Inline factories that create the lexer dialog's fields with their object names and shared
 * settings, plus AddLabelled to place a field on a grid. A field must be made with its parent
 * first, because AddLabelled takes the label's parent from it.
 */
#pragma once
// The fields the pages of the lexer dialog are built of, made alike on every page.

#include "editor/ecEditsRes.h"
#include "editor/ecSyntMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <climits>

namespace LexerDlgFields {

inline QComboBox* MakeList(const char* Name, QWidget* Parent)
{
    auto* box = new QComboBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    // The width follows the 12 characters set below instead of the longest entry, so a long item
    // name cannot widen the page.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

inline QCheckBox* MakeCheck(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* check = new QCheckBox(Caption, Parent);
    check->setObjectName(QString::fromLatin1(Name));
    return check;
}

// A multi-line field for a regular expression, coloured as one.
inline TSyntaxMemo* MakeExpressionField(const char* Name, QWidget* Parent)
{
    auto* memo = new TSyntaxMemo(Parent);
    memo->setObjectName(QString::fromLatin1(Name));
    memo->SetSyntaxAnalyzer(GetSyntaxEditsRes()->Lex_RegExpressions());
    memo->SetTabMode(tmDialog);
    memo->setMinimumHeight(48);
    return memo;
}

inline QSpinBox* MakeNumber(const char* Name, int Min, int Step, QWidget* Parent)
{
    auto* spin = new QSpinBox(Parent);
    spin->setObjectName(QString::fromLatin1(Name));
    // Min is the one real limit; upwards the field takes whatever an int can hold.
    spin->setRange(Min, INT_MAX);
    spin->setSingleStep(Step);
    return spin;
}

inline void AddLabelled(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Field, int Column = 0)
{
    auto* label = new QLabel(Caption, Field->parentWidget());
    // A label cannot take the focus itself, so the mnemonic in its caption goes to the buddy.
    label->setBuddy(Field);
    // A pair fills two columns, so a second pair on the same row has to start at Column 2.
    Grid->addWidget(label, Row, Column);
    Grid->addWidget(Field, Row, Column + 1);
}

}  // namespace LexerDlgFields
