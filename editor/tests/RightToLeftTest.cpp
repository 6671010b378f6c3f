// Right-to-left runs in the line walk: found with their digits and blanks, laid out,
// drawn and hit-tested as one unit by the canvas's own caret placement.
#include "LayoutRig.h"

#include <gtest/gtest.h>

namespace {

// "ab " then a Hebrew run with a number and blanks inside, then "cd": the run spans part
// indexes 3..12 (its trailing blank included, ended by the left-to-right "c").
const QString Mixed = QStringLiteral("ab \u05D0\u05D1\u05D2 12 \u05D3\u05D4 cd");
constexpr int RunStart = 3;
constexpr int RunEnd = 13;

}  // namespace

TEST(RightToLeft, RunWithDigitsAndBlanksIsDrawnAsOneUnit)
{
    struct Case {
        QString text;
        QStringList drawn;
    };
    const QString hebrew = QStringLiteral("\u05D0\u05D1");
    for (const Case& c : {
             Case{Mixed, {"ab @0,0", Mixed.mid(RunStart, RunEnd - RunStart) + "@24,0", "cd@104,0"}},
             Case{"12 34, 5.6", {"12 34, 5.6@0,0"}},  // neutrals alone open no run
             Case{hebrew + " 7", {hebrew + " 7@0,0"}},  // a run up to the line end
             Case{"x" + hebrew + "y" + hebrew, {"x@0,0", hebrew + "@8,0", "y@24,0", hebrew + "@32,0"}},
         }) {
        LayoutRig rig(c.text);
        rig.Measure(0);
        EXPECT_EQ(rig.Info(0).GetWidths(0), int(c.text.size()) * 8) << c.text.toStdString();
        rig.canvas.calls.clear();
        rig.Draw(0, rig.canvas);
        EXPECT_EQ(LayoutRig::Texts(rig.canvas), c.drawn) << c.text.toStdString();
    }
}

TEST(RightToLeft, HitTestsFollowTheCanvasCaretPlacement)
{
    // Where the canvas puts the caret in the whole line is where the walk must put it.
    LayoutRig rig(Mixed);
    rig.Measure(0);
    const std::vector<int> carets = rig.canvas.CaretPlacement(Mixed);
    for (int i = 0; i <= int(Mixed.size()); ++i)
        EXPECT_EQ(rig.TextToMouse(0, i), QPoint(carets[size_t(i)], 0)) << i;
    // A click on a caret position inside the run finds the lowest index placed there.
    for (int i = RunStart + 1; i < RunEnd - 1; ++i) {
        int first = RunStart + 1;
        while (carets[size_t(first)] != carets[size_t(i)])
            ++first;
        EXPECT_EQ(rig.MouseToText(0, {carets[size_t(i)], 3}), first) << i;
    }
    // The first letter reads first, at the run's right end; the trailing blank's caret
    // stands there too, and the lower index wins.
    EXPECT_EQ(rig.MouseToText(0, {carets[size_t(RunEnd - 1)], 3}), RunStart);
    EXPECT_EQ(rig.MouseToText(0, {carets[size_t(RunEnd - 1)] - 3, 3}), RunStart);
    EXPECT_EQ(rig.MouseToText(0, {105, 3}), RunEnd);
    EXPECT_EQ(rig.MouseToText(0, {17, 3}), 2);
}

TEST(RightToLeft, WrapNeverBreaksInsideARun)
{
    // The run would cross the 64-pixel edge: the line breaks before it, never inside.
    LayoutRig rig(QStringLiteral("abc \u05D0\u05D1\u05D2\u05D3 \u05D4\u05D5 ef"));
    rig.view.WordWrap = true;
    rig.SetWidth(64);
    const TLineInfo& li = rig.Measure(0);
    for (int i = 0; i < li.WordBreakCount(); ++i) {
        const int b = li.GetWordBreak(i).Value();
        EXPECT_TRUE(b <= 4 || b >= 12) << b;
    }
}
