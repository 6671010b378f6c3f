// The hint window on screen and the caret animation in the editor control (offscreen):
// the tool-tip window follows what the core asks, the events that end a hint take it
// away, and the animation leaves the pixels as they were once it is over.

#include "editor/ecHintPopup.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Builds a memo of 400 x 300, fills it and shows it, so that a test can reach both the core and
// the popup that follows it. The popup is looked up among the memo's children on each call and is
// null when there is none, which is why the first test asserts it before use.
struct MemoRig {
    TSyntaxMemo memo;
    MemoRig()
    {
        memo.resize(400, 300);
        memo.Core()->SetText(QStringLiteral("Zażółć gęślą jaźń\r\nalpha beta\r\ngamma"));
        memo.show();
    }
    TSyntMemoCore& core() const { return *memo.Core(); }
    TSyntHintPopup* popup() const { return memo.findChild<TSyntHintPopup*>(); }
};

}  // namespace

TEST(HintWindowWidget, AToolTipWindowShowsTheHintWhereTheCoreAsks)
{
    MemoRig rig;
    ASSERT_NE(rig.popup(), nullptr);
    rig.core().ShowHintNear(QStringLiteral("Zażółć gęślą jaźń"), QPoint(10, 10), 1000, false);
    TSyntHintPopup* popup = rig.popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::ToolTip));
    EXPECT_EQ(popup->geometry(), rig.core().HintWindow()->BoundsRect());
    EXPECT_EQ(popup->geometry().topLeft(), rig.memo.viewport()->mapToGlobal(QPoint(10, 10)));
    // The corner and the middle of the right edge belong to the black frame; a point two pixels
    // in, near the bottom, shows the hint colour.
    const QImage image = popup->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, image.height() - 3), QColor(255, 255, 198));
}

TEST(HintWindowWidget, LeavingWheelKeyUpAndFocusLossTakeTheHintAway)
{
    MemoRig rig;
    QWidget* viewport = rig.memo.viewport();
    // Each row holds a factory instead of an event, so the event is built just before it is sent;
    // sendEvent takes no ownership and the unique_ptr frees it. Leave and wheel go to the
    // viewport, key release and focus loss to the memo itself.
    const std::vector<std::pair<QObject*, std::function<std::unique_ptr<QEvent>()>>> cases = {
        {viewport, [] { return std::make_unique<QEvent>(QEvent::Leave); }},
        {viewport,
         [] {
             return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120),
                                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         }},
        {&rig.memo, [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier); }},
        {&rig.memo, [] { return std::make_unique<QFocusEvent>(QEvent::FocusOut); }},
    };
    for (const auto& [target, make] : cases) {
        // Shown anew in each round, because the event before has taken the hint away.
        rig.core().ShowHintNear(QStringLiteral("hint"), QPoint(10, 10), 1000, false);
        ASSERT_TRUE(rig.popup()->isVisible());
        auto event = make();
        QApplication::sendEvent(target, event.get());
        EXPECT_FALSE(rig.core().HintWindow()->Visible()) << int(event->type());
        EXPECT_FALSE(rig.popup()->isVisible()) << int(event->type());
        EXPECT_FALSE(rig.core().HintTimer()->isActive());
    }
}

TEST(CaretAnimation, TheTextLooksAsBeforeOnceTheAnimationIsOver)
{
    MemoRig rig;
    QWidget* viewport = rig.memo.viewport();
    const QImage before = viewport->grab().toImage();
    TSyntAnimation* anim = rig.core().Animation();
    anim->SetRadius(30);
    anim->Animate(QPoint(60, 20), atCircle);
    anim->Tick();
    anim->Tick();
    EXPECT_NE(viewport->grab().toImage(), before);
    // The ticks are made by hand, without waiting for the timer, so the loop ends only when Tick
    // itself stops it.
    while (anim->Timer()->isActive())
        anim->Tick();
    EXPECT_EQ(viewport->grab().toImage(), before);
}
