#include "platform/Font.h"

#include <QFont>
#include <cmath>
#include <cstdlib>

namespace {

// a * b / c rounded half away from zero, as the desktop's integer scaling does.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 p = qint64(a) * b;
    const qint64 q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(qint64(c)) * 2);
    return int(((p < 0) != (c < 0)) ? -q : q);
}

}  // namespace

TFont::TFont(QObject* parent)
    : TPersistent(parent), m_height(-MulDiv(8, 96, 72)), m_name(QStringLiteral("Tahoma"))
{
}

void TFont::SetCharset(TFontCharset value)
{
    if (value == m_charset)
        return;
    m_charset = value;
    Q_EMIT Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Q_EMIT Changed();
}

void TFont::SetHeight(int value)
{
    if (value == m_height)
        return;
    m_height = value;
    Q_EMIT Changed();
}

void TFont::SetName(const QString& value)
{
    if (value == m_name || value.isEmpty())
        return;
    m_name = value;
    Q_EMIT Changed();
}

int TFont::Size() const { return -MulDiv(m_height, 72, m_pixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, m_pixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles value)
{
    if (value == m_style)
        return;
    m_style = value;
    Q_EMIT Changed();
}

void TFont::SetPixelsPerInch(int value)
{
    if (value > 0)
        m_pixelsPerInch = value;
}

void TFont::Assign(const TPersistent* source)
{
    auto* from = qobject_cast<const TFont*>(source);
    if (!from) {
        TPersistent::Assign(source);
        return;
    }
    if (from == this)
        return;
    const bool same = m_charset == from->m_charset && m_color == from->m_color && m_height == from->m_height &&
                      m_name == from->m_name && m_style == from->m_style;
    m_charset = from->m_charset;
    m_color = from->m_color;
    m_height = from->m_height;
    m_name = from->m_name;
    m_style = from->m_style;
    m_pixelsPerInch = from->m_pixelsPerInch;
    if (!same)
        Q_EMIT Changed();
}

QFont TFont::ToQFont() const
{
    QFont f(m_name);
    // A positive (cell) height is rare in stored files; it is taken as the character height.
    if (m_height != 0)
        f.setPixelSize(std::abs(m_height));
    f.setBold(m_style & fsBold);
    f.setItalic(m_style & fsItalic);
    f.setUnderline(m_style & fsUnderline);
    f.setStrikeOut(m_style & fsStrikeOut);
    return f;
}

void TFont::AssignQFont(const QFont& font)
{
    int height = m_height;
    if (font.pixelSize() > 0)
        height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        height = -int(std::lround(font.pointSizeF() * m_pixelsPerInch / 72.0));
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    const QString name = font.family().isEmpty() ? m_name : font.family();
    if (height == m_height && style == m_style && name == m_name)
        return;
    m_height = height;
    m_style = style;
    m_name = name;
    Q_EMIT Changed();
}
