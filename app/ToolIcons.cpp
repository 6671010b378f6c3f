/*
 * Paints the tool bar's pictures in code and hands them out as icons by name. ToolIcon looks in
 * its own cache first, then finds the name's paint function in the table from Drawers, has
 * DrawnIcon make an icon with it and keeps the result. The paint functions work on a 16 by 16 grid
 * and lay shapes from back to front, so the order of their calls decides what stays visible. They
 * choose their own pen and brush and do not put the old ones back.
 */
#include "app/ToolIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// The outline and fill of the page pictures, so the tool bar and the tabs look of a piece.
const QColor kOutline(0x5a, 0x6a, 0x7e);
const QColor kPaper(0xfb, 0xfc, 0xfe);
const QColor kFold(0xd8, 0xdf, 0xe8);
const QColor kLines(0x7f, 0x9c, 0xc4);
// Shared colours: a change to the blue shows in the disk, the turn arrows and the fold signs, one
// to the green in the plus, the printer's light and the run triangle.
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kGreen(0x2e, 0x9a, 0x3e);
const QColor kFolder(0xe8, 0xb8, 0x4a);
const QColor kFolderDark(0xb7, 0x86, 0x22);

}  // namespace

// Callers pass edges ending in .5, so that the one-wide outline, centred on the edge, covers whole
// grid units. The pen and brush set here stay on the painter.
void DrawPage(QPainter& p, const QRectF& r)
{
    const double fold = 3;
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                             r.bottomRight(), r.bottomLeft()}));
    p.setBrush(kFold);
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    p.setPen(QPen(kLines, 1));
    // Text lines start 5 below the top and stop short of the bottom edge. A page from 1.5 to 14.5
    // gets lines at 6.5, 8.5, 10.5 and 12.5; the printer's short sheet, from 1.5 to 7.5, gets
    // none, as 6.5 is not below 6.5.
    for (double y = r.top() + 5; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

namespace {

void DrawNew(QPainter& p)
{
    DrawPage(p, QRectF(2.5, 1.5, 9, 13));
    // A green plus: something is added.
    p.setPen(Qt::NoPen);
    // The white disc parts the plus from the page's outline and text lines; both bars are centred
    // on the disc's centre, 11.5.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11.5, 11.5), 4.2, 4.2);
    p.setBrush(kGreen);
    p.drawRect(QRectF(10.5, 8, 2, 7));
    p.drawRect(QRectF(8, 10.5, 7, 2));
}

void DrawOpen(QPainter& p)
{
    p.setPen(QPen(kFolderDark, 1));
    p.setBrush(kFolderDark.lighter(130));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5), QPointF(13.5, 13.5),
                             QPointF(1.5, 13.5)}));
    // The front flap tilted open.
    p.setBrush(kFolder);
    // Shares its bottom edge with the back of the folder and must come after it, to cover the
    // back's lower part.
    p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5)}));
}

void DrawSave(QPainter& p)
{
    p.setPen(QPen(kBlue.darker(140), 1));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                             QPointF(1.5, 14.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 2, 8, 5));  // the label
    p.setBrush(QColor(0xc8, 0xd0, 0xda));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));  // the shutter
    p.setBrush(kBlue.darker(140));
    p.drawRect(QRectF(8.5, 10.5, 2, 3));
}

void DrawCut(QPainter& p)
{
    // Without a brush the two finger rings stay hollow. The blades mirror each other about x = 8.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x55, 0x5b, 0x66), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 1.5), QPointF(10.5, 10));
    p.drawLine(QPointF(11.5, 1.5), QPointF(5.5, 10));
    p.setPen(QPen(QColor(0xc0, 0x30, 0x28), 1.6));
    p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
}

void DrawCopy(QPainter& p)
{
    DrawPage(p, QRectF(1.5, 1.5, 8, 10));
    // The second page lies 5 right and 3 down; its opaque fill hides the corner of the first.
    DrawPage(p, QRectF(6.5, 4.5, 8, 10));
}

void DrawPaste(QPainter& p)
{
    p.setPen(QPen(QColor(0x7a, 0x52, 0x2a), 1));
    p.setBrush(QColor(0xb5, 0x80, 0x4a));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.setPen(QPen(QColor(0x6a, 0x70, 0x78), 1));
    p.drawRoundedRect(QRectF(4, 1, 5, 3), 1, 1);
    DrawPage(p, QRectF(6.5, 5.5, 8, 9));
}

// A quarter-turn arrow: back to the left for undo, mirrored for redo.
void DrawTurn(QPainter& p, bool redo)
{
    // Translating before scaling maps x to 16 - x, so the arrow's tip moves from 0.8 to 15.2. In
    // the other order the picture would land left of the grid. The mirroring is still on the
    // painter on return.
    if (redo) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath arc;
    arc.moveTo(4.5, 6.5);
    arc.lineTo(9.5, 6.5);
    arc.cubicTo(15, 6.5, 15, 13.5, 9.5, 13.5);
    arc.lineTo(7, 13.5);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The head is centred on the shaft's height, 6.5, and covers the shaft's round start at 4.5.
    p.drawPolygon(QPolygonF({QPointF(0.8, 6.5), QPointF(5.5, 2.3), QPointF(5.5, 10.7)}));
}

void DrawFind(QPainter& p)
{
    p.setPen(QPen(QColor(0x6a, 0x4a, 0x2a), 2.6, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first, so that the lens covers its inner end.
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
    p.setPen(QPen(kOutline, 1.4));
    p.setBrush(QColor(0xd6, 0xe8, 0xfa));
    p.drawEllipse(QPointF(6.5, 6.5), 4.6, 4.6);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from 100
    // to 170 degrees, a glint at the upper left.
    p.drawArc(QRectF(3.6, 3.6, 5, 5), 100 * 16, 70 * 16);
}

void DrawPrint(QPainter& p)
{
    DrawPage(p, QRectF(4.5, 1.5, 7, 6));
    p.setPen(QPen(QColor(0x4f, 0x55, 0x5e), 1));
    p.setBrush(QColor(0x9a, 0xa2, 0xad));
    // Painted over the sheet's lower edge, so the paper seems to go into the printer.
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.2, 1.2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(12, 8, 1.5, 1.5));
}

// A folding box: a minus for collapsing all, a plus for expanding.
void DrawFold(QPainter& p, bool expand)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (expand)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

// Compiling: a page with a cog over its corner.
void DrawCompile(QPainter& p)
{
    DrawPage(p, QRectF(1.5, 1.5, 9, 12));
    const QPointF centre(11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    // Eight teeth, 45 degrees apart. Save and restore give each tooth a fresh start; otherwise the
    // shifts and turns would add up.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 45);
        p.drawRect(QRectF(-1, -4.6, 2, 2));
        p.restore();
    }
    // The teeth reach from 2.6 to 4.6 off the centre, so this disc of 3.4 covers their inner ends
    // and joins them into one cog.
    p.drawEllipse(centre, 3.4, 3.4);
    p.setBrush(kPaper);
    p.drawEllipse(centre, 1.3, 1.3);
}

// Running: a green triangle pointing on.
void DrawRun(QPainter& p)
{
    p.setPen(QPen(kGreen.darker(130), 1));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13.5, 8), QPointF(4, 13.5)}));
}

const QHash<QString, std::function<void(QPainter&)>>& Drawers()
{
    // Built once, on the first call. The keys are matched exactly, case included, and must agree
    // with the names in ToolIconNames.
    static const QHash<QString, std::function<void(QPainter&)>> drawers = {
        {QStringLiteral("new"), DrawNew},     {QStringLiteral("open"), DrawOpen},
        {QStringLiteral("save"), DrawSave},   {QStringLiteral("cut"), DrawCut},
        {QStringLiteral("copy"), DrawCopy},   {QStringLiteral("paste"), DrawPaste},
        {QStringLiteral("undo"), [](QPainter& p) { DrawTurn(p, false); }},
        {QStringLiteral("redo"), [](QPainter& p) { DrawTurn(p, true); }},
        {QStringLiteral("find"), DrawFind},   {QStringLiteral("print"), DrawPrint},
        {QStringLiteral("collapse"), [](QPainter& p) { DrawFold(p, false); }},
        {QStringLiteral("expand"), [](QPainter& p) { DrawFold(p, true); }},
        {QStringLiteral("compile"), DrawCompile}, {QStringLiteral("run"), DrawRun},
    };
    return drawers;
}

}  // namespace

QIcon ToolIcon(const QString& Name)
{
    // Kept for the whole run, so each picture is made once. The cache has no lock, so calls belong
    // on one thread.
    static QHash<QString, QIcon> made;
    if (const auto found = made.constFind(Name); found != made.cend())
        return *found;
    const auto drawer = Drawers().constFind(Name);
    // An unknown name gives a null icon and is not cached.
    if (drawer == Drawers().cend())
        return {};
    const QIcon icon = DrawnIcon(*drawer);
    made.insert(Name, icon);
    return icon;
}

QStringList ToolIconNames()
{
    // Written out by hand to give a fixed order, which the hash does not have; a new picture needs
    // an entry both here and in Drawers.
    return {QStringLiteral("new"),  QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("cut"),
            QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("undo"), QStringLiteral("redo"),
            QStringLiteral("find"), QStringLiteral("print"), QStringLiteral("collapse"), QStringLiteral("expand"),
            QStringLiteral("compile"), QStringLiteral("run")};
}
