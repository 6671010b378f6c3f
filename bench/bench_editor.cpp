// The editor core's line metrics side by side with QScintilla (and QPlainTextEdit for the
// long line), in one process on the same generated texts:
//
// - visual lines of 1 000 000 lines with word wrap on and one line in 20 folded away: the
//   visual line of text line 900 000 (LineToLog against SCI_VISIBLEFROMDOCLINE), the text
//   line of that visual line (LogToLine against SCI_DOCLINEFROMVISIBLE) and the visual
//   line count (CalcLineCount against SCI_VISIBLEFROMDOCLINE of the line count);
// - 200 page steps down from line 900 000 of those lines (SetScrollPosY against
//   SCI_SETFIRSTVISIBLELINE);
// - laying out one 5 MB line with word wrap off and on (our GetLineInfo against
//   QScintilla's wrap of that line, or the x of its end without wrap, and QPlainTextEdit's
//   setPlainText, which lays the block out, plus one paint);
// - the resident memory the layouts of 1 000 000 lines take (printed, not timed).
//
// Both editors measure with the same font on the screen's metrics; QScintilla wraps and
// hides lines when its idle work runs, which the set-up drives to its end before timing.
// A Markdown table of the times and the ratios ours / peer is printed at the end.
//
//   bench_editor [--benchmark_filter=...]

// QScintilla's headers use the plain Qt keywords (signals:); this file is the only one
// here that includes them.
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "bench/bench_editor_fold.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "platform/Font.h"
#include "platform/MetricsCanvas.h"
#include "platform/TextStyle.h"

#include <Qsci/qsciscintillabase.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kLines = 1'000'000;
constexpr int kProbeLine = 900'000;
constexpr int kFoldEvery = 20;  // a fold of 10 lines starts on every 20th line
constexpr int kFoldLines = 10;
constexpr qsizetype kLongLine = 5'000'000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Code-like lines of 0-150 characters (a few wrap at 800 pixels); the same every run.
QString GenerateLines(int count)
{
    static const char* const words[] = {"if",    "(",     ")",     "{",    "}",    "return", "value", "=",
                                        "count", "+",     "1;",    "for",  "int",  "i",      "<",     "item",
                                        "->",    "Next",  "const", "auto", "name", "\"text\"", "0;",  "//"};
    std::mt19937 rng(20261214);
    QString out;
    out.reserve(qsizetype(count) * 40);
    for (int line = 0; line < count; ++line) {
        const int n = int(rng() % 10 == 0 ? 10 + rng() % 30 : rng() % 10);
        out.append(QString(int(rng() % 4) * 4, u' '));
        for (int i = 0; i < n; ++i) {
            out.append(QLatin1String(words[rng() % std::size(words)]));
            out.append(u' ');
        }
        if (line + 1 < count)
            out.append(u'\n');
    }
    return out;
}

QString LongLine()
{
    QString out;
    out.reserve(kLongLine);
    std::mt19937 rng(7);
    while (out.size() < kLongLine) {
        out.append(QString(int(1 + rng() % 9), QChar(u'a' + int(rng() % 26))));
        out.append(u' ');
    }
    out.truncate(kLongLine);
    return out;
}

long ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// --- ours -----------------------------------------------------------------------------------

// The test host writes every scroll-bar change into its call log; a scroll benchmark would
// time that log. This one keeps only the bars' state, as a window's host does.
struct BenchHost : FakeEditorHost {
    void SetScrollBar(TScrollBarKind Kind, const TScrollBarInfo& Info, bool Shown, bool Enabled) override
    {
        bars[Kind] = {Info, Shown, Enabled};
    }
};

struct Ours {
    BenchHost host;
    MetricsCanvas canvas{BenchFont()};
    TSyntMemoCore core;

    explicit Ours(const QString& text, bool wrap, bool folds)
    {
        SetUpBenchEditor(core, host, canvas, QSize(kWidth, kHeight));
        core.SetWordWrap(wrap);
        core.SetText(text);
        if (folds)
            for (int line = 0; line + kFoldLines < core.LineCount(); line += kFoldEvery) {
                const int start = core.Lines()->LineIndex(line) - 1 + core.Lines()->LineLength(line);
                const int end = core.Lines()->LineIndex(line + kFoldLines - 1) - 1;
                core.Collapsed()->Add(new TCollapsedRange(TextLine(line), TextPos(start), TextPos(end), kFoldLines));
            }
    }
};

// Made on first use and freed before the application object goes.
std::unique_ptr<Ours> gOurs;
struct Peer;
std::unique_ptr<Peer> gPeer;

Ours& LaidOutLines()
{
    std::unique_ptr<Ours>& ours = gOurs;
    if (!ours) {
        ours = std::make_unique<Ours>(GenerateLines(kLines), true, true);
        const long before = ResidentKiB();
        QElapsedTimer t;
        t.start();
        ours->core.CalcLineCount(true);
        std::printf("ours: laid out %d lines (%d visual) in %lld ms; resident memory +%.1f MiB\n", kLines,
                    ours->core.VisualLineCount(), t.elapsed(), (ResidentKiB() - before) / 1024.0);
    }
    return *ours;
}

// --- QScintilla -------------------------------------------------------------------------------

struct Peer {
    QsciScintillaBase sci;

    explicit Peer(const QByteArray& utf8, bool wrap)
    {
        sci.resize(kWidth, kHeight);
        sci.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
        sci.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
        const QByteArray family = BenchFont().family().toUtf8();
        sci.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, 32ul, family.constData());
        sci.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, 32ul, 10l);
        sci.SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);
        sci.SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, 3ul);  // the whole document
        sci.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, wrap ? 1ul : 0ul);
        sci.SendScintilla(QsciScintillaBase::SCI_SETTEXT, utf8.constData());
    }
    long Send(unsigned int msg, unsigned long w = 0, long l = 0) { return sci.SendScintilla(msg, w, l); }
    // Runs the idle work (wrapping) until the visual line count settles.
    void Settle()
    {
        const long lines = Send(QsciScintillaBase::SCI_GETLINECOUNT);
        long last = -1;
        QElapsedTimer t;
        t.start();
        for (int same = 0; same < 5 && t.elapsed() < 600'000;) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            const long now = Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, lines);
            same = now == last ? same + 1 : 0;
            last = now;
        }
    }
};

Peer& PeerLines()
{
    std::unique_ptr<Peer>& peer = gPeer;
    if (!peer) {
        const long before = ResidentKiB();
        peer = std::make_unique<Peer>(GenerateLines(kLines).toUtf8(), true);
        peer->sci.show();
        for (int line = 0; line + kFoldLines < kLines; line += kFoldEvery)
            peer->Send(QsciScintillaBase::SCI_HIDELINES, line + 1, line + kFoldLines - 1);
        QElapsedTimer t;
        t.start();
        peer->Settle();
        std::printf("QScintilla: %ld visual lines after %lld ms of idle wrapping; resident memory +%.1f MiB "
                    "(text and layout)\n",
                    peer->Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, kLines), t.elapsed(),
                    (ResidentKiB() - before) / 1024.0);
    }
    return *peer;
}

// --- visual lines ----------------------------------------------------------------------------

void BM_Ours_LineToLog(benchmark::State& state)
{
    Ours& o = LaidOutLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.core.LineToLog(kProbeLine, 0));
}
BENCHMARK(BM_Ours_LineToLog);

void BM_QScintilla_VisibleFromDocLine(benchmark::State& state)
{
    Peer& p = PeerLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, kProbeLine));
}
BENCHMARK(BM_QScintilla_VisibleFromDocLine);

void BM_Ours_LogToLine(benchmark::State& state)
{
    Ours& o = LaidOutLines();
    const int log = o.core.LineToLog(kProbeLine, 0);
    for (auto _ : state) {
        int line = 0;
        int sub = 0;
        o.core.LogToLine(log, line, sub);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_Ours_LogToLine);

void BM_QScintilla_DocLineFromVisible(benchmark::State& state)
{
    Peer& p = PeerLines();
    const long visual = p.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, kProbeLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, visual));
}
BENCHMARK(BM_QScintilla_DocLineFromVisible);

void BM_Ours_CalcLineCount(benchmark::State& state)
{
    Ours& o = LaidOutLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.core.CalcLineCount(false));
}
BENCHMARK(BM_Ours_CalcLineCount);

void BM_QScintilla_VisibleLineCount(benchmark::State& state)
{
    Peer& p = PeerLines();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, kLines));
}
BENCHMARK(BM_QScintilla_VisibleLineCount);

// --- scrolling by pages ------------------------------------------------------------------------
// 200 page steps down from line 900 000 of the wrapped and folded lines, then back to the
// start. Ours sets the vertical scroll position, as the page-down scroll command does;
// QScintilla sets its first visible line. Neither paints: both only move the view.

constexpr int kPageSteps = 200;

void BM_Ours_ScrollPages(benchmark::State& state)
{
    Ours& o = LaidOutLines();
    const int start = o.core.LineToLog(kProbeLine, 0);
    o.core.SetScrollPosY(start);
    for (auto _ : state) {
        for (int i = 0; i < kPageSteps; ++i)
            o.core.SetScrollPosY(o.core.ScrollPosY() + o.core.VisibleLines());
        benchmark::DoNotOptimize(o.core.TopLine());
        o.core.SetScrollPosY(start);
    }
    state.counters["lines moved"] = double(kPageSteps) * o.core.VisibleLines();
}
BENCHMARK(BM_Ours_ScrollPages);

void BM_QScintilla_ScrollPages(benchmark::State& state)
{
    Peer& p = PeerLines();
    const long start = p.Send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, kProbeLine);
    p.Send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, start);
    for (auto _ : state) {
        for (int i = 0; i < kPageSteps; ++i)
            p.Send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                   p.Send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) + p.Send(QsciScintillaBase::SCI_LINESONSCREEN));
        benchmark::DoNotOptimize(p.Send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        p.Send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, start);
    }
    state.counters["lines moved"] = double(kPageSteps) * p.Send(QsciScintillaBase::SCI_LINESONSCREEN);
}
BENCHMARK(BM_QScintilla_ScrollPages);

// --- one 5 MB line -------------------------------------------------------------------------------

const QString& TheLongLine()
{
    static const QString line = LongLine();
    return line;
}

void OursLongLine(benchmark::State& state, bool wrap)
{
    Ours o(TheLongLine(), wrap, false);
    for (auto _ : state) {
        o.core.ResetLineHeights(false, TextLine(0), TextLine(0));
        benchmark::DoNotOptimize(o.core.GetLineInfo(0)->LineCount());
    }
    state.counters["sub-lines"] = o.core.GetLineInfo(0)->LineCount();
}
void BM_Ours_LongLine_NoWrap(benchmark::State& state) { OursLongLine(state, false); }
void BM_Ours_LongLine_Wrap(benchmark::State& state) { OursLongLine(state, true); }
BENCHMARK(BM_Ours_LongLine_NoWrap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_LongLine_Wrap)->Unit(benchmark::kMillisecond)->Iterations(3);

void PeerLongLine(benchmark::State& state, bool wrap)
{
    const QByteArray utf8 = TheLongLine().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<Peer>(utf8, wrap);
        p->sci.show();
        state.ResumeTiming();
        if (wrap)
            p->Settle();
        else  // the x of the line's end lays the whole line out
            benchmark::DoNotOptimize(p->Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, long(utf8.size())));
        state.counters["sub-lines"] = double(p->Send(QsciScintillaBase::SCI_WRAPCOUNT, 0));
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}
void BM_QScintilla_LongLine_NoWrap(benchmark::State& state) { PeerLongLine(state, false); }
void BM_QScintilla_LongLine_Wrap(benchmark::State& state) { PeerLongLine(state, true); }
BENCHMARK(BM_QScintilla_LongLine_NoWrap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QScintilla_LongLine_Wrap)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainLongLine(benchmark::State& state, bool wrap)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->setFont(BenchFont());
        edit->resize(kWidth, kHeight);
        edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        edit->show();
        state.ResumeTiming();
        // The document lays a changed block out at once (the whole line: it is one block);
        // putting the text into the document is timed with it.
        edit->setPlainText(TheLongLine());
        edit->viewport()->repaint();
        const QTextBlock block = edit->document()->firstBlock();
        state.counters["sub-lines"] = block.layout() ? block.layout()->lineCount() : 0;
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
void BM_QPlainTextEdit_LongLine_NoWrap(benchmark::State& state) { PlainLongLine(state, false); }
void BM_QPlainTextEdit_LongLine_Wrap(benchmark::State& state) { PlainLongLine(state, true); }
BENCHMARK(BM_QPlainTextEdit_LongLine_NoWrap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QPlainTextEdit_LongLine_Wrap)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the mean time of every run for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            ms[r.benchmark_name()] = r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                     benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// The typing rows (bench_editor_typing.cpp).
void PrintTypingTable();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ms = reporter.ms;
    auto row = [&](const char* what, const char* ours, const char* peer) {
        const auto a = ms.find(ours);
        const auto b = ms.find(peer);
        if (a == ms.end() || b == ms.end())
            return;
        std::printf("| %s | %.6f | %.6f | %.3f |\n", what, a->second, b->second, a->second / b->second);
    };
    std::printf("\n| operation | ours ms | peer ms | ratio ours/peer |\n|---|---|---|---|\n");
    row("visual line of line 900 000 (QScintilla)", "BM_Ours_LineToLog", "BM_QScintilla_VisibleFromDocLine");
    row("line of that visual line (QScintilla)", "BM_Ours_LogToLine", "BM_QScintilla_DocLineFromVisible");
    row("visual line count (QScintilla)", "BM_Ours_CalcLineCount", "BM_QScintilla_VisibleLineCount");
    row("200 page steps at line 900 000, wrap (QScintilla)", "BM_Ours_ScrollPages", "BM_QScintilla_ScrollPages");
    row("5 MB line, no wrap (QScintilla)", "BM_Ours_LongLine_NoWrap/iterations:3", "BM_QScintilla_LongLine_NoWrap/iterations:3");
    row("5 MB line, wrap (QScintilla)", "BM_Ours_LongLine_Wrap/iterations:3", "BM_QScintilla_LongLine_Wrap/iterations:3");
    row("5 MB line, no wrap (QPlainTextEdit)", "BM_Ours_LongLine_NoWrap/iterations:3",
        "BM_QPlainTextEdit_LongLine_NoWrap/iterations:3");
    row("5 MB line, wrap (QPlainTextEdit)", "BM_Ours_LongLine_Wrap/iterations:3",
        "BM_QPlainTextEdit_LongLine_Wrap/iterations:3");
    PrintFoldRows(row);
    std::fflush(stdout);
    PrintTypingTable();
    gOurs.reset();
    gPeer.reset();
    benchmark::Shutdown();
    return 0;
}
