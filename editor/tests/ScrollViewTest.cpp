// Moving the view: positions and their limits, the caret brought into view, the scroll
// bars and their actions, the scroll notice and the middle-button automatic scrolling.

#include "editor/tests/SelectRig.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts its calls instead of setting a flag, so a notice sent twice for one move would show up in
// the total.
class ScrollListener : public QObject, public IecSyntMemoPlugIn2 {
public:
    int notices = 0;
    void ScrolledNotice() override { ++notices; }
};

// Rows are 17 pixels (16 and the line spacing): the 160-pixel window shows 9 whole rows.
constexpr int Row = 17;

}  // namespace

TEST(ScrollView, HorizontalPositionHasAFloorButNoCeiling)
{
    SelectRig rig(QStringLiteral("text"));
    rig->SetScrollPosX(-5);
    EXPECT_EQ(rig->ScrollPosX(), 0);
    // Three columns of 8 pixels shift the picture 24 to the left. The shifted area starts at x 2
    // and is 398 wide, so the 2-pixel strip left of the text stays put.
    rig->SetScrollPosX(3);
    EXPECT_TRUE(rig.host.Called(QStringLiteral("ScrollArea(-24,0 2,0 398x160)")));
    // The text has four characters, yet column 800 is accepted as it is: only the lower limit of 0
    // is enforced.
    rig->SetScrollPosX(800);
    EXPECT_EQ(rig->ScrollPosX(), 800);
}

TEST(ScrollView, TheLastLineStopsAtTheBottomUnlessItMayScrollToTheTop)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    ASSERT_EQ(rig->VisibleLines(), 9);
    rig->SetScrollPosY(1000);
    EXPECT_EQ(rig->TopLine(), 99) << "with soScrollLastLine the last line may reach the top";
    rig->SetTopLine(500);
    EXPECT_EQ(rig->TopLine(), 99);

    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soScrollLastLine));
    rig->SetScrollPosY(0);
    rig->SetScrollPosY(1000);
    EXPECT_EQ(rig->TopLine(), 91);
    EXPECT_EQ(rig->LineTop(99) + Row, 9 * Row) << "the last line ends on the last whole row";
    rig->SetTopLine(95);
    EXPECT_EQ(rig->TopLine(), 91);
}

TEST(ScrollView, SmallMovesShiftThePixelsFarJumpsRepaint)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    // Five rows of 17 pixels make the shift of -85. Unlike a sideways move, this one takes the
    // full 400-pixel width, and nothing is invalidated.
    rig->SetScrollPosY(5);
    EXPECT_EQ(rig.host.calls.filter(QStringLiteral("ScrollArea")),
              QStringList{QStringLiteral("ScrollArea(0,-85 0,0 400x160)")});
    EXPECT_EQ(rig.Invalidations(), 0);
    // From 5 to 30 is 25 rows, more than the 9 in view, so no row shown before remains and the
    // window is repainted once.
    rig->SetScrollPosY(30);
    EXPECT_EQ(rig.Invalidations(), 1);
    EXPECT_EQ(rig->ScrollPosY(), 30);
}

TEST(ScrollView, ScrollCaretAlignsTheCaretLineAsAsked)
{
    struct {
        int top, line;
        TScrollAlignment align;
        int expectedTop;
    } cases[] = {
        {40, 50, saMinEdge, 50},     {40, 50, saCenter, 46},      {40, 50, saMaxEdge, 42},
        {40, 45, saNearestEdge, 40},  // already in view
        {40, 10, saNearestEdge, 10},  {40, 80, saNearestEdge, 72},
        {40, 42, saCenter, 38},       // centred even when in view
        {40, 3, saMaxEdge, 0},        // not enough lines above
        {0, 0, saCenter, 0},
    };
    for (const auto& c : cases) {
        SelectRig rig(SelectRig::NumberedLines(100));
        rig->SetTopLine(c.top);
        rig->ScrollCaret({0, c.line}, c.align, saNone);
        EXPECT_EQ(rig->TopLine(), c.expectedTop) << c.line << " " << c.align;
    }

    // Sideways the caret column (800 pixels in, 398 shown) lands on the chosen edge.
    struct {
        TScrollAlignment align;
        int expectedX;
    } sideways[] = {{saMinEdge, 100}, {saCenter, 76}, {saMaxEdge, 51}, {saNearestEdge, 51}, {saNone, 0}};
    // 398 pixels hold 49 whole cells of 8. Centring leaves half of them, 24, left of column 100,
    // giving 76; the far edge leaves all 49, giving 51, with the caret 392 pixels into the text
    // area. From position 0 the caret lies off to the right, so the nearest edge is the far one.
    for (const auto& c : sideways) {
        SelectRig rig(QString(120, u'w'));
        rig->ScrollCaret({100, 0}, saNone, c.align);
        EXPECT_EQ(rig->ScrollPosX(), c.expectedX) << c.align;
    }

    SelectRig headless(QStringLiteral("x"));
    // Without a host the request can't be carried out, and the result says so.
    headless->SetHost(nullptr);
    EXPECT_FALSE(headless->ScrollCaret({0, 0}, saCenter, saCenter));
}

TEST(ScrollView, TheCaretMoveScrollsItIntoView)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    rig->SetCaretPos({0, 60});
    EXPECT_EQ(rig->TopLine(), 52);
    rig->SetCaretPos({0, 20});
    EXPECT_EQ(rig->TopLine(), 20);
}

TEST(ScrollView, ScrollBarsFollowTheTextAndTheView)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    rig->SetTopLine(10);
    const auto& v = rig.host.bars[TScrollBarKind::Vertical];
    EXPECT_TRUE(v.shown);
    // The thumb's highest position is Max - Page + 1, so Max has to be 107 for it to end at 99,
    // the last line, which may be the top one here.
    EXPECT_EQ(v.info, (TScrollBarInfo{0, 100 + 9 - 2, 9, 10}));
    const auto& h = rig.host.bars[TScrollBarKind::Horizontal];
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.info.Max, 800);
    EXPECT_EQ(h.info.Page, 49);

    // Asked for while painting, the bars are set once the paint is over.
    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soScrollLastLine));
    rig->BeginPaint();
    rig->UpdateScrollBars();
    // The reference sees the host's current bar, and it still holds the old range: the option
    // change alone hasn't reached it, and the update asked for inside the paint is held back.
    EXPECT_EQ(v.info.Max, 107);
    rig->EndPaint();
    // Now the last line stops at the bottom, and 99 - 9 + 1 = 91 is again the highest top line.
    EXPECT_EQ(v.info.Max, 99);

    // A text that fits needs no bar, and the view goes back to its start.
    SelectRig small(SelectRig::NumberedLines(5));
    // With the option left on, even five lines would have a range of 5 + 9 - 2 = 12, more than a
    // page of 9, since the last line could still go to the top.
    small->SetOptions(small->Options() & ~TSyntaxMemoOptions(soScrollLastLine));
    small->UpdateScrollBars();
    EXPECT_FALSE(small.host.bars[TScrollBarKind::Vertical].shown);
    small->SetScrollBars(ssHorizontal);
    small->UpdateScrollBars();
    EXPECT_FALSE(small.host.bars[TScrollBarKind::Vertical].shown);
}

TEST(ScrollView, DraggingTheThumbToTheEndOfAHugeTextReachesTheLastLine)
{
    SelectRig rig(SelectRig::NumberedLines(100000));
    rig->UpdateScrollBars();
    const TScrollBarInfo info = rig.host.ScrollBar(TScrollBarKind::Vertical);
    EXPECT_EQ(rig->ScrollDelit(), QPoint(1, 1)) << "the bar's int range needs no scaling";
    // 100007 - 9 + 1 = 99999, the index of the last line.
    const int lastThumb = info.Max - info.Page + 1;
    rig->VScroll(5, lastThumb);
    EXPECT_EQ(rig->CurScroll(), ssVertical);
    EXPECT_EQ(rig->TopLine(), 99999);
    // Code 8 ends the drag: its position 0 is not scrolled to, the current scroll is cleared, and
    // the bar is left at the line reached.
    rig->VScroll(8, 0);
    EXPECT_EQ(rig->CurScroll(), ssNone);
    EXPECT_EQ(rig.host.ScrollBar(TScrollBarKind::Vertical).Pos, 99999);
}

TEST(ScrollView, ScrollBarActionsRunTheScrollCommands)
{
    struct {
        bool vertical;
        int code, pos, expected;
    } cases[] = {
        {true, 0, 0, 39},  {true, 1, 0, 41}, {true, 2, 0, 31}, {true, 3, 0, 49},
        {true, 4, 7, 40},  {true, 6, 0, 0},  {true, 7, 0, 99}, {true, 5, 12, 12},
        {false, 0, 0, 9},  {false, 1, 0, 11}, {false, 2, 0, 0}, {false, 3, 0, 59},
        {false, 4, 33, 33}, {false, 5, 34, 34}, {false, 6, 0, 0}, {false, 7, 0, 800},
    };
    for (const auto& c : cases) {
        SelectRig rig(SelectRig::NumberedLines(100));
        rig->SetTopLine(40);
        rig->SetScrollPosX(10);
        if (c.vertical) {
            rig->VScroll(c.code, c.pos);
            EXPECT_EQ(rig->ScrollPosY(), c.expected) << "V " << c.code;
        } else {
            rig->HScroll(c.code, c.pos);
            EXPECT_EQ(rig->ScrollPosX(), c.expected) << "H " << c.code;
        }
    }
}

TEST(ScrollView, EveryScrollIsToldToTheListeners)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    ScrollListener listener;
    rig->AddClient(&listener);
    int events = 0;
    rig->OnScroll = [&](TSyntMemoCore*) { ++events; };
    rig->SetScrollPosY(3);
    rig->SetScrollPosY(3);  // no move, no notice
    rig->SetScrollPosX(2);
    // Three calls but two moves, and a sideways move counts like a vertical one.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(listener.notices, 2);
}

TEST(ScrollView, AutomaticScrollingFollowsTheMouseOutsideItsDeadZone)
{
    SelectRig rig(SelectRig::NumberedLines(100));
    rig->SetTopLine(50);
    rig->AutoScrollTick(200);
    EXPECT_EQ(rig->TopLine(), 50) << "not started";
    rig->StartAutoScroll(QPoint(100, 80));
    EXPECT_TRUE(rig->TimerScroll()->isActive());
    // The ticks add up, so their order matters. A tick moves one row for each whole 16 pixels
    // between the mouse and the origin at y 80: 15 pixels either way do nothing, 96 gives +1, 40
    // gives -2 (40 / 16 rounded down), 200 gives +7 and 64 gives -1.
    struct {
        int mouseY, expectedTop;
    } ticks[] = {{95, 50}, {65, 50}, {96, 51}, {40, 49}, {200, 56}, {64, 55}};
    for (const auto& t : ticks) {
        rig->AutoScrollTick(t.mouseY);
        EXPECT_EQ(rig->TopLine(), t.expectedTop) << t.mouseY;
    }
    rig->StopAutoScroll();
    EXPECT_FALSE(rig->TimerScroll()->isActive());
    EXPECT_FALSE(rig->AutoScrolling());
}

TEST(ScrollView, TheOriginMarkIsACircleWithTwoArrowsAndADot)
{
    SelectRig rig;
    rig->StartAutoScroll(QPoint(100, 80));
    // A canvas of its own, so the calls counted below come from the mark alone.
    FixedCellCanvas canvas(8, 16);
    rig->DrawScrollOrigin(&canvas);
    const auto ellipses = canvas.Calls(FixedCellCanvas::Call::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    // Sixteen pixels on each side of the origin plus the centre one make 33. The circle thus
    // reaches from y 64 to 96, the distances at which the ticks above begin to scroll.
    EXPECT_EQ(ellipses[0].rect, QRect(84, 64, 33, 33));
    EXPECT_EQ(ellipses[0].brush.color(), QColor(Qt::white));
    EXPECT_EQ(ellipses[0].pen.color(), QColor(Qt::black));
    const auto arrows = canvas.Calls(FixedCellCanvas::Call::Polygon);
    ASSERT_EQ(arrows.size(), 2u);
    // The arrows mirror each other about the origin: tips 12 pixels from y 80, bases 4 pixels from
    // it.
    EXPECT_EQ(arrows[0].points, (QList<QPoint>{{100, 68}, {92, 76}, {108, 76}}));
    EXPECT_EQ(arrows[1].points, (QList<QPoint>{{100, 92}, {92, 84}, {108, 84}}));
    const auto fills = canvas.Calls(FixedCellCanvas::Call::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, QRect(99, 79, 3, 3));
}
