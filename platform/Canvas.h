#pragma once
// A surface to draw on and measure with, so drawing code never names the toolkit: a
// QPainter stands behind it on screen and in print (PainterCanvas), font metrics alone
// when only sizes are wanted (MetricsCanvas), and a grid of fixed cells in tests
// (platform/testing/FixedCellCanvas.h), where every position can be checked exactly.
//
// Coordinates are whole device pixels. Text is one line, drawn with the pen's colour, its
// top-left corner at the given point, with no mnemonic or tab processing; right-to-left
// runs inside it are ordered as the reader sees them. Save and Restore keep the font, pen,
// brush, composition and clip on a stack. Shapes are outlined with the pen and filled with
// the brush (Qt::NoPen / Qt::NoBrush leave that part out).

#include <QBrush>
#include <QFont>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QImage;

// Sizes of the current font, whole pixels. Height is the line height TextExtent gives
// (Ascent + Descent); InternalLeading is the part of it above the em square (room for
// accents), ExternalLeading the gap the font asks for between lines.
struct TTextMetric {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;

    friend bool operator==(const TTextMetric&, const TTextMetric&) = default;
};

// How drawn pixels combine with those already there. The two XOR forms draw something
// that drawing it again takes away: Xor sets source ^ destination (an image caret),
// NotXor ~(source ^ destination), so black inverts (drag lines, animation frames).
enum class TComposition { Copy, Xor, NotXor };

class TCanvas {
public:
    TCanvas() = default;
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // --- drawing state
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont& Font) = 0;
    // Lines, outlines and text.
    virtual QPen Pen() const = 0;
    virtual void SetPen(const QPen& Pen) = 0;
    // What FillRect fills with unless given a brush, and what shapes are filled with.
    virtual QBrush Brush() const = 0;
    virtual void SetBrush(const QBrush& Brush) = 0;
    virtual TComposition Composition() const = 0;
    virtual void SetComposition(TComposition Mode) = 0;
    virtual void Save() = 0;
    // Takes back the state of the last Save; without one, does nothing.
    virtual void Restore() = 0;

    // --- clip
    // Narrows the clip to its intersection with `Rect`.
    virtual void IntersectClip(const QRect& Rect) = 0;
    // The bounds of the clip; none while nothing clips.
    virtual std::optional<QRect> ClipBounds() const = 0;
    // The clip alone, kept and put back around output that clips for a moment (a run
    // drawn whole into a narrower box) without touching the rest of the state.
    using TClipState = std::optional<QRect>;
    TClipState SaveClip() const { return ClipBounds(); }
    virtual void RestoreClip(const TClipState& Clip) = 0;

    // --- measuring
    // The device's pixels per inch: the screen's for widgets and metrics, the printer's
    // in print. Point sizes and zoom are scaled by it.
    virtual int PixelsPerInch() const = 0;
    virtual TTextMetric TextMetrics() const = 0;
    // Width and height of `Text` in the current font, rounded up to whole pixels; the
    // height is the font's line height, also for "".
    virtual QSize TextExtent(QStringView Text) const = 0;
    // Where the caret stands before each position 0..Length of `Text` drawn at x 0, as
    // x offsets (Length + 1 of them). Inside a right-to-left run the caret before a
    // character is at its right edge, so the offsets fall from left to right there.
    virtual std::vector<int> CaretPlacement(QStringView Text) const = 0;

    // --- drawing
    virtual void TextOut(int X, int Y, const QString& Text) = 0;
    // Text of ASCII digits (a line number), sized and drawn exactly as TextExtent and
    // TextOut would. A canvas may place such text from digit glyphs laid out once instead
    // of shaping it; any other text goes the ordinary way.
    virtual QSize DigitsExtent(QStringView Digits) const { return TextExtent(Digits); }
    virtual void TextOutDigits(int X, int Y, QStringView Digits) { TextOut(X, Y, Digits.toString()); }
    virtual void FillRect(const QRect& Rect, const QBrush& Brush) = 0;
    // The same as FillRect with a solid brush of Colour. The painter's canvas fills without
    // making the brush: painting fills the background of every run it draws.
    virtual void FillSolid(const QRect& Rect, const QColor& Colour) { FillRect(Rect, QBrush(Colour)); }
    void FillRect(const QRect& Rect) { FillRect(Rect, Brush()); }
    // A line from `From` to `To` in the pen.
    virtual void DrawLine(QPoint From, QPoint To) = 0;
    // A closed shape through the points.
    virtual void Polygon(const QList<QPoint>& Points) = 0;
    // The ellipse inscribed in `Rect`.
    virtual void Ellipse(const QRect& Rect) = 0;
    // `Rect` with its corners rounded by an ellipse CornerWidth wide and CornerHeight high.
    virtual void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight) = 0;
    // The part `Source` of `Image` (all of it when null) drawn into `Target`, scaled when
    // the sizes differ; transparent pixels leave what is below.
    virtual void DrawImage(const QRect& Target, const QImage& Image, const QRect& Source = QRect()) = 0;
    void DrawImage(QPoint At, const QImage& Image);
};

// A canvas with no device behind it: it keeps its drawing state and clip itself. The
// metrics-only canvas and the fixed-cell test canvas derive from it.
class DevicelessCanvas : public TCanvas {
public:
    QFont Font() const override { return FState.font; }
    void SetFont(const QFont& Font) override { FState.font = Font; }
    QPen Pen() const override { return FState.pen; }
    void SetPen(const QPen& Pen) override { FState.pen = Pen; }
    QBrush Brush() const override { return FState.brush; }
    void SetBrush(const QBrush& Brush) override { FState.brush = Brush; }
    TComposition Composition() const override { return FState.composition; }
    void SetComposition(TComposition Mode) override { FState.composition = Mode; }
    void Save() override;
    void Restore() override;
    void IntersectClip(const QRect& Rect) override;
    std::optional<QRect> ClipBounds() const override { return FState.clip; }
    void RestoreClip(const TClipState& Clip) override { FState.clip = Clip; }

protected:
    explicit DevicelessCanvas(const QFont& Font) { FState.font = Font; }

private:
    struct State {
        QFont font;
        QPen pen;
        QBrush brush;
        TComposition composition = TComposition::Copy;
        std::optional<QRect> clip;
    };
    State FState;
    std::vector<State> FSaved;
};
