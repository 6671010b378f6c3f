/*
 * Holds a pen's colour, style and width and emits Changed for real changes alone: a setter given
 * the value it already has does nothing. Assign copies all three fields from another TPen before
 * it emits once, so a listener sees the finished state; other sources go to the base class. ToQPen
 * builds a fresh QPen at each call.
 */
#include "platform/Pen.h"

#include <QPen>

TPen::TPen(QObject* parent) : TPersistent(parent) {}

void TPen::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Q_EMIT Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Q_EMIT Changed();
}

void TPen::SetWidth(int value)
{
    if (value == FWidth)
        return;
    FWidth = value;
    Q_EMIT Changed();
}

void TPen::Assign(const TPersistent* source)
{
    auto* from = qobject_cast<const TPen*>(source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    if (from == this || (FColor == from->FColor && FStyle == from->FStyle && FWidth == from->FWidth))
        return;
    FColor = from->FColor;
    FStyle = from->FStyle;
    FWidth = from->FWidth;
    Q_EMIT Changed();
}

QPen TPen::ToQPen() const
{
    Qt::PenStyle style = Qt::SolidLine;
    switch (FStyle) {
    case psSolid:
    case psInsideFrame: style = Qt::SolidLine; break;
    case psDash: style = Qt::DashLine; break;
    case psDot: style = Qt::DotLine; break;
    case psDashDot: style = Qt::DashDotLine; break;
    case psDashDotDot: style = Qt::DashDotDotLine; break;
    case psClear: style = Qt::NoPen; break;
    }
    if (FColor == clNone)
        style = Qt::NoPen;
    // At least 1, because Qt takes width 0 for a cosmetic pen, which ignores scaling.
    QPen pen(ColorToQColor(FColor), qMax(1, FWidth), style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}
