#pragma once
// The glyphs of the digits '0'–'9' in one font on one device, laid out once. Line numbers
// are drawn for every shown line on every repaint; shaping each one anew as a string costs
// more than drawing it. A font whose digits stand next to each other exactly as they stand
// alone (no kerning, no ligatures, no substitutions, one font for all ten) can have any
// string of digits placed from the ten glyphs and their advances, to the same pixels as the
// shaped text. Any other font is not Usable and its digits are drawn as ordinary text.

#include <QFont>
#include <QGlyphRun>
#include <QStringView>

#include <array>
#include <memory>

class QPaintDevice;
class QPainter;

class TDigitGlyphs {
public:
    // Laid out for `Device` (its resolution), the screen's without one. Kept per font and
    // resolution on the calling thread, so the layout is made once for many paints.
    static std::shared_ptr<const TDigitGlyphs> For(const QFont& Font, const QPaintDevice* Device);

    TDigitGlyphs(const QFont& Font, const QPaintDevice* Device);

    // Whether strings of digits may be placed from the single glyphs.
    bool Usable() const { return FUsable; }
    // Text of only ASCII digits, short enough to be placed without allocating.
    static bool IsDigits(QStringView Text);
    static constexpr qsizetype kMaxDigits = 32;

    // The advance of `Digits` (IsDigits), in pixels, as the shaped text's width.
    qreal Width(QStringView Digits) const;
    // Draws `Digits` (IsDigits) with its baseline's left end at `Baseline`, in the
    // painter's pen. The caller has checked Usable and that the painter may take glyph
    // runs for shaped text (not transformed beyond a move).
    void Draw(QPainter& Painter, QPointF Baseline, QStringView Digits) const;

private:
    bool FUsable = false;
    std::array<quint32, 10> FGlyphs{};
    std::array<qreal, 10> FAdvances{};
    // The font of the glyphs; each Draw lends it that call's glyphs and positions.
    mutable QGlyphRun FRun;
};
