// The caret animation: its settings, the frames it draws over the text as its timer is
// driven, the shapes, and the shapes the jumps to bookmarks and markers use.

#include "editor/ecSyntAnimation.h"
#include "editor/tests/SelectRig.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the animation on a four-line text with a recording canvas. Frames are told from the rest of
// the painting by their NotXor composition, so PaintFrames would miss a shape drawn in another
// mode.
struct AnimRig : SelectRig {
    AnimRig() : SelectRig(QStringLiteral("one\r\ntwo\r\nthree\r\nfour")) {}
    TSyntAnimation& anim() const { return *core->Animation(); }
    // Paints the whole client area and answers the frame shapes drawn.
    std::vector<FixedCellCanvas::Call> PaintFrames()
    {
        // Without this the answer would also hold the frames of earlier paints.
        canvas.calls.clear();
        core->Paint(QRect(QPoint(0, 0), host.clientSize));
        std::vector<FixedCellCanvas::Call> out;
        for (const auto& call : canvas.calls)
            if (call.composition == TComposition::NotXor)
                out.push_back(call);
        return out;
    }
    // Null when nothing was invalidated. A frame of size 10 around (100, 80) covers 90 to 110 by
    // 70 to 90; its rectangle is one pixel larger on each side, hence 89,69 and 23x23.
    QString LastInvalidated() const
    {
        const QStringList rects = host.calls.filter(QStringLiteral("InvalidateRect"));
        return rects.isEmpty() ? QString() : rects.last();
    }
};

}  // namespace

TEST(CaretAnimation, FramesShrinkByTheStepAndTheLastIsTakenAway)
{
    AnimRig rig;
    const QPoint at(100, 80);
    rig.anim().Animate(at, atCircle);
    EXPECT_TRUE(rig.anim().Timer()->isActive());
    EXPECT_EQ(rig.anim().Timer()->interval(), 10);
    // Animate only starts the timer; the first frame appears with the first tick.
    EXPECT_TRUE(rig.PaintFrames().empty());

    std::vector<int> sizes;
    // The limit of 20 ends the loop even if the timer never stopped. Ten ticks are enough: 100
    // goes down by 10, nine ticks leave a frame, and the tenth reaches 0 and ends the animation.
    for (int tick = 0; tick < 20 && rig.anim().Timer()->isActive(); ++tick) {
        rig.anim().Tick();
        for (const auto& frame : rig.PaintFrames()) {
            EXPECT_EQ(frame.kind, FixedCellCanvas::Call::Ellipse);
            EXPECT_EQ(frame.pen.color(), QColor(Qt::black));
            EXPECT_EQ(frame.brush.style(), Qt::NoBrush);
            EXPECT_EQ(frame.rect.center(), at);
            // The rectangle includes both edges, so a frame of size 90 is 181 pixels wide, and the
            // integer division gives 90 again.
            sizes.push_back(frame.rect.width() / 2);
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_FALSE(rig.anim().Timer()->isActive());
    EXPECT_FALSE(rig.anim().HaveDrawn());
    // The window repaints where the last frame was, and then draws none.
    EXPECT_EQ(rig.LastInvalidated(), QStringLiteral("InvalidateRect(89,69 23x23)"));
    EXPECT_TRUE(rig.PaintFrames().empty());
}

TEST(CaretAnimation, ShapesFollowTheAnimationType)
{
    const QPoint at(100, 80);
    const QRect r(QPoint(10, -10), QPoint(190, 170));  // half size 90 around the point
    {
        // Each shape gets a rig of its own, so its one tick leads to the first frame, 100 - 10 =
        // 90.
        AnimRig rig;
        rig.anim().Animate(at, atRect);
        rig.anim().Tick();
        const auto frames = rig.PaintFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].kind, FixedCellCanvas::Call::Polygon);
        EXPECT_EQ(frames[0].points, (QList<QPoint>{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}));
    }
    {
        AnimRig rig;
        rig.anim().Animate(at, atRoundRect);
        rig.anim().Tick();
        const auto frames = rig.PaintFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].kind, FixedCellCanvas::Call::RoundRect);
        EXPECT_EQ(frames[0].rect, r);
        // The corner measure is half the frame's size: 90 / 2 = 45.
        EXPECT_EQ(frames[0].corner, QSize(45, 45));
    }
    {
        AnimRig rig;
        rig.anim().Animate(at, atEllipse);
        rig.anim().Tick();
        const auto frames = rig.PaintFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].kind, FixedCellCanvas::Call::Ellipse);
        // The ellipse keeps the full width but half the height: 45 above and below the point, so
        // rows 35 to 125.
        EXPECT_EQ(frames[0].rect, r.adjusted(0, 45, 0, -45));
    }
    {
        AnimRig rig;
        std::vector<std::pair<QPoint, int>> custom;
        // For atCustom the handler receives the point and the current size and does its own
        // drawing. This one draws nothing, so the paint has no frames.
        rig->OnAnimate = [&](TSyntMemoCore*, QPoint Pt, int Size) { custom.emplace_back(Pt, Size); };
        rig.anim().Animate(at, atCustom);
        rig.anim().Tick();
        EXPECT_TRUE(rig.PaintFrames().empty());
        // One call for the tick and the paint together.
        EXPECT_EQ(custom, (std::vector<std::pair<QPoint, int>>{{at, 90}}));
    }
}

TEST(CaretAnimation, SettingsThatCannotEndOrStartAnAnimationAreRefused)
{
    AnimRig rig;
    // A step of 0 or less would never bring the size down to 0, so the timer would run on. The old
    // step stays in force.
    for (const int bad : {-5, 0}) {
        rig.anim().SetStep(bad);
        EXPECT_EQ(rig.anim().Step(), 10);
    }
    // Radius 0: the first step ends it without a frame.
    rig.anim().SetRadius(0);
    rig.anim().Animate(QPoint(50, 50), atCircle);
    rig.anim().Tick();
    EXPECT_FALSE(rig.anim().Timer()->isActive());
    EXPECT_TRUE(rig.PaintFrames().empty());

    // atNone, or a disabled animation, starts nothing and leaves a running one alone.
    rig.anim().SetRadius(100);
    rig.anim().Animate(QPoint(50, 50), atCircle);
    rig.anim().Tick();
    rig.anim().Tick();
    rig.anim().Animate(QPoint(10, 10), atNone);
    rig.anim().SetEnabled(false);
    rig.anim().Animate(QPoint(10, 10), atRect);
    EXPECT_EQ(rig.anim().Point(), QPoint(50, 50));
    // Two ticks from radius 100 leave 80. Neither refused call started the size again, and
    // disabling did not stop the running timer.
    EXPECT_EQ(rig.anim().Size(), 80);
    EXPECT_EQ(rig.anim().AnimType(), atCircle);
    EXPECT_TRUE(rig.anim().Timer()->isActive());
}

TEST(CaretAnimation, JumpsUseTheirShapesAndAssignCopiesTheSettings)
{
    AnimRig rig;
    rig.anim().SetBookmarkAnim(atEllipse);
    rig.anim().SetMarkerAnim(atRoundRect);
    rig->SetBookmark(3, rig->CaretPosToStrPos(TCaretPos{2, 2}).Value());
    rig->GotoBookmark(3);
    EXPECT_EQ(rig.anim().AnimType(), atEllipse);
    const QPoint caret = rig->CaretToMouse(2, 2);
    // The animation is centred on the bottom pixel row of the caret's line, not on its top.
    EXPECT_EQ(rig.anim().Point(), QPoint(caret.x(), caret.y() + rig->LineHeight(2) - 1));
    rig->DropMarker(TCaretPos{1, 0});
    // Moves the caret away from the marker, so that collecting it is a real jump back.
    rig->SetCaretPos({0, 3});
    ASSERT_TRUE(rig->CollectMarker());
    EXPECT_EQ(rig.anim().AnimType(), atRoundRect);

    AnimRig other;
    other.anim().SetInterval(25);
    other.anim().SetRadius(40);
    other.anim().SetStep(4);
    other.anim().SetEnabled(false);
    // The settings are copied, not the object: the rig keeps its own animation, and the one in
    // other is destroyed first.
    rig->SetAnimation(&other.anim());
    EXPECT_EQ(rig.anim().Interval(), 25);
    EXPECT_EQ(rig.anim().Radius(), 40);
    EXPECT_EQ(rig.anim().Step(), 4);
    EXPECT_FALSE(rig.anim().Enabled());
    // The shapes are copied as well: the values other never changed replace the atEllipse and
    // atRoundRect set above.
    EXPECT_EQ(rig.anim().BookmarkAnim(), atRect);
    EXPECT_EQ(rig.anim().MarkerAnim(), atCircle);
}
