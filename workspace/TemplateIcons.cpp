/*
 * Paints the built-in template pictures in memory and returns them in a fixed order, where the
 * position in the vector is the picture's number. A table of badges and colours drives one
 * sheet-drawing routine, and a folder drawn separately closes the list. The pictures are painted
 * anew on each call, and the text on them needs a running QGuiApplication.
 */
#include "workspace/TemplateIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

struct Sheet {
    const char* badge;  // letters on the band; null for a plain page
    QRgb band;
};

// A sheet of paper with a folded corner, lines of text and a coloured band naming the kind.
QImage drawSheet(const Sheet& s)
{
    QImage image(kTemplateIconSize, kTemplateIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // With coordinates on half pixels a one-pixel pen covers whole pixels, which keeps the
    // antialiased straight edges sharp.
    page.moveTo(5.5, 1.5);
    page.lineTo(20.5, 1.5);
    page.lineTo(27.5, 8.5);
    page.lineTo(27.5, 30.5);
    page.lineTo(5.5, 30.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x78, 0x80), 1));
    p.setBrush(QColor(0xFC, 0xFC, 0xFC));
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(20.5, 1.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(27.5, 8.5);
    p.setBrush(QColor(0xD8, 0xDC, 0xE0));
    // The path stays open: the fill closes it by itself, and the slanted edge was already drawn
    // with the page.
    p.drawPath(fold);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xA8, 0xB0, 0xB8));
    // The lines stop above the band, which starts at 18: with a badge they lie at 6, 9, 12 and 15,
    // without one they go on to 27.
    const int lastLine = s.badge ? 16 : 27;
    // Lines above y = 10 end at 17 to stay clear of the folded corner, which begins at 20.5.
    for (int y = 6; y <= lastLine; y += 3)
        p.drawLine(8, y, y < 10 ? 17 : 24, y);
    if (s.badge) {
        const QRect band(2, 18, 28, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(s.band));
        p.drawRect(band);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Four letters such as HTML get the smaller size to fit the 28-pixel band; CSS gets 8.
        font.setPixelSize(qstrlen(s.badge) > 3 ? 7 : 8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, QString::fromLatin1(s.badge));
    }
    return image;
}

QImage drawFolder()
{
    QImage image(kTemplateIconSize, kTemplateIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9A, 0x70, 0x10), 1));
    p.setBrush(QColor(0xF0, 0xC0, 0x40));
    QPainterPath back;
    back.moveTo(2.5, 6.5);
    back.lineTo(12.5, 6.5);
    back.lineTo(15.5, 9.5);
    back.lineTo(29.5, 9.5);
    back.lineTo(29.5, 27.5);
    back.lineTo(2.5, 27.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xFF, 0xD8, 0x60));
    p.drawRect(QRectF(2.5, 12.5, 27, 15));
    return image;
}

}  // namespace

std::vector<QImage> BuiltInTemplateIcons()
{
    // The row number is the picture's number. The first row has no badge, so its band colour is
    // not read.
    static const Sheet sheets[] = {
        {nullptr, 0},
        {"HTML", 0xFFE0561B},
        {"CSS", 0xFF2965C8},
        {"JS", 0xFFC9A800},
        {"PHP", 0xFF6E74A8},
        {"TeX", 0xFF2E7D5B},
        {"C++", 0xFF00599C},
        {"PY", 0xFF3572A5},
        {"PAS", 0xFFB03030},
        {"SQL", 0xFFD07000},
        {"MAKE", 0xFF555555},
        {"MD", 0xFF222222},
        {"XML", 0xFF0A8A8A},
    };
    std::vector<QImage> images;
    for (const Sheet& s : sheets)
        images.push_back(drawSheet(s));
    // Follows the 13 sheets and so gets number 13; a new sheet in the table would move it.
    images.push_back(drawFolder());
    return images;
}
