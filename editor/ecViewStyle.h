#pragma once
// How an editor looks while it is painted: the window's size and focus, the text area's
// margins, colours, and the settings objects of the gutter, the line numbers, the text
// margins, the background, the ruler and the caret animation. The values are taken when a
// paint starts; the settings objects are the editor's own, never copies.

#include "platform/Color.h"

#include <QRect>
#include <QSize>

class TCanvas;
class TecBackGround;
class TecHorzRuler;
class TecTextMargins;
class TGutter;
class TLineNumbers;
class TPen;
class TSyntAnimation;
class TSyntMemoCore;

struct TViewStyle {
    // The look of an editor now.
    static TViewStyle Of(const TSyntMemoCore& Editor);

    // The canvas the editor paints its own window with; another canvas (a printer's)
    // scales what is drawn on it. None for an editor without a window.
    TCanvas* OwnCanvas = nullptr;
    QSize ClientSize;
    // Text-area margins: left the gutter and the text margin, top the ruler.
    QRect Margin;
    TColor Color = clWindow;
    bool Transparent = false;
    int TextMargin = 2;
    // Only one line of text is shown.
    bool SingleLine = false;
    // A picture or gradient lies under the text area; the lines draw only their text.
    bool PictureBackground = false;
    // The caret line gets a dotted frame while the editor has the focus (the window is
    // asked for the focus only when the caret line is painted: that walks its parents).
    bool CurrentLineFrame = false;
    TColor CollapseBreakColor = clSilver;
    int Zoom = 100;
    const TPen* StaplePen = nullptr;
    int StapleOffset = 2;

    TGutter* Gutter = nullptr;
    TLineNumbers* LineNumbers = nullptr;
    TecTextMargins* TextMargins = nullptr;
    TecBackGround* BackGround = nullptr;
    TecHorzRuler* HorzRuler = nullptr;
    TSyntAnimation* Animation = nullptr;
};
