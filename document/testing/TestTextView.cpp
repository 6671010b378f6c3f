/*
 * Turns a marked string into an analysed document: the constructor takes out the caret mark, loads
 * the text, picks a lexer by file name from the shared library and runs the analysis to its end,
 * so that language queries have finished results to read. Without a lexer the text stays plain and
 * both name queries return an empty string.
 */
#include "document/testing/TestTextView.h"

#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntaxNames.h"

TSyntaxManager& ShippedLexers()
{
    // Kept to the end of the program: loading the library is the slow part of a test.
    static TSyntaxManager* library = [] {
        RegisterLexerClasses();
        auto* lib = new TSyntaxManager(nullptr);
        lib->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
        return lib;
    }();
    return *library;
}

TestTextView::TestTextView(const QString& FileName, QString TextWithCaret) : FFileName(FileName)
{
    // Only the first mark goes: "ab|c|" gives caret 2 and text "abc|"; without one the caret stays
    // 0.
    const qsizetype caret = TextWithCaret.indexOf(u'|');
    if (caret >= 0) {
        TextWithCaret.remove(caret, 1);
        FCaret = int(caret);
    }
    FSource.Lines()->SetTextStr(TextWithCaret);
    if (TSyntAnalyzer* lexer = ShippedLexers().AnalyzerForFile(FileName)) {
        FSource.SetSyntaxAnalyzer(lexer);
        Reanalyse();
    }
}

void TestTextView::Reanalyse()
{
    // Call this after each edit through Source(), before asking for languages again.
    if (FSource.SyntObj())
        FSource.SyntObj()->CompleteAnalysis();
}

QString TestTextView::LanguageKeyAt(int Offset) const
{
    const TClientSyntAnalyzer* analysis = FSource.SyntObj();
    const TSyntAnalyzer* lexer = analysis ? analysis->AnalyzerAtPos(Offset) : nullptr;
    return lexer ? DecodeSyntaxName(lexer->LexerName()) : QString();
}

QString TestTextView::Syntax() const
{
    const TSyntAnalyzer* lexer = FSource.SyntaxAnalyzer();
    return lexer ? DecodeSyntaxName(lexer->LexerName()) : QString();
}
