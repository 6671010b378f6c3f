/*
 * Runs the shrinking shape from a timer. Animate sets the place and full size, each Tick lowers
 * FSize and asks the host to repaint the old and new areas, and PaintFrame draws whatever size is
 * current. FHaveDrawn links the two sides: it tells the paint that there is a frame to draw, and
 * Tick and Reset that there is one to remove.
 */
#include "editor/ecSyntAnimation.h"

#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Canvas.h"

#include <QTimer>

TSyntAnimation::TSyntAnimation(TSyntMemoCore* AOwner) : FOwner(AOwner), FTimer(new QTimer(AOwner))
{
    FTimer->setInterval(10);
    QObject::connect(FTimer, &QTimer::timeout, this, &TSyntAnimation::Tick);
}

// The timer is also a child of the editor; deleting it here takes it off the editor's child list,
// so it is not deleted twice.
TSyntAnimation::~TSyntAnimation() { delete FTimer; }

int TSyntAnimation::Interval() const { return FTimer->interval(); }

void TSyntAnimation::SetInterval(int Value) { FTimer->setInterval(Value); }

void TSyntAnimation::SetStep(int Value)
{
    if (Value > 0)
        FStep = Value;
}

QRect TSyntAnimation::FrameRect() const
{
    // The outline is one pixel wide and drawn on the rectangle's edges.
    return QRect(FPoint.x() - FSize, FPoint.y() - FSize, 2 * FSize + 1, 2 * FSize + 1);
}

void TSyntAnimation::InvalidateFrame()
{
    if (IEditorHost* host = FOwner->Host())
        host->InvalidateRect(FrameRect().adjusted(-1, -1, 1, 1));
}

void TSyntAnimation::Animate(QPoint Pt, TAnimationType AnimType)
{
    if (!FEnabled || AnimType == atNone)
        return;
    // The old frame has to be invalidated first, since its area is worked out from FPoint and
    // FSize, which change below.
    Reset();
    FTimer->start();
    FPoint = Pt;
    FSize = FRadius;
    // Nothing shows before the first tick, so with Radius 100 and Step 10 the sizes seen are 90
    // down to 10, and the tenth tick stops the timer.
    FHaveDrawn = false;
    FAnimType = AnimType;
}

void TSyntAnimation::Reset()
{
    if (!FHaveDrawn)
        return;
    FTimer->stop();
    InvalidateFrame();
    FHaveDrawn = false;
}

void TSyntAnimation::Tick()
{
    if (FHaveDrawn)
        InvalidateFrame();
    FSize -= FStep;
    if (FSize > 0)
        InvalidateFrame();
    else
        FTimer->stop();
    FHaveDrawn = FTimer->isActive();
}

void TSyntAnimation::PaintFrame(TCanvas& Canvas)
{
    if (!FHaveDrawn || FSize <= 0)
        return;
    const int x = FPoint.x();
    const int y = FPoint.y();
    const int s = FSize;
    if (FAnimType == atCustom) {
        if (FOwner->OnAnimate)
            FOwner->OnAnimate(FOwner, FPoint, FSize);
        return;
    }
    Canvas.Save();
    // Inverting keeps the frame visible on any background.
    Canvas.SetComposition(TComposition::NotXor);
    Canvas.SetPen(QPen(Qt::black, 1));
    Canvas.SetBrush(Qt::NoBrush);
    const QRect r(QPoint(x - s, y - s), QPoint(x + s, y + s));
    switch (FAnimType) {
    case atCircle: Canvas.Ellipse(r); break;
    case atRect: Canvas.Polygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}); break;
    case atRoundRect: Canvas.RoundRect(r, s / 2, s / 2); break;
    // Half the size is taken off in height: s = 40 gives an outline 81 wide and 41 high.
    case atEllipse: Canvas.Ellipse(r.adjusted(0, s / 2, 0, -(s / 2))); break;
    default: break;
    }
    Canvas.Restore();
}

void TSyntAnimation::Assign(const TPersistent* Source)
{
    const auto* from = qobject_cast<const TSyntAnimation*>(Source);
    if (!from)
        return;
    FMarkerAnim = from->FMarkerAnim;
    FBookmarkAnim = from->FBookmarkAnim;
    FEnabled = from->FEnabled;
    SetInterval(from->Interval());
    FRadius = from->FRadius;
    SetStep(from->FStep);
}

QObject* TSyntAnimation::GetOwner() const { return FOwner; }
