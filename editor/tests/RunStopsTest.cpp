// Hit tests on long unwrapped lines start at the run stops earlier walks left.
#include "LayoutRig.h"

#include <gtest/gtest.h>
#include <algorithm>

TEST(LineMetrics, LongLineHitTestsStartAtRunStopsAndAgreeWithAFullWalk)
{
    // Tabs, hidden text, right-to-left runs and letters from U+0100 up (Polish, Cyrillic) in
    // a line long enough to keep run stops.
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += i % 40 == 7   ? QStringLiteral("\tx \u05D0\u05D1 9 \u05D2 ")
                : i % 13 == 5 ? QStringLiteral("za\u017C\u00F3\u0142\u0107 \u0416\u0443\u043A%1 ").arg(i)
                              : QStringLiteral("word%1 ").arg(i);
    LayoutRig cached(text);
    LayoutRig fresh(text);
    cached.hidden = fresh.hidden = {{1000, 1010}, {3000, 3200}};
    std::vector<int> order;
    for (int i = 0; i <= int(text.size()) + 3; i += 37)
        order.push_back(i);
    std::reverse(order.begin() + int(order.size()) / 2, order.end());
    for (int i : order) {
        fresh.Info(0).SetInvalid(true);  // drops the stops: every answer from the line start
        fresh.Info(0).SetInvalid(false);
        const QPoint p = fresh.TextToMouse(0, i);
        ASSERT_EQ(cached.TextToMouse(0, i), p) << i;
        for (int dx : {-5, 0, 3}) {
            fresh.Info(0).SetInvalid(true);
            fresh.Info(0).SetInvalid(false);
            const int expected = fresh.MouseToText(0, {p.x() + dx, 2});
            ASSERT_EQ(cached.MouseToText(0, {p.x() + dx, 2}), expected) << i << " " << dx;
        }
    }
    ASSERT_NE(cached.Info(0).RunStops(), nullptr);
    EXPECT_GT(cached.Info(0).RunStops()->index.size(), 20u);
    cached.Info(0).SetInvalid(true);  // stale: the stops go with the layout
    EXPECT_EQ(cached.Info(0).RunStops(), nullptr);
}

TEST(LineMetrics, StopsOfALayoutServeTheCaretComingOntoTheLineUnlessItsStyleChangesWidths)
{
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    for (const TFormatType currentLine : {ftBackGround, ftFontAttr}) {
        SCOPED_TRACE(int(currentLine));
        LayoutRig rig(text);
        rig.defaults.CurrentLine()->SetFormatType(currentLine);
        rig.defaults.CurrentLine()->SetEnabled(true);
        rig.Measure(0);  // an edit lays the line out before the caret moves onto it
        ASSERT_NE(rig.Info(0).RunStops(), nullptr);
        const size_t laid = rig.Info(0).RunStops()->index.size();
        rig.view.CaretPos = {0, 0};
        rig.TextToMouse(0, 5000);
        // A background leaves every width as laid out: the hit test starts at a stop near
        // its target. A font style may not: its walk goes from the line start afresh.
        EXPECT_EQ(rig.Info(0).RunStops()->index.size() == laid, currentLine == ftBackGround);
    }
}
