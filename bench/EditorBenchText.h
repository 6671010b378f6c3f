#pragma once
// What the editor benchmarks share: the font every editor is measured with, our editor set up
// in a window of a given size, and the PHP/HTML sample of the lexer tests repeated to a line
// count.

#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "platform/Canvas.h"
#include "platform/Font.h"

#include <QFile>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline QFont BenchFont()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPointSize(10);
    return f;
}

// Our editor in a client area of Size, drawing on Canvas in the benchmark font; the text and
// the lexer are each benchmark's own.
inline void SetUpBenchEditor(TSyntMemoCore& Core, FakeEditorHost& Host, TCanvas& Canvas, QSize Size)
{
    Host.clientSize = Size;
    Host.controlSize = Size;
    TFont font;
    font.SetName(BenchFont().family());
    font.SetSize(10);
    Core.SetFont(&font);
    Core.SetHost(&Host);
    Core.SetCanvas(&Canvas);
    Core.UpdateMargins();
}

#ifdef TALDRIX_BENCH_SAMPLE
inline QString RepeatedBenchSample(int lineCount)
{
    QFile f(QStringLiteral(TALDRIX_BENCH_SAMPLE));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", TALDRIX_BENCH_SAMPLE);
    const QStringList sample = QString::fromUtf8(f.readAll()).split(u'\n');
    QStringList lines;
    lines.reserve(lineCount);
    while (lines.size() < lineCount)
        for (const QString& line : sample)
            if (lines.size() < lineCount)
                lines << line;
    return lines.join(u'\n');
}
#endif
