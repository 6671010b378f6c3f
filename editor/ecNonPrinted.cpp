/*
 * Keeps the look of the marks for blanks, tabs and line breaks, and tells the owning editor when a
 * change has to show. Setters store the new value first and ask for a repaint only while the marks
 * are visible. Showing or hiding the marks goes further and resets the line heights.
 */
#include "editor/ecNonPrinted.h"

#include "editor/EditorOwner.h"

TNonPrinted::TNonPrinted(IEditorOwner* Owner, QObject* parent)
    : TPersistent(parent), FOwner(Owner), FFont(std::make_unique<TFont>())
{
    // The colour has no field of its own: Color reads it from this font, so the default is set
    // here.
    FFont->SetColor(clSilver);
}

TNonPrinted::~TNonPrinted() = default;

void TNonPrinted::RepaintIfVisible()
{
    if (FVisible && FOwner)
        FOwner->Invalidate();
}

void TNonPrinted::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    if (FOwner) {
        FOwner->ResetLineHeights(false, TextLine(0), TextLine(-1));
        FOwner->UpdateEditor();
    }
}

void TNonPrinted::SetUseFont(bool Value)
{
    FUseFont = Value;
    RepaintIfVisible();
}

void TNonPrinted::SetSpaceChar(QChar Value)
{
    FSpaceChar = Value;
    RepaintIfVisible();
}

void TNonPrinted::SetTabChar(QChar Value)
{
    FTabChar = Value;
    RepaintIfVisible();
}

void TNonPrinted::SetLineBreakChar(QChar Value)
{
    FLineBreakChar = Value;
    RepaintIfVisible();
}

void TNonPrinted::SetSoftLineBreakChar(QChar Value)
{
    FSoftLineBreakChar = Value;
    RepaintIfVisible();
}

void TNonPrinted::SetFont(TFont* Value)
{
    // The values are copied into the font owned here; null leaves it as it was.
    if (Value)
        FFont->Assign(Value);
    if (FVisible && FUseFont && FOwner)
        FOwner->Invalidate();
}

void TNonPrinted::SetColor(TColor Value)
{
    FFont->SetColor(Value);
    RepaintIfVisible();
}

void TNonPrinted::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TNonPrinted*>(Source);
    if (!from || from == this)
        return;
    FSpaceChar = from->FSpaceChar;
    FTabChar = from->FTabChar;
    FLineBreakChar = from->FLineBreakChar;
    FSoftLineBreakChar = from->FSoftLineBreakChar;
    FFont->Assign(from->FFont.get());
    // Set straight into the field, so line heights are not reset either; the caller has to bring
    // the editor up to date.
    FVisible = from->FVisible;
    FUseFont = from->FUseFont;
}
