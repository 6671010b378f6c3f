#include "platform/ShapedRuns.h"

#include "platform/FontDeviceCache.h"
#include "platform/SingleLineLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

TShapedRuns::TShapedRuns(const QFont& Font) : FFont(Font)
{
    // Decorations are placed by the text's own path; spacing and letter case change the
    // shaping of a run by where it stands or what it holds.
    const bool spaced = Font.letterSpacing() != 0 &&
                        !(Font.letterSpacingType() == QFont::PercentageSpacing && Font.letterSpacing() == 100);
    FUsable = !Font.underline() && !Font.overline() && !Font.strikeOut() && !spaced && Font.wordSpacing() == 0 &&
              Font.capitalization() == QFont::MixedCase;
}

std::shared_ptr<TShapedRuns> TShapedRuns::For(const QFont& Font, const QPaintDevice* Device)
{
    using TCache = TFontDeviceCache<TShapedRuns, kKeptFonts>;
    return TCache::Find(Font, Device, [&] { return std::make_shared<TShapedRuns>(Font); });
}

bool TShapedRuns::Keepable(QStringView Text)
{
    if (Text.isEmpty() || Text.size() > kMaxLength)
        return false;
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        // C0 and C1 controls (tabs are laid out to tab stops, not drawn), the soft hyphen
        // (shown only where a line breaks), and from the combining marks on.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= 0x300)
            return false;
    }
    return true;
}

TShapedRuns::TRun TShapedRuns::Shape(const QString& Text, const QPaintDevice* Device)
{
    // Full: everything kept goes, and what comes next fills it anew. Text is at most
    // kMaxLength characters and shapes into no more glyphs than it has characters here.
    if (FRuns.size() >= kMaxTexts || FGlyphs.size() + size_t(Text.size()) > kMaxGlyphs) {
        FRuns.clear();
        FGlyphs.clear();
        FPositions.clear();
        FFonts.clear();
    }
    QTextLayout layout(Text, FFont, const_cast<QPaintDevice*>(Device));
    const QTextLine line = LayOutSingleLine(layout);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    TRun run;
    if (runs.size() > 1)
        return run;
    const QList<quint32> glyphs = runs.isEmpty() ? QList<quint32>() : runs[0].glyphIndexes();
    const QList<QPointF> positions = runs.isEmpty() ? QList<QPointF>() : runs[0].positions();
    if (glyphs.size() != positions.size() || glyphs.size() > Text.size())
        return run;
    if (!runs.isEmpty()) {
        const QRawFont rawFont = runs[0].rawFont();
        for (size_t i = 0; i < FFonts.size(); ++i)
            if (FFonts[i].rawFont() == rawFont)
                run.Font = qint32(i);
        if (run.Font < 0) {
            run.Font = qint32(FFonts.size());
            FFonts.emplace_back().setRawFont(rawFont);
        }
    } else {
        run.Font = 0;  // nothing to draw: any font will do
    }
    run.First = qint32(FGlyphs.size());
    run.Count = qint32(glyphs.size());
    const QPointF baseline(0, line.y() + line.ascent());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        FGlyphs.push_back(glyphs[i]);
        FPositions.push_back(positions[i] - baseline);
    }
    return run;
}

bool TShapedRuns::Draw(QPainter& Painter, QPointF Baseline, const QString& Text, const QPaintDevice* Device)
{
    auto it = FRuns.constFind(Text);
    if (it == FRuns.cend()) {
        // Kept as a copy of its own: a run is mostly text borrowed from its line, whose
        // characters go with the line.
        it = FRuns.insert(QString(Text.constData(), Text.size()), Shape(Text, Device));
    }
    const TRun& run = *it;
    if (run.Font < 0)
        return false;
    if (run.Count == 0)
        return true;
    QGlyphRun& glyphs = FFonts[size_t(run.Font)];
    glyphs.setRawData(FGlyphs.data() + run.First, FPositions.data() + run.First, run.Count);
    Painter.drawGlyphRun(Baseline, glyphs);
    glyphs.setRawData(nullptr, nullptr, 0);  // the arrays may move with the next text kept
    return true;
}
