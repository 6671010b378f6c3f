// The drawing pieces of the editor: block staples on its own canvas and on a finer one,
// the default marker glyph, and the style of the token at a position.

#include "EditorCoreTestSupport.h"
#include "engine/testing/BraceLexer.h"
#include "platform/Pen.h"
#include "platform/testing/FixedCellCanvas.h"

#include <gtest/gtest.h>

namespace {

// Turns the recorded line calls into text, as from-to and pen width; other kinds of calls are left
// out.
QStringList Lines(const FixedCellCanvas& canvas)
{
    QStringList out;
    for (const FixedCellCanvas::Call& c : canvas.Calls(FixedCellCanvas::Call::Line))
        out << QStringLiteral("%1,%2-%3,%4 w%5")
                   .arg(c.from.x())
                   .arg(c.from.y())
                   .arg(c.to.x())
                   .arg(c.to.y())
                   .arg(c.pen.width());
    return out;
}

}  // namespace

TEST(EditorModel, StapleIsDrawnLeftOfItsColumnAndScaledOnAFinerCanvas)
{
    TSyntMemoCore e;
    FixedCellCanvas screen;
    e.SetCanvas(&screen);
    // The vertical stands two pixels left of column 50, at 48, and the two flags ask for the
    // ticks, ten pixels long. The lower one is drawn at 39, a pen width above 40, so it stays
    // inside the range.
    e.DrawStaple(&screen, 50, 10, 40, true, true, 0, nullptr);
    EXPECT_EQ(Lines(screen), (QStringList{"48,10-48,40 w1", "48,10-58,10 w1", "48,39-58,39 w1"}));
    EXPECT_EQ(screen.calls.front().pen.color(), QColor(0x80, 0x80, 0x80));

    screen.calls.clear();
    e.DrawStaple(&screen, 50, 10, 40, false, false, 0, nullptr);
    EXPECT_EQ(Lines(screen), QStringList{"48,10-48,40 w1"});

    // Twice the pixels per inch: ticks, offset and pen twice as large.
    FixedCellCanvas printer;
    // Offset 2, tick 10 and pen 1 double to 4, 20 and 2, so the vertical is at 46 and the lower
    // tick at 40 - 2 = 38. The coordinates passed in are taken as canvas pixels and not scaled.
    printer.pixelsPerInch = 192;
    e.DrawStaple(&printer, 50, 10, 40, true, true, 0, nullptr);
    EXPECT_EQ(Lines(printer), (QStringList{"46,10-46,40 w2", "46,10-66,10 w2", "46,38-66,38 w2"}));
}

TEST(EditorModel, StapleTakesItsRulePenWhenTheRuleAsksAndTellsTheHandlerFirst)
{
    BraceLexer l;
    // The red pen has no effect until the rule is told to use it: the first drawing below still
    // comes out gray.
    l.open->Pen()->SetColor(clRed);
    TBlockStaple staple(0, 10, l.open);
    TSyntMemoCore e;
    FixedCellCanvas screen;
    e.SetCanvas(&screen);
    QStringList told;
    e.OnBeforeDrawStaple = [&](TSyntMemoCore*, TCanvas* Canvas, TBlockStaple* Staple, int Level) {
        told << QStringLiteral("%1 %2 %3").arg(Canvas == &screen).arg(Staple == &staple).arg(Level);
    };
    e.DrawStaple(&screen, 20, 0, 16, false, false, 3, &staple);
    EXPECT_EQ(told, QStringList{"1 1 3"});
    EXPECT_EQ(screen.calls.back().pen.color(), QColor(0x80, 0x80, 0x80));  // the rule does not ask yet

    l.open->SetUseCustomPen(true);
    e.DrawStaple(&screen, 20, 0, 16, false, false, 3, &staple);
    EXPECT_EQ(screen.calls.back().pen.color(), QColor(Qt::red));
}

TEST(EditorModel, DefaultMarkIsARedTriangleAndTheBrushComesBack)
{
    TSyntMemoCore e;
    FixedCellCanvas canvas;
    // A colour other than the mark's red, so a brush not put back would show.
    canvas.SetBrush(QBrush(Qt::green));
    e.DrawDefaultMark(&canvas, 20, 30);
    const auto shapes = canvas.Calls(FixedCellCanvas::Call::Polygon);
    ASSERT_EQ(shapes.size(), 1u);
    // 20 - 4, 20 + 4 and, for the tip, 30 - 4: the point given is the middle of the base.
    EXPECT_EQ(shapes[0].points, (QList<QPoint>{{16, 30}, {24, 30}, {20, 26}}));
    EXPECT_EQ(shapes[0].brush.color(), QColor(Qt::red));
    EXPECT_EQ(shapes[0].pen.color(), QColor(Qt::black));
    EXPECT_EQ(canvas.Brush().color(), QColor(Qt::green));
    EXPECT_FALSE(e.CustomDrawBackground(&canvas, QRect(0, 0, 10, 10), -1));
}

TEST(EditorModel, FormatAtPosIsTheStyleOfTheTokenRuleThere)
{
    // The lexer is declared before the editor and so outlives it, as locals are destroyed in
    // reverse order.
    BraceLexer l;
    TSyntMemoCore e;
    e.SetText(QStringLiteral("word {"));
    EXPECT_EQ(e.FormatAtPos(1), nullptr);  // no analysis
    e.SetSyntaxAnalyzer(l.lexer);
    EXPECT_EQ(e.FormatAtPos(1), l.wordStyle);
    EXPECT_EQ(e.FormatAtPos(5), nullptr);  // a symbol rule without a style
    EXPECT_EQ(e.FormatAtPos(4), nullptr);  // between tokens
}

TEST(EditorModel, GutterImageHandlerFillsTheScratchListOfTheLine)
{
    TSyntMemoCore e;
    int asked = -1;
    e.OnGetGutterImage = [&](TSyntMemoCore*, int Line, QList<TCustomGutterObject*>& List) {
        asked = Line;
        // A null entry will do, as just the length of the list is checked.
        List.append(nullptr);
    };
    e.DoGetGutterImage(7);
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(e.LineInfos().size(), 1);
}
