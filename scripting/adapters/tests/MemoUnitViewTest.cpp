// The editor's view through scripts: line layouts handed out and held across edits, walks
// over a line on a script's canvas, scrolling to a point, folding by bounds, and the objects
// behind the control read as nil where the control has none.

#include "scripting/adapters/tests/MemoScript.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecStringList.h"

#include <gtest/gtest.h>

namespace {

// Ten lines of seven characters: line n starts at 7 * n.
QString TenLines()
{
    QString text;
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

TEST(MemoUnitView, LineLayoutsAreTheControlsOwnAndDieWithIt)
{
    MemoScript s(TenLines());
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var li: TLineInfo; r: TRect; begin li := ActiveEditor.LineInfos[5]; "
                  "WriteLn(li.Height = ActiveEditor.LineHeight(5), ' ', li.LineCount, ' ', ActiveEditor.LineInfos['5'] = li); "
                  "r := ActiveEditor.TextArea; WriteLn(r.Right > r.Left, ' ', ActiveEditor.DefLineHeight > 0, ' ', "
                  "ActiveEditor.VisibleLines > 0, ' ', ActiveEditor.SingleLineHeight(0) > 0) end")),
              QStringLiteral("True 1 True\nTrue True True True\n"));
    EXPECT_EQ(s.Core().GetLineInfo(5)->LineCount(), 1);

    RunMemoCases(TenLines(), QStringLiteral("var li: TLineInfo; begin %1 end"),
                 {
                     // The shared layout of no line is not handed out.
                     {"li := ActiveEditor.LineInfos[-1]", "!EListError"},
                     {"li := ActiveEditor.LineInfos[11]", "!EListError"},
                     {"li := ActiveEditor.LineInfos['x']", "!E"},
                     // Held over an edit that drops the layouts: raises, reads nothing freed.
                     {"li := ActiveEditor.LineInfos[5]; ActiveEditor.Clear; WriteLn(li.Height)", "!EInvalidPointer"},
                     {"li := ActiveEditor.LineInfos[5]; ActiveEditor.Text := 'x'; li.Hidden := True", "!EInvalidPointer"},
                     {"li := ActiveEditor.LineInfos[5]; li.Free", "!E"},
                 });
}

TEST(MemoUnitView, ProcessLineWalksOnlyOnAPaintingCanvas)
{
    MemoScript s(TenLines());
    // The text-to-mouse walk of column 3 lands right of the line's start, inside the rectangle.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "var b: TBitmap; p, q: TPoint; begin b := TBitmap.Create; b.Width := 200; b.Height := 40; "
                  "p := ActiveEditor.ProcessLine(b.Canvas, ActiveEditor.LineInfos[2], 2, 3, Rect(0, 0, 200, 40), Point(3, 0), 0, 0); "
                  "q := ActiveEditor.ProcessLine(b.Canvas, ActiveEditor.LineInfos[2], 2, 3, Rect(0, 0, 200, 40), Point(0, 0), 0, 0); "
                  "WriteLn(p.X > q.X, ' ', p.X < 200); b.Free end")),
              QStringLiteral("True True\n"));
    RunMemoCases(TenLines(),
                 QStringLiteral("var b: TBitmap; l: TStringList; li: TLineInfo; begin b := TBitmap.Create; "
                                "l := TStringList.Create; li := ActiveEditor.LineInfos[1]; %1; b.Free; l.Free end"),
                 {
                     // A bitmap without size gives a canvas that is not painting.
                     {"ActiveEditor.ProcessLine(b.Canvas, li, 1, 0, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)",
                      "!EInvalidOperation: Canvas does not allow drawing"},
                     {"ActiveEditor.ProcessLine(l, li, 1, 0, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)", "!EInvalidCast"},
                     {"ActiveEditor.ProcessLine(nil, li, 1, 0, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)", "!EInvalidCast"},
                     {"b.Width := 9; b.Height := 9; ActiveEditor.ProcessLine(b.Canvas, nil, 1, 0, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)",
                      "!EInvalidCast"},
                     {"b.Width := 9; b.Height := 9; ActiveEditor.ProcessLine(b.Canvas, li, 1, 6, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)",
                      "!EConvertError"},
                     {"b.Width := 9; b.Height := 9; ActiveEditor.ProcessLine(b.Canvas, li, 99, 0, Rect(0, 0, 9, 9), Point(0, 0), 0, 0)",
                      "!EListError"},
                     {"b.Width := 9; b.Height := 9; ActiveEditor.ProcessLine(b.Canvas, li, 1, 0, 5, Point(0, 0), 0, 0)", "!E"},
                 });
}

TEST(MemoUnitView, ScrollingReachesTheMembersForms)
{
    MemoScript s(QString(TenLines()).repeated(20));
    EXPECT_EQ(s.Run(QStringLiteral(
                  "begin ActiveEditor.TopLine := 50; WriteLn(ActiveEditor.TopLine, ' ', ActiveEditor.ScrollPosY); "
                  // Placing the caret scrolls to it: the form without arguments has nothing left to do.
                  "ActiveEditor.CaretPos := Point(0, 120); WriteLn(ActiveEditor.ScrollCaret, ' ', ActiveEditor.TopLine > 50); "
                  "WriteLn(ActiveEditor.ScrollCaret(Point(0, 10), 2, 0), ' ', ActiveEditor.TopLine); "
                  "WriteLn(ActiveEditor.ScrollText(0, 30, 0), ' ', ActiveEditor.TopLine) end")),
              QStringLiteral("50 50\nFalse True\nTrue 10\nTrue 30\n"));
    RunMemoCases(TenLines(), QStringLiteral("begin %1 end"),
                 {
                     {"ActiveEditor.ScrollCaret(1, 2, 3)", "!EConvertError"},
                     {"ActiveEditor.ScrollCaret(Point(0, 1), 5, 0)", "!EConvertError"},
                     {"ActiveEditor.ScrollCaret(Point(0, 1), 0, 260)", "!EConvertError"},
                     {"ActiveEditor.ScrollCaret(Point(0, 1), 'x', 0)", "!EConvertError"},
                     {"ActiveEditor.AnimateCaret(6)", "!EConvertError"},
                     {"WriteLn(ActiveEditor.GutterObjectAt(Point(2, 2)) = nil)", "True\n"},
                     {"ActiveEditor.GutterObjectAt(7)", "!E"},
                     {"ActiveEditor.TopLine := 99999999999", "!EConvertError"},
                 });
}

TEST(MemoUnitView, FoldingFollowsItsBounds)
{
    MemoScript s(TenLines());
    // Lines 1-3 and 6-8 folded; a start inside the second fold's bounds unfolds only it.
    EXPECT_EQ(s.Run(QStringLiteral(
                  "begin ActiveEditor.CollapseLines(7, 27); ActiveEditor.CollapseLines(42, 62); "
                  "WriteLn(ActiveEditor.Collapsed.Count, ' ', ActiveEditor.IsLineCollapsed(1) <> 0); "
                  "ActiveEditor.CollapseLevel := 3; WriteLn(ActiveEditor.CollapseLevel, ' ', ActiveEditor.Collapsed.Count); "
                  "ActiveEditor.FullExpand(30, -1); WriteLn(ActiveEditor.Collapsed.Count, ' ', ActiveEditor.Collapsed[0].Line); "
                  "ActiveEditor.CollapseLines(42, 62); ActiveEditor.FullExpand(0, -1); WriteLn(ActiveEditor.Collapsed.Count) end")),
              QStringLiteral("2 True\n3 2\n1 1\n0\n"));
    RunMemoCases(TenLines(), QStringLiteral("begin %1 end"),
                 {
                     {"ActiveEditor.CollapseRange(nil, True); WriteLn(ActiveEditor.Collapsed.Count)", "0\n"},
                     {"ActiveEditor.CollapseRange(ActiveEditor.Gutter, True)", "!EInvalidCast"},
                     {"ActiveEditor.CollapseRange(ActiveEditor.LineInfos[0], True)", "!EInvalidCast"},
                     {"ActiveEditor.CollapseUserRange(ActiveEditor.Gutter, True)", "!EInvalidCast"},
                     {"ActiveEditor.CollapseUserRange(nil, True); WriteLn('ok')", "ok\n"},
                     {"ActiveEditor.CollapseStyle := 4", "!E"},
                     {"ActiveEditor.UserRanges := nil", "!E"},
                     {"ActiveEditor.UserRanges := ActiveEditor.Gutter", "!E"},
                 });
}

TEST(MemoUnitView, AnalysisObjectsAreNilWithoutALexer)
{
    MemoScript s(TenLines());
    EXPECT_EQ(s.Run(QStringLiteral(
                  "begin WriteLn(ActiveEditor.SyntObj = nil, ActiveEditor.SyntaxAnalyzer = nil, ActiveEditor.TextSource = nil, "
                  "ActiveEditor.KeyMapping = nil, ActiveEditor.UserStyles = nil, ' ', ActiveEditor.DefaultStyles <> nil); "
                  "WriteLn(ActiveEditor.GetStyleList(3, nil, 7, True) >= 0) end")),
              QStringLiteral("TrueTrueTrueTrueTrue True\nTrue\n"));
    // The entry refuses another class before copying: the control's styles stay as they were.
    const int before = s.Core().DefaultStyles()->SelectioMark()->BgColor().Value();
    RunMemoCases(TenLines(), QStringLiteral("begin %1 end"),
                 {
                     {"ActiveEditor.DefaultStyles := ActiveEditor.Gutter", "!EInvalidCast"},
                     // The styles' own copy takes nothing from nil.
                     {"ActiveEditor.DefaultStyles := nil; WriteLn('kept')", "kept\n"},
                     {"ActiveEditor.GetStyleList(3, ActiveEditor.Gutter, 7, True)", "!EInvalidCast"},
                 });
    EXPECT_EQ(s.Run(QStringLiteral("var d: TDefaultStyles; begin d := TDefaultStyles.Create(ActiveEditor); "
                                   "d.SelectioMark.BgColor := 255; ActiveEditor.DefaultStyles := d; d.Free; "
                                   "WriteLn(ActiveEditor.DefaultStyles.SelectioMark.BgColor) end")),
              QStringLiteral("255\n"));
    EXPECT_NE(before, 255);
}

}  // namespace
