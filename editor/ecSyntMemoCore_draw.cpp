// The small drawing pieces of the editor that the painting builds on: block staples, the
// default marker glyph, and the hooks a derived editor or a handler takes over.

#include "editor/ecEditView.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecViewStyle.h"

#include "engine/ecSyntAnal.h"

void TSyntMemoCore::DrawStaple(TCanvas* Canvas, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom, int Level,
                               TBlockStaple* Staple)
{
    FEditView->DrawStaple(*Canvas, TViewStyle::Of(*this), X, Y1, Y2, DrawTop, DrawBottom, Level, Staple);
}

void TSyntMemoCore::DrawDefaultMark(TCanvas* Canvas, int X, int Y) { TEditView::DrawDefaultMark(*Canvas, X, Y); }

bool TSyntMemoCore::CustomDrawBackground(TCanvas* Canvas, const QRect& Rect, int Line)
{
    Q_UNUSED(Canvas)
    Q_UNUSED(Rect)
    Q_UNUSED(Line)
    return false;
}

void TSyntMemoCore::DoGetGutterImage(int Line)
{
    if (OnGetGutterImage)
        OnGetGutterImage(this, Line, LineInfos());
}

TSyntaxFormat* TSyntMemoCore::FormatAtPos(int aPos) const
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis)
        return nullptr;
    const int index = analysis->TokenAtPos(aPos);
    if (index < 0)
        return nullptr;
    const auto* rule = dynamic_cast<const TTokenRule*>(analysis->Tags(index).Rule());
    return rule ? rule->Style() : nullptr;
}
