/*
 * Builds two lists of small icons and answers lookups in them by index or by name. Functions such
 * as Label and Grid return a painting closure rather than painting at once; PictureList::add hands
 * each closure to DrawnIcon and stores the icon beside its name. Each list is made on first use
 * and then kept unchanged. An entry's position is its public index, so adding, removing or moving
 * one renumbers those after it. The closures draw in a square of 16 by 16 units.
 */
#include "app/MenuImages.h"

#include "app/ToolIcons.h"
#include "platform/DrawnIcon.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QStringList>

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
    // The values are captured by copy because the closure runs after Label has returned and its
    // arguments may be gone.
    return [text, colour, italic](QPainter& p) {
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(colour.lighter(175));
        // The half-unit offsets centre a one-unit pen on whole pixels at 16 by 16, which keeps the
        // outline sharp.
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Three letters need the smaller size to fit the tab: "div" is drawn at 7 pixels, "br" at
        // 10.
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
            // The rows fall at 3.5, 8 and 12.5, and the marker and its line share the same y.
            const double y = 3.5 + i * 4.5;
            if (numbered) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPixelSize(5);
                p.setFont(font);
                p.setPen(colour);
                // The box is 6 high and starts 3 above y, which centres the digit on its line.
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
        // The tinted header covers 2.5 to 6; the line at 9.5 then divides the rest into two rows.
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
        // With y growing downwards, the points at 8 and 9 are the two peaks, and both ends rest at
        // 13.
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

// A painter's palette: the colour palette window.
Draw Palette()
{
    return [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        const QColor dabs[] = {QColor(0xd0, 0x3b, 0x3b), QColor(0x3b, 0x8f, 0xd0), QColor(0x4c, 0xb0, 0x4c),
                               QColor(0xe8, 0xb8, 0x4a)};
        const QPointF at[] = {{5, 6}, {8.5, 5}, {11.5, 7}, {6, 10}};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dabs[i]);
            p.drawEllipse(at[i], 1.6, 1.6);
        }
    };
}

struct Named {
    const char* name;
    Draw draw;
};

// icons and names run in parallel, so whatever is appended to one must be appended to the other,
// or a name would describe the wrong picture.
struct PictureList {
    QList<QIcon> icons;
    QStringList names;
    void add(const QList<Named>& pictures)
    {
        for (const Named& p : pictures) {
            icons << DrawnIcon(p.draw);
            names << QString::fromLatin1(p.name);
        }
    }
};

const PictureList& mainList()
{
    static const PictureList list = [] {
        // The definition files count on the snippets' pictures starting at 10, after the
        // first ten of the main tool bar; its later pictures come after the snippets.
        constexpr int kSnippetsAt = 10;
        const QStringList tools = ToolIconNames();
        PictureList made;
        const auto addTools = [&](qsizetype from, qsizetype to) {
            // The size check lets a caller ask for more tools than there are; the loop just ends
            // early.
            for (qsizetype i = from; i < to && i < tools.size(); ++i) {
                made.icons << ToolIcon(tools.at(i));
                made.names << tools.at(i);
            }
        };
        addTools(0, kSnippetsAt);
        made.add({
            {"strong", Label(QStringLiteral("B"), kTag)},
            {"em", Label(QStringLiteral("I"), kTag, true)},
            {"p", Label(QStringLiteral("¶"), kTag)},
            {"h", Label(QStringLiteral("H"), kTag)},
            {"a", Label(QStringLiteral("a"), kTag)},
            {"img", Picture(kTag)},
            {"ul", Bullets(false, kTag)},
            {"ol", Bullets(true, kTag)},
            {"table", Grid(kTag)},
            {"br", Label(QStringLiteral("br"), kTag)},
            {"div", Label(QStringLiteral("div"), kTag)},
            {"!--", Label(QStringLiteral("!--"), kTag)},
            {"?php", Label(QStringLiteral("php"), QColor(0x77, 0x7b, 0xb4))},
            {"palette", Palette()},
        });
        // With at least ten tools, the 14 snippets take indexes 10 to 23 and the eleventh tool
        // lands on 24. A new snippet would therefore shift every tool from there on.
        addTools(kSnippetsAt, tools.size());
        return made;
    }();
    return list;
}

// The TeX pictures are numbered from 0 with no tool icons among them: "equation" is 0 and
// "document" is 11.
const PictureList& texList()
{
    static const PictureList list = [] {
        PictureList made;
        made.add({
            {"equation", Label(QStringLiteral("∑"), kTex)},
            {"itemize", Bullets(false, kTex)},
            {"enumerate", Bullets(true, kTex)},
            {"tabular", Grid(kTex)},
            {"figure", Picture(kTex)},
            {"center", Centred(kTex)},
            {"verbatim", Label(QStringLiteral("vb"), kTex)},
            {"section", Label(QStringLiteral("§"), kTex)},
            {"textbf", Label(QStringLiteral("B"), kTex)},
            {"emph", Label(QStringLiteral("I"), kTex, true)},
            {"math", Label(QStringLiteral("$"), kTex)},
            {"document", Label(QStringLiteral("doc"), kTex)},
        });
        return made;
    }();
    return list;
}

}  // namespace

// value() returns a default, empty icon for a negative or too large index, so no range check is
// needed.
QIcon DefinitionImage(int Index, bool TeX) { return (TeX ? texList() : mainList()).icons.value(Index); }

QString DefinitionImageName(int Index, bool TeX) { return (TeX ? texList() : mainList()).names.value(Index); }

// The match is exact and case-sensitive. If a tool and a snippet shared a name, the lower index
// would be returned.
int DefinitionImageIndex(const QString& Name, bool TeX) { return int((TeX ? texList() : mainList()).names.indexOf(Name)); }
