// The editor-control cases (bench/EditorCaseDriver.h) for our editor with the shipped lexer
// library, QScintilla with its HTML and JavaScript lexers, and QPlainTextEdit, all in
// DejaVu Sans Mono 10. One side per run, so that each one's resident memory is its own;
// bench/peers/editor.sh runs every case for every side under xvfb-run and prints the tables.
//
//   editor_cases --case=typing-php|typing-plain|scroll|load-php|load-plain|oneline|wrap
//                --side=ours|qscintilla|plain --input=FILE [--keys=N]
//                [--callgrind[=keys|load|wrap|end]] [--series]

// QScintilla's headers use the plain Qt keywords (signals:).
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "bench/EditorCaseDriver.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Font.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

using editorcases::Side;

class OursSide : public Side {
public:
    OursSide()
    {
        TFont font;
        font.SetName(BenchFont().family());
        font.SetSize(10);
        memo.SetFont(&font);
    }
    QWidget* Window() override { return &memo; }
    QWidget* KeyTarget() override { return &memo; }
    QWidget* PaintTarget() override { return memo.viewport(); }
    void SetHighlighting(const QString& fileName) override
    {
        if (fileName.isEmpty())
            return;
        RegisterLexerClasses();
        lexers.LoadFromFile(QStringLiteral(TALDRIX_BENCH_LEXLIB));
        memo.SetSyntaxAnalyzer(lexers.AnalyzerForFile(fileName));
    }
    void SetText(const QString& text) override { memo.SetText(text); }
    void GoTo(int line, int column) override
    {
        memo.Core()->SetCaretPos({column, line});
        memo.Core()->ScrollCaret();
    }
    void SetWordWrap(bool on) override { memo.SetWordWrap(on); }

private:
    TSyntaxManager lexers;  // outlives the memo, which points into it
    TSyntaxMemo memo;
};

class ScintillaSide : public Side {
public:
    ScintillaSide() { sci.setFont(BenchFont()); }
    QWidget* Window() override { return &sci; }
    QWidget* KeyTarget() override { return &sci; }
    QWidget* PaintTarget() override { return sci.viewport(); }
    void SetHighlighting(const QString& fileName) override
    {
        if (fileName.endsWith(QLatin1String(".php")))
            lexer = std::make_unique<QsciLexerHTML>();
        else if (fileName.endsWith(QLatin1String(".js")))
            lexer = std::make_unique<QsciLexerJavaScript>();
        else
            return;
        lexer->setDefaultFont(BenchFont());
        lexer->setFont(BenchFont());
        sci.setLexer(lexer.get());
    }
    void SetText(const QString& text) override { sci.setText(text); }
    void GoTo(int line, int column) override { sci.setCursorPosition(line, column); }
    void SetWordWrap(bool on) override { sci.setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); }

private:
    std::unique_ptr<QsciLexer> lexer;  // outlives the editor's use of it
    QsciScintilla sci;
};

class PlainSide : public Side {
public:
    PlainSide()
    {
        edit.setFont(BenchFont());
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    QWidget* Window() override { return &edit; }
    QWidget* KeyTarget() override { return &edit; }
    QWidget* PaintTarget() override { return edit.viewport(); }
    void SetHighlighting(const QString&) override {}
    void SetText(const QString& text) override { edit.setPlainText(text); }
    void GoTo(int line, int column) override
    {
        QTextCursor c(edit.document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        edit.setTextCursor(c);
        edit.ensureCursorVisible();
    }
    void SetWordWrap(bool on) override
    {
        edit.setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }

private:
    QPlainTextEdit edit;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const editorcases::Options options = editorcases::ParseOptions(argc, argv);
    std::unique_ptr<Side> side;
    if (options.sideName == QLatin1String("ours"))
        side = std::make_unique<OursSide>();
    else if (options.sideName == QLatin1String("qscintilla"))
        side = std::make_unique<ScintillaSide>();
    else if (options.sideName == QLatin1String("plain"))
        side = std::make_unique<PlainSide>();
    else {
        std::fprintf(stderr, "--side=ours|qscintilla|plain\n");
        return 2;
    }
    return editorcases::Driver(*side, options).Run();
}
