#pragma once
// A document for tests of the language services: a text source holding the text, with
// the caret where the text had its first "|" (removed), analysed to its end by the lexer
// of the shipped library that the file name's extension selects (none when no lexer
// takes it). Edits go through Source(); Reanalyse() brings the analysis up to date.

#include "document/TextView.h"
#include "engine/ecSyntAnal_textsource.h"

class TSyntaxManager;

class TestTextView : public ITextView {
public:
    TestTextView(const QString& FileName, QString TextWithCaret);

    const TSyntMemoStrings& Lines() const override { return *FSource.Lines(); }
    int CaretStrPos() const override { return FCaret; }
    int CaretPosToStrPos(TCaretPos P) const override { return FSource.CaretPosToStrPos(P); }
    QString LanguageKeyAt(int Offset) const override;
    QString FileName() const override { return FFileName; }
    QString Syntax() const override;
    QString ProjectHome() const override { return FProjectHome; }

    void SetCaret(int Offset) { FCaret = Offset; }
    void SetProjectHome(const QString& Home) { FProjectHome = Home; }
    TSyntTextSource& Source() { return FSource; }
    void Reanalyse();

private:
    QString FFileName;
    TSyntTextSource FSource;
    int FCaret = 0;
    QString FProjectHome;
};

// The program's lexer library (data/LexLib.lxl), loaded once per test program.
TSyntaxManager& ShippedLexers();
