#pragma once
// A font description as styles and settings keep it: family name, height in pixels (or the
// size in points), character set, colour and the style set. Every change of an attribute
// emits Changed, which owners take as their own change notice.

#include "platform/Color.h"
#include "platform/FontCharset.h"
#include "platform/Persistent.h"

#include <QFlags>
#include <QString>

class QFont;

class TFont : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    // Size and Height are one value; streams keep the height.
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)

public:
    enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    // "Tahoma", 8 points, the window text colour, the default charset, no style.
    explicit TFont(QObject* parent = nullptr);

    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Negative: the character height in pixels; positive: the cell height (character plus
    // internal leading); 0: the default size.
    int Height() const { return FHeight; }
    void SetHeight(int value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    // Pixels per inch for converting between Size and Height. 96 by default, so stored
    // heights mean the same on every screen; zoom changes it instead of the size.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);

    void Assign(const TPersistent* source) override;

    // The font to draw with (the charset plays no part: fallback covers every script).
    QFont ToQFont() const;
    // Takes family, size and style from a Qt font, keeping colour and charset.
    void AssignQFont(const QFont& font);

Q_SIGNALS:
    void Changed();

private:
    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    int FHeight;
    QString FName;
    TFontStyles FStyle;
    int FPixelsPerInch = 96;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)

using TFontStyle = TFont::TFontStyle;
using TFontStyles = TFont::TFontStyles;
using enum TFont::TFontStyle;
