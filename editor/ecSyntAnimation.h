#pragma once
// A short shrinking shape drawn over the text where the caret jumped to, so the eye finds
// it. Each frame is an overlay the editor draws at the end of its paint; a frame step asks
// the window to repaint where the old frame was and where the new one goes, so the text
// below is never touched and nothing is left behind when the animation ends.

#include "editor/ecSyntMemoTypes.h"
#include "platform/Persistent.h"

#include <QPoint>
#include <QRect>

class QTimer;
class TCanvas;
class TSyntMemoCore;

class TSyntAnimation : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_CLASSINFO("default:Interval", "10")
    Q_PROPERTY(int Radius READ Radius WRITE SetRadius)
    Q_CLASSINFO("default:Radius", "100")
    Q_PROPERTY(int Step READ Step WRITE SetStep)
    Q_CLASSINFO("default:Step", "10")
    Q_PROPERTY(ecSyntMemoTypes::TAnimationType MarkerAnim READ MarkerAnim WRITE SetMarkerAnim)
    Q_CLASSINFO("default:MarkerAnim", "atCircle")
    Q_PROPERTY(ecSyntMemoTypes::TAnimationType BookmarkAnim READ BookmarkAnim WRITE SetBookmarkAnim)
    Q_CLASSINFO("default:BookmarkAnim", "atRect")

public:
    explicit TSyntAnimation(TSyntMemoCore* AOwner);
    ~TSyntAnimation() override;

    // Starts the shape AnimType at Pt (client pixels) at full size; nothing while disabled
    // or for atNone, and then a running animation goes on.
    void Animate(QPoint Pt, TAnimationType AnimType);
    // Takes a frame on screen away and stops.
    void Reset();
    // One frame step (the timer's): the shape shrinks by Step until it is gone.
    void Tick();
    // Draws the frame on screen now, if any; the editor calls it last in its paint.
    void PaintFrame(TCanvas& Canvas);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int Interval() const;
    void SetInterval(int Value);
    int Radius() const { return FRadius; }
    void SetRadius(int Value) { FRadius = Value; }
    int Step() const { return FStep; }
    // Values of 0 or less are ignored: the shape must shrink for the animation to end.
    void SetStep(int Value);
    TAnimationType MarkerAnim() const { return FMarkerAnim; }
    void SetMarkerAnim(TAnimationType Value) { FMarkerAnim = Value; }
    TAnimationType BookmarkAnim() const { return FBookmarkAnim; }
    void SetBookmarkAnim(TAnimationType Value) { FBookmarkAnim = Value; }

    // From another TSyntAnimation: both shapes, Enabled, Interval, Radius and Step; any
    // other source is ignored.
    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

    QTimer* Timer() const { return FTimer; }
    bool HaveDrawn() const { return FHaveDrawn; }
    QPoint Point() const { return FPoint; }
    int Size() const { return FSize; }
    TAnimationType AnimType() const { return FAnimType; }
    // The pixels the frame of the current size covers.
    QRect FrameRect() const;

private:
    // The window repaints where the current frame is.
    void InvalidateFrame();

    TSyntMemoCore* FOwner;
    QTimer* FTimer;
    QPoint FPoint;
    int FSize = 0;
    bool FHaveDrawn = false;
    bool FEnabled = true;
    int FRadius = 100;
    int FStep = 10;
    TAnimationType FAnimType = atNone;
    TAnimationType FMarkerAnim = atCircle;
    TAnimationType FBookmarkAnim = atRect;
};
