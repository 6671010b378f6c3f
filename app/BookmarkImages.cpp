/*
 * Draws the digits 0 to 9 as small flags and lays them out in one transparent strip, which goes
 * into the image list with a single Add. A flag's index in the list follows from its horizontal
 * place in the strip. The caller owns the returned list.
 */
#include "app/BookmarkImages.h"

#include "platform/ImageList.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kSize = 14;

// A small blue flag with the bookmark's digit in white, readable beside the line numbers.
QImage BookmarkPicture(int Number)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(51, 102, 204));
    // The half-pixel inset puts the 1-pixel pen on whole pixels, so the border stays sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 2.5, 2.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString::number(Number));
    return image;
}

}  // namespace

std::unique_ptr<TImageList> NewMainImageList()
{
    auto list = std::make_unique<TImageList>();
    list->setObjectName(QStringLiteral("ilRysunki"));
    list->SetWidth(kSize);
    list->SetHeight(kSize);
    // 171 cells of 14 pixels make 2394; digit 0 starts at 161 * 14 = 2254.
    QImage strip(kSize * (BookmarkImageFirst + 10), kSize, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        for (int i = 0; i < 10; ++i)
            p.drawImage((BookmarkImageFirst + i) * kSize, 0, BookmarkPicture(i));
    }
    list->Add(strip);
    return list;
}
