// Drawing the buttons of a single-line edit through the desktop style.
#include "editor/ecEdits.h"

#include <QPaintEvent>
#include <QPainter>

void TCustomBtnSyntaxEdit::paintEvent(QPaintEvent* Event)
{
    TCustomSyntaxEdit::paintEvent(Event);
}

void TCustomBtnSyntaxEdit::PaintButton(QPainter& Painter, int Index, bool Pressed, bool Hot) {}

int TCustomBtnSyntaxEdit::GlyphCellIndex(int ImageCount, bool Disabled, bool Pressed, bool Checked, bool Hot)
{
    return 0;
}

bool TCustomBtnSyntaxEdit::ButtonThemed(const TButtonProps* Button)
{
    return true;
}
