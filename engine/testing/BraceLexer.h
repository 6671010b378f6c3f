/*
 * Builds a complete lexer in memory, so a test needs no library file, and keeps pointers to the
 * parts a test may adjust before it analyses a text. Block conditions reach tokens only through
 * the type numbers below, so a token rule and the conditions that use it must agree on the number.
 */
#pragma once
// A lexer built in code for the finishing pass and the queries: words, symbols, "//"
// comments, and a block rule "Open" ("{" to "}") whose highlighting and folding settings
// each test sets; a separator rule "Sep" after ";".

#include "engine/ecSyntAnal.h"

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

        // "Open" names its end rule by display name, so "Close" is added first and both strings
        // must stay equal.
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
        // The accepted types form a bit mask: ttSymbol is 2, so the mask is 4. A type must
        // therefore stay below 32. With an empty tag no text is set, and the type alone restricts
        // the condition.
        c->SetTokenTypes(1u << type);
        return c;
    }
};
