// The widget's wheel and scroll bars reach the core's scrolling.

#include "editor/ecSyntMemo.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QString Lines(int n)
{
    // Joined without a final break, so n gives exactly n lines, numbered from 0.
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QString::number(i);
    return lines.join(QStringLiteral("\r\n"));
}

void Wheel(TSyntaxMemo& memo, int angle)
{
    const QPointF at(20, 20);
    // The pixel delta is left empty, so only the angle can drive the scroll.
    QWheelEvent event(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the caller can check the top line straight away.
    QApplication::sendEvent(memo.viewport(), &event);
}

}  // namespace

TEST(WheelScroll, TheWidgetWheelScrollsTheCoreAndKeepsSmallSteps)
{
    TSyntaxMemo memo;
    memo.resize(300, 200);
    memo.SetText(Lines(200));
    memo.Core()->SetTopLine(100);
    Wheel(memo, -120);
    EXPECT_EQ(memo.Core()->TopLine(), 103);
    // At three lines per 120, one line takes 40. A step of 15 is less than that, so the view gets
    // back from 103 to 100 only if remainders are kept between events: 8 * 15 = 120.
    for (int i = 0; i < 8; ++i)
        Wheel(memo, 15);
    EXPECT_EQ(memo.Core()->TopLine(), 100);
}

TEST(WheelScroll, ScrollBarActionsMoveTheViewAndTheBarShowsWhereItWent)
{
    TSyntaxMemo memo;
    memo.resize(300, 200);
    memo.SetText(Lines(200));
    memo.Core()->SetTopLine(10);
    QScrollBar* bar = memo.verticalScrollBar();
    ASSERT_EQ(bar->value(), 10);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(memo.Core()->TopLine(), 11);
    EXPECT_EQ(bar->value(), 11);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(memo.Core()->TopLine(), 0);
    EXPECT_EQ(bar->value(), 0);

    // A thumb drag tracks, and its end hands the bar back to the view.
    Q_EMIT bar->sliderMoved(50);
    EXPECT_EQ(memo.Core()->TopLine(), 50);
    EXPECT_EQ(memo.Core()->CurScroll(), ssVertical);
    Q_EMIT bar->sliderReleased();
    EXPECT_EQ(memo.Core()->CurScroll(), ssNone);
    // Emitting sliderMoved does not change the bar's own value, so the 50 here was written back
    // from the editor's side.
    EXPECT_EQ(bar->value(), 50);
}
