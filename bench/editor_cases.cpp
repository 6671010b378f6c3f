// The editor-control cases (bench/EditorCaseDriver.h) for our editor with the shipped lexer
// library, QScintilla with its HTML and JavaScript lexers, and QPlainTextEdit, all in
// DejaVu Sans Mono 10. One side per run, so that each one's resident memory is its own;
// bench/peers/editor.sh runs every case for every side under xvfb-run and prints the tables.
//
//   editor_cases --case=typing-php|typing-plain|scroll|load-php|load-plain|oneline|typing-oneline|wrap|repaint-php
//                --side=ours|qscintilla|plain --input=FILE [--keys=N]
//                [--callgrind[=keys|load|wrap|end|repaint]] [--series]
//   editor_cases --case=idle --side=qscintilla [--documents=100] [--settle=20] [--seconds=60]
// The idle case opens the documents the program's idle case opens (bench_document), each in
// its own QScintilla with its C++ lexer, one tab each, and leaves them alone.

// QScintilla's headers use the plain Qt keywords (signals:).
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "bench/EditorCaseDriver.h"
#include "bench/IdleCase.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Font.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

using editorcases::Side;

// Drives our editor through the interface the other sides share. The memo is window and key target
// at once, while painting is observed on its viewport.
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
        // An empty name asks for plain text: no library is loaded, so the memory figure holds no
        // lexers.
        if (fileName.isEmpty())
            return;
        RegisterLexerClasses();
        lexers.LoadFromFile(QStringLiteral(TALDRIX_BENCH_LEXLIB));
        // Plain text measured beside a peer's highlighted text would compare nothing.
        TSyntAnalyzer* lexer = lexers.AnalyzerForFile(fileName);
        if (!lexer)
            qFatal("no lexer for %s in %s", qPrintable(fileName), TALDRIX_BENCH_LEXLIB);
        memo.SetSyntaxAnalyzer(lexer);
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
    // Members are destroyed in reverse order of declaration, so this has to stay below the lexers
    // it uses.
    TSyntaxMemo memo;
};

class ScintillaSide : public Side {
public:
    ScintillaSide() { sci.setFont(BenchFont()); }
    QWidget* Window() override { return &sci; }
    QWidget* KeyTarget() override { return &sci; }
    QWidget* PaintTarget() override { return sci.viewport(); }
    // The suffix picks the lexer, and the comparison is case-sensitive: "a.php" gets the HTML
    // lexer, which also styles embedded PHP, and "a.js" the JavaScript one. Any other name, the
    // empty one included, leaves the editor without a lexer.
    void SetHighlighting(const QString& fileName) override
    {
        if (fileName.endsWith(QLatin1String(".php")))
            lexer = std::make_unique<QsciLexerHTML>();
        else if (fileName.endsWith(QLatin1String(".js")))
            lexer = std::make_unique<QsciLexerJavaScript>();
        else
            return;
        // A lexer brings its own fonts for its styles, which would override the editor's. Setting
        // both the default and every style keeps the text in the font the other sides use.
        lexer->setDefaultFont(BenchFont());
        lexer->setFont(BenchFont());
        // The editor gets a plain pointer and does not take ownership; the unique_ptr remains the
        // owner.
        sci.setLexer(lexer.get());
    }
    void SetText(const QString& text) override { sci.setText(text); }
    void GoTo(int line, int column) override { sci.setCursorPosition(line, column); }
    void SetWordWrap(bool on) override { sci.setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); }

private:
    std::unique_ptr<QsciLexer> lexer;  // outlives the editor's use of it
    // Declared after the lexer so that the editor is destroyed while the lexer still exists.
    QsciScintilla sci;
};

// The baseline side. QPlainTextEdit has no lexers of its own, so the request for highlighting is
// ignored and its results are for unstyled text even with a PHP or JavaScript file.
class PlainSide : public Side {
public:
    PlainSide()
    {
        edit.setFont(BenchFont());
        // QPlainTextEdit wraps at the widget's width by default; switching that off gives an
        // unwrapped start until SetWordWrap asks otherwise.
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    QWidget* Window() override { return &edit; }
    QWidget* KeyTarget() override { return &edit; }
    QWidget* PaintTarget() override { return edit.viewport(); }
    void SetHighlighting(const QString&) override {}
    void SetText(const QString& text) override { edit.setPlainText(text); }
    void GoTo(int line, int column) override
    {
        // The cursor starts at the beginning of the zero-based line and steps right once per
        // column. A line break counts as a step, so a column beyond the line's end would land in a
        // following line.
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

// Measures what open but untouched documents cost: it takes a memory baseline with an empty tab
// widget, opens one editor per file, lets them settle, then compares processor time with wall time
// over the idle period.
int ScintillaIdle(int argc, char** argv)
{
    using namespace idlecase;
    const idlecase::Options o = idlecase::ParseOptions(argc, argv);
    const QStringList files = ProgramSources(QStringLiteral(TALDRIX_BENCH_SOURCES), o.documents);
    QTabWidget tabs;
    tabs.resize(editorcases::kWidth, editorcases::kHeight);
    tabs.show();
    // The empty window gets time to finish its start-up work, so that this is part of the baseline
    // and not charged to the documents.
    RunLoopFor(2000);
    const double residentBefore = editorcases::ResidentMiB();
    for (const QString& name : files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        auto* sci = new QsciScintilla;
        sci->setFont(BenchFont());
        // The editor is the lexer's parent and is itself adopted by the tab widget below, so
        // neither needs deleting here.
        auto* lexer = new QsciLexerCPP(sci);
        lexer->setDefaultFont(BenchFont());
        lexer->setFont(BenchFont());
        sci->setLexer(lexer);
        sci->setText(QString::fromUtf8(f.readAll()));
        tabs.addTab(sci, QFileInfo(name).fileName());
        // Each page becomes the current one in turn; the last file opened stays visible and
        // focused during the measurement.
        tabs.setCurrentWidget(sci);
        sci->setFocus();
    }
    // Work left over from loading is done in this wait, before the processor clock is first read.
    RunLoopFor(o.settleSeconds * 1000);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    RunLoopFor(o.seconds * 1000);
    const double cpu = CpuSeconds() - cpu0;
    // The event loop may run longer than asked, so the divisor is the measured time. For example,
    // 0.3 s of processor time in 60 s is reported as 0.500 %.
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    std::printf("RESULT\tidle\tCPU of one core, %d documents\tqscintilla\t%.3f\t%%\n", int(files.size()),
                100.0 * cpu / elapsed);
    const double resident = editorcases::ResidentMiB();
    std::printf("RESULT\tidle\tresident memory\tqscintilla\t%.1f\tMiB\n", resident);
    // Growth since the baseline is shared among the files actually opened: from 300 to 500 MiB
    // with 100 files gives 2.00. The divisor is at least 1, so an empty file list does not divide
    // by zero.
    std::printf("RESULT\tidle\tresident memory a document\tqscintilla\t%.2f\tMiB\n",
                (resident - residentBefore) / std::max<qsizetype>(files.size(), 1));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any widget is made. It also removes the arguments
    // Qt itself understands before the options are parsed.
    QApplication app(argc, argv);
    const editorcases::Options options = editorcases::ParseOptions(argc, argv);
    if (options.caseName == QLatin1String("idle")) {
        if (options.sideName != QLatin1String("qscintilla")) {
            std::fprintf(stderr, "the idle case: --side=qscintilla (the program's side is bench_document)\n");
            return 2;
        }
        // The idle case reads the same arguments again with its own parser, for the document count
        // and the times.
        return ScintillaIdle(argc, argv);
    }
    // Declared after the application object, so the side's widgets are destroyed before it. Only
    // the chosen side is constructed, which keeps the others out of the memory figures.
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
