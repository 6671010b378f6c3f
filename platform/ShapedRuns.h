#pragma once
// Short runs of text in one font on one device, shaped once and kept as glyphs. A repaint
// draws the same keywords, operators, blanks and names on line after line and paint after
// paint; shaping each anew is much of the cost of drawing it. A kept run is drawn as a glyph
// run at its baseline, to the same pixels as the text drawn by the painter, where that can
// be promised: plain left-to-right text of letters and signs that need no complex shaping,
// in a font without decorations or added spacing (Keepable, Usable). The caller checks
// that the painter draws glyph runs as it draws text (raster engine, moved at most).

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

class TShapedRuns {
public:
    // The runs of `Font` on devices of `Device`'s resolution (the screen's without one).
    // Kept per font and resolution on the calling thread, a few fonts at a time.
    static std::shared_ptr<TShapedRuns> For(const QFont& Font, const QPaintDevice* Device);

    explicit TShapedRuns(const QFont& Font);

    // Whether the font's text may be drawn from kept glyphs at all: decorations and added
    // spacing or letter case are left to the text's own path.
    bool Usable() const { return FUsable; }
    // Text short enough to keep, of characters that are drawn left to right one glyph
    // after another as shaped: printable Latin letters and signs up to the combining
    // marks (Polish letters included), no controls, tabs or soft hyphens.
    static bool Keepable(QStringView Text);
    static constexpr qsizetype kMaxLength = 64;

    // Draws `Text` (Keepable) with its baseline's left end at `Baseline` in the painter's
    // pen, shaping it for `Device` first when it is not kept yet. False when the text
    // shapes into more than one font's glyphs: the caller draws it as text.
    bool Draw(QPainter& Painter, QPointF Baseline, const QString& Text, const QPaintDevice* Device);

    // The memory bound: at most kMaxTexts texts and kMaxGlyphs glyphs (each an index and
    // a position, 20 bytes) are kept for a font; when either would be passed, everything
    // kept for it is let go and filling starts over. With the texts' own characters that
    // is at most about 1.5 MB a font, and TShapedRuns::For keeps kKeptFonts fonts.
    static constexpr qsizetype kMaxTexts = 4096;
    static constexpr size_t kMaxGlyphs = 32768;
    static constexpr size_t kKeptFonts = 6;

private:
    struct TRun {
        qint32 First = 0;  // into FGlyphs and FPositions
        qint32 Count = 0;
        qint32 Font = -1;  // into FFonts; -1: drawn as text
    };
    TRun Shape(const QString& Text, const QPaintDevice* Device);

    QFont FFont;
    bool FUsable = false;
    QHash<QString, TRun> FRuns;
    std::vector<quint32> FGlyphs;
    std::vector<QPointF> FPositions;  // from the baseline's left end
    // One glyph run per raw font the texts were shaped into (the font's own, a fallback);
    // each Draw lends it that text's glyphs and positions.
    std::vector<QGlyphRun> FFonts;
};
