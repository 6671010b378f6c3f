// A full repaint of a 1280 x 800 editor view at line 50 000 of a 100 000-line PHP/HTML
// file, highlighted, beside QScintilla (its HTML lexer, which colours the embedded PHP) and
// QPlainTextEdit (no highlighting) showing the same text, in one process:
//
// - ours: the editor core painting into an image through a window canvas with a painter's
//   canvas attached for each paint, as in the editor widget, the shipped lexer library's
//   PHP lexer choosing the colours;
// - the peers: their viewports rendered into an image of the same size.
//
// The first paint of each (analysis or lexing up to the shown lines, line layouts) happens in
// the set-up; the timed paints are the repaints a scroll or an edit asks for. DejaVu Sans
// Mono 10 for all three. A Markdown table of the medians and ratios ours / peer follows.
//
//   bench_editor_paint [--benchmark_filter=...]
//   bench_editor_paint --once=ours|qscintilla|plain
//
// --once sets one side up and repaints it ten times, without the benchmark library; under
// valgrind --tool=callgrind --collect-atstart=no only those ten repaints are counted (the
// set-up, its first paint included, is not): the total divided by ten is one repaint.
//
// With TALDRIX_BENCH_GRAB=<folder> set, each side's last paint is saved there as a PNG, to
// check by eye that all three show the same lines.

// QScintilla's headers use the plain Qt keywords (signals:); this file includes them.
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecWindowCanvas.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Font.h"
#include "platform/PainterCanvas.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kLines = 100'000;
constexpr int kTopLine = 50'000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// As the editor widget does: the core keeps a window canvas, and each paint attaches a
// painter's canvas to it for that paint only.
struct Ours {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    TWindowCanvas canvas{&image};
    FakeEditorHost host;
    TSyntaxManager lexers;
    TSyntMemoCore core;

    Ours(const QString& text)
    {
        RegisterLexerClasses();
        lexers.LoadFromFile(QStringLiteral(TALDRIX_BENCH_LEXLIB));
        SetUpBenchEditor(core, host, canvas, QSize(kWidth, kHeight));
        core.SetSyntaxAnalyzer(lexers.AnalyzerForFile(QStringLiteral("bench.php")));
        core.SetText(text);
        core.SetTopLine(kTopLine);
        Paint();
    }
    ~Ours() { core.SetCanvas(nullptr); }
    [[gnu::noinline]] void Paint()
    {
        PainterCanvas target(painter);
        canvas.Attach(&target);
        core.Paint(QRect(0, 0, kWidth, kHeight));
        canvas.Detach();
    }
};

struct PeerScintilla {
    QsciScintilla sci;
    QsciLexerHTML lexer;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    explicit PeerScintilla(const QString& text)
    {
        // No scroll bars nor frame: the viewport is the whole 1280 x 800, as ours is.
        sci.setFrameShape(QFrame::NoFrame);
        sci.SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, 0L);
        sci.SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0L);
        sci.resize(kWidth, kHeight);
        lexer.setDefaultFont(BenchFont());
        lexer.setFont(BenchFont());
        sci.setLexer(&lexer);
        sci.setText(text);
        sci.setFirstVisibleLine(kTopLine);
        sci.show();
        Paint();
    }
    [[gnu::noinline]] void Paint() { sci.viewport()->render(&image); }
};

struct PeerPlain {
    QPlainTextEdit edit;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    explicit PeerPlain(const QString& text)
    {
        edit.setFrameShape(QFrame::NoFrame);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.resize(kWidth, kHeight);
        edit.setFont(BenchFont());
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(text);
        edit.show();
        edit.verticalScrollBar()->setValue(kTopLine);
        Paint();
    }
    [[gnu::noinline]] void Paint() { edit.viewport()->render(&image); }
};

const QString& Text()
{
    static const QString text = RepeatedBenchSample(kLines);
    return text;
}

std::unique_ptr<Ours> gOurs;
std::unique_ptr<PeerScintilla> gScintilla;
std::unique_ptr<PeerPlain> gPlain;

void BM_RepaintOurs(benchmark::State& state)
{
    if (!gOurs)
        gOurs = std::make_unique<Ours>(Text());
    for (auto _ : state)
        gOurs->Paint();
}
BENCHMARK(BM_RepaintOurs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RepaintQScintilla(benchmark::State& state)
{
    if (!gScintilla)
        gScintilla = std::make_unique<PeerScintilla>(Text());
    for (auto _ : state)
        gScintilla->Paint();
}
BENCHMARK(BM_RepaintQScintilla)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RepaintQPlainTextEdit(benchmark::State& state)
{
    if (!gPlain)
        gPlain = std::make_unique<PeerPlain>(Text());
    for (auto _ : state)
        gPlain->Paint();
}
BENCHMARK(BM_RepaintQPlainTextEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Collects the medians for the table printed at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc > 1 && std::string_view(argv[1]).starts_with("--once=")) {
        const std::string_view side = std::string_view(argv[1]).substr(7);
        if (side == "ours") {
            Ours ours(Text());
            CALLGRIND_TOGGLE_COLLECT;
            for (int i = 0; i < 10; ++i)
                ours.Paint();
            CALLGRIND_TOGGLE_COLLECT;
        } else if (side == "qscintilla") {
            PeerScintilla peer(Text());
            CALLGRIND_TOGGLE_COLLECT;
            for (int i = 0; i < 10; ++i)
                peer.Paint();
            CALLGRIND_TOGGLE_COLLECT;
        } else {
            PeerPlain peer(Text());
            CALLGRIND_TOGGLE_COLLECT;
            for (int i = 0; i < 10; ++i)
                peer.Paint();
            CALLGRIND_TOGGLE_COLLECT;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.medians["BM_RepaintOurs"];
    std::printf("\n| full repaint, 1280 x 800 at line 50 000 | ours (ms) | peer (ms) | ours / peer |\n|---|---|---|---|\n");
    for (const auto& [name, label] : {std::pair{"BM_RepaintQScintilla", "QScintilla (HTML lexer)"},
                                      std::pair{"BM_RepaintQPlainTextEdit", "QPlainTextEdit (no highlighting)"}}) {
        const double peer = reporter.medians[name];
        std::printf("| %s | %.2f | %.2f | %.2f |\n", label, ours, peer, peer > 0 ? ours / peer : 0.0);
    }
    if (const QString folder = qEnvironmentVariable("TALDRIX_BENCH_GRAB"); !folder.isEmpty()) {
        if (gOurs)
            gOurs->image.save(folder + QStringLiteral("/paint-ours.png"));
        if (gScintilla)
            gScintilla->image.save(folder + QStringLiteral("/paint-qscintilla.png"));
        if (gPlain)
            gPlain->image.save(folder + QStringLiteral("/paint-qplaintextedit.png"));
    }
    gOurs.reset();
    gScintilla.reset();
    gPlain.reset();
    benchmark::Shutdown();
    return 0;
}
