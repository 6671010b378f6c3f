#pragma once
// A surface to draw on and measure with, so drawing code never names the toolkit: a
// QPainter stands behind it on screen and in print (PainterCanvas), font metrics alone
// when only sizes are wanted (MetricsCanvas), and a grid of fixed cells in tests
// (platform/testing/FixedCellCanvas.h), where every position can be checked exactly.
//
// Coordinates are whole device pixels. Text is one line, drawn with the pen's colour, its
// top-left corner at the given point, with no mnemonic or tab processing. Save and Restore
// keep the font, pen, brush and clip on a stack.

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class TCanvas {
public:
    TCanvas() = default;
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // --- drawing state
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont& Font) = 0;
    // Lines and text.
    virtual QPen Pen() const = 0;
    virtual void SetPen(const QPen& Pen) = 0;
    // What FillRect fills with unless given a brush.
    virtual QBrush Brush() const = 0;
    virtual void SetBrush(const QBrush& Brush) = 0;
    virtual void Save() = 0;
    // Takes back the state of the last Save; without one, does nothing.
    virtual void Restore() = 0;

    // --- clip
    // Narrows the clip to its intersection with `Rect`.
    virtual void IntersectClip(const QRect& Rect) = 0;
    // The bounds of the clip; none while nothing clips.
    virtual std::optional<QRect> ClipBounds() const = 0;

    // --- measuring
    // Width and height of `Text` in the current font, rounded up to whole pixels; the
    // height is the font's line height, also for "".
    virtual QSize TextExtent(QStringView Text) const = 0;

    // --- drawing
    virtual void TextOut(int X, int Y, const QString& Text) = 0;
    virtual void FillRect(const QRect& Rect, const QBrush& Brush) = 0;
    void FillRect(const QRect& Rect) { FillRect(Rect, Brush()); }
    // A line from `From` to `To` in the pen.
    virtual void DrawLine(QPoint From, QPoint To) = 0;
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
    void Save() override;
    void Restore() override;
    void IntersectClip(const QRect& Rect) override;
    std::optional<QRect> ClipBounds() const override { return FState.clip; }

protected:
    explicit DevicelessCanvas(const QFont& Font) { FState.font = Font; }

private:
    struct State {
        QFont font;
        QPen pen;
        QBrush brush;
        std::optional<QRect> clip;
    };
    State FState;
    std::vector<State> FSaved;
};
