#include "document/CompletionLook.h"

#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <iterator>

namespace {

// Every entry is drawn in the list's monospaced font at 13 pixels, so the columns the
// providers lay out line up whatever style a piece of text is in.
const QString kListFont = QStringLiteral("Courier New");
constexpr int kTextPixels = 13;

struct StyleRow {
    const char* Name;
    TFont::TFontStyles FontStyle;
    int Pixels;
    TColor Color;
    TColor BgColor;
    TFormatType Format;
    bool ReadOnly;
};

// The list's styles. "Bold" carries no colour of its own: a bold name keeps the colour of
// the text around it on its pale background.
const StyleRow kItemStyles[] = {
    {"Bold", TFont::fsBold, kTextPixels, clWindowText, TColor(0xEAFFFE), ftCustomFont, false},
    {"function", {}, kTextPixels, clNavy, clNone, ftColor, false},
    {"procedure", {}, kTextPixels, clGreen, clNone, ftColor, false},
    {"New text", {}, kTextPixels, clWindowText, clAqua, ftBackGround, false},
    {"Readonly", TFont::fsBold, 21, clWindowText, clNone, ftCustomFont, true},
    {"FileName", {}, kTextPixels, clGreen, clNone, ftFontAttr, false},
};

const StyleRow kParameterStyles[] = {
    {"SelectedParameter", TFont::fsBold, kTextPixels, clWindowText, clNone, ftCustomFont, false},
    {"Style 1", {}, kTextPixels, clBlue, clNone, ftCustomFont, false},
    {"Style 2", {}, kTextPixels, clGreen, clNone, ftCustomFont, false},
    {"Style 3", TFont::fsItalic, kTextPixels, clWindowText, clNone, ftCustomFont, false},
    {"Style 4", TFont::fsBold, kTextPixels, clMaroon, clNone, ftCustomFont, false},
    {"Style 5", {}, kTextPixels, clOlive, clNone, ftCustomFont, false},
    {"Style 6", TFont::fsUnderline, kTextPixels, clNavy, clNone, ftCustomFont, false},
    {"Style 7", {}, kTextPixels, clGray, clNone, ftCustomFont, false},
};

template <size_t N>
TSyntStyles* MakeStyles(QObject* Owner, const StyleRow (&Rows)[N])
{
    auto* styles = new TSyntStyles(Owner);
    for (const StyleRow& row : Rows) {
        TSyntaxFormat* style = styles->Styles()->Add();
        style->SetDisplayName(QString::fromLatin1(row.Name));
        TFont* font = style->Font();
        font->SetName(kListFont);
        font->SetHeight(-row.Pixels);
        font->SetStyle(row.FontStyle);
        font->SetColor(row.Color);
        style->SetBgColor(row.BgColor);
        style->SetFormatType(row.Format);
        style->SetReadOnly(row.ReadOnly);
    }
    return styles;
}

// A strip of Count pictures of Width x Height on a transparent ground, each painted by Draw
// into its own cell.
template <class Draw>
QImage Strip(int Width, int Height, int Count, Draw draw)
{
    QImage strip(Width * Count, Height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < Count; ++i) {
        p.save();
        p.translate(i * Width, 0);
        p.setClipRect(0, 0, Width, Height);
        draw(p, i);
        p.restore();
    }
    return strip;
}

TImageList* CompletionItemImages(QObject* Owner)
{
    auto* images = new TImageList(Owner);
    images->SetWidth(16);
    images->SetHeight(16);
    images->Add(Strip(16, 16, 2, [](QPainter& p, int i) {
        if (i == 0) {
            // A blue diamond: something the language names (tag, keyword, function).
            QPainterPath diamond;
            diamond.moveTo(8, 2);
            diamond.lineTo(14, 8);
            diamond.lineTo(8, 14);
            diamond.lineTo(2, 8);
            diamond.closeSubpath();
            p.setPen(QPen(QColor(0x1F, 0x4E, 0x99), 1));
            p.setBrush(QColor(0x5B, 0x9B, 0xE6));
            p.drawPath(diamond);
            p.setPen(QPen(QColor(0xDD, 0xEE, 0xFF), 1.2));
            p.drawLine(QPointF(6, 7), QPointF(8, 5));
        } else {
            // An orange box: a value the document holds (variable, property).
            p.setPen(QPen(QColor(0x9A, 0x52, 0x00), 1));
            p.setBrush(QColor(0xF5, 0xA6, 0x23));
            p.drawRoundedRect(QRectF(3.5, 4.5, 9, 8), 1.5, 1.5);
            p.setPen(QPen(QColor(0xFF, 0xE3, 0xB0), 1));
            p.drawLine(QPointF(5, 7), QPointF(11, 7));
        }
    }));
    return images;
}

TImageList* ParameterMarkerImages(QObject* Owner)
{
    auto* images = new TImageList(Owner);
    images->SetWidth(11);
    images->SetHeight(14);
    images->Add(Strip(11, 14, 6, [](QPainter& p, int i) {
        const QColor ink(0x00, 0x00, 0x80);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(ink);
        switch (i) {
        case 0:  // after the selected parameter: a wedge pointing back at it
            p.drawPolygon(QPolygonF({QPointF(8.5, 3.5), QPointF(8.5, 10.5), QPointF(3.5, 7)}));
            break;
        case 1:  // before it: the same wedge pointing forward
            p.drawPolygon(QPolygonF({QPointF(2.5, 3.5), QPointF(2.5, 10.5), QPointF(7.5, 7)}));
            break;
        case 2:
            p.drawEllipse(QPointF(5.5, 7), 2.5, 2.5);
            break;
        case 3:
            p.drawLine(QPointF(1.5, 7), QPointF(9, 7));
            p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(9.5, 7), QPointF(6, 10)}));
            break;
        case 4:
            p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 1.6));
            p.drawLine(QPointF(2.5, 4), QPointF(8.5, 10));
            p.drawLine(QPointF(8.5, 4), QPointF(2.5, 10));
            break;
        default:
            p.setPen(QPen(QColor(0x10, 0x80, 0x10), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF({QPointF(2, 7.5), QPointF(4.5, 10), QPointF(9, 3.5)}));
            break;
        }
    }));
    return images;
}

// The set's objects belong to one holder under the application: they go when the program
// does, and no window's closing takes them along.
class CompletionLookSet : public QObject {
public:
    explicit CompletionLookSet(QObject* Parent) : QObject(Parent)
    {
        setObjectName(QStringLiteral("CompletionLook"));
        FLook.ItemStyles = MakeStyles(this, kItemStyles);
        FLook.ItemStyles->setObjectName(QStringLiteral("SyntStylesCompletion"));
        FLook.ParameterStyles = MakeStyles(this, kParameterStyles);
        FLook.ParameterStyles->setObjectName(QStringLiteral("ParameterComplStyles"));
        FLook.ItemImages = CompletionItemImages(this);
        FLook.ItemImages->setObjectName(QStringLiteral("ImageListCompletion"));
        FLook.MarkerImages = ParameterMarkerImages(this);
        FLook.MarkerImages->setObjectName(QStringLiteral("imglGutterGlyphs"));
    }

    CompletionLook FLook;
};

}  // namespace

const CompletionLook& SharedCompletionLook()
{
    static QPointer<CompletionLookSet> set;
    if (!set)
        set = new CompletionLookSet(QCoreApplication::instance());
    return set->FLook;
}
