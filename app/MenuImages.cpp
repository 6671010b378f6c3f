#include "app/MenuImages.h"

#include "app/ToolIcons.h"
#include "platform/DrawnIcon.h"

#include <QFont>
#include <QList>
#include <QPainter>

#include <functional>

namespace {

const QColor kTag(0x2f, 0x6f, 0xc0);
const QColor kTex(0x2e, 0x7d, 0x5b);
const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kPaper(0xfb, 0xfc, 0xfe);

using Draw = std::function<void(QPainter&)>;

// A short word on a tinted tab: the tag or command the button writes.
Draw Label(const QString& text, const QColor& colour, bool italic = false)
{
    return [text, colour, italic](QPainter& p) {
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(colour.lighter(175));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(text.size() > 2 ? 7 : 10);
        font.setBold(true);
        font.setItalic(italic);
        p.setFont(font);
        p.setPen(colour.darker(160));
        p.drawText(QRectF(0, 2, 16, 12), Qt::AlignCenter, text);
    };
}

Draw Bullets(bool numbered, const QColor& colour)
{
    return [numbered, colour](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            const double y = 3.5 + i * 4.5;
            if (numbered) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPixelSize(5);
                p.setFont(font);
                p.setPen(colour);
                p.drawText(QRectF(0, y - 3, 5, 6), Qt::AlignCenter, QString::number(i + 1));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QPointF(2.5, y), 1.5, 1.5);
            }
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(6, y), QPointF(14.5, y));
        }
    };
}

Draw Grid(const QColor& colour)
{
    return [colour](QPainter& p) {
        p.setPen(QPen(colour.darker(120), 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(colour.lighter(160));
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
    };
}

Draw Picture(const QColor& colour)
{
    return [colour](QPainter& p) {
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe8, 0xb8, 0x4a));
        p.drawEllipse(QPointF(5, 6), 1.8, 1.8);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 8), QPointF(10, 11), QPointF(12, 9), QPointF(14, 13)}));
    };
}

Draw Centred(const QColor& colour)
{
    return [colour](QPainter& p) {
        p.setPen(QPen(colour, 1));
        const double widths[] = {12, 8, 12, 6};
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(8 - widths[i] / 2, 3.5 + i * 3), QPointF(8 + widths[i] / 2, 3.5 + i * 3));
    };
}

QList<QIcon> make(const QList<Draw>& draws)
{
    QList<QIcon> icons;
    for (const Draw& draw : draws)
        icons << DrawnIcon(draw);
    return icons;
}

const QList<QIcon>& mainList()
{
    static const QList<QIcon> icons = [] {
        QList<QIcon> list;
        for (const QString& name : ToolIconNames())
            list << ToolIcon(name);
        // 10 and on: the HTML snippets.
        list << make({
            Label(QStringLiteral("B"), kTag),      // 10 <strong>
            Label(QStringLiteral("I"), kTag, true),  // 11 <em>
            Label(QStringLiteral("¶"), kTag),      // 12 <p>
            Label(QStringLiteral("H"), kTag),      // 13 headings
            Label(QStringLiteral("a"), kTag),      // 14 <a>
            Picture(kTag),                         // 15 <img>
            Bullets(false, kTag),                  // 16 <ul>
            Bullets(true, kTag),                   // 17 <ol>
            Grid(kTag),                            // 18 <table>
            Label(QStringLiteral("br"), kTag),     // 19 <br>
            Label(QStringLiteral("div"), kTag),    // 20 <div>
            Label(QStringLiteral("!--"), kTag),    // 21 comment
            Label(QStringLiteral("php"), QColor(0x77, 0x7b, 0xb4)),  // 22 PHP block
        });
        return list;
    }();
    return icons;
}

const QList<QIcon>& texList()
{
    static const QList<QIcon> icons = make({
        Label(QStringLiteral("∑"), kTex),         // 0 equation
        Bullets(false, kTex),                     // 1 itemize
        Bullets(true, kTex),                      // 2 enumerate
        Grid(kTex),                               // 3 tabular / table
        Picture(kTex),                            // 4 figure
        Centred(kTex),                            // 5 center
        Label(QStringLiteral("vb"), kTex),        // 6 verbatim
        Label(QStringLiteral("§"), kTex),         // 7 section
        Label(QStringLiteral("B"), kTex),         // 8 \textbf
        Label(QStringLiteral("I"), kTex, true),   // 9 \emph
        Label(QStringLiteral("$"), kTex),         // 10 inline mathematics
        Label(QStringLiteral("doc"), kTex),       // 11 document
    });
    return icons;
}

}  // namespace

QIcon DefinitionImage(int Index, bool TeX) { return TeX ? texList().value(Index) : mainList().value(Index); }
