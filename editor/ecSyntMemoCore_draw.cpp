// The small drawing pieces of the editor that the painting builds on: block staples, the
// default marker glyph, and the hooks a derived editor or a handler takes over.

#include "editor/ecSyntMemoCore.h"

#include "engine/ecSyntAnal.h"
#include "platform/Canvas.h"
#include "platform/Pen.h"

#include <QBrush>
#include <QPen>
#include <cmath>

namespace {

int Scaled(int Value, int Numerator, int Denominator)
{
    return Denominator > 0 ? int(std::lround(double(Value) * Numerator / Denominator)) : Value;
}

}  // namespace

void TSyntMemoCore::DrawStaple(TCanvas* Canvas, int X, int Y1, int Y2, bool DrawTop, bool DrawBottom, int Level,
                               TBlockStaple* Staple)
{
    const TTagBlockCondition* rule = Staple ? Staple->FRule : nullptr;
    const TPen* pen = rule && rule->UseCustomPen() ? rule->Pen() : FStaplePen.get();
    Canvas->SetPen(pen->ToQPen());
    if (OnBeforeDrawStaple)
        OnBeforeDrawStaple(this, Canvas, Staple, Level);

    int w = 10;
    int h = 1;
    int o = FStapleOffset;
    // A printer or preview canvas has other pixels than the screen: the staple keeps its
    // size on paper.
    if (Canvas != FCanvas || FZoom != 100) {
        const int screen = FCanvas ? FCanvas->PixelsPerInch() : 96;
        const int target = Canvas->PixelsPerInch();
        w = Scaled(w, target, screen);
        h = Scaled(h, target, screen);
        o = Scaled(o, target, screen);
        QPen scaled = Canvas->Pen();
        scaled.setWidth(Scaled(std::max(1, scaled.width()), target, screen));
        Canvas->SetPen(scaled);
    }
    const int x = X - o;
    Canvas->DrawLine(QPoint(x, Y1), QPoint(x, Y2));
    if (DrawTop)
        Canvas->DrawLine(QPoint(x, Y1), QPoint(x + w, Y1));
    if (DrawBottom)
        Canvas->DrawLine(QPoint(x, Y2 - h), QPoint(x + w, Y2 - h));
}

void TSyntMemoCore::DrawDefaultMark(TCanvas* Canvas, int X, int Y)
{
    const QBrush brush = Canvas->Brush();
    Canvas->SetBrush(QBrush(Qt::red));
    Canvas->SetPen(QPen(Qt::black));
    Canvas->Polygon({QPoint(X - 4, Y), QPoint(X + 4, Y), QPoint(X, Y - 4)});
    Canvas->SetBrush(brush);
}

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
        OnGetGutterImage(this, Line, FLineInfos);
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
