/*
 * Paints the list button glyphs with vector shapes on a square of about 16 units. ListButtonIcon
 * hands DrawnIcon a callback that runs Draw, which picks the shapes for the button and composes
 * them from the small helpers. The helpers set their own pens and leave them set, and later shapes
 * cover earlier ones, so the order of calls within a glyph matters.
 */
#include "editing/dialogs/ListButtonIcons.h"

#include "platform/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kGreen(0x2e, 0x8b, 0x3a);
const QColor kRed(0xc6, 0x33, 0x2b);
const QColor kBlue(0x2f, 0x62, 0xb0);
const QColor kOutline(0x4a, 0x55, 0x63);

void DrawPlus(QPainter& p, QPointF Centre, double Arm, const QColor& Color)
{
    // Arm is half the length of a stroke: with 11.5 and 3.5 the lines run from 8 to 15, and the
    // round caps reach a little further.
    p.setPen(QPen(Color, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(Centre - QPointF(Arm, 0), Centre + QPointF(Arm, 0));
    p.drawLine(Centre - QPointF(0, Arm), Centre + QPointF(0, Arm));
}

void DrawCross(QPainter& p, QPointF Centre, double Arm, const QColor& Color)
{
    p.setPen(QPen(Color, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Arm counts along both axes here, so an Arm of 3 gives diagonals about 8.5 long, against 6
    // for a plus of the same Arm.
    p.drawLine(Centre - QPointF(Arm, Arm), Centre + QPointF(Arm, Arm));
    p.drawLine(Centre + QPointF(-Arm, Arm), Centre + QPointF(Arm, -Arm));
}

// A list sheet: a framed page with three lines, the background of most glyphs.
void DrawSheet(QPainter& p, const QRectF& Sheet)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xfb, 0xfc, 0xfe));
    p.drawRect(Sheet);
    p.setPen(QPen(QColor(0x8c, 0xa3, 0xc4), 1));
    for (int i = 0; i < 3; ++i) {
        // The lines lie 3, 6 and 9 below the top edge, so a sheet must be higher than 9. A sheet
        // from 1.5 to 13.5 gets them at 4.5, 7.5 and 10.5.
        const double y = Sheet.top() + 3 + i * 3;
        p.drawLine(QPointF(Sheet.left() + 2, y), QPointF(Sheet.right() - 2, y));
    }
}

void DrawArrow(QPainter& p, bool Up)
{
    QPainterPath arrow;
    // y grows downwards, so the upward arrow has its tip at 2 and its tail at 14. The head's base
    // stays at 8, the middle, which makes the other arrow an exact mirror image.
    const double tip = Up ? 2 : 14, base = Up ? 8 : 8, tail = Up ? 14 : 2;
    arrow.moveTo(8, tip);
    arrow.lineTo(13.5, base);
    arrow.lineTo(10, base);
    arrow.lineTo(10, tail);
    arrow.lineTo(6, tail);
    arrow.lineTo(6, base);
    arrow.lineTo(2.5, base);
    arrow.closeSubpath();
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    p.drawPath(arrow);
}

void Draw(QPainter& p, TListButton Button)
{
    switch (Button) {
    case TListButton::New:
        DrawSheet(p, QRectF(1.5, 1.5, 9, 12));
        DrawPlus(p, QPointF(11.5, 11.5), 3.5, kGreen);
        break;
    case TListButton::Delete:
        DrawSheet(p, QRectF(1.5, 1.5, 9, 12));
        DrawCross(p, QPointF(11.5, 11.5), 3, kRed);
        break;
    case TListButton::DeleteAll:
        // The rear sheet comes first; the filled front sheet then covers part of it, which makes
        // the two look stacked.
        DrawSheet(p, QRectF(4.5, 0.5, 9, 11));
        DrawSheet(p, QRectF(1.5, 3.5, 9, 11));
        DrawCross(p, QPointF(11.5, 11.5), 3, kRed);
        break;
    case TListButton::MoveUp:
        DrawArrow(p, true);
        break;
    case TListButton::MoveDown:
        DrawArrow(p, false);
        break;
    case TListButton::Disable:
        // A "no entry" sign over a sheet: the item stays but is switched off.
        DrawSheet(p, QRectF(1.5, 1.5, 9, 12));
        p.setPen(QPen(kRed, 1.8));
        // Nearly opaque white lets the sheet show faintly through the sign.
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(QPointF(10.5, 10.5), 4, 4);
        // The bar ends on the ring: its ends lie 2.8 from the centre along both axes, which is
        // about 3.96 on the diagonal, against a radius of 4.
        p.drawLine(QPointF(7.7, 13.3), QPointF(13.3, 7.7));
        break;
    case TListButton::Import: {
        // An arrow bringing an item into the open tray of a list.
        p.setPen(QPen(kOutline, 1.4));
        // A painter fills an open path as if it were closed, so a brush here would turn the tray
        // into a solid box.
        p.setBrush(Qt::NoBrush);
        QPainterPath tray;
        tray.moveTo(1.5, 9.5);
        tray.lineTo(1.5, 14.5);
        tray.lineTo(14.5, 14.5);
        tray.lineTo(14.5, 9.5);
        p.drawPath(tray);
        QPainterPath arrow;
        arrow.moveTo(8, 12);
        arrow.lineTo(12.5, 7.5);
        arrow.lineTo(9.6, 7.5);
        arrow.lineTo(9.6, 1.5);
        arrow.lineTo(6.4, 1.5);
        arrow.lineTo(6.4, 7.5);
        arrow.lineTo(3.5, 7.5);
        arrow.closeSubpath();
        p.setPen(QPen(kGreen.darker(130), 1));
        p.setBrush(kGreen);
        p.drawPath(arrow);
        break;
    }
    }
}

}  // namespace

QIcon ListButtonIcon(TListButton Button)
{
    // The button is captured by value, so the callback does not depend on this call's argument
    // still existing when it runs.
    return DrawnIcon([Button](QPainter& p) { Draw(p, Button); });
}
