// Drawing of runs and their decorations on a fixed-cell canvas (8 x 16, lines 17 high):
// background strips, borders, markers, staples and the marks of blanks and breaks.
#include "LayoutRig.h"

#include "editor/ecMarker.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"

#include <gtest/gtest.h>

namespace {

// Styles laid over text offsets through the style-entry event (end exclusive).
struct Spans {
    std::vector<std::tuple<int, int, TSyntaxFormat*>> spans;
    void Install(LayoutRig& rig)
    {
        rig.view.OnGetStyleEntry = [this](int pos, TStyleEntries& list, int& next) {
            for (auto& [s, e, style] : spans) {
                if (pos >= s && pos < e) {
                    list.Add(style, s, e, false);
                    next = next < 0 ? e : std::min(next, e);
                } else if (pos < s) {
                    next = next < 0 ? s : std::min(next, s);
                }
            }
        };
    }
};

QString Segment(const FixedCellCanvas::Call& c)
{
    return QStringLiteral("%1,%2-%3,%4").arg(c.from.x()).arg(c.from.y()).arg(c.to.x()).arg(c.to.y());
}

QStringList Lines(const FixedCellCanvas& c)
{
    QStringList out;
    for (const auto& call : c.Calls(FixedCellCanvas::Call::Line))
        out << Segment(call);
    return out;
}

}  // namespace

TEST(RunDrawing, RunBeforeABlankGetsABackgroundStripAndTheBlankStartsAfterIt)
{
    LayoutRig rig(QStringLiteral("ab cd"));
    TSyntaxFormat yellow;
    yellow.SetBgColor(clYellow);
    TSyntaxFormat yellowToo;
    yellowToo.SetBgColor(clYellow);
    Spans spans;
    spans.spans = {{0, 2, &yellow}, {2, 5, &yellowToo}};
    spans.Install(rig);
    rig.Measure(0);
    FixedCellCanvas& canvas = rig.canvas;
    rig.Draw(0, canvas);

    // "ab" is followed by a blank: a 6-pixel strip of its colour right of it.
    const auto fills = canvas.Calls(FixedCellCanvas::Call::Fill);
    const bool strip = std::any_of(fills.begin(), fills.end(), [](const FixedCellCanvas::Call& f) {
        return f.rect == QRect(16, 0, 6, 17) && f.brush.color() == QColor(Qt::yellow);
    });
    EXPECT_TRUE(strip);
    // The blank of the next run, same colour, is background only and starts after the strip;
    // the run's text follows the blank.
    const bool blankAfterStrip = std::any_of(fills.begin(), fills.end(), [](const FixedCellCanvas::Call& f) {
        return f.rect == QRect(22, 0, 2, 17);
    });
    EXPECT_TRUE(blankAfterStrip);
    EXPECT_EQ(LayoutRig::Texts(canvas), QStringList({QStringLiteral("ab@0,0"), QStringLiteral("cd@24,0")}));

    // In another colour the blank is drawn with its run as usual.
    yellowToo.SetBgColor(clAqua);
    canvas.calls.clear();
    rig.Draw(0, canvas);
    EXPECT_EQ(LayoutRig::Texts(canvas), QStringList({QStringLiteral("ab@0,0"), QStringLiteral(" cd@16,0")}));
}

TEST(RunDrawing, BorderedTokenGetsEachEdgeOnceAcrossItsRuns)
{
    LayoutRig rig(QStringLiteral("ab cdefgh ij"));
    TSyntaxFormat boxed;
    for (int side = 0; side < 4; ++side) {
        boxed.SetBorderType(side, blSolid);
        boxed.SetBorderColor(side, clRed);
    }
    TSyntaxFormat inner;  // splits the bordered token into three runs
    inner.Font()->SetColor(clBlue);
    Spans spans;
    spans.spans = {{3, 9, &boxed}, {5, 7, &inner}};
    spans.Install(rig);
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    // Left at the token's start, right at its end, top and bottom once from the start.
    EXPECT_EQ(Lines(rig.canvas), QStringList({QStringLiteral("24,0-24,17"), QStringLiteral("71,0-71,17"),
                                              QStringLiteral("24,16-72,16"), QStringLiteral("24,0-72,0")}));
    for (const auto& line : rig.canvas.Calls(FixedCellCanvas::Call::Line))
        EXPECT_EQ(line.pen.color(), QColor(Qt::red));
}

TEST(RunDrawing, MultiLineBorderSpanningTwoSubLines)
{
    // Wrapped at 80 pixels: "aaaa bbbb " on the first sub-line, "cccc" on the second.
    LayoutRig rig(QStringLiteral("aaaa bbbb cccc"));
    rig.SetWidth(80);
    rig.view.WordWrap = true;
    TSyntaxFormat boxed;
    boxed.SetBorderType(1, blSolid);  // top only
    boxed.SetMultiLineBorder(true);
    Spans spans;
    spans.spans = {{7, 12, &boxed}};  // "bb cc"
    spans.Install(rig);
    ASSERT_EQ(rig.Measure(0).LineCount(), 2);
    rig.Draw(0, rig.canvas);
    // On its own sub-line the top edge starts at the token; on the next one it runs from
    // the text area's left up to that x.
    EXPECT_EQ(Lines(rig.canvas), QStringList({QStringLiteral("56,0-80,0"), QStringLiteral("0,17-56,17")}));
}

TEST(RunDrawing, MarkersInTheRunAndPastTheLineEnd)
{
    LayoutRig rig(QStringLiteral("abcd"));
    TMarker inside(TextPos(2), TCaretPos{2, 0}, QPoint());
    TMarker past(TextPos(4), TCaretPos{7, 0}, QPoint());
    rig.view.Markers = {&inside, &past};
    QList<QPoint> at;
    rig.view.DrawDefaultMark = [&](TCanvas&, int x, int y) { at << QPoint(x, y); };
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    // Column 2 inside the text, column 7 three cells past the last character.
    EXPECT_EQ(at, QList<QPoint>({QPoint(16, 17), QPoint(56, 17)}));
}

TEST(RunDrawing, StaplesStandOnlyInLeadingBlanks)
{
    BraceLexer l;
    l.open->SetDrawStaple(true);
    //  line 0 "  {", line 1 "    a", line 2 "x b" (text over the staple's column),
    //  line 3 "  }"
    Doc d(l.lexer, QStringLiteral("  {\n    a\nx b\n  }"));
    d.an->Analyze();
    ASSERT_TRUE(WaitFinishing(*d.an));
    LayoutRig rig(d.text.Text());
    rig.view.SyntObj = d.an.get();
    rig.view.Lines = &d.text;
    QStringList drawn;
    rig.view.DrawStaple = [&](TCanvas&, int x, int y1, int y2, bool top, bool bottom, int level, TBlockStaple*) {
        drawn << QStringLiteral("%1 %2-%3 %4%5 %6").arg(x).arg(y1).arg(y2).arg(top).arg(bottom).arg(level);
    };
    for (int line = 0; line < 4; ++line) {
        rig.Measure(line);
        rig.Draw(line, rig.canvas);
    }
    // At x 16 (two blanks): a top tick on the first line, none over "x b", a bottom tick last.
    EXPECT_EQ(drawn, QStringList({QStringLiteral("16 0-17 10 0"), QStringLiteral("16 0-17 00 0"),
                                  QStringLiteral("16 0-17 01 0")}));

    // Folded at its first line, the block leaves no staple there.
    drawn.clear();
    rig.collapsed.Add(new TCollapsedRange(TextLine(0), TextPos(3), TextPos(15), 4));
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    EXPECT_TRUE(drawn.isEmpty());
}

TEST(RunDrawing, NonPrintedMarksForBlanksTabsAndBreaks)
{
    struct Case {
        QString text;
        TTextFormat format;
        QStringList marks;
    };
    const QChar dot(0x00B7), tab(0x203A), pilcrow(0x00B6), soft(0x00AC);
    const std::vector<Case> cases = {
        // A tab to the next stop (4) is marked at its cell, a blank at its own.
        {QStringLiteral("a\tb c"), tfCR_NL, {QString(tab) + QStringLiteral("@8,0"), QString(dot) + QStringLiteral("@40,0")}},
        // A CR LF break shows the break mark; a lone CR in a CR LF text the soft one.
        {QStringLiteral("ab\r\ncd"), tfCR_NL, {QString(pilcrow) + QStringLiteral("@16,0")}},
        {QStringLiteral("ab\rcd"), tfCR_NL, {QString(soft) + QStringLiteral("@16,0")}},
        {QStringLiteral("ab\rcd"), tfCR, {QString(pilcrow) + QStringLiteral("@16,0")}},
    };
    for (const Case& c : cases) {
        LayoutRig rig(c.text);
        rig.text.TextFormat = c.format;
        rig.nonPrinted.SetVisible(true);
        rig.Measure(0);
        rig.Draw(0, rig.canvas);
        QStringList marks;
        for (const QString& t : LayoutRig::Texts(rig.canvas))
            if (t.at(0) == dot || t.at(0) == tab || t.at(0) == pilcrow || t.at(0) == soft)
                marks << t;
        EXPECT_EQ(marks, c.marks) << qPrintable(c.text);
    }
}
