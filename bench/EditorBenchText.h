#pragma once
// What the editor benchmarks share: the font every editor is measured with, and the PHP/HTML
// sample of the lexer tests repeated to a line count.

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
