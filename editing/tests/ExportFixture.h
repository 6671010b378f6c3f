#pragma once
// An editor with a small lexer built in code for the exporter tests: reserved words (bold),
// comments (italic), strings (a colour and a background), text between "#" marks that is
// hidden, and "@" words in a font of their own whose name is hostile to CSS and RTF.
// Every colour is a plain RGB value, so the output does not depend on the desktop.

#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecSyntAnal.h"
#include "platform/Font.h"

#include <QString>

struct ExportFixture {
    TComponent owner;
    TSyntAnalyzer* lexer;
    TSyntaxFormat* reserved;
    TSyntaxFormat* comment;
    TSyntaxFormat* string;
    TSyntaxFormat* secret;
    TSyntaxFormat* oddFont;
    TSyntMemoCore memo;

    explicit ExportFixture(bool withLexer = true)
    {
        lexer = new TSyntAnalyzer(&owner);
        lexer->SetIdleAppendDelayInit(0);
        lexer->SetIdleAppendDelay(0);
        reserved = AddStyle(QStringLiteral("Reserved word"), ftFontAttr, clNavy);
        reserved->Font()->SetStyle(fsBold);
        comment = AddStyle(QStringLiteral("Comment"), ftFontAttr, clGreen);
        comment->Font()->SetStyle(fsItalic);
        string = AddStyle(QStringLiteral("String"), ftColor, clMaroon);
        string->SetBgColor(clYellow);
        secret = AddStyle(QStringLiteral("Secret"), ftFontAttr, clRed);
        secret->SetHidden(true);
        oddFont = AddStyle(QStringLiteral("x\"};body{x"), ftCustomFont, clNone);
        oddFont->Font()->SetName(QStringLiteral("Odd\"};</style>\\{;}"));
        oddFont->Font()->SetSize(12);
        // The selection style every lexer makes for itself, in fixed colours.
        lexer->MarkedBlock()->SetBgColor(clNavy);
        lexer->MarkedBlock()->Font()->SetColor(clWhite);
        AddToken(1, QStringLiteral("//[^\\r\\n]*"), comment);
        AddToken(2, QStringLiteral("\"[^\"\\r\\n]*\""), string);
        AddToken(3, QStringLiteral("\\#[^\\#\\r\\n]*\\#"), secret);
        AddToken(4, QStringLiteral("@\\w+"), oddFont);
        AddToken(5, QStringLiteral("\\b(if|while)\\b"), reserved);
        AddToken(6, QStringLiteral("\\w+"), nullptr);

        TFont font;
        font.SetName(QStringLiteral("Courier New"));
        font.SetSize(10);
        font.SetColor(clBlack);
        memo.SetFont(&font);
        memo.SetColor(clWhite);
        if (withLexer)
            memo.SetSyntaxAnalyzer(lexer);
    }

    TSyntaxFormat* AddStyle(const QString& name, TFormatType type, TColor color)
    {
        TSyntaxFormat* f = lexer->Formats()->Add();
        f->SetDisplayName(name);
        f->SetFormatType(type);
        f->Font()->SetColor(color);
        return f;
    }
    void AddToken(int type, const QString& expression, TSyntaxFormat* style)
    {
        TTokenRule* r = lexer->TokenRules()->Add();
        r->SetTokenType(type);
        r->SetExpression(expression);
        r->SetStyle(style);
    }
};

// Gives tests the selection, which only the editor's own editing sets.
class SelectableMemo : public TSyntMemoCore {
public:
    static void Select(TSyntMemoCore& memo, int start, int length)
    {
        memo.SetSelectMode(msNormal);
        memo.*(&SelectableMemo::FSelStart) = start;
        memo.*(&SelectableMemo::FSelLength) = length;
    }
    static void SelectBlock(TSyntMemoCore& memo, QRect block)
    {
        memo.SetOptions(memo.Options() | soEnableBlockSel);
        memo.SetSelectMode(msColumn);
        memo.*(&SelectableMemo::FBlock) = block;
    }
};
