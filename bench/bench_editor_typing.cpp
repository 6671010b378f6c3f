// One typed character at the middle of a 100 000-line file through to a finished repaint of
// a 1280 x 800 view, ours beside QScintilla and QPlainTextEdit, in one process on the same
// plain text (no highlighting on any side). Each sample types one character on line 50 000
// and paints the view into an image; the character is taken away again outside the timing,
// so every sample types into the same text. Creating and filling the peers, and their first
// paint, happen before the timing starts. Median and 99th percentile of the samples are
// printed as a Markdown table by PrintTypingTable (called from bench_editor's main).

// QScintilla's headers use the plain Qt keywords (signals:).
#undef QT_NO_KEYWORDS

#include "bench/EditorBenchText.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "platform/Font.h"
#include "platform/PainterCanvas.h"

#include <Qsci/qsciscintilla.h>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100'000;
constexpr int kLine = 50'000;
constexpr int kColumn = 12;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSamples = 400;

QString TypingText()
{
    static const QString text = [] {
        QStringList lines;
        lines.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            lines << QStringLiteral("    value_%1 = compute(value_%2, %3); // step %1").arg(i).arg(i / 2).arg(i % 97);
        return lines.join(QStringLiteral("\r\n"));
    }();
    return text;
}

struct Samples {
    double median = 0;
    double p99 = 0;
};
std::map<std::string, Samples> gTyping;

// Times Type (one character through to the finished paint) kSamples times; Untype runs
// between the samples, outside the timing.
template <class TypeFn, class UntypeFn>
void Measure(benchmark::State& state, const char* name, TypeFn Type, UntypeFn Untype)
{
    std::vector<double> ms;
    ms.reserve(kSamples);
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kSamples; ++i) {
            QElapsedTimer t;
            t.start();
            Type();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            Untype();
        }
    }
    std::sort(ms.begin(), ms.end());
    Samples s{ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
    gTyping[name] = s;
    state.counters["median_ms"] = s.median;
    state.counters["p99_ms"] = s.p99;
}

struct OursTyping {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    PainterCanvas canvas{painter};
    FakeEditorHost host;
    TSyntMemoCore core;

    OursTyping()
    {
        SetUpBenchEditor(core, host, canvas, QSize(kWidth, kHeight));
        core.SetText(TypingText());
        core.SetTopLine(kLine - 20);
        core.SetCaretPos({kColumn, kLine});
        Paint();
    }
    ~OursTyping() { core.SetCanvas(nullptr); }
    [[gnu::noinline]] void Paint() { core.Paint(QRect(0, 0, kWidth, kHeight)); }
    void Type()
    {
        core.InsertText(QStringLiteral("x"));
        Paint();
    }
    void Untype() { core.DeleteText(-1); }
};

struct ScintillaTyping {
    QsciScintilla sci;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    ScintillaTyping()
    {
        sci.setFrameShape(QFrame::NoFrame);
        sci.SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, 0L);
        sci.SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0L);
        sci.resize(kWidth, kHeight);
        sci.setFont(BenchFont());
        sci.setText(TypingText());
        sci.setFirstVisibleLine(kLine - 20);
        sci.setCursorPosition(kLine, kColumn);
        sci.show();
        Paint();
    }
    [[gnu::noinline]] void Paint() { sci.viewport()->render(&image); }
    void Type()
    {
        sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "x");
        Paint();
    }
    void Untype() { sci.SendScintilla(QsciScintillaBase::SCI_DELETEBACK); }
};

struct PlainTyping {
    QPlainTextEdit edit;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    PlainTyping()
    {
        edit.setFrameShape(QFrame::NoFrame);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.resize(kWidth, kHeight);
        edit.setFont(BenchFont());
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setPlainText(TypingText());
        edit.show();
        edit.verticalScrollBar()->setValue(kLine - 20);
        QTextCursor c(edit.document()->findBlockByNumber(kLine));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, kColumn);
        edit.setTextCursor(c);
        Paint();
    }
    [[gnu::noinline]] void Paint() { edit.viewport()->render(&image); }
    void Type()
    {
        edit.insertPlainText(QStringLiteral("x"));
        Paint();
    }
    void Untype() { edit.textCursor().deletePreviousChar(); }
};

void BM_Ours_TypeAndRepaint(benchmark::State& state)
{
    OursTyping ours;
    Measure(state, "ours", [&] { ours.Type(); }, [&] { ours.Untype(); });
}
BENCHMARK(BM_Ours_TypeAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QScintilla_TypeAndRepaint(benchmark::State& state)
{
    ScintillaTyping peer;
    Measure(state, "qscintilla", [&] { peer.Type(); }, [&] { peer.Untype(); });
}
BENCHMARK(BM_QScintilla_TypeAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QPlainTextEdit_TypeAndRepaint(benchmark::State& state)
{
    PlainTyping peer;
    Measure(state, "plain", [&] { peer.Type(); }, [&] { peer.Untype(); });
}
BENCHMARK(BM_QPlainTextEdit_TypeAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

void PrintTypingTable()
{
    const auto ours = gTyping.find("ours");
    if (ours == gTyping.end())
        return;
    std::printf("\n| one typed character at line 50 000 of 100 000, through to a finished repaint | ours median / p99 "
                "(ms) | peer median / p99 (ms) | ratio ours / peer (median, p99) |\n|---|---|---|---|\n");
    for (const auto& [key, label] : {std::pair<std::string, const char*>{"qscintilla", "QScintilla"},
                                     std::pair<std::string, const char*>{"plain", "QPlainTextEdit"}}) {
        const auto peer = gTyping.find(key);
        if (peer == gTyping.end())
            continue;
        std::printf("| %s | %.3f / %.3f | %.3f / %.3f | %.2f, %.2f |\n", label, ours->second.median, ours->second.p99,
                    peer->second.median, peer->second.p99, ours->second.median / peer->second.median,
                    ours->second.p99 / peer->second.p99);
    }
    std::fflush(stdout);
}
