#pragma once
// Painting the text area of an editor: the strip left of the text, every visible line with
// its separator, the focus frame of the caret line, the area below the text, the vertical
// text margins, block staples and the default marker glyph. The view reads the editor
// through its model and its view style and draws on whatever canvas it is given; the
// editor it belongs to is the sender of the drawing events and answers the hooks a
// derived editor may take over.

#include "platform/Canvas.h"
#include "platform/Color.h"

#include <QRect>

class TBlockStaple;
class TEditModel;
class TMarginView;
class TPen;
class TSyntMemoCore;
struct TViewStyle;

class TEditView {
public:
    TEditView(TSyntMemoCore& Owner, TMarginView& Margins) : FOwner(Owner), FMargins(Margins) {}
    TEditView(const TEditView&) = delete;
    TEditView& operator=(const TEditView&) = delete;

    // Paints the part Clip of the client area. Whatever goes wrong while the lines are
    // painted is logged and goes no further: the canvas is handed back as it came.
    void Paint(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, const QRect& Clip);
    // A separator across the text area at Y, in Pen or else in Colour, one pixel wide.
    void DrawHorzLine(TCanvas& Canvas, const TViewStyle& Style, int Y, TColor Colour, const TPen* Pen);
    // The vertical text margins from Top to Bottom beside Line (-1: below the text).
    void DrawTextMargins(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Line, int Top,
                         int Bottom);
    // The right margins drawn once for the whole height of a paint give the pixels the
    // pieces of every line would.
    bool TextMarginsAsOneLine(const TCanvas& Canvas, const TViewStyle& Style) const;
    // One block staple: a vertical line at X - StapleOffset from Y1 to Y2, with a tick to
    // the right at the top and at the bottom when asked.
    void DrawStaple(TCanvas& Canvas, const TViewStyle& Style, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom,
                    int Level, TBlockStaple* Staple);
    // The default marker glyph: a small red triangle pointing up from (X, Y).
    static void DrawDefaultMark(TCanvas& Canvas, int X, int Y);

private:
    // One line: its gutter objects gathered, its separator, its runs inside R, then the
    // clip of the text area back; the answer is the line's fold state for its gutter.
    int PaintTextLine(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Line, int FirstSubLine,
                      const QRect& R, const TCanvas::TClipState& AreaClip);

    TSyntMemoCore& FOwner;
    TMarginView& FMargins;
};
