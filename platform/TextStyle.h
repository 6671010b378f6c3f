#pragma once
// What a run of text is drawn with while styles are laid on top of each other: the font,
// its charset, the text colour and the colour behind it. Colours stay TColor, so "no
// colour" (clNone: leave the background unfilled) survives every layer and reaches the
// painting code, which a QBrush could not carry.
//
// Sizes that styles set are font heights as stored files keep them (pixels at 96 per
// inch); they are scaled by the zoom and by the resolution of the device drawn on.

#include "platform/Color.h"
#include "platform/FontCharset.h"

#include <QFont>

class TCanvas;
class TFont;

struct TTextStyle {
    QFont Font;  // pixel-sized
    TFontCharset Charset = DEFAULT_CHARSET;
    TColor FontColor = clWindowText;
    TColor BgColor = clNone;
    int Zoom = 100;           // percent
    int PixelsPerInch = 96;   // of the device drawn on

    // The pixel size a stored height (its absolute value) has here.
    int ScaledPixelSize(int Height) const;
    // Takes name, size, attributes, charset and colour of a stored font.
    void SetFont(const TFont& Source);

    // The style a canvas holds now: its font, pen colour and brush colour (no brush:
    // clNone), at the canvas's resolution and no zoom.
    static TTextStyle FromCanvas(const TCanvas& Canvas);
    // Puts font, text colour and background on a canvas; the pen keeps its width and
    // style, and clNone leaves the canvas without a brush.
    void ApplyTo(TCanvas& Canvas) const;

    friend bool operator==(const TTextStyle&, const TTextStyle&) = default;
};
