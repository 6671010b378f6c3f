// Text margins: positions, the first margin as the editor's right margin (its views, and
// the layouts that depend on it), copying, and the repaints a change asks for.

#include "editor/ecLineInfo.h"
#include "editor/ecTextMargins.h"
#include "editor/tests/MetricsRig.h"

#include <gtest/gtest.h>

TEST(TextMargins, NewEditorHasOneSilverRightMarginAtColumn80)
{
    TSyntMemoCore core;
    ASSERT_EQ(core.TextMargins()->Count(), 1);
    const TecTextMargin* m = core.TextMargins()->Items(0);
    EXPECT_EQ(m->Position(), 80);
    EXPECT_TRUE(m->Visible());
    EXPECT_TRUE(m->AllowDrag());
    EXPECT_FALSE(m->RulerMark());
    EXPECT_EQ(m->Pen()->Color(), clSilver);
    // The three right margin properties are views of the first margin in the list, so they must
    // repeat the values checked on it above.
    EXPECT_EQ(core.RightMargin(), 80);
    EXPECT_EQ(core.RightMarginColor(), clSilver);
    EXPECT_TRUE(core.ShowRightMargin());
}

TEST(TextMargins, PositionBelowZeroIsStoredAsZero)
{
    // The list works without an editor, so the clamp belongs to the margin itself.
    TecTextMargins margins;
    TecTextMargin* m = margins.Add();
    m->SetPosition(-3);
    EXPECT_EQ(m->Position(), 0);
    m->SetPosition(12);
    EXPECT_EQ(m->Position(), 12);
}

TEST(TextMargins, RightMarginViewsFollowTheFirstMarginAndIgnoreWritesWithoutOne)
{
    TSyntMemoCore core;
    core.SetRightMargin(60);
    core.SetRightMarginColor(clRed);
    core.SetShowRightMargin(false);
    const TecTextMargin* first = core.TextMargins()->Items(0);
    EXPECT_EQ(first->Position(), 60);
    EXPECT_EQ(first->Pen()->Color(), clRed);
    EXPECT_FALSE(first->Visible());
    // A second margin is never the right margin.
    core.TextMargins()->Add()->SetPosition(5);
    EXPECT_EQ(core.RightMargin(), 60);

    // With no margin left the views read as 0, colour 0 and hidden. The writes that follow must
    // not create a margin to hold their values, hence the count of 0 afterwards.
    core.TextMargins()->Clear();
    EXPECT_EQ(core.RightMargin(), 0);
    EXPECT_EQ(core.RightMarginColor(), TColor(0));
    EXPECT_FALSE(core.ShowRightMargin());
    core.SetRightMargin(40);
    core.SetRightMarginColor(clBlue);
    core.SetShowRightMargin(true);
    EXPECT_EQ(core.TextMargins()->Count(), 0);
    EXPECT_EQ(core.RightMargin(), 0);
}

TEST(TextMargins, MovingTheRightMarginLaysTheTextOutAgain)
{
    MetricsRig rig(QStringLiteral("aaaa bbbb cccc dddd eeee"));
    rig->SetWordWrap(true);
    rig->SetOptions(rig->Options() | soBreakOnRightMargin);
    // The text has 24 characters in words of four. At 10, "aaaa bbbb " fills a row, giving rows of
    // 10, 10 and 4. At 15, three words and their blanks fit, giving rows of 15 and 9.
    rig->SetRightMargin(10);
    EXPECT_EQ(rig->GetLineInfo(0)->LineCount(), 3);

    // Another margin moving leaves the layouts, the right margin drops them.
    TecTextMargin* second = rig->TextMargins()->Add();
    second->SetPosition(3);
    // LineDesc only looks at the stored layout and does not make one, so it is asked before
    // GetLineInfo, which builds the layout again.
    EXPECT_NE(rig->LineDesc(0), nullptr);
    rig->SetRightMargin(15);
    EXPECT_EQ(rig->LineDesc(0), nullptr);
    EXPECT_EQ(rig->GetLineInfo(0)->LineCount(), 2);
}

TEST(TextMargins, ChangesRepaintTheEditor)
{
    MetricsRig rig;
    // Counts the repaint requests the host has recorded so far; comparing two counts shows what
    // happened in between.
    const auto repaints = [&] { return int(rig.host.calls.count(QStringLiteral("Invalidate"))); };
    TecTextMargin* m = rig->TextMargins()->Items(0);
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"Visible", [&] { m->SetVisible(false); }},
        {"AllowDrag", [&] { m->SetAllowDrag(false); }},
        {"RulerMark", [&] { m->SetRulerMark(true); }},
        {"Hint", [&] { m->SetHint(QStringLiteral("Prawy margines")); }},
        {"Pen", [&] { m->Pen()->SetWidth(2); }},
        {"AbsolutePos", [&] { rig->TextMargins()->SetAbsolutePos(true); }},
    };
    // The steps build on each other: the first hides the margin, and the later ones must still ask
    // for a repaint although it is no longer visible.
    for (const Step& step : steps) {
        const int before = repaints();
        step.change();
        EXPECT_GT(repaints(), before) << step.what;
    }
    const int before = repaints();
    m->SetVisible(false);  // unchanged
    EXPECT_EQ(repaints(), before);
}

TEST(TextMargins, AssignCopiesAllButTheRulerMark)
{
    TecTextMargins margins;
    TecTextMargin* source = margins.Add();
    source->SetPosition(33);
    source->SetVisible(false);
    source->SetAllowDrag(false);
    source->SetHint(QStringLiteral("Granica"));
    source->Pen()->SetColor(clGreen);
    source->SetRulerMark(true);
    TecTextMargin* copy = margins.Add();
    copy->Assign(source);
    EXPECT_EQ(copy->Position(), 33);
    EXPECT_FALSE(copy->Visible());
    EXPECT_FALSE(copy->AllowDrag());
    EXPECT_EQ(copy->Hint(), QStringLiteral("Granica"));
    EXPECT_EQ(copy->Pen()->Color(), clGreen);
    // The pen's settings are copied into the copy's own pen; sharing the pointer would let one
    // margin's colour change the other's.
    EXPECT_NE(copy->Pen(), source->Pen());
    EXPECT_FALSE(copy->RulerMark());

    // Between editors: the margins are copied, never shared.
    TSyntMemoCore a;
    TSyntMemoCore b;
    a.SetRightMargin(50);
    b.Assign(&a);
    EXPECT_EQ(b.RightMargin(), 50);
    // Moving the source's margin after the copy shows that the two editors hold separate margins.
    a.SetRightMargin(70);
    EXPECT_EQ(b.RightMargin(), 50);
}
