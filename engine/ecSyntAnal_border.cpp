/*
 * Turns a border line type and two end points into strokes on a canvas. Double and wavy lines get
 * their shape from the segment list, the other visible types from the pen's width and dash style.
 * The painter overload wraps its painter in a canvas and takes the same path.
 */
#include "engine/ecSyntAnal_styles.h"

#include "platform/PainterCanvas.h"

#include <QPen>

int BorderLineWidth(TBorderLineType LineType)
{
    switch (LineType) {
    case blNone: return 0;
    case blSolid2:
    case blWavyLine: return 2;
    // A double line takes 3: one-pixel strokes at offsets -1 and +1, with a gap between.
    case blSolid3:
    case blDouble: return 3;
    default: return 1;
    }
}

std::vector<std::pair<QPoint, QPoint>> BorderLineSegments(TBorderLineType LineType, QPoint P1, QPoint P2)
{
    std::vector<std::pair<QPoint, QPoint>> segments;
    switch (LineType) {
    case blNone: break;
    case blDouble:
        if (P1.y() == P2.y()) {
            segments.push_back({QPoint(P1.x(), P1.y() - 1), QPoint(P2.x(), P1.y() - 1)});
            segments.push_back({QPoint(P1.x(), P1.y() + 1), QPoint(P2.x(), P1.y() + 1)});
        } else {
            segments.push_back({QPoint(P1.x() - 1, P1.y()), QPoint(P2.x() - 1, P2.y())});
            segments.push_back({QPoint(P1.x() + 1, P1.y()), QPoint(P2.x() + 1, P2.y())});
        }
        break;
    case blWavyLine:
        if (P1.y() == P2.y()) {
            QPoint at = P1;
            bool up = true;
            // Only whole steps of 2 are made: from x 0 to 5 at y 0 the wave runs (0,0), (2,-2),
            // (4,0) and stops. P2 left of P1 gives no segments.
            while (at.x() <= P2.x() - 2) {
                const QPoint to(at.x() + 2, up ? P1.y() - 2 : P1.y());
                segments.push_back({at, to});
                at = to;
                up = !up;
            }
        } else if (P1.x() == P2.x()) {
            QPoint at = P1;
            bool right = true;
            while (at.y() <= P2.y() - 2) {
                // After the first point the wave swings between x + 1 and x - 1, never back to
                // P1.x itself.
                const QPoint to(right ? P1.x() + 1 : P1.x() - 1, at.y() + 2);
                segments.push_back({at, to});
                at = to;
                right = !right;
            }
        } else {
            segments.push_back({P1, P2});
        }
        break;
    default: segments.push_back({P1, P2}); break;
    }
    return segments;
}

void DrawBorderLine(TCanvas& Canvas, TBorderLineType LineType, QPoint P1, QPoint P2)
{
    // Starts from the canvas's current pen, so its colour carries over.
    QPen pen = Canvas.Pen();
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    switch (LineType) {
    // Returns before SetPen, leaving the canvas pen as it was.
    case blNone: return;
    case blDash: pen.setStyle(Qt::DashLine); break;
    case blDot: pen.setStyle(Qt::DotLine); break;
    case blDashDot: pen.setStyle(Qt::DashDotLine); break;
    case blDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case blSolid2: pen.setWidth(2); break;
    case blSolid3: pen.setWidth(3); break;
    default: break;
    }
    // Lines end short of their last point, as the desktop draws them, so the pieces of a
    // wavy line meet without doubling a pixel.
    pen.setCapStyle(Qt::FlatCap);
    Canvas.SetPen(pen);
    for (const auto& [from, to] : BorderLineSegments(LineType, P1, P2))
        Canvas.DrawLine(from, to);
}

void DrawBorderLine(QPainter& Painter, TBorderLineType LineType, QPoint P1, QPoint P2)
{
    PainterCanvas canvas(Painter);
    DrawBorderLine(canvas, LineType, P1, P2);
}
