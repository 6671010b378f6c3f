// The mouse over the gutter, the block staples and the text margin lines: fold buttons,
// gutter objects and their clicks and menus, the objects' and bands' cursors, and what
// lies under a point for a staple or a margin drag.

#include "editor/EditorHost.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextMargins.h"
#include "engine/ecSyntAnal.h"

namespace {

// The scratch list of gutter objects belongs to one line at a time: whatever a handler
// does, it is emptied when the question about the line is answered.
struct GutterObjectsScope {
    TSyntMemoCore* core;
    ~GutterObjectsScope() { core->ClearGutterObjects(); }
};

}  // namespace

// The fold button is tried before everything else, and only a press that toggles nothing goes on
// to GutterClick. A P.Y outside the text skips the fold test but still reaches GutterClick. The
// result says only whether folding changed, so false may still mean that an object, a menu or a
// selection took the press.
bool TSyntMemoCore::MouseDownInGutter(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                      TCaretPos P)
{
    bool toggled = false;
    if (P.Y >= 0 && P.Y < LineCount()) {
        const int top = LineTop(P.Y);
        if (FGutter->ExpBtnRect(top, top + LineHeight(P.Y)).contains(X, Y))
            toggled = Shift.testFlag(Qt::ControlModifier) ? ToggleCollapseChildren(P.Y) : ToggleCollapse(P.Y);
    }
    if (!toggled)
        GutterClick(P.Y, Button, Shift, QPoint(X, Y));
    return toggled;
}

void TSyntMemoCore::GutterClick(int Line, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint XY)
{
    const GutterObjectsScope scope{this};
    if (Line >= 0 && Line < LineCount())
        CollectGutterObjects(Line);
    // Copied rather than referenced: a click handler that ends up in GutterObjectAt empties the
    // scratch list, which would otherwise pull it from under this loop.
    const QList<TCustomGutterObject*> objects = LineInfos();
    for (TCustomGutterObject* object : objects) {
        if (!object || object->Bounds().isEmpty() || !object->Bounds().contains(XY))
            continue;
        // An object under the mouse that has no action for this button does not end the search;
        // later objects, then the gutter's own menu and OnGutterClick, still get their turn.
        if (Button == Qt::LeftButton && object->OnClick) {
            object->OnClick(object, TextLine(Line), Shift);
            return;
        }
        if (Button == Qt::RightButton && object->PopupMenu()) {
            if (ShowPopupMenu && EditorHasWindow(FHost))
                ShowPopupMenu(object->PopupMenu(), FHost->ClientToScreen(XY));
            return;
        }
    }
    if (Button == Qt::RightButton && FGutter->PopupMenu()) {
        if (ShowPopupMenu && EditorHasWindow(FHost))
            ShowPopupMenu(FGutter->PopupMenu(), FHost->ClientToScreen(XY));
        return;
    }
    if (OnGutterClick)
        OnGutterClick(this, Line, Button, Shift, XY);
    // Runs after OnGutterClick, not instead of it. The x of the text's left edge replaces the
    // mouse's, so the selection starts where the clicked row's text begins.
    if (Button == Qt::LeftButton && FGutter->MouseMoveCaretAt(XY.x()))
        StartMouseSelection(MouseToCaret(FMargin.left(), XY.y()), Shift);
}

// The scratch list is emptied on return while the pointer goes on to the caller, so only an object
// that sits in a collection is handed out. The first object hit decides: without a collection the
// answer is nullptr, even if another lies beneath it.
TCustomGutterObject* TSyntMemoCore::GutterObjectAt(QPoint XY)
{
    if (XY.x() < 0 || XY.x() >= FGutter->Width())
        return nullptr;
    int offset = XY.y();
    const int line = LineAtPos(offset);
    if (line < 0 || line >= LineCount())
        return nullptr;
    const GutterObjectsScope scope{this};
    CollectGutterObjects(line);
    for (TCustomGutterObject* object : std::as_const(LineInfos()))
        if (object && !object->Bounds().isEmpty() && object->Bounds().contains(XY))
            return object->Collection() ? object : nullptr;
    return nullptr;
}

TCursor TSyntMemoCore::GutterCursorAt(int X, int Y)
{
    if (const TCustomGutterObject* object = GutterObjectAt(QPoint(X, Y)))
        return object->Cursor();
    // Reached only when no object was hit; an object's cursor is final even if it is crDefault,
    // whereas a band with crDefault defers to the gutter.
    const int band = FGutter->BandAt(X);
    if (band >= 0 && FGutter->Bands()->Items(band)->Cursor() != crDefault)
        return FGutter->Bands()->Items(band)->Cursor();
    return FGutter->Cursor();
}

TBlockStaple* TSyntMemoCore::StapleAt(int X, int Y)
{
    if (!SyntObj() || TextLength() == 0)
        return nullptr;
    int offset = Y;
    const int line = LineAtPos(offset);
    if (line < 0 || line >= LineCount())
        return nullptr;
    // Turns the view's x into the text's. With a left margin of 40, 5 columns of 8 pixels scrolled
    // away and X = 130, px is 90 + 40 = 130; a staple with FXPos 132 and offset 2 is then hit for
    // px 129 to 131.
    int px = X - FMargin.left();
    if (ScrollPosX() > 0)
        px += ScrollPosX() * DefTextExt().width();
    for (TBlockStaple* staple : GetLineStaples(line))
        if (staple->FXPos != -1 && std::abs(px - (staple->FXPos - FStapleOffset)) <= 1)
            return staple;
    return nullptr;
}

TecTextMargin* TSyntMemoCore::TextMarginAt(int X, bool OnlyVisible)
{
    const int colWidth = DefTextExt().width();
    // Backwards, so that of two margins close together the later one in the list is found.
    for (int i = FTextMargins->Count() - 1; i >= 0; --i) {
        TecTextMargin* margin = FTextMargins->Items(i);
        if (OnlyVisible && !margin->Visible())
            continue;
        // Position counts pixels in the absolute mode and columns otherwise. With left 40, width
        // 8, 5 columns scrolled and Position 80, x is 40 + 80 - 40 = 80 or 40 + 75 * 8 = 640.
        const int x = FTextMargins->AbsolutePos()
                          ? FMargin.left() + margin->Position() - ScrollPosX() * colWidth
                          : FMargin.left() + (margin->Position() - ScrollPosX()) * colWidth;
        if (std::abs(x - X) < 3)
            return margin;
    }
    return nullptr;
}

void TSyntMemoCore::DoDragTextMargin(TecTextMargin* Margin, int Pos)
{
    // Called before the position is stored, so the handler still finds Margin at its old place.
    if (OnDragTextMargin)
        OnDragTextMargin(this, Margin, Pos);
    Margin->SetPosition(Pos);
}
