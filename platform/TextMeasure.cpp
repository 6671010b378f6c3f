/*
 * Measures text for one font on one device in whole pixels. Extents and font metrics come from the
 * floating-point metrics built in the constructor, while caret positions come from a real line
 * layout. The font metrics, digit glyphs and shaped runs are made on first request and kept in
 * mutable members, so const calls can fill them.
 */
#include "platform/TextMeasure.h"

#include "platform/DigitGlyphs.h"
#include "platform/ShapedRuns.h"
#include "platform/SingleLineLayout.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextLayout>
#include <QtMath>

TTextMeasure::TTextMeasure(const QFont& Font, const QPaintDevice* Device)
    : FFont(Font), FDevice(Device), FMetrics(Font, Device)
{
}

QSize TTextMeasure::TextExtent(QStringView Text) const
{
    return QSize(qCeil(FMetrics.horizontalAdvance(Text.toString())), qCeil(FMetrics.height()));
}

TTextMetric TTextMeasure::TextMetrics() const
{
    if (FTextMetric)
        return *FTextMetric;
    TTextMetric& m = FTextMetric.emplace();
    m.Height = qCeil(FMetrics.height());
    // The descent is the remainder, so ascent and descent add up to the height exactly: a height
    // of 14.3 with an ascent of 11.2 gives 15, 12 and 3.
    m.Ascent = std::min(qCeil(FMetrics.ascent()), m.Height);
    m.Descent = m.Height - m.Ascent;
    const int em = QFontInfo(FFont).pixelSize();
    m.InternalLeading = std::max(0, m.Height - em);
    m.ExternalLeading = std::max(0, qCeil(FMetrics.leading()));
    m.AveCharWidth = qRound(FMetrics.averageCharWidth());
    m.MaxCharWidth = qCeil(FMetrics.maxWidth());
    return m;
}

std::vector<int> TTextMeasure::CaretPlacement(QStringView Text) const
{
    // One entry more than the text has UTF-16 units, for the end position; empty text gives a
    // single 0.
    std::vector<int> result(size_t(Text.size()) + 1, 0);
    if (Text.isEmpty())
        return result;
    QTextLayout layout(Text.toString(), FFont, const_cast<QPaintDevice*>(FDevice));
    const QTextLine line = LayOutSingleLine(layout);
    for (qsizetype i = 0; i <= Text.size(); ++i)
        result[size_t(i)] = qRound(line.cursorToX(int(i)));
    return result;
}

int TTextMeasure::PixelsPerInch(const QPaintDevice* Device)
{
    if (Device)
        return Device->logicalDpiY();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

const TDigitGlyphs& TTextMeasure::DigitGlyphs() const
{
    if (!FDigitGlyphs)
        FDigitGlyphs = TDigitGlyphs::For(FFont, FDevice);
    return *FDigitGlyphs;
}

TShapedRuns& TTextMeasure::ShapedRuns() const
{
    if (!FShapedRuns)
        FShapedRuns = TShapedRuns::For(FFont, FDevice);
    return *FShapedRuns;
}
