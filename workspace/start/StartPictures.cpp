/*
 * Paints the program's artwork into pixmaps at run time. Each public function creates its own
 * pixmap, fills the background, then lays the shared mark and the text over it, so the painting
 * order matters. drawMark scales to the rectangle it gets, while text positions and font sizes are
 * fixed pixel values. No picture is cached between calls, and QPixmap needs a running
 * QGuiApplication.
 */
#include "workspace/start/StartPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kDeep(0x12, 0x2b, 0x4f);
const QColor kLight(0x2f, 0x6f, 0xb5);
const QColor kAccent(0xf2, 0xa3, 0x1b);

QFont sans(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel rather than point sizes keep the text in proportion to the pictures at a different
    // screen DPI.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The mark: a page with a folded corner and an angle bracket, the program's sign wherever a
// picture of it is shown.
void drawMark(QPainter& p, const QRectF& r)
{
    const qreal fold = r.width() * 0.28;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    // The lower bound keeps the outline visible on small marks: a width of 26 would give 0.65 and
    // is raised to 1, a width of 64 gives 1.6.
    p.setPen(QPen(kDeep, qMax<qreal>(1, r.width() / 40)));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    // The path stays open: filling closes it implicitly, while its diagonal keeps the outline
    // already drawn with the page.
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xd6, 0xe2, 0xf0));
    p.drawPath(corner);
    p.setPen(QPen(kAccent, qMax<qreal>(2, r.width() / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // For a 64 × 80 mark at (28, 20) the centre moves down 6.4 to (60, 66.4) and s is 14.08, so
    // the left bracket's tip lies near x = 43 and the right one's near x = 80.
    const QPointF c = r.center() + QPointF(0, r.height() * 0.08);
    const qreal s = r.width() * 0.22;
    p.drawPolyline(QPolygonF{c + QPointF(-s * 0.2, -s), c + QPointF(-s * 1.2, 0), c + QPointF(-s * 0.2, s)});
    p.drawPolyline(QPolygonF{c + QPointF(s * 0.4, -s), c + QPointF(s * 1.4, 0), c + QPointF(s * 0.4, s)});
}

}  // namespace

QPixmap SplashPicture()
{
    QPixmap pixmap(519, 364);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, 364);
    field.setColorAt(0, kLight);
    field.setColorAt(1, kDeep);
    p.fillRect(pixmap.rect(), field);
    QRadialGradient glow(QPointF(150, 120), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pixmap.rect(), glow);
    drawMark(p, QRectF(40, 90, 110, 140));
    p.setPen(Qt::white);
    p.setFont(sans(64, true));
    p.drawText(QRectF(175, 95, 330, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Taldrix"));
    p.setFont(sans(17, false));
    p.setPen(QColor(0xdc, 0xe8, 0xf5));
    p.drawText(QRectF(180, 180, 330, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("edytor dla programistów"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(20, 300), QPointF(499, 300));
    return pixmap;
}

QPixmap ProgramPicture()
{
    QPixmap pixmap(120, 120);
    // A new QPixmap holds undefined pixels; clearing it first keeps the area outside the rounded
    // square transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, 120);
    field.setColorAt(0, kLight);
    field.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawRoundedRect(QRectF(2, 2, 116, 116), 18, 18);
    drawMark(p, QRectF(28, 20, 64, 80));
    return pixmap;
}

QPixmap MakerLogo()
{
    QPixmap pixmap(140, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(4, 4, 26, 32));
    p.setPen(kDeep);
    p.setFont(sans(20, true));
    p.drawText(QRectF(38, 0, 102, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Taldrix"));
    return pixmap;
}

QPixmap StartHeader(int Width, const QString& Version)
{
    // A width of zero or less would give a null pixmap, on which QPainter cannot begin.
    QPixmap pixmap(qMax(1, Width), 60);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, Width, 0);
    field.setColorAt(0, kDeep);
    field.setColorAt(1, kLight);
    p.fillRect(pixmap.rect(), field);
    drawMark(p, QRectF(14, 8, 34, 44));
    p.setPen(Qt::white);
    p.setFont(sans(28, true));
    p.drawText(QRectF(60, 0, Width - 70, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Taldrix"));
    p.setFont(sans(13, false));
    p.drawText(QRectF(60, 0, Width - 76, 56), Qt::AlignRight | Qt::AlignBottom, Version);
    return pixmap;
}
