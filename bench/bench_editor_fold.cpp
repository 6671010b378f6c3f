// Folding and search marks of the editor core beside QScintilla, on the PHP/HTML sample of
// the lexer tests repeated to 100 000 lines and more, in the bench_editor process:
//
// - folding everything: FullCollapse(0, -1) against SCI_FOLDALL (contract), the analysis (our
//   PHP lexer) and QScintilla's lexing and fold levels (its HTML lexer) done for the whole
//   text in the set-up, and everything unfolded again between runs outside the timing;
//   SCI_FOLDALL contracts only the top-level headers here, so every header folded one by
//   one (SCI_FOLDLINE) is timed too;
// - one full 1280 x 800 repaint at line 50 000 with 100 000 search marks (the first
//   character of each non-empty line) against QScintilla's repaint with one indicator
//   filled over the same characters, and both repaints without marks (argument 0).

// QScintilla's headers use the plain Qt keywords (signals:).
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "bench/bench_editor_fold.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Font.h"
#include "platform/PainterCanvas.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFoldTextLines = 100'000;
constexpr int kMarks = 100'000;
constexpr int kTopLine = 50'000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct FoldOurs {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    PainterCanvas canvas{painter};
    FakeEditorHost host;
    TSyntaxManager lexers;
    TSyntMemoCore core;

    explicit FoldOurs(const QString& text)
    {
        RegisterLexerClasses();
        lexers.LoadFromFile(QStringLiteral(TALDRIX_BENCH_LEXLIB));
        SetUpBenchEditor(core, host, canvas, QSize(kWidth, kHeight));
        core.SetSyntaxAnalyzer(lexers.AnalyzerForFile(QStringLiteral("bench.php")));
        core.SetText(text);
        // The whole analysis and its finishing pass belong to the set-up.
        TClientSyntAnalyzer* analysis = core.SyntObj();
        analysis->CompleteAnalysis();
        QDeadlineTimer deadline(600'000);
        while (analysis->IsFinishing() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ~FoldOurs() { core.SetCanvas(nullptr); }
    [[gnu::noinline]] void Paint() { core.Paint(QRect(0, 0, kWidth, kHeight)); }
};

struct FoldPeer {
    QsciScintilla sci;
    QsciLexerHTML lexer;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    explicit FoldPeer(const QString& text)
    {
        sci.setFrameShape(QFrame::NoFrame);
        sci.SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, 0L);
        sci.SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0L);
        sci.resize(kWidth, kHeight);
        lexer.setDefaultFont(BenchFont());
        lexer.setFont(BenchFont());
        lexer.setFoldPreprocessor(true);
        sci.setLexer(&lexer);
        sci.setFolding(QsciScintilla::BoxedTreeFoldStyle);
        sci.setText(text);
        sci.show();
        // Lexing sets the fold levels of every line: done now, not in the timed fold.
        sci.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }
    long Send(unsigned int msg, unsigned long w = 0, long l = 0) { return sci.SendScintilla(msg, w, l); }
    [[gnu::noinline]] void Paint() { sci.viewport()->render(&image); }
};

std::unique_ptr<FoldOurs> gFoldOurs;
std::unique_ptr<FoldPeer> gFoldPeer;

const QString& FoldText()
{
    static const QString text = RepeatedBenchSample(kFoldTextLines);
    return text;
}

// The text with at least kMarks non-empty lines; the marks go on their first characters.
const QString& MarkText()
{
    static const QString text = RepeatedBenchSample(kFoldTextLines * 6 / 5);
    return text;
}

void BM_Ours_FullCollapse(benchmark::State& state)
{
    gFoldOurs = std::make_unique<FoldOurs>(FoldText());
    TSyntMemoCore& core = gFoldOurs->core;
    for (auto _ : state) {
        core.FullCollapse(0, -1);
        state.PauseTiming();
        state.counters["folds"] = core.Collapsed()->Count();
        state.counters["shown lines"] = core.VisualLineCount();
        core.FullExpand(0, -1);
        state.ResumeTiming();
    }
    gFoldOurs.reset();
}
BENCHMARK(BM_Ours_FullCollapse)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QScintilla_FoldAll(benchmark::State& state)
{
    gFoldPeer = std::make_unique<FoldPeer>(FoldText());
    FoldPeer& peer = *gFoldPeer;
    const long lines = peer.Send(QsciScintillaBase::SCI_GETLINECOUNT);
    for (auto _ : state) {
        peer.Send(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_CONTRACT);
        state.PauseTiming();
        state.counters["shown lines"] = double(peer.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, lines));
        peer.Send(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_EXPAND);
        state.ResumeTiming();
    }
    gFoldPeer.reset();
}
BENCHMARK(BM_QScintilla_FoldAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// SCI_FOLDALL of this QScintilla contracts the top-level headers only; folding every header
// line by line is the work FullCollapse does.
void BM_QScintilla_FoldEveryHeader(benchmark::State& state)
{
    gFoldPeer = std::make_unique<FoldPeer>(FoldText());
    FoldPeer& peer = *gFoldPeer;
    const long lines = peer.Send(QsciScintillaBase::SCI_GETLINECOUNT);
    for (auto _ : state) {
        long headers = 0;
        for (long line = 0; line < lines; ++line)
            if (peer.Send(QsciScintillaBase::SCI_GETFOLDLEVEL, line) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) {
                peer.Send(QsciScintillaBase::SCI_FOLDLINE, line, QsciScintillaBase::SC_FOLDACTION_CONTRACT);
                ++headers;
            }
        state.PauseTiming();
        state.counters["folds"] = double(headers);
        state.counters["shown lines"] = double(peer.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, lines));
        peer.Send(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_EXPAND);
        state.ResumeTiming();
    }
    gFoldPeer.reset();
}
BENCHMARK(BM_QScintilla_FoldEveryHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Ours_RepaintSearchMarks(benchmark::State& state)
{
    gFoldOurs = std::make_unique<FoldOurs>(MarkText());
    TSyntMemoCore& core = gFoldOurs->core;
    core.SetOptionsEx(core.OptionsEx() | soKeepSearchMarks);
    int marks = 0;
    for (int line = 0; line < core.LineCount() && marks < kMarks * state.range(0); ++line)
        if (core.LineLength(line) > 0) {
            core.SetSearchMark(core.CaretPosToStrPos(TCaretPos{0, line}).Value(), 1, true);
            ++marks;
        }
    core.SetTopLine(kTopLine);
    gFoldOurs->Paint();
    for (auto _ : state)
        gFoldOurs->Paint();
    state.counters["marks"] = core.SearchMarks()->Count();
    gFoldOurs.reset();
}
BENCHMARK(BM_Ours_RepaintSearchMarks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QScintilla_RepaintIndicator(benchmark::State& state)
{
    gFoldPeer = std::make_unique<FoldPeer>(MarkText());
    FoldPeer& peer = *gFoldPeer;
    constexpr unsigned long kIndicator = 8;
    peer.Send(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator, QsciScintillaBase::INDIC_FULLBOX);
    peer.Send(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    const long lines = peer.Send(QsciScintillaBase::SCI_GETLINECOUNT);
    int marks = 0;
    for (long line = 0; line < lines && marks < kMarks * state.range(0); ++line) {
        const long start = peer.Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        if (peer.Send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line) > start) {
            const long next = peer.Send(QsciScintillaBase::SCI_POSITIONAFTER, start);
            peer.Send(QsciScintillaBase::SCI_INDICATORFILLRANGE, start, next - start);
            ++marks;
        }
    }
    peer.sci.setFirstVisibleLine(kTopLine);
    peer.Paint();
    for (auto _ : state)
        peer.Paint();
    state.counters["marks"] = marks;
    gFoldPeer.reset();
}
BENCHMARK(BM_QScintilla_RepaintIndicator)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

void PrintFoldRows(const std::function<void(const char*, const char*, const char*)>& Row)
{
    Row("FullCollapse(0, -1), 100 000 lines of PHP (SCI_FOLDALL)", "BM_Ours_FullCollapse/iterations:5",
        "BM_QScintilla_FoldAll/iterations:5");
    Row("FullCollapse(0, -1), 100 000 lines of PHP (every header folded)", "BM_Ours_FullCollapse/iterations:5",
        "BM_QScintilla_FoldEveryHeader/iterations:5");
    Row("repaint with 100 000 search marks (one indicator)", "BM_Ours_RepaintSearchMarks/1/repeats:5_median",
        "BM_QScintilla_RepaintIndicator/1/repeats:5_median");
    Row("the same repaint without marks", "BM_Ours_RepaintSearchMarks/0/repeats:5_median",
        "BM_QScintilla_RepaintIndicator/0/repeats:5_median");
}
