// The column ruler: ticks, numbers, margin and caret marks at a cell width of 8, on the
// recording canvas and as pixels; the intervals and lengths that draw nothing; the room
// it takes above the text.

#include "editor/ecHorzRuler.h"
#include "editor/ecTextMargins.h"
#include "editor/tests/MetricsRig.h"
#include "platform/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Text and settings the ruler tests share. The tab after "a" reaches to column 4, so character
// indexes and display columns differ, which the caret tests rely on.
struct RulerRig : MetricsRig {
    RulerRig() : MetricsRig(QStringLiteral("a\tbcdefghijklmnop"))
    {
        core->SetColor(clWhite);
        Ruler()->SetVisible(true);
        // The margin already in the collection is hidden, so the marks found on the ruler come
        // from margins a test adds.
        core->TextMargins()->Items(0)->SetVisible(false);
    }
    TecHorzRuler* Ruler() const { return core->HorzRuler(); }
    // Left edge of the text. Display column c stands at X0 + (c - scroll) * 8, and the expected
    // positions below are built on that.
    int X0() const { return core->Margin().left(); }

    // Each call paints onto a fresh canvas, so the recorded calls belong to a single paint.
    // PaintTo is called on the ruler directly, without painting the editor around it.
    std::unique_ptr<FixedCellCanvas> Paint() const
    {
        auto out = std::make_unique<FixedCellCanvas>(8, 16);
        Ruler()->PaintTo(*out);
        return out;
    }
    // The vertical lines drawn, as the pixel rows (x, top, bottom) they cover: a flat-ended
    // line stops short of its end point.
    static std::vector<std::tuple<int, int, int>> Ticks(const FixedCellCanvas& c)
    {
        // Horizontal lines such as the separator are dropped. The ends are sorted, so the drawing
        // direction does not matter: a line between y 11 and y 16 gives the rows 11 to 15. Margin
        // and caret marks are vertical too and would be listed with the ticks.
        std::vector<std::tuple<int, int, int>> out;
        for (const auto& call : c.Calls(FixedCellCanvas::Call::Line))
            if (call.from.x() == call.to.x())
                out.emplace_back(call.from.x(), std::min(call.from.y(), call.to.y()), std::max(call.from.y(), call.to.y()) - 1);
        return out;
    }
};

}  // namespace

TEST(HorzRuler, DefaultsAtCellWidth8ScrolledBy3)
{
    RulerRig rig;
    rig->SetScrollX(3);
    // The caret mark has a vertical stem of its own, which the loop below would take for a tick of
    // the wrong length.
    rig.Ruler()->SetShowCurrentPos(false);
    const auto c = rig.Paint();

    // Separator at y 16; ticks stand on y 15: major (5 pixels) every fifth column, minor
    // (2 pixels) on every other column.
    const auto ticks = RulerRig::Ticks(*c);
    // Without a minimum count the loop would pass on a ruler that drew no ticks at all.
    ASSERT_GE(ticks.size(), 10u);
    for (const auto& [x, top, bottom] : ticks) {
        // An assertion, not an expectation, because the column worked out from x means nothing
        // once a tick is off the 8 pixel grid.
        ASSERT_EQ((x - rig.X0()) % 8, 0) << x;
        // Scrolled by 3, the column at X0 is 3. A tick at X0 + 16 is therefore column 5, a major
        // one covering rows 11 to 15.
        const int col = 3 + (x - rig.X0()) / 8;
        EXPECT_EQ(bottom, 15) << col;
        EXPECT_EQ(top, col % 5 == 0 ? 11 : 14) << col;
    }
    const auto texts = c->Calls(FixedCellCanvas::Call::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("10"));
    // Column 10 is at (10 - 3) * 8 = 56. A rectangle 16 wide starting at 48 ends at 63, and QRect
    // rounds its centre down to 55, hence the + 1.
    EXPECT_EQ(texts[0].rect.center().x() + 1, rig.X0() + 56);  // centred: "10" is 16 wide
    EXPECT_EQ(texts[0].rect.bottom(), 12);  // two pixels above the tick tops' base
    EXPECT_EQ(texts[1].text, QStringLiteral("20"));
    // Column 20 is at (20 - 3) * 8 = 136, and half the width of "20" is 8.
    EXPECT_EQ(texts[1].rect.left(), rig.X0() + 136 - 8);
}

TEST(HorzRuler, PixelsAtCellWidth8)
{
    RulerRig rig;
    rig->SetScrollX(3);
    // Digits would darken some of the pixels sampled above the ticks.
    rig.Ruler()->SetLabelInterval(0);
    rig.Ruler()->SetShowCurrentPos(false);
    // Three rows taller than the ruler and filled with a colour the ruler does not use, so
    // painting below its height would show.
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        rig.Ruler()->PaintTo(canvas);
    }
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const int major = rig.X0() + 2 * 8;  // column 5
    const int minor = rig.X0() + 1 * 8;  // column 4
    for (int y = 0; y < 17; ++y) {
        // Row 16 is the grey separator, rows 11 to 15 the major tick, and what lies above is
        // background. A minor tick differs only in starting at row 14.
        const QRgb expectMajor = y == 16 ? qRgb(128, 128, 128) : y >= 11 ? black : white;
        const QRgb expectMinor = y == 16 ? qRgb(128, 128, 128) : y >= 14 ? black : white;
        EXPECT_EQ(image.pixel(major, y), expectMajor) << y;
        EXPECT_EQ(image.pixel(minor, y), expectMinor) << y;
        // One pixel to the right only the separator continues, so a tick is exactly one pixel wide
        // on that side.
        EXPECT_EQ(image.pixel(major + 1, y), y == 16 ? qRgb(128, 128, 128) : white) << y;
    }
    EXPECT_EQ(image.pixel(major, 17), qRgb(255, 0, 0));  // only the ruler's height is painted
}

TEST(HorzRuler, IntervalsAndLengthsOfZeroOrLessDrawNothingOfTheirKind)
{
    struct Case {
        const char* what;
        std::function<void(TecHorzRuler*)> set;
        // What must still be drawn after the setting: switching off one kind has to leave the
        // other two in place.
        bool majors, minors, labels;
    } cases[] = {
        {"major interval 0", [](TecHorzRuler* r) { r->SetMajorTicksInterval(0); }, false, true, true},
        {"major interval -5", [](TecHorzRuler* r) { r->SetMajorTicksInterval(-5); }, false, true, true},
        {"major length 0", [](TecHorzRuler* r) { r->SetMajorTicksLength(0); }, false, true, true},
        {"minor interval 0", [](TecHorzRuler* r) { r->SetMinorTicksInterval(0); }, true, false, true},
        {"minor length -2", [](TecHorzRuler* r) { r->SetMinorTicksLength(-2); }, true, false, true},
        {"label interval 0", [](TecHorzRuler* r) { r->SetLabelInterval(0); }, true, true, false},
        {"label interval -10", [](TecHorzRuler* r) { r->SetLabelInterval(-10); }, true, true, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps one setting from carrying over into the next.
        RulerRig rig;
        rig.Ruler()->SetShowCurrentPos(false);
        c.set(rig.Ruler());
        const auto canvas = rig.Paint();
        bool majors = false, minors = false;
        for (const auto& [x, top, bottom] : RulerRig::Ticks(*canvas)) {
            // Both rows are inclusive, so 11 to 15 makes 5. The length is all that tells a major
            // tick from a minor one here.
            const int length = bottom - top + 1;
            majors |= length == 5;
            minors |= length == 2;
            // Where the major tick is gone, its column gets the minor one.
        }
        EXPECT_EQ(majors, c.majors) << c.what;
        EXPECT_EQ(minors, c.minors) << c.what;
        EXPECT_EQ(!canvas->Calls(FixedCellCanvas::Call::Text).empty(), c.labels) << c.what;
    }
}

TEST(HorzRuler, MarksRulerMarginsAndTheCaretColumn)
{
    RulerRig rig;
    rig->SetScrollX(3);
    TecTextMargin* m = rig->TextMargins()->Add();
    m->SetPosition(20);
    m->SetRulerMark(true);
    m->Pen()->SetColor(clRed);
    m->Pen()->SetWidth(3);
    // Display column 8: "a" and a tab to column 4, then "bcde".
    rig->SetCaretPos(TCaretPos{6, 0});
    rig.Ruler()->UpdateCurPos();
    // The ruler counts display columns: character index 6 becomes 8 because the tab fills columns
    // 1 to 3.
    EXPECT_EQ(rig.Ruler()->CurPos(), 8);

    const auto c = rig.Paint();
    // Column 20 less the scroll of 3 is 17 cells, or 136 pixels right of X0.
    const int x = (20 - 3) * 8 + rig.X0();
    std::vector<std::tuple<int, int, int>> marks;
    for (const auto& call : c->Calls(FixedCellCanvas::Call::Line))
        if (call.pen.color() == QColor(Qt::red)) {
            EXPECT_EQ(call.pen.width(), 1);
            marks.emplace_back(call.from.x(), call.from.y(), call.to.y() - 1);
        }
    EXPECT_EQ(marks, (std::vector<std::tuple<int, int, int>>{{x - 1, 0, 15}, {x + 1, 0, 15}}));

    const int caretX = (8 - 3) * 8 + rig.X0();
    bool bar = false;
    // The caret mark is a T: a bar 7 wide and 1 high, centred on the column from caretX - 3 to
    // caretX + 3, with a stem in rows 1 to 4 below it.
    for (const auto& call : c->Calls(FixedCellCanvas::Call::Fill))
        bar |= call.rect == QRect(caretX - 3, 0, 7, 1) && call.brush.color() == QColor(Qt::black);
    EXPECT_TRUE(bar);
    const auto ticks = RulerRig::Ticks(*c);
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::make_tuple(caretX, 1, 4)), ticks.end());

    // With absolute positions the margin counts pixels from the text's left edge.
    m->SetPosition(60);
    rig->TextMargins()->SetAbsolutePos(true);
    bool absolute = false;
    // Scrolling still applies to absolute positions: 3 columns take off 24 pixels, and the left
    // line of the pair lies 1 further left, at X0 + 35.
    for (const auto& call : rig.Paint()->Calls(FixedCellCanvas::Call::Line))
        absolute |= call.pen.color() == QColor(Qt::red) && call.from.x() == rig.X0() + 60 - 24 - 1;
    EXPECT_TRUE(absolute);
}

TEST(HorzRuler, CaretMovesRepaintOnlyTheRulerStrip)
{
    RulerRig rig;
    // Drops whatever building the rig sent to the host, so only the caret move is compared.
    rig.host.calls.clear();
    rig->SetCaretPos(TCaretPos{2, 0});
    rig.Ruler()->UpdateCurPos();
    // The height of 17 is the ruler's own, so the text below is left alone.
    EXPECT_EQ(rig.host.calls, QStringList{QStringLiteral("InvalidateRect(2,0 398x17)")});
    rig.host.calls.clear();
    rig.Ruler()->UpdateCurPos();  // the same column: nothing to repaint
    EXPECT_TRUE(rig.host.calls.isEmpty());

    rig.Ruler()->SetShowCurrentPos(false);
    // -1 stands for no column. It holds while the mark is off, even when the caret moves and
    // UpdateCurPos is called.
    EXPECT_EQ(rig.Ruler()->CurPos(), -1);
    rig->SetCaretPos(TCaretPos{5, 0});
    rig.Ruler()->UpdateCurPos();
    EXPECT_EQ(rig.Ruler()->CurPos(), -1);
    rig.Ruler()->SetShowCurrentPos(true);
    // Switching the mark back on reads the caret without a further UpdateCurPos: index 5 is column
    // 4 plus "bcd", which is 7.
    EXPECT_EQ(rig.Ruler()->CurPos(), 7);  // after the tab to column 4
}

TEST(HorzRuler, TakesItsHeightAboveTheTextWhileShown)
{
    RulerRig rig;
    EXPECT_EQ(rig->Margin().top(), 17);
    rig.Ruler()->SetHeight(30);
    EXPECT_EQ(rig->Margin().top(), 30);
    rig.Ruler()->SetHeight(-4);
    // A negative height counts as no room; it does not pull the text up by 4.
    EXPECT_EQ(rig->Margin().top(), 0);
    FixedCellCanvas none;
    rig.Ruler()->Paint(none);
    EXPECT_TRUE(none.calls.empty());
    // The height goes back to 17 so that hiding alone explains the missing room and the empty
    // canvas below.
    rig.Ruler()->SetHeight(17);
    rig.Ruler()->SetVisible(false);
    EXPECT_EQ(rig->Margin().top(), 0);
    rig.Ruler()->Paint(none);
    EXPECT_TRUE(none.calls.empty());
}

TEST(HorzRuler, AssignCopiesEverySettingButVisible)
{
    TecHorzRuler source;
    // The numbers differ from what an untouched ruler uses, for example 4 against a label every 10
    // columns and 21 against a height of 17, so a setting left out of Assign would show.
    source.SetLabelInterval(4);
    source.SetMinorTicksInterval(2);
    source.SetMajorTicksInterval(8);
    source.SetMajorTicksLength(7);
    source.SetMinorTicksLength(3);
    source.SetColor(clYellow);
    source.SetHeight(21);
    source.SetSeparatorColor(clNone);
    source.SetShowCurrentPos(false);
    source.SetMajorTicksColor(clRed);
    source.SetMinorTicksColor(clBlue);
    source.BackGround()->SetFillStyle(fstVertGradient);
    source.Font()->SetSize(12);
    // A new ruler is hidden, so only a visible source can show that Assign leaves this setting
    // out.
    source.SetVisible(true);

    int notices = 0;
    TecHorzRuler copy;
    copy.OnChange = [&](TecHorzRuler*) { ++notices; };
    copy.Assign(&source);
    // At least one notice is required; how many Assign sends is left open.
    EXPECT_GT(notices, 0);
    EXPECT_EQ(copy.LabelInterval(), 4);
    EXPECT_EQ(copy.MinorTicksInterval(), 2);
    EXPECT_EQ(copy.MajorTicksInterval(), 8);
    EXPECT_EQ(copy.MajorTicksLength(), 7);
    EXPECT_EQ(copy.MinorTicksLength(), 3);
    EXPECT_EQ(copy.Color(), clYellow);
    EXPECT_EQ(copy.Height(), 21);
    EXPECT_EQ(copy.SeparatorColor(), clNone);
    EXPECT_FALSE(copy.ShowCurrentPos());
    EXPECT_EQ(copy.MajorTicksColor(), clRed);
    EXPECT_EQ(copy.MinorTicksColor(), clBlue);
    EXPECT_EQ(copy.BackGround()->FillStyle(), fstVertGradient);
    EXPECT_EQ(copy.Font()->Size(), 12);
    EXPECT_FALSE(copy.Visible());
}
