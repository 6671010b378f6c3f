// The paint pass of the editor core over its lines, on a fixed-cell canvas (8 x 16, lines
// 17 high, the text area starting at x 2).
#include "MetricsRig.h"

#include "editor/ecLineLayout.h"
#include "editor/ecTextMargins.h"
#include "platform/Pen.h"
#include "platform/Exception.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

QStringList Texts(const FixedCellCanvas& c)
{
    QStringList out;
    for (const auto& call : c.Calls(FixedCellCanvas::Call::Text))
        out << QStringLiteral("%1@%2,%3").arg(call.text).arg(call.rect.x()).arg(call.rect.y());
    return out;
}

void PaintAll(MetricsRig& rig)
{
    rig.canvas.calls.clear();
    rig->Paint(QRect(QPoint(0, 0), rig.host.clientSize));
}

QStringList* warnings = nullptr;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && warnings)
        *warnings << message;
}

}  // namespace

TEST(Painting, TopLineStartsAtItsFirstShownSubLine)
{
    // Ten cells to a sub-line: "aaaa bbbb " and "cccc dddd".
    MetricsRig rig(QStringLiteral("aaaa bbbb cccc dddd\nnext"), QSize(82, 160));
    rig->SetWordWrap(true);
    ASSERT_EQ(rig->GetLineInfo(0)->LineCount(), 2);

    rig->SetTop(0, 1);
    PaintAll(rig);
    EXPECT_EQ(Texts(rig.canvas), QStringList({QStringLiteral("cccc dddd@2,0"), QStringLiteral("next@2,17")}));

    // A sub-line the line does not have: the line is drawn whole.
    rig->SetTop(0, 5);
    PaintAll(rig);
    EXPECT_EQ(Texts(rig.canvas), QStringList({QStringLiteral("aaaa bbbb @2,0"), QStringLiteral("cccc dddd@2,17"),
                                              QStringLiteral("next@2,34")}));
}

TEST(Painting, FoldWithoutLabelShowsASeparatorUnderItsLine)
{
    MetricsRig rig(QStringLiteral("a\nb\nc\nd"));
    rig->SetCollapseStyle(csLineSeparator);
    rig->SetCollapseBreakColor(clRed);
    rig.Fold(0, 3);
    rig->ResetLineHeights(false, TextLine(0), TextLine(-1));
    PaintAll(rig);
    EXPECT_EQ(Texts(rig.canvas), QStringList({QStringLiteral("a@2,0"), QStringLiteral("d@2,17")}));
    // (The vertical lines are the text margins.)
    std::vector<FixedCellCanvas::Call> lines;
    for (const auto& call : rig.canvas.Calls(FixedCellCanvas::Call::Line))
        if (call.from.y() == call.to.y())
            lines.push_back(call);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, QPoint(2, 16));
    EXPECT_EQ(lines[0].to, QPoint(400, 16));
    EXPECT_EQ(lines[0].pen.color(), QColor(Qt::red));
    // The line's own painting keeps off the separator's row.
    const auto texts = rig.canvas.Calls(FixedCellCanvas::Call::Text);
    ASSERT_TRUE(texts[0].clip.has_value());
    EXPECT_EQ(texts[0].clip->bottom(), 15);
}

TEST(Painting, SingleLineEditorAndUpdatesPaintOnlyWhatTheyMay)
{
    MetricsRig rig(QStringLiteral("first\nsecond"));
    rig->SetMultiLine(false);
    PaintAll(rig);
    EXPECT_EQ(Texts(rig.canvas), QStringList({QStringLiteral("first@2,0")}));

    // Inside an update nothing is laid out: the whole text area gets the control's colour.
    rig->SetMultiLine(true);
    rig->SetColor(clAqua);
    rig->BeginUpdate();
    PaintAll(rig);
    EXPECT_TRUE(Texts(rig.canvas).isEmpty());
    const auto fills = rig.canvas.Calls(FixedCellCanvas::Call::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().rect, QRect(0, 0, 400, 160));
    EXPECT_EQ(fills.back().brush.color(), QColor(Qt::cyan));
    rig->EndUpdate();
}

TEST(Painting, AFaultWhilePaintingIsLoggedOnceAndGoesNoFurther)
{
    MetricsRig rig(QStringLiteral("a\nb"));
    QStringList logged;
    warnings = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    rig->OnBeforeLineDraw = [](TSyntMemoCore*, QRect, int) { throw EListError(QStringLiteral("broken handler")); };
    EXPECT_NO_THROW(PaintAll(rig));
    EXPECT_NO_THROW(PaintAll(rig));
    qInstallMessageHandler(previous);
    warnings = nullptr;
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("broken handler")));
    // The canvas is handed back as it came: no clip left behind.
    EXPECT_FALSE(rig.canvas.ClipBounds().has_value());
}

TEST(Painting, TextMarginsBesideEachLineAndBelowTheText)
{
    MetricsRig rig(QStringLiteral("a\nb"));
    rig->TextMargins()->Items(0)->SetPosition(10);
    rig->TextMargins()->Items(0)->SetVisible(true);
    QList<int> asked;
    rig->OnGetRightMargin = [&](TSyntMemoCore*, int line, int&, TPen*) { asked << line; };
    PaintAll(rig);
    // Each line gets its stretch of the margin; the area below the text asks with line -1.
    EXPECT_EQ(asked, QList<int>({0, 1, -1}));
    QStringList lines;
    for (const auto& call : rig.canvas.Calls(FixedCellCanvas::Call::Line))
        lines << QStringLiteral("%1,%2-%3,%4").arg(call.from.x()).arg(call.from.y()).arg(call.to.x()).arg(call.to.y());
    EXPECT_EQ(lines, QStringList({QStringLiteral("82,0-82,17"), QStringLiteral("82,17-82,34"),
                                  QStringLiteral("82,34-82,160")}));
}

TEST(Painting, TextMarginWithoutHandlerIsOneLineUnlessItsPiecesWouldShow)
{
    struct Case {
        TPenStyle style;
        QStringList lines;
    };
    const Case cases[] = {
        // Solid: the whole height at once, from the top of the text area.
        {psSolid, {QStringLiteral("82,0-82,160")}},
        // Dashed: the pattern starts again with every line, as it always did.
        {psDash, {QStringLiteral("82,0-82,17"), QStringLiteral("82,17-82,34"), QStringLiteral("82,34-82,160")}},
    };
    for (const Case& c : cases) {
        MetricsRig rig(QStringLiteral("a\nb"));
        TecTextMargin* margin = rig->TextMargins()->Items(0);
        margin->SetPosition(10);
        margin->SetVisible(true);
        margin->Pen()->SetStyle(c.style);
        PaintAll(rig);
        QStringList lines;
        for (const auto& call : rig.canvas.Calls(FixedCellCanvas::Call::Line))
            lines << QStringLiteral("%1,%2-%3,%4").arg(call.from.x()).arg(call.from.y()).arg(call.to.x()).arg(call.to.y());
        EXPECT_EQ(lines, c.lines) << int(c.style);
    }
}

TEST(Painting, CellKeptForAPaintIsMeasuredAgainInTheNext)
{
    MetricsRig rig(QStringLiteral("a\nb"));
    rig->TextMargins()->Items(0)->SetPosition(10);
    rig->TextMargins()->Items(0)->SetVisible(true);
    auto marginX = [&rig] {
        const auto lines = rig.canvas.Calls(FixedCellCanvas::Call::Line);
        return lines.empty() ? -1 : lines.back().from.x();
    };
    PaintAll(rig);
    EXPECT_EQ(marginX(), 2 + 10 * 8);
    // A zoom between paints widens the cell: what was kept for the paint does not outlive
    // it, and the next paint places the margin by the new cell.
    rig->SetZoom(200);
    EXPECT_EQ(rig->DefTextExt(), QSize(16, 32));
    PaintAll(rig);
    EXPECT_EQ(marginX(), 2 + 10 * 16);
}
