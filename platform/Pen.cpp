#include "platform/Pen.h"

#include <QPen>

TPen::TPen(QObject* parent) : TPersistent(parent) {}

void TPen::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Q_EMIT Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    Q_EMIT Changed();
}

void TPen::SetWidth(int value)
{
    if (value == m_width)
        return;
    m_width = value;
    Q_EMIT Changed();
}

void TPen::Assign(const TPersistent* source)
{
    auto* from = qobject_cast<const TPen*>(source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    if (from == this || (m_color == from->m_color && m_style == from->m_style && m_width == from->m_width))
        return;
    m_color = from->m_color;
    m_style = from->m_style;
    m_width = from->m_width;
    Q_EMIT Changed();
}

QPen TPen::ToQPen() const
{
    Qt::PenStyle style = Qt::SolidLine;
    switch (m_style) {
    case psSolid:
    case psInsideFrame: style = Qt::SolidLine; break;
    case psDash: style = Qt::DashLine; break;
    case psDot: style = Qt::DotLine; break;
    case psDashDot: style = Qt::DashDotLine; break;
    case psDashDotDot: style = Qt::DashDotDotLine; break;
    case psClear: style = Qt::NoPen; break;
    }
    if (m_color == clNone)
        style = Qt::NoPen;
    QPen pen(ColorToQColor(m_color), qMax(1, m_width), style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}
