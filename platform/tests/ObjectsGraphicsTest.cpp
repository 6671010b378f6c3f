/*
 * Checks colours, charsets, fonts and pens, both on their own and when turned into their Qt
 * counterparts. Colours and charsets go to text and back, and system colours are looked up in the
 * application palette. Fonts and pens are filled, converted with ToQFont and ToQPen, then copied
 * by Assign while a counter on Changed checks the number of notices.
 */
#include "platform/Color.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/FontCharset.h"
#include "platform/Pen.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPen>
#include <gtest/gtest.h>

TEST(ObjectsColor, ValuesAndNameTable)
{
    // The values stored files and settings hold.
    EXPECT_EQ(clRed.Value(), 0x0000FF);
    // Red sits in the lowest byte and blue in the third, the reverse of the #RRGGBB order.
    EXPECT_EQ(clBlue.Value(), 0xFF0000);
    EXPECT_EQ(clSkyBlue.Value(), 0xF0CAA6);
    EXPECT_EQ(clMoneyGreen.Value(), 0xC0DCC0);
    EXPECT_EQ(clCream.Value(), 0xF0FBFF);
    EXPECT_EQ(clMedGray.Value(), 0xA4A0A0);
    EXPECT_EQ(quint32(clHighlight.Value()), 0xFF00000Du);
    EXPECT_EQ(quint32(clHighlightText.Value()), 0xFF00000Eu);
    EXPECT_EQ(clNone.Value(), 536870911);
    EXPECT_EQ(clDefault.Value(), 536870912);

    int count = 0;
    const TColorName* names = ColorNames(&count);
    EXPECT_EQ(count, 16 + 4 + 30 + 2);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(names[i].name);
        EXPECT_EQ(IdentToColor(name), names[i].color) << names[i].name;
        // Two names sharing one value would fail here, as a value gives back a single name.
        EXPECT_EQ(ColorToIdent(names[i].color), name) << names[i].name;  // one name per value
        EXPECT_EQ(StringToColor(ColorToString(names[i].color)), names[i].color);
    }
    // A colour without a name is written in decimal: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(ColorToString(RGBColor(1, 2, 3)), u"197121"_qs);
    EXPECT_EQ(StringToColor(u" clred "), clRed);
    EXPECT_EQ(StringToColor(u"$00FF00"), clLime);
    // This is 0xFF00000D read as a signed 32-bit number.
    EXPECT_EQ(StringToColor(u"-16777203"), clHighlight);
    // Covers empty text, an unknown name, trailing letters, a bare prefix, bad hex digits and a
    // number beyond 32 bits.
    for (const char16_t* bad : {u"", u"cl", u"12x", u"$", u"$GG", u"99999999999"})
        EXPECT_EQ(StringToColor(bad), std::nullopt);
}

TEST(ObjectsColor, SystemColoursFollowThePalette)
{
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    // The checks in between are EXPECTs, which don't return early and so can't skip the restoring.
    const QPalette saved = QGuiApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    p.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    QGuiApplication::setPalette(p);
    EXPECT_EQ(ColorToQColor(clHighlight), QColor(1, 2, 3));
    // clWindowText follows the Text role, not WindowText.
    EXPECT_EQ(ColorToQColor(clWindowText), QColor(4, 5, 6));
    EXPECT_EQ(ResolveSystemColor(clBtnFace), RGBColor(7, 8, 9));
    QGuiApplication::setPalette(saved);

    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ResolveSystemColor(clRed), clRed);
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
    // An invalid colour comes back as clNone, so clDefault does not survive a round trip through
    // QColor.
    EXPECT_EQ(QColorToColor(QColor()), clNone);
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), RGBColor(0x12, 0x34, 0x56));
}

TEST(ObjectsColor, CharsetNames)
{
    int count = 0;
    const TCharsetName* names = CharsetNames(&count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(StringToCharset(CharsetToString(names[i].charset)), names[i].charset) << names[i].name;
    EXPECT_EQ(CharsetToString(ANSI_CHARSET), u"ANSI_CHARSET"_qs);
    EXPECT_EQ(CharsetToString(SYMBOL_CHARSET), u"SYMBOL_CHARSET"_qs);
    EXPECT_EQ(IdentToCharset(u"default_charset"), DEFAULT_CHARSET);
    // A value without a name is written as its number; 256 and -1 below don't fit in one byte.
    EXPECT_EQ(CharsetToString(TFontCharset(3)), u"3"_qs);
    EXPECT_EQ(StringToCharset(u"256"), std::nullopt);
    EXPECT_EQ(StringToCharset(u"-1"), std::nullopt);
}

TEST(ObjectsFont, SizeHeightChangesAndConversion)
{
    TFont font;
    EXPECT_EQ(font.Name(), u"Tahoma"_qs);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);

    int changed = 0;
    QObject::connect(&font, &TFont::Changed, [&] { ++changed; });
    font.SetName(u"Courier New"_qs);
    font.SetSize(10);
    // -10 * 96 / 72 = -13.3, rounded to -13; on the way back 13 * 72 / 96 = 9.75 rounds to 10.
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Size(), 10);
    font.SetSize(10);  // no change, no notice
    font.SetStyle(fsBold | fsUnderline);
    EXPECT_EQ(changed, 3);

    font.SetPixelsPerInch(192);  // zoom doubles the pixels, not the points
    font.SetSize(10);
    // -10 * 192 / 72 = -26.7, rounded to -27.
    EXPECT_EQ(font.Height(), -27);
    font.SetPixelsPerInch(96);

    const QFont q = font.ToQFont();
    // Going back to 96 left the height at -27; the pixel size is that height without its sign.
    EXPECT_EQ(q.pixelSize(), 27);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.italic());
    EXPECT_EQ(q.family(), u"Courier New"_qs);

    TFont copy;
    int copyChanged = 0;
    QObject::connect(&copy, &TFont::Changed, [&] { ++copyChanged; });
    copy.Assign(&font);
    EXPECT_EQ(copy.Height(), -27);
    EXPECT_EQ(copy.Style(), fsBold | fsUnderline);
    EXPECT_EQ(copyChanged, 1);
    copy.Assign(&font);
    EXPECT_EQ(copyChanged, 1);

    QFont italic(u"DejaVu Sans"_qs);
    italic.setPixelSize(15);
    italic.setItalic(true);
    copy.AssignQFont(italic);
    EXPECT_EQ(copy.Height(), -15);
    // The style is replaced, not merged: bold and underline from the earlier copy are gone.
    EXPECT_EQ(copy.Style(), TFontStyles(fsItalic));
    EXPECT_EQ(copy.Name(), u"DejaVu Sans"_qs);
    EXPECT_EQ(copy.Color(), clWindowText);  // kept

    TPen pen;
    EXPECT_THROW(pen.Assign(&font), EConvertError);
}

TEST(ObjectsPen, ConvertsToQPen)
{
    TPen pen;
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    struct Case {
        TPenStyle style;
        Qt::PenStyle qt;
    };
    // psInsideFrame comes out as a plain solid line, so two pen styles share one Qt style.
    for (const Case c : {Case{psSolid, Qt::SolidLine}, Case{psDash, Qt::DashLine}, Case{psDot, Qt::DotLine},
                         Case{psDashDot, Qt::DashDotLine}, Case{psDashDotDot, Qt::DashDotDotLine},
                         Case{psClear, Qt::NoPen}, Case{psInsideFrame, Qt::SolidLine}}) {
        pen.SetStyle(c.style);
        EXPECT_EQ(pen.ToQPen().style(), c.qt) << int(c.style);
    }
    pen.SetStyle(psSolid);
    pen.SetColor(clRed);
    pen.SetWidth(3);
    QPen q = pen.ToQPen();
    EXPECT_EQ(q.color(), QColor(255, 0, 0));
    EXPECT_EQ(q.width(), 3);
    pen.SetColor(clNone);
    // A pen whose colour is clNone draws nothing, even though its own style is still psSolid.
    EXPECT_EQ(pen.ToQPen().style(), Qt::NoPen);

    TPen copy;
    int changed = 0;
    QObject::connect(&copy, &TPen::Changed, [&] { ++changed; });
    copy.Assign(&pen);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Color(), clNone);
    EXPECT_EQ(changed, 1);
}
