/*
 * Checks a small wait window: its look, the bar that a timer moves, hiding by double click,
 * cancelling and destruction. Ticks are sent to the timer by hand, so the bar checks do not wait
 * for real time to pass.
 */
#include "workspace/TfCzekac.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// One tick of the window's own timer, delivered as the event loop would.
void tick(TfCzekac& window)
{
    // QTimer compares the id in the event with its own before it emits timeout, so the id is read
    // from the timer here.
    QTimerEvent event(window.Watek->timerId());
    QCoreApplication::sendEvent(window.Watek, &event);
}

}  // namespace

TEST(WaitWindow, StartsAsASmallTranslucentFramelessWindowOnTop)
{
    QWidget owner;
    TfCzekac window(&owner);
    EXPECT_EQ(window.size(), QSize(416, 66));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(window.windowOpacity(), 220.0 / 255.0, 0.01);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Proszę czekać..."));
    EXPECT_TRUE(window.Label1->font().bold());
    EXPECT_EQ(window.Label1->font().pixelSize(), 19);
    EXPECT_TRUE(window.lInfo->isHidden());
    EXPECT_TRUE(window.btnAnuluj->isHidden());
    EXPECT_EQ(window.btnAnuluj->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(window.Pasek->width(), 400);
    EXPECT_EQ(window.palette().color(QPalette::Window), owner.palette().color(QPalette::Window));
}

TEST(WaitWindow, BarStepsOnTimerTicksOnlyWhileShown)
{
    TfCzekac window;
    ASSERT_TRUE(window.Watek->isActive());
    EXPECT_EQ(window.Watek->interval(), 25);
    const int start = window.Pasek->value();
    tick(window);
    // The timer runs from construction on, so it is the window's visibility that holds the bar
    // still.
    EXPECT_EQ(window.Pasek->value(), start);  // hidden: no step

    window.show();
    tick(window);
    const int one = window.Pasek->value();
    EXPECT_NE(one, start);
    // The bar never stops for good: it comes round to its start again.
    bool cameRound = false;
    // The limit of 200 ticks turns a bar that stops or never returns into a failed check instead
    // of an endless loop.
    for (int i = 0; i < 200 && !cameRound; ++i) {
        tick(window);
        cameRound = window.Pasek->value() == start;
    }
    EXPECT_TRUE(cameRound);
}

TEST(WaitWindow, DoubleClickOnTheMessageHidesButKeepsTheWindow)
{
    // QPointer turns null if the window deletes itself on the double click, and the ASSERT below
    // would catch that.
    QPointer<TfCzekac> window = new TfCzekac;
    window->show();
    QTest::mouseDClick(window->Label1, Qt::LeftButton);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    delete window;
}

TEST(WaitWindow, CancelDisablesItselfAndTellsTheOwner)
{
    TfCzekac window;
    QSignalSpy cancelled(&window, &TfCzekac::AnulujClicked);
    window.btnAnuluj->show();
    window.btnAnuluj->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(window.btnAnuluj->isEnabled());
}

TEST(WaitWindow, DestroyedWhileAStepIsDueNothingHappens)
{
    auto* window = new TfCzekac;
    window->show();
    // The queued call is still pending when the window is deleted. Qt discards events posted to a
    // destroyed object, so processEvents has no step left to run.
    QMetaObject::invokeMethod(window, &TfCzekac::Krok, Qt::QueuedConnection);
    QTimer* timer = window->Watek;
    QPointer<QTimer> alive = timer;
    delete window;
    EXPECT_FALSE(alive);
    QCoreApplication::processEvents();
}
