#pragma once
// Colours as the stored files and settings keep them: a 32-bit value with red in the low
// byte, green and blue above it; a system colour is 0xFF000000 plus the index of the
// desktop colour it stands for and follows the palette; clNone means "no colour here"
// and clDefault asks for the control's own rendering.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <optional>

class QColor;
class QPalette;

struct TColor {
    constexpr TColor() = default;
    constexpr explicit TColor(qint32 value) : FValue(value) {}
    constexpr qint32 Value() const { return FValue; }
    constexpr bool IsSystem() const { return (quint32(FValue) & 0xFF000000u) == 0xFF000000u; }
    friend constexpr bool operator==(TColor, TColor) = default;

private:
    qint32 FValue = 0;
};
Q_DECLARE_METATYPE(TColor)

constexpr TColor RGBColor(int r, int g, int b) { return TColor(qint32((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16)); }
constexpr TColor SystemColor(int index) { return TColor(qint32(0xFF000000u | quint32(index & 0xFF))); }

inline constexpr TColor clBlack = RGBColor(0x00, 0x00, 0x00);
inline constexpr TColor clMaroon = RGBColor(0x80, 0x00, 0x00);
inline constexpr TColor clGreen = RGBColor(0x00, 0x80, 0x00);
inline constexpr TColor clOlive = RGBColor(0x80, 0x80, 0x00);
inline constexpr TColor clNavy = RGBColor(0x00, 0x00, 0x80);
inline constexpr TColor clPurple = RGBColor(0x80, 0x00, 0x80);
inline constexpr TColor clTeal = RGBColor(0x00, 0x80, 0x80);
inline constexpr TColor clGray = RGBColor(0x80, 0x80, 0x80);
inline constexpr TColor clSilver = RGBColor(0xC0, 0xC0, 0xC0);
inline constexpr TColor clRed = RGBColor(0xFF, 0x00, 0x00);
inline constexpr TColor clLime = RGBColor(0x00, 0xFF, 0x00);
inline constexpr TColor clYellow = RGBColor(0xFF, 0xFF, 0x00);
inline constexpr TColor clBlue = RGBColor(0x00, 0x00, 0xFF);
inline constexpr TColor clFuchsia = RGBColor(0xFF, 0x00, 0xFF);
inline constexpr TColor clAqua = RGBColor(0x00, 0xFF, 0xFF);
inline constexpr TColor clWhite = RGBColor(0xFF, 0xFF, 0xFF);
inline constexpr TColor clMoneyGreen = RGBColor(0xC0, 0xDC, 0xC0);
inline constexpr TColor clSkyBlue = RGBColor(0xA6, 0xCA, 0xF0);
inline constexpr TColor clCream = RGBColor(0xFF, 0xFB, 0xF0);
inline constexpr TColor clMedGray = RGBColor(0xA0, 0xA0, 0xA4);

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

inline constexpr TColor clNone = TColor(0x1FFFFFFF);
inline constexpr TColor clDefault = TColor(0x20000000);

// The name table: every named colour in the order pickers list them.
struct TColorName {
    TColor color;
    const char* name;
};
const TColorName* ColorNames(int* count);

// The colour's name ("clRed", "clWindowText"), or nothing when it has none.
std::optional<QString> ColorToIdent(TColor color);
// A name of the table, compared without case.
std::optional<TColor> IdentToColor(QStringView ident);
// The name where there is one, else the decimal value.
QString ColorToString(TColor color);
// A name, a decimal value or "$" with hexadecimal digits; nothing for anything else.
std::optional<TColor> StringToColor(QStringView text);

// The RGB value a colour shows as: system colours resolved through the application's
// palette (a fixed classic table when there is no GUI), others unchanged.
TColor ResolveSystemColor(TColor color);
// The colour to paint with; clNone and clDefault give an invalid QColor (paint nothing,
// or let the control decide).
QColor ColorToQColor(TColor color);
QColor ColorToQColor(TColor color, const QPalette& palette);
TColor QColorToColor(const QColor& color);
