/*
 * Drives the editor core's line layout and painting on a canvas with fixed character cells, so
 * positions can be checked without a real window. ProcessLine runs with ptLineHeight first to fill
 * a TLineInfo, and the mapping and drawing passes then take the same object, so that order
 * matters. One test maps columns to points and back over random lines, one shows that a core
 * without a canvas measures nothing, and one counts painted fills to see that an overridden
 * GetStyleList is used.
 */
#include "EditorCoreTestSupport.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecLineInfo.h"
#include "editor/ecStyleList.h"
#include "platform/testing/FixedCellCanvas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A core laid out on a fixed-cell canvas of 8 x 16 pixels.
struct CanvasCore : HostedCore {
    FixedCellCanvas canvas{8, 16};
    CanvasCore() { core->SetCanvas(&canvas); }
    // The width is read from the host at the time of the call, so a test can change clientSize
    // after construction.
    QRect R() const { return QRect(0, 0, host.clientSize.width(), 0); }
};

// An editor whose own style list adds a style of its own over every position.
class TaggingCore : public TSyntMemoCore {
public:
    TSyntaxFormat tag;
    TaggingCore() { tag.SetBgColor(TColor(0x00FF00)); }
    int GetStyleList(int CurPos, TStyleEntries& List, int Flags, bool IncludeLine) override
    {
        const int next = TSyntMemoCore::GetStyleList(CurPos, List, Flags, IncludeLine);
        // The tag covers one character and comes after the base class's entries; the base's return
        // value is passed on unchanged.
        List.Add(&tag, CurPos, CurPos + 1);
        return next;
    }
};

}  // namespace

TEST(LineLayoutCore, HeadlessCoreWithACanvasLaysOutAndRoundTripsColumns)
{
    // The fixed seed repeats the same 100 rounds in each run. Widths of 40 to 159 pixels hold 5 to
    // 19 whole cells, so longer lines have to wrap when wrapping is on.
    std::mt19937 rng(2);
    const QString alphabet = QStringLiteral("ab cd\tef  gh.,xy\tz");
    for (int round = 0; round < 100; ++round) {
        CanvasCore c;
        c.host.clientSize = QSize(40 + int(rng() % 120), 300);
        QString line;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            line += alphabet[int(rng() % alphabet.size())];
        c->SetText(line + QStringLiteral("\nnext"));
        c->SetWordWrap(rng() % 2);
        c->UpdateMargins();
        int cut = n;
        if (n > 2 && rng() % 3 == 0) {
            // cut lies between 1 and n - 1. The line end is at n, so n + 3 is two characters into
            // "next" and the fold spans both lines. Columns past cut are hidden, which is why the
            // loop below stops there.
            cut = 1 + int(rng() % (n - 1));
            c->Collapsed()->Add(new TCollapsedRange(TextLine(0), TextPos(cut), TextPos(n + 3), 2));
        }
        TLineInfo li;
        c->ProcessLine(c.canvas, li, 0, ptLineHeight, c.R(), QPoint());
        for (int column = 0; column <= cut; ++column) {
            const QPoint p = c->ProcessLine(c.canvas, li, 0, ptTextToMouse, c.R(), QPoint(column, 0));
            EXPECT_EQ(c->ProcessLine(c.canvas, li, 0, ptMouseToText, c.R(), p).x(), column)
                << "line \"" << line.toStdString() << "\" column " << column;
        }
    }
}

TEST(LineLayoutCore, WithoutACanvasNothingIsLaidOut)
{
    HostedCore c;
    c->SetText(QStringLiteral("abc"));
    FixedCellCanvas other;
    TLineInfo li;
    EXPECT_EQ(c->ProcessLine(other, li, 0, ptLineHeight, QRect(0, 0, 100, 0), QPoint()), QPoint(0, 0));
    EXPECT_EQ(li.GetHeights(0), 0);
}

TEST(StyleListCore, TheWalkAsksTheEditorsOwnStyleList)
{
    FakeEditorHost host;
    TaggingCore core;
    core.SetHost(&host);
    FixedCellCanvas canvas;
    core.SetCanvas(&canvas);
    core.SetText(QStringLiteral("ab"));
    TLineInfo li;
    core.ProcessLine(canvas, li, 0, ptLineHeight, QRect(0, 0, 100, 0), QPoint());
    core.ProcessLine(canvas, li, 0, ptDrawing, QRect(0, 0, 100, 0), QPoint(0, -1));
    int tagged = 0;
    for (const auto& call : canvas.Calls(FixedCellCanvas::Call::Fill))
        if (call.brush.color() == ColorToQColor(TColor(0x00FF00)))
            ++tagged;
    EXPECT_GE(tagged, 2);  // each character's run

    // The search-mark style falls back on the editor's default styles.
    core.DefaultStyles()->SearchMark()->SetDisplayName(QStringLiteral("Mark"));
    core.SearchMarks()->Add(std::make_unique<TRange>(0, 1));
    TStyleEntries list;
    // Index 0 is the search mark from the base class, and index 1 is the tag added after it.
    core.GetStyleList(0, list, slAll, false);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Style()->DisplayName(), QStringLiteral("Mark"));
}
