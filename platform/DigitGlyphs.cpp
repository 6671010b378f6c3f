#include "platform/DigitGlyphs.h"

#include "platform/FontDeviceCache.h"
#include "platform/SingleLineLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// The glyph runs of `Text` laid out as one left-to-right line, as a painted line is.
QList<QGlyphRun> LayOut(const QString& Text, const QFont& Font, const QPaintDevice* Device, qreal* Width)
{
    QTextLayout layout(Text, Font, const_cast<QPaintDevice*>(Device));
    const QTextLine line = LayOutSingleLine(layout);
    *Width = line.naturalTextWidth();
    return layout.glyphRuns();
}

// Every ordered pair of digits once, side by side (a de Bruijn sequence): laid out
// together they show any kerning, ligature or substitution between two digits at once.
QString AllDigitPairs()
{
    // The cycle of order 2 over ten symbols, by the prefer-smallest Lyndon word
    // construction, and its first digit again to close the last pair.
    QString out;
    std::array<int, 3> a{};
    auto step = [&](auto&& self, int t, int p) -> void {
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j)
                    out += QChar(u'0' + a[size_t(j)]);
            return;
        }
        a[size_t(t)] = a[size_t(t - p)];
        self(self, t + 1, p);
        for (int j = a[size_t(t - p)] + 1; j < 10; ++j) {
            a[size_t(t)] = j;
            self(self, t + 1, t);
        }
    };
    step(step, 1, 1);
    out += out.front();
    return out;
}

}  // namespace

TDigitGlyphs::TDigitGlyphs(const QFont& Font, const QPaintDevice* Device)
{
    // Decorations are drawn by the text's own path, which places them its way.
    if (Font.underline() || Font.overline() || Font.strikeOut())
        return;
    for (int d = 0; d < 10; ++d) {
        qreal width = 0;
        const QList<QGlyphRun> runs = LayOut(QString(QChar(u'0' + d)), Font, Device, &width);
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
            return;
        if (d == 0)
            FRun.setRawFont(runs[0].rawFont());
        else if (runs[0].rawFont() != FRun.rawFont())
            return;  // a digit from a fallback font
        FGlyphs[size_t(d)] = runs[0].glyphIndexes()[0];
        FAdvances[size_t(d)] = width;
    }
    const QString pairs = AllDigitPairs();
    qreal width = 0;
    const QList<QGlyphRun> runs = LayOut(pairs, Font, Device, &width);
    if (runs.size() != 1 || runs[0].rawFont() != FRun.rawFont())
        return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != pairs.size() || positions.size() != pairs.size())
        return;
    // Advances are whole 64ths of a pixel: their sums are exact, so placed glyphs must
    // land exactly where the shaped line puts them.
    qreal x = 0;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const size_t d = size_t(pairs[i].unicode() - u'0');
        if (glyphs[i] != FGlyphs[d] || positions[i].x() != x || positions[i].y() != positions[0].y())
            return;
        x += FAdvances[d];
    }
    FUsable = x == width;
}

std::shared_ptr<const TDigitGlyphs> TDigitGlyphs::For(const QFont& Font, const QPaintDevice* Device)
{
    // A few fonts: the gutter's, and the one or two of a print or a second view.
    using TCache = TFontDeviceCache<const TDigitGlyphs, 4>;
    return TCache::Find(Font, Device, [&] { return std::make_shared<const TDigitGlyphs>(Font, Device); });
}

bool TDigitGlyphs::IsDigits(QStringView Text)
{
    if (Text.isEmpty() || Text.size() > kMaxDigits)
        return false;
    for (QChar c : Text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

qreal TDigitGlyphs::Width(QStringView Digits) const
{
    qreal width = 0;
    for (QChar c : Digits)
        width += FAdvances[size_t(c.unicode() - u'0')];
    return width;
}

void TDigitGlyphs::Draw(QPainter& Painter, QPointF Baseline, QStringView Digits) const
{
    std::array<quint32, kMaxDigits> glyphs;
    std::array<QPointF, kMaxDigits> positions;
    qreal x = 0;
    for (qsizetype i = 0; i < Digits.size(); ++i) {
        const size_t d = size_t(Digits[i].unicode() - u'0');
        glyphs[size_t(i)] = FGlyphs[d];
        positions[size_t(i)] = QPointF(x, 0);
        x += FAdvances[d];
    }
    FRun.setRawData(glyphs.data(), positions.data(), int(Digits.size()));
    Painter.drawGlyphRun(Baseline, FRun);
    FRun.setRawData(nullptr, nullptr, 0);  // the arrays end with this call
}
