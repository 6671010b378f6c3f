// The editor's painting entry points: each hands its own canvas, its model and its look
// now to the view of the text area or of the gutter (ecEditView.cpp, ecMarginView.cpp).
#include "editor/EditorHost.h"
#include "editor/ecEditModel.h"
#include "editor/ecEditView.h"
#include "editor/ecMarginView.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecViewStyle.h"

int TSyntMemoCore::IsLineCollapsed(int Line) const { return FModel->FoldState(Line); }

// A reference to the margin view's own list, filled by CollectGutterObjects and valid as an answer
// only until ClearGutterObjects; copy it before running handlers.
QList<TCustomGutterObject*>& TSyntMemoCore::LineInfos() { return FMarginView->LineObjects(); }

void TSyntMemoCore::ClearGutterObjects() { FMarginView->ClearLineObjects(); }

void TSyntMemoCore::CollectGutterObjects(int Line)
{
    FMarginView->CollectLineObjects(*FModel, TViewStyle::Of(*this), Line);
}

void TSyntMemoCore::DrawHorzLine(int Y, TColor Colour, const TPen* Pen)
{
    // Drawing needs both a canvas and a host; without either the call does nothing.
    if (FCanvas && FHost)
        FEditView->DrawHorzLine(*FCanvas, TViewStyle::Of(*this), Y, Colour, Pen);
}

void TSyntMemoCore::Paint(const QRect& Clip)
{
    if (FCanvas && FHost)
        FEditView->Paint(*FCanvas, *FModel, TViewStyle::Of(*this), Clip);
}

bool TSyntMemoCore::TextMarginsAsOneLine() const
{
    // The view needs a canvas to decide this, so without one the answer is false.
    return FCanvas && FEditView->TextMarginsAsOneLine(*FCanvas, TViewStyle::Of(*this));
}

void TSyntMemoCore::DrawTextMargins(int Line, int Top, int Bottom)
{
    if (FCanvas)
        FEditView->DrawTextMargins(*FCanvas, *FModel, TViewStyle::Of(*this), Line, Top, Bottom);
}

void TSyntMemoCore::PaintGutterBands(int Line, int Top, int Bottom, TCanvas& Canvas)
{
    // Draws on the caller's canvas and uses neither FCanvas nor the margin view's state, hence no
    // check here, unlike its neighbours.
    TMarginView::PaintBands(Canvas, TViewStyle::Of(*this), Line, Top, Bottom);
}

void TSyntMemoCore::PaintLineNumber(bool Under, int Line, int Top, int Bottom)
{
    if (FCanvas)
        FMarginView->PaintLineNumber(*FCanvas, *FModel, TViewStyle::Of(*this), Under, Line, Top, Bottom);
}

// Fold comes from the caller and is passed on as given; it is not looked up again through
// IsLineCollapsed.
void TSyntMemoCore::PaintGutterLine(int Top, int Bottom, int Line, int Fold)
{
    if (FCanvas)
        FMarginView->PaintLine(*FCanvas, *FModel, TViewStyle::Of(*this), Top, Bottom, Line, Fold);
}
